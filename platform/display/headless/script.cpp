// The scripted user's file format: one action a line, "at MS ACTION ARGS".
#include "platform/display/headless/headless_display.h"
#include "platform/display/headless/key_names.h"
#include "platform/host_text.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace platform {
namespace {

// Splits off leading words; `rest` keeps the unsplit remainder (for "type").
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) {
        // A word that starts with '#' ends the list, so "key #" has no key name left; "shift+3"
        // names that key instead. The first character exists because >> never yields an empty
        // word.
        if (w[0] == '#')
            break; // a trailing comment
        words.push_back(w);
    }
    return words;
}

// The text after the first `skip` words of `line`, as written (blanks inside kept).
std::string TextAfterWords(const std::string& line, int skip) {
    // Works on the raw line, so a '#' in the text is kept. For "at 5 type  hi" with two blanks
    // before "hi", the loop stops after "type", one blank is dropped and the text is " hi".
    size_t i = 0;
    for (int n = 0; n < skip; ++n) {
        while (i < line.size() && std::isspace((unsigned char)line[i]))
            ++i;
        while (i < line.size() && !std::isspace((unsigned char)line[i]))
            ++i;
    }
    if (i < line.size())
        ++i; // the one blank that separates the action from its text
    std::string text = line.substr(i);
    // getline has removed the newline already, but a file with CRLF line ends still leaves a '\r',
    // which no key types. Trailing blanks stay part of the text.
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    return text;
}

// Returns 0 for any other word, which lets the click action read that word as the X coordinate.
// The match is case-sensitive.
int ButtonNamed(const std::string& word) {
    if (word == "left")
        return 1;
    if (word == "middle")
        return 2;
    if (word == "right")
        return 3;
    return 0;
}

// The point must be the last thing on the line: the exact word count refuses extra words and also
// guards the reads of w[at] and w[at + 1].
bool ParsePoint(const std::vector<std::string>& w, size_t at, int width, int height,
                ScriptAction* a, std::string* reason) {
    uint64_t x = 0, y = 0;
    if (w.size() != at + 2 || !ParseDecimal(w[at], 0xFFFF, &x) ||
        !ParseDecimal(w[at + 1], 0xFFFF, &y)) {
        *reason = "expected the point as two numbers X Y";
        return false;
    }
    // Coordinates count from 0, so on a screen 640 wide the last valid x is 639.
    if ((int)x >= width || (int)y >= height) {
        *reason = "the point " + std::to_string(x) + " " + std::to_string(y) + " is outside the " +
                  std::to_string(width) + "x" + std::to_string(height) + " screen";
        return false;
    }
    a->x = (int)x;
    a->y = (int)y;
    return true;
}

// Fills *a while it checks, so after a false result it may be half set; ParseScript then drops it.
bool ParseLine(const std::string& line, int width, int height, ScriptAction* a,
               std::string* reason) {
    std::vector<std::string> w = Words(line);
    uint64_t ms = 0;
    if (w.size() < 3 || w[0] != "at") {
        *reason = "expected \"at MS ACTION\"";
        return false;
    }
    // The limit is the largest uint32_t, the type the time is stored in.
    if (!ParseDecimal(w[1], 0xFFFFFFFFu, &ms)) {
        *reason = "\"" + w[1] + "\" is not a time in milliseconds";
        return false;
    }
    a->at = (uint32_t)ms;
    const std::string& action = w[2];
    auto noArguments = [&](ScriptAction::Kind kind) {
        a->kind = kind;
        if (w.size() != 3) {
            *reason = "\"" + action + "\" takes no arguments";
            return false;
        }
        return true;
    };
    if (action == "key" || action == "keydown" || action == "keyup") {
        a->kind = action == "key"       ? ScriptAction::Kind::Key
                  : action == "keydown" ? ScriptAction::Kind::KeyDown
                                        : ScriptAction::Kind::KeyUp;
        KeyStroke k;
        if (w.size() != 4) {
            *reason = "\"" + action + "\" takes one key name";
            return false;
        }
        if (!ParseKeyName(w[3], &k)) {
            *reason = "unknown key \"" + w[3] + "\"";
            return false;
        }
        a->vk = k.vk;
        a->ch = k.ch;
        a->alt = k.alt;
        a->shift = k.shift;
        a->control = k.control;
        return true;
    }
    if (action == "type") {
        a->kind = ScriptAction::Kind::Type;
        a->text = TextAfterWords(line, 3);
        if (a->text.empty()) {
            *reason = "\"type\" needs a text";
            return false;
        }
        // Each character is tried now, so that one without a key is reported with its script line.
        // The strokes are thrown away and only the text is kept. Bytes above 127 are refused, so a
        // UTF-8 "é" fails at its first byte, shown as 195.
        for (char c : a->text) {
            KeyStroke k;
            if (!KeyForCharacter(c, &k)) {
                *reason = "no key types the character code " + std::to_string((unsigned char)c);
                return false;
            }
        }
        return true;
    }
    if (action == "move") {
        a->kind = ScriptAction::Kind::Move;
        return ParsePoint(w, 3, width, height, a, reason);
    }
    if (action == "click" || action == "dblclick") {
        a->kind = action == "click" ? ScriptAction::Kind::Click : ScriptAction::Kind::DoubleClick;
        // Index of the X word. "click 10 20" keeps 3 and button 1; "click right 10 20" moves on to
        // 4 with button 3.
        size_t at = 3;
        a->button = 1;
        if (w.size() > 3 && ButtonNamed(w[3]) != 0) {
            a->button = ButtonNamed(w[3]);
            at = 4;
        }
        return ParsePoint(w, at, width, height, a, reason);
    }
    if (action == "deactivate")
        return noArguments(ScriptAction::Kind::Deactivate);
    if (action == "hotkey")
        return noArguments(ScriptAction::Kind::HotKey);
    if (action == "quit")
        return noArguments(ScriptAction::Kind::Quit);
    if (action == "screenshot") {
        a->kind = ScriptAction::Kind::Screenshot;
        if (w.size() != 4) {
            *reason = "\"screenshot\" takes one file name";
            return false;
        }
        // The name is a single word, so it cannot contain blanks.
        a->text = w[3];
        return true;
    }
    *reason = "unknown action \"" + action + "\"";
    return false;
}

} // namespace

// Either every line is accepted or the list comes back empty; the first bad line ends the parse
// with a message such as "name:12: reason".
bool ParseScript(const std::string& text, const std::string& fileName, int width, int height,
                 std::vector<ScriptAction>* actions, std::string* error) {
    actions->clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    uint32_t lastTime = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so the number matches what an editor shows.
        ++number;
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        ScriptAction a;
        a.line = number;
        std::string reason;
        if (!ParseLine(line, width, height, &a, &reason)) {
            *error = fileName + ":" + std::to_string(number) + ": " + reason;
            actions->clear();
            return false;
        }
        // Equal times are allowed and keep their order in the file, so the finished list never
        // goes back in time.
        if (a.at < lastTime) {
            *error = fileName + ":" + std::to_string(number) + ": time " + std::to_string(a.at) +
                     " is earlier than the line before (" + std::to_string(lastTime) + ")";
            actions->clear();
            return false;
        }
        lastTime = a.at;
        actions->push_back(a);
    }
    return true;
}

} // namespace platform
