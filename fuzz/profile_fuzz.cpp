// Fuzzes the profile parser and editor: any bytes are a profile; edits change what they should
// and nothing else.
//
// Input: three short names and a value (each ended by a 0x01 byte), then the file's text.
#include "fuzz/fuzz_target.h"
#include "platform/kernel/profile_document.h"

#include <win16.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using platform::ProfileDocument;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b) {
    a = Trim(a);
    b = Trim(b);
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AnsiUpperChar(static_cast<BYTE>(a[i])) != AnsiUpperChar(static_cast<BYTE>(b[i])))
            return false;
    return true;
}

// What a reader gets back after `value` was written: the value itself, unless blanks around it
// (which are never kept) left its stored form in a pair of quotes of its own.
std::string_view ReadBack(std::string_view value) {
    std::string_view trimmed = Trim(value);
    return trimmed == value ? value : ProfileDocument::Unquoted(trimmed);
}

struct Entry {
    std::string section, key, value;
};

// Every (section, key) the document answers, with the value it gives.
std::vector<Entry> Visible(const ProfileDocument& doc) {
    std::vector<Entry> out;
    for (std::string_view s : doc.Sections()) {
        for (std::string_view k : doc.KeysOf(s)) {
            auto v = doc.Find(s, k);
            FUZZ_CHECK(v.has_value());
            out.push_back({std::string(s), std::string(k), std::string(*v)});
        }
    }
    return out;
}

void CheckOthersUnchanged(const std::vector<Entry>& before, const ProfileDocument& after,
                          std::string_view section, std::string_view key, bool wholeSection) {
    for (const Entry& e : before) {
        if (SameName(e.section, section) && (wholeSection || SameName(e.key, key)))
            continue;
        auto v = after.Find(e.section, e.key);
        FUZZ_CHECK(v.has_value());
        FUZZ_CHECK(*v == e.value);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string parts[4];
    for (std::string& part : parts) {
        size_t end = input.find('\x01');
        if (end == std::string_view::npos || end > 64)
            continue; // no such part: it stays empty
        part = std::string(input.substr(0, end));
        input.remove_prefix(end + 1);
    }
    const std::string& section = parts[0];
    const std::string& key = parts[1];
    const std::string& other = parts[2];
    const std::string& value = parts[3];

    const ProfileDocument original{std::string(input)};
    (void)original.Find(section, key);
    const std::vector<Entry> before = Visible(original);

    bool writable = ProfileDocument::IsWritableSection(section) &&
                    ProfileDocument::IsWritableKey(key) && ProfileDocument::IsWritableValue(value);
    if (!writable)
        return 0;

    ProfileDocument set = original;
    set.Set(section, key, value);
    auto got = set.Find(section, key);
    FUZZ_CHECK(got.has_value());
    FUZZ_CHECK(ProfileDocument::Unquoted(*got) == ReadBack(value));
    CheckOthersUnchanged(before, set, section, key, false);

    ProfileDocument removed = set;
    removed.RemoveKey(section, key);
    FUZZ_CHECK(!removed.Find(section, key).has_value());
    CheckOthersUnchanged(before, removed, section, key, false);

    if (ProfileDocument::IsWritableKey(other)) {
        ProfileDocument both = set;
        both.Set(section, other, value);
        FUZZ_CHECK(both.Find(section, other).has_value());
        if (!SameName(key, other)) {
            auto first = both.Find(section, key);
            FUZZ_CHECK(first.has_value() && ProfileDocument::Unquoted(*first) == ReadBack(value));
        }
    }

    ProfileDocument gone = set;
    gone.RemoveSection(section);
    FUZZ_CHECK(gone.KeysOf(section).empty());
    CheckOthersUnchanged(before, gone, section, key, true);
    return 0;
}
