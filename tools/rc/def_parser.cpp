/*
 * Turns the text of a module definition into a ModuleDefinition, one line at a time. Each line is
 * split into words, and its first word decides what happens: a keyword is handled as a statement
 * and ends any open list, while another word is an entry of the EXPORTS, IMPORTS or SEGMENTS list
 * opened above it, or an error if none is open. Quoted words carry a mark from the splitter so
 * that later steps can tell them from bare ones. The first error stops the parse with the number
 * of the current line.
 */
#include "tools/rc/def_parser.h"

#include "platform/host_text.h"

#include <cctype>
#include <set>
#include <string_view>

namespace rc {
namespace {

// The words of one line: blanks separate them, ';' starts a comment, quotes (single or double)
// hold a text with blanks, '=' and '@' stand alone.
bool SplitLine(const std::string& line, std::vector<std::string>* words, std::string* message) {
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        // The caller cuts lines at '\n' only, so the '\r' of a CRLF file arrives here and is
        // skipped as a blank.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == ';') {
            break;
        } else if (c == '\'' || c == '"') {
            // Only the same kind of quote closes the text, so 'say "hi"' keeps its inner quotes.
            // There are no escapes.
            size_t close = line.find(c, i + 1);
            if (close == std::string::npos) {
                *message = "text without closing quote";
                return false;
            }
            // The mark cannot come from a bare word, as control characters are refused outside
            // quotes. It also keeps an empty text from being an empty word.
            words->push_back("\x01" + line.substr(i + 1, close - i - 1)); // marked as quoted
            i = close + 1;
        } else if (c == '=' || c == '@') {
            words->push_back(std::string(1, c));
            ++i;
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            *message = "unexpected control character";
            return false;
        } else {
            // These end a bare word even without blanks, so "First@3" gives First, @ and 3. A
            // control character ends it too, and is then refused on the next pass.
            constexpr std::string_view kDelimiters = " \t\r;='\"@";
            size_t b = i;
            while (i < line.size() && kDelimiters.find(line[i]) == std::string_view::npos &&
                   static_cast<unsigned char>(line[i]) >= 0x20 && line[i] != 0x7F)
                ++i;
            words->push_back(line.substr(b, i - b));
        }
    }
    return true;
}

bool IsQuoted(const std::string& w) {
    return !w.empty() && w[0] == '\x01';
}
std::string Unquoted(const std::string& w) {
    return IsQuoted(w) ? w.substr(1) : w;
}

// Accepts decimal digits only and leaves *out untouched on failure. Five digits reach at most
// 99999, which cannot overflow v, so the range test after the loop is enough to refuse 65536.
bool ParseWord16(const std::string& w, uint16_t* out) {
    if (w.empty() || w.size() > 5)
        return false;
    uint32_t v = 0;
    for (char c : w) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
        v = v * 10 + static_cast<uint32_t>(c - '0');
    }
    if (v > 0xFFFF)
        return false;
    *out = static_cast<uint16_t>(v);
    return true;
}

const std::set<std::string>& Keywords() {
    // A bare word from this set at the start of a line is a statement even inside a list, so an
    // export named DATA has to be written in quotes.
    static const std::set<std::string> words = {
        "NAME", "LIBRARY", "DESCRIPTION", "EXETYPE",   "PROTMODE", "REALMODE", "STUB",
        "CODE", "DATA",    "HEAPSIZE",    "STACKSIZE", "EXPORTS",  "IMPORTS",  "SEGMENTS"};
    return words;
}

} // namespace

