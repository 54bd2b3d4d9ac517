// A profile file's text and its structure: "[section]" lines, "key=value" lines inside sections,
// and everything else (comments, blank lines, garbage), which is kept but never read.
//
// The document edits its text in place so that every byte it does not have to change stays as it
// was: other lines, their order, comments, blank lines, line endings and a byte-order mark.
// It never fails on any input: every byte sequence is some document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ProfileDocument {
  public:
    explicit ProfileDocument(std::string text = std::string());

    const std::string& Text() const { return text_; }

    // The value of `key` in the first section named `section`, blanks around it removed; none
    // when there is no such section or no such key in it (the first of duplicates wins).
    // Names are compared without regard to letter case and without surrounding blanks.
    std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;

    // Key names of the first section named `section`, in file order; every section name.
    std::vector<std::string_view> KeysOf(std::string_view section) const;
    std::vector<std::string_view> Sections() const;

    // A stored value as readers take it: without one pair of matching outer quotes ("..." or
    // '...'), so "\"255\"" reads as 255 and "''" as the empty text.
    static std::string_view Unquoted(std::string_view stored);
    // The form in which `value` is stored so that Unquoted gives it back: a value that begins
    // and ends with the same quote character goes inside one more pair of it.
    static std::string StoredForm(std::string_view value);

    // Sets the first `key` of the first `section` to `value` (in its StoredForm), adding the key
    // after the section's last key, or the section at the end of the file, when missing.
    void Set(std::string_view section, std::string_view key, std::string_view value);
    // Removes every `key` line of the first `section`; every section named `section` with its
    // lines. No change when there is nothing to remove.
    void RemoveKey(std::string_view section, std::string_view key);
    void RemoveSection(std::string_view section);

    // Whether a name or value can be written so that it reads back as itself and changes no
    // other line: no line break anywhere, no '=' in a key nor a key that starts like a section or
    // a comment, no ']' in a section name.
    static bool IsWritableSection(std::string_view section);
    static bool IsWritableKey(std::string_view key);
    static bool IsWritableValue(std::string_view value);

  private:
    enum class Kind { Other, Section, Key };
    // Offsets into the text. 32 bits keep a file of millions of lines compact; texts beyond
    // 4 GiB are cut to that (the file layer never reads more than 64 MiB).
    struct Line {
        uint32_t begin = 0;                    // first byte of the line
        uint32_t end = 0;                      // end of its content, before the line break
        uint32_t next = 0;                     // first byte after the line break
        uint32_t nameBegin = 0, nameEnd = 0;   // section or key name, blanks trimmed
        uint32_t valueBegin = 0, valueEnd = 0; // key value, blanks trimmed
        Kind kind = Kind::Other;
    };

    void Parse();
    std::string_view NameOf(const Line& line) const;
    // Index of the header line of the first section named `section`, or npos.
    size_t FindSection(std::string_view section) const;
    // Index of the first line after the section whose header is at `header` (the next header or
    // the end), and the key lines in between.
    size_t SectionEnd(size_t header) const;
    size_t FindKey(size_t header, std::string_view key) const;
    std::string LineBreak() const;
    void Replace(size_t begin, size_t end, std::string_view with);

    std::string text_;
    std::vector<Line> lines_;
};

} // namespace platform
