/*
 * Holds a profile's text in one string, with a table of lines that are offsets into it, so that
 * lookups return views and edits leave all other bytes as they were. Parse builds the table;
 * lookups find a section's header line and search from there to the next header, taking the first
 * match. Each edit splices the text through Replace, which parses again, so line indexes, Line
 * references and views from before an edit must not be used after it. Set does not check its
 * arguments: callers run the IsWritable functions first.
 */
#include "platform/kernel/profile_document.h"

#include <win16/strings.h>

#include <algorithm>

namespace platform {
namespace {

// Skipped when parsing, or the first line would not be seen to start with '['. It stays in the
// text and so survives edits.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr size_t npos = std::string::npos;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Compares byte by byte without regard to case, so "Desktop" equals "DESKTOP". The cast to BYTE
// keeps characters above 0x7F from becoming negative where char is signed.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AnsiUpperChar(static_cast<BYTE>(a[i])) != AnsiUpperChar(static_cast<BYTE>(b[i])))
            return false;
    }
    return true;
}

bool IsQuote(char c) {
    return c == '"' || c == '\'';
}

// The length test keeps a lone quote from counting as both ends of a pair. The two must be the
// same mark.
bool InMatchingQuotes(std::string_view s) {
    return s.size() >= 2 && IsQuote(s.front()) && s.back() == s.front();
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace

ProfileDocument::ProfileDocument(std::string text) : text_(std::move(text)) {
    Parse();
}

void ProfileDocument::Parse() {
    lines_.clear();
    // Text beyond this limit stays in the string but gets no lines.
    const size_t size = std::min<size_t>(text_.size(), UINT32_MAX);
    size_t pos =
        text_.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0 ? kByteOrderMark.size() : 0;
    while (pos < size) {
        Line line;
        line.begin = pos;
        size_t end = text_.find_first_of("\r\n", pos);
        if (end == npos)
            end = size;
        // end is where the content stops and next is where the following line begins. "\r\n" is
        // one break of two bytes; a single '\r' or '\n' is a break too. Only a last line without a
        // break has next equal to end, which LineBreak and Set rely on.
        line.end = end;
        line.next = end;
        if (end < size)
            line.next = (text_[end] == '\r' && end + 1 < size && text_[end + 1] == '\n') ? end + 2
                                                                                         : end + 1;
        size_t p = pos;
        while (p < end && IsBlank(text_[p]))
            ++p;
        if (p < end && text_[p] == '[') {
            // A section: its name runs to the first ']' (or the end of the line).
            size_t close = text_.find(']', p + 1);
            // A ']' on a later line does not count: "[Fonts" without one is named by the rest of
            // its line. Anything after the ']' is ignored.
            size_t nameEnd = (close == npos || close > end) ? end : close;
            line.kind = Kind::Section;
            line.nameBegin = p + 1;
            line.nameEnd = nameEnd;
        } else if (p < end && text_[p] != ';') {
            // The first '=' divides the line, so a value may contain more of them. In "a = 5" the
            // name is [0,2) and the value [3,5), trimmed below to [0,1) and [4,5). A line without
            // '=', or one starting with ';', is not made a key but stays in the text.
            size_t equals = text_.find('=', p);
            if (equals != npos && equals < end) {
                line.kind = Kind::Key;
                line.nameBegin = p;
                line.nameEnd = equals;
                line.valueBegin = equals + 1;
                line.valueEnd = end;
            }
        }
        // Trim the ranges in place.
        while (line.nameBegin < line.nameEnd && IsBlank(text_[line.nameBegin]))
            ++line.nameBegin;
        while (line.nameEnd > line.nameBegin && IsBlank(text_[line.nameEnd - 1]))
            --line.nameEnd;
        while (line.valueBegin < line.valueEnd && IsBlank(text_[line.valueBegin]))
            ++line.valueBegin;
        while (line.valueEnd > line.valueBegin && IsBlank(text_[line.valueEnd - 1]))
            --line.valueEnd;
        lines_.push_back(line);
        pos = line.next;
    }
}

std::string_view ProfileDocument::NameOf(const Line& line) const {
    return std::string_view(text_).substr(line.nameBegin, line.nameEnd - line.nameBegin);
}

// Returns the index of the header line. When a section name occurs twice, only the first is found,
// so lookups and Set do not see the keys of the second.
size_t ProfileDocument::FindSection(std::string_view section) const {
    section = Trim(section);
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == Kind::Section && SameName(NameOf(lines_[i]), section))
            return i;
    }
    return npos;
}

// One past the section's last line: the index of the next header, or the number of lines.
size_t ProfileDocument::SectionEnd(size_t header) const {
    size_t i = header + 1;
    while (i < lines_.size() && lines_[i].kind != Kind::Section)
        ++i;
    return i;
}

size_t ProfileDocument::FindKey(size_t header, std::string_view key) const {
    key = Trim(key);
    size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i) {
        if (lines_[i].kind == Kind::Key && SameName(NameOf(lines_[i]), key))
            return i;
    }
    return npos;
}

std::optional<std::string_view> ProfileDocument::Find(std::string_view section,
                                                      std::string_view key) const {
    size_t header = FindSection(section);
    if (header == npos)
        return std::nullopt;
    size_t k = FindKey(header, key);
    if (k == npos)
        return std::nullopt;
    // A key with nothing after its '=' gives an empty view, unlike a missing key, which gives
    // nullopt.
    const Line& line = lines_[k];
    return std::string_view(text_).substr(line.valueBegin, line.valueEnd - line.valueBegin);
}