// The output is reset first and filled as lines are read, so after a failure it may hold part of
// the file and should not be used.
bool ParseModuleDefinition(const std::string& file, const std::string& text, ModuleDefinition* out,
                           Diagnostic* error) {
    *out = ModuleDefinition();
    enum class Section { None, Exports, Imports, Segments } section = Section::None;
    std::set<uint16_t> ordinals;
    // Holds upper-case names, so First and FIRST count as the same export.
    std::set<std::string> exportNames;
    int lineNo = 0;
    bool sawName = false;
    // Captures lineNo by reference, so each message carries the line being read when it is called.
    auto fail = [&](const std::string& message) {
        *error = Diagnostic{file, lineNo, message};
        return false;
    };
    for (size_t pos = 0; pos < text.size();) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string::npos)
            eol = text.size();
        std::string line = text.substr(pos, eol - pos);
        pos = eol + 1;
        ++lineNo;
        std::vector<std::string> w;
        std::string message;
        if (!SplitLine(line, &w, &message))
            return fail(message);
        if (w.empty())
            continue;
        // A quoted first word gets an empty key, which is in no keyword list, and so is treated as
        // a list entry.
        std::string key = IsQuoted(w[0]) ? std::string() : platform::UpperCase(w[0]);
        if (Keywords().count(key) == 0) {
            if (section == Section::Exports) {
                // name [@ordinal] [RESIDENTNAME | NONAME] [NODATA] [parameter words]
                Export e;
                e.name = Unquoted(w[0]);
                size_t i = 1;
                if (i < w.size() && w[i] == "=")
                    return fail("export aliases are not supported");
                // An '@' with nothing after it skips this branch and is refused by the flag loop
                // below.
                if (i + 1 < w.size() && w[i] == "@") {
                    // 0 is refused because Export uses it for "no ordinal given".
                    if (!ParseWord16(w[i + 1], &e.ordinal) || e.ordinal == 0)
                        return fail("bad ordinal '" + w[i + 1] + "'");
                    i += 2;
                }
                // The flags and parameter words are checked but not stored.
                for (; i < w.size(); ++i) {
                    std::string flag = platform::UpperCase(w[i]);
                    uint16_t params;
                    if (flag != "RESIDENTNAME" && flag != "NONAME" && flag != "NODATA" &&
                        !ParseWord16(w[i], &params))
                        return fail("unexpected '" + w[i] + "' in export");
                }
                if (e.ordinal != 0 && !ordinals.insert(e.ordinal).second)
                    return fail("ordinal " + std::to_string(e.ordinal) + " exported twice");
                if (!exportNames.insert(platform::UpperCase(e.name)).second)
                    return fail("'" + e.name + "' exported twice");
                out->exports.push_back(e);
                continue;
            }
            if (section == Section::Imports) {
                // [internal =] module.entry  (entry: an ordinal or a name)
                Import im;
                std::string target;
                if (w.size() == 3 && w[1] == "=") {
                    im.internalName = w[0];
                    target = w[2];
                } else if (w.size() == 1) {
                    target = w[0];
                } else {
                    return fail("malformed import");
                }
                // The first dot divides the target: in "LIB.7" it is at 3, giving module LIB and
                // entry 7. Both sides must be non-empty.
                size_t dot = target.find('.');
                if (dot == std::string::npos || dot == 0 || dot + 1 == target.size())
                    return fail("import '" + target + "' is not of the form module.entry");
                im.module = target.substr(0, dot);
                std::string entry = target.substr(dot + 1);
                if (!ParseWord16(entry, &im.ordinal)) {
                    im.ordinal = 0;
                    im.entryName = entry;
                }
                // "LIB.Named" alone is known inside the module as Named. "LIB.7" alone has no name
                // to borrow and is refused just below.
                if (im.internalName.empty())
                    im.internalName = im.entryName;
                if (im.internalName.empty())
                    return fail("an import by ordinal needs an internal name");
                out->imports.push_back(im);
                continue;
            }
            // Lines under SEGMENTS are accepted and dropped.
            if (section == Section::Segments)
                continue;
            return fail("unknown statement '" + Unquoted(w[0]) + "'");
        }
        // Any keyword closes the open list; the branch for EXPORTS, IMPORTS and SEGMENTS opens a
        // new one.
        section = Section::None;
        // Joins the words from a position on in upper case with single blanks, whatever spacing
        // the line had.
        auto rest = [&](size_t from) {
            std::string joined;
            for (size_t i = from; i < w.size(); ++i)
                joined += (joined.empty() ? "" : " ") + platform::UpperCase(Unquoted(w[i]));
            return joined;
        };
        if (key == "NAME" || key == "LIBRARY") {
            if (sawName)
                return fail("more than one NAME");
            if (w.size() < 2 || IsQuoted(w[1]))
                return fail(key + " needs a module name");
            out->name = platform::UpperCase(w[1]);
            sawName = true;
        } else if (key == "DESCRIPTION") {
            if (w.size() != 2 || !IsQuoted(w[1]))
                return fail("DESCRIPTION needs one quoted text");
            out->description = Unquoted(w[1]);
        } else if (key == "EXETYPE") {
            if (w.size() < 2 || w.size() > 3)
                return fail("EXETYPE needs a kind and an optional version");
            out->exeType = platform::UpperCase(w[1]);
            if (w.size() == 3) {
                const std::string& v = w[2];
                size_t dot = v.find('.');
                uint16_t major = 0, minor = 0;
                // A version without a dot has minor 0, so "3" means 3.0. "3." leaves an empty
                // minor, which ParseWord16 refuses.
                std::string minorText = dot == std::string::npos ? "0" : v.substr(dot + 1);
                if (!ParseWord16(v.substr(0, dot), &major) || !ParseWord16(minorText, &minor) ||
                    major > 255 || minorText.size() > 2)
                    return fail("bad version '" + v + "'");
                // "3.1" is 3.10, as Windows writes its versions.
                if (minorText.size() == 1)
                    minor = static_cast<uint16_t>(minor * 10);
                // "3.1" and "3.10" both give 3 << 8 | 10, which is 0x030A.
                out->expectedVersion = static_cast<uint16_t>(major << 8 | minor);
            }
        } else if (key == "PROTMODE") {
            out->protectedModeOnly = true;
        } else if (key == "REALMODE") {
            out->protectedModeOnly = false;
        } else if (key == "STUB") {
            if (w.size() != 2 || !IsQuoted(w[1]))
                return fail("STUB needs one quoted file name");
            out->stub = Unquoted(w[1]);
        } else if (key == "CODE") {
            out->codeAttributes = rest(1);
        } else if (key == "DATA") {
            out->dataAttributes = rest(1);
            // The added blanks make the search match a whole word, also at either end of the list.
            out->multipleData =
                (" " + out->dataAttributes + " ").find(" MULTIPLE ") != std::string::npos;
        } else if (key == "HEAPSIZE" || key == "STACKSIZE") {
            uint16_t size;
            if (w.size() != 2 || !ParseWord16(w[1], &size))
                return fail(key + " needs a size of 0 to 65535");
            (key == "HEAPSIZE" ? out->heapSize : out->stackSize) = size;
        } else if (key == "EXPORTS" || key == "IMPORTS" || key == "SEGMENTS") {
            section = key == "EXPORTS"   ? Section::Exports
                      : key == "IMPORTS" ? Section::Imports
                                         : Section::Segments;
            if (w.size() > 1)
                return fail("entries of " + key + " go on the lines below it");
        }
    }
    if (!sawName) {
        // Empty text has no lines, but messages count from 1.
        lineNo = lineNo == 0 ? 1 : lineNo;
        return fail("no NAME statement");
    }
    return true;
}

} // namespace rc
