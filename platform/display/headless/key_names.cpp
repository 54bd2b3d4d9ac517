// Key names and the US keyboard's character keys.
#include "platform/display/headless/key_names.h"
#include "platform/host_text.h"

#include <win16/user.h>

#include <cctype>
#include <cstring>

namespace platform {
namespace {

// Turns the written name of a key or key chord, or a single character, into a virtual-key code, a
// typed character and modifier flags. ParseKeyName takes modifiers off the front at each '+',
// hands what is left to ParseBareKey, then adjusts the character for shift and ctrl. ParseBareKey
// tries the table of names, then the function keys, then a single character through
// KeyForCharacter, which callers can also use directly. The tables are constant, so no call
// depends on an earlier one.
struct NamedKey {
    const char* name;
    uint16_t vk;
    char ch;
};

const NamedKey kNamedKeys[] = {
    {"space", VK_SPACE, ' '},     {"enter", VK_RETURN, '\r'},
    {"return", VK_RETURN, '\r'},  {"escape", VK_ESCAPE, 0x1B},
    {"esc", VK_ESCAPE, 0x1B},     {"tab", VK_TAB, '\t'},
    {"backspace", VK_BACK, 0x08}, {"delete", VK_DELETE, 0},
    {"insert", VK_INSERT, 0},     {"home", VK_HOME, 0},
    {"end", VK_END, 0},           {"pageup", VK_PRIOR, 0},
    {"pagedown", VK_NEXT, 0},     {"left", VK_LEFT, 0},
    {"right", VK_RIGHT, 0},       {"up", VK_UP, 0},
    {"down", VK_DOWN, 0},         {"shift", VK_SHIFT, 0},
    {"ctrl", VK_CONTROL, 0},      {"control", VK_CONTROL, 0},
    {"alt", VK_MENU, 0},          {"pause", VK_PAUSE, 0},
    {"capslock", VK_CAPITAL, 0},
};

// Punctuation of the US layout: unshifted and shifted character, and the key's code.
struct PunctuationKey {
    char plain, shifted;
    uint16_t vk;
};

const PunctuationKey kPunctuation[] = {
    {';', ':', 0xBA},  {'=', '+', 0xBB}, {',', '<', 0xBC},  {'-', '_', 0xBD},
    {'.', '>', 0xBE},  {'/', '?', 0xBF}, {'`', '~', 0xC0},  {'[', '{', 0xDB},
    {'\\', '|', 0xDC}, {']', '}', 0xDD}, {'\'', '"', 0xDE},
};

// The position in the string is the digit. KeyForCharacter turns a found position into a key and
// ParseKeyName indexes it by digit, so the order must stay: '&' at position 7 belongs to the 7
// key.
const char kShiftedDigits[] = ")!@#$%^&*("; // shift+0 .. shift+9

bool ParseBareKey(const std::string& name, KeyStroke* stroke) {
    for (const NamedKey& k : kNamedKeys)
        if (EqualNoCase(name, k.name)) {
            stroke->vk = k.vk;
            stroke->ch = k.ch;
            return true;
        }
    // A lone "f" is too short for this branch and falls through to the letter key. "f12" gives n =
    // 1 * 10 + 2 = 12, while "f0" and "f13" are refused.
    if ((name[0] == 'f' || name[0] == 'F') && name.size() >= 2 && name.size() <= 3) {
        int n = 0;
        for (size_t i = 1; i < name.size(); ++i) {
            if (!std::isdigit((unsigned char)name[i]))
                return false;
            n = n * 10 + (name[i] - '0');
        }
        if (n < 1 || n > 12)
            return false;
        stroke->vk = (uint16_t)(VK_F1 + n - 1);
        stroke->ch = 0;
        return true;
    }
    if (name.size() == 1) {
        // A single character names its key; an upper-case letter is that key without shift.
        char c = (char)std::tolower((unsigned char)name[0]);
        return KeyForCharacter(c, stroke);
    }
    return false;
}

} // namespace

// The stroke is reset before the search, so a false result leaves it blank rather than with old
// flags.
bool KeyForCharacter(char c, KeyStroke* stroke) {
    *stroke = KeyStroke();
    if (c >= 'a' && c <= 'z') {
        stroke->vk = (uint16_t)(c - 'a' + 'A');
    } else if (c >= 'A' && c <= 'Z') {
        stroke->vk = (uint16_t)c;
        stroke->shift = true;
    } else if (c >= '0' && c <= '9') {
        stroke->vk = (uint16_t)c;
    } else if (c == ' ') {
        stroke->vk = VK_SPACE;
    } else if (c == '\t') {
        stroke->vk = VK_TAB;
    } else if (const char* d = std::strchr(kShiftedDigits, c); d && c != 0) {
        // strchr also finds the terminating zero, hence the test of c against 0 above. '$' is
        // found at position 4, which gives the 4 key with shift.
        stroke->vk = (uint16_t)('0' + (d - kShiftedDigits));
        stroke->shift = true;
    } else {
        bool found = false;
        for (const PunctuationKey& p : kPunctuation) {
            if (c == p.plain || c == p.shifted) {
                stroke->vk = p.vk;
                stroke->shift = c == p.shifted;
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    stroke->ch = c;
    return true;
}

// Works on local strokes and writes *stroke only on success, so a refused name leaves the caller's
// stroke as it was.
bool ParseKeyName(const std::string& name, KeyStroke* stroke) {
    KeyStroke result;
    size_t start = 0;
    while (true) {
        size_t plus = name.find('+', start);
        // A '+' that is the last character is the plus key itself ("shift++" is not needed).
        if (plus == std::string::npos || plus + 1 == name.size() || plus == start) {
            // For "alt++" the first round takes "alt" and the second finds a '+' at its own start,
            // so the key is "+". In "ctrl+shift" the last part is looked up as a key, not as a
            // modifier.
            std::string key = name.substr(start);
            KeyStroke bare;
            if (key.empty() || !ParseBareKey(key, &bare))
                return false;
            result.vk = bare.vk;
            result.ch = bare.ch;
            // A key such as "?" needs shift by itself, so the flag can be set with no modifier
            // written.
            result.shift = result.shift || bare.shift;
            break;
        }
        std::string modifier = name.substr(start, plus - start);
        if (EqualNoCase(modifier, "alt"))
            result.alt = true;
        else if (EqualNoCase(modifier, "shift"))
            result.shift = true;
        else if (EqualNoCase(modifier, "ctrl") || EqualNoCase(modifier, "control"))
            result.control = true;
        else
            return false;
        start = plus + 1;
    }
    // shift includes the one a bare "?" brought along. That character stays as it is below,
    // because no shifted character is also a plain one; "shift+7" becomes '&'.
    bool alt = result.alt, shift = result.shift, control = result.control;
    KeyStroke key = result;
    key.alt = alt;
    key.control = control;
    key.shift = shift || key.shift;
    // With shift a letter or digit types its shifted character; with ctrl or alt none.
    if (shift && key.ch >= 'a' && key.ch <= 'z')
        key.ch = (char)(key.ch - 'a' + 'A');
    else if (shift && key.ch >= '0' && key.ch <= '9')
        key.ch = kShiftedDigits[key.ch - '0'];
    else if (shift)
        for (const PunctuationKey& p : kPunctuation)
            if (key.ch == p.plain)
                key.ch = p.shifted;
    // Ctrl with a letter types its control code (ctrl+c is 3); ctrl with anything else types
    // nothing. Alt keeps the character: it arrives as WM_SYSCHAR.
    if (control) {
        char upper = (char)std::toupper((unsigned char)key.ch);
        key.ch = upper >= 'A' && upper <= 'Z' ? (char)(upper - 'A' + 1) : 0;
    }
    *stroke = key;
    return true;
}

} // namespace platform