std::vector<std::string_view> ProfileDocument::KeysOf(std::string_view section) const {
    std::vector<std::string_view> keys;
    size_t header = FindSection(section);
    if (header == npos)
        return keys;
    size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i) {
        // Keys that occur twice are listed twice, though Find returns only the first one's value.
        if (lines_[i].kind == Kind::Key)
            keys.push_back(NameOf(lines_[i]));
    }
    return keys;
}

std::vector<std::string_view> ProfileDocument::Sections() const {
    std::vector<std::string_view> sections;
    for (const Line& line : lines_) {
        if (line.kind == Kind::Section)
            sections.push_back(NameOf(line));
    }
    return sections;
}

std::string ProfileDocument::LineBreak() const {
    // New lines take the file's own line break; a file without any gets the host's.
    for (const Line& line : lines_) {
        if (line.next > line.end)
            return text_.substr(line.end, line.next - line.end);
    }
    return "\n";
}

// Takes offsets by value on purpose: callers pass fields of a Line that Parse then destroys.
void ProfileDocument::Replace(size_t begin, size_t end, std::string_view with) {
    text_.replace(begin, end - begin, with);
    Parse();
}

std::string_view ProfileDocument::Unquoted(std::string_view stored) {
    return InMatchingQuotes(stored) ? stored.substr(1, stored.size() - 2) : stored;
}

// A value that is itself in quotes gets a second pair, as Unquoted takes one pair off when
// reading: "x" is stored as ""x"" and comes back as "x" with its quotes.
std::string ProfileDocument::StoredForm(std::string_view value) {
    if (!InMatchingQuotes(value))
        return std::string(value);
    return value.front() + std::string(value) + value.front();
}

void ProfileDocument::Set(std::string_view section, std::string_view key,
                          std::string_view plainValue) {
    // Names in the table are trimmed, so the new ones are trimmed too before they are written.
    section = Trim(section);
    key = Trim(key);
    const std::string eol = LineBreak();
    const std::string value = StoredForm(plainValue);
    std::string entry = std::string(key) + "=" + value;

    size_t header = FindSection(section);
    if (header == npos) {
        std::string added;
        if (!text_.empty()) {
            // Without any lines the text is at most a byte order mark, and the new header follows
            // it directly. Otherwise "[A]\nx=1" with key y set to 2 in section B gets one break to
            // end its last line and one for the blank line: "[A]\nx=1\n\n[B]\ny=2\n".
            const Line& last = lines_.empty() ? Line{} : lines_.back();
            bool endsWithBreak = lines_.empty() || last.next > last.end;
            if (!endsWithBreak)
                added += eol;
            // One blank line sets the new section apart, unless the file ends with one already.
            bool endsBlank = !lines_.empty() && endsWithBreak && last.begin == last.end;
            if (!endsBlank && !lines_.empty())
                added += eol;
        }
        added += "[" + std::string(section) + "]" + eol + entry + eol;
        Replace(text_.size(), text_.size(), added);
        return;
    }
    size_t k = FindKey(header, key);
    if (k != npos) {
        const Line& line = lines_[k];
        // Only the value's range is replaced, so the key's spelling and the blanks around '='
        // stay: "x = 1" becomes "x = 2".
        Replace(line.valueBegin, line.valueEnd, value);
        return;
    }
    // After the section's last key, or right after its header when it has none.
    size_t after = header;
    // Blank lines and comments after the last key stay below the new entry, which keeps the gap
    // before the next section.
    for (size_t i = header + 1, end = SectionEnd(header); i < end; ++i) {
        if (lines_[i].kind == Kind::Key)
            after = i;
    }
    const Line& line = lines_[after];
    // The break goes before the entry here, or the entry would run on from the last line; the file
    // then still ends without one.
    if (line.next == line.end) // the last line of the file, without a line break
        Replace(line.next, line.next, eol + entry);
    else
        Replace(line.next, line.next, entry + eol);
}

void ProfileDocument::RemoveKey(std::string_view section, std::string_view key) {
    // Repeats because a duplicate key left behind would become the one Find returns. Each Replace
    // rebuilds the lines, so header and key are looked up afresh.
    for (;;) {
        size_t header = FindSection(section);
        if (header == npos)
            return;
        size_t k = FindKey(header, key);
        if (k == npos)
            return;
        // From begin to next takes the line break along and leaves no empty line.
        Replace(lines_[k].begin, lines_[k].next, "");
    }
}

void ProfileDocument::RemoveSection(std::string_view section) {
    // Goes on until no section of that name is left, since removing only the first would bring a
    // duplicate into view.
    for (;;) {
        size_t header = FindSection(section);
        if (header == npos)
            return;
        size_t end = SectionEnd(header);
        // Everything up to the next header goes, comments and blank lines included; for the last
        // section, up to the end of the text.
        size_t stop = end < lines_.size() ? lines_[end].begin : text_.size();
        Replace(lines_[header].begin, stop, "");
    }
}

bool ProfileDocument::IsWritableSection(std::string_view section) {
    // A ']' would end the name early when the file is read back.
    return !HasLineBreak(section) && section.find(']') == std::string_view::npos;
}

bool ProfileDocument::IsWritableKey(std::string_view key) {
    // Tested after trimming because Set trims too: " ;x" would be written as a comment line. The
    // empty test comes first, as front() needs at least one character.
    std::string_view name = Trim(key);
    return !HasLineBreak(key) && key.find('=') == std::string_view::npos &&
           (name.empty() || (name.front() != '[' && name.front() != ';'));
}

bool ProfileDocument::IsWritableValue(std::string_view value) {
    // A line break would make the rest of the value a line of its own, read as another key or
    // section.
    return !HasLineBreak(value);
}

} // namespace platform
