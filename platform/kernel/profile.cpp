// GetPrivateProfileInt, GetPrivateProfileString and WritePrivateProfileString over
// ProfileDocument and the profile files on disk.
#include <win16/profile.h>

#include "platform/kernel/faults.h"
#include "platform/kernel/profile_cache.h"
#include "platform/kernel/profile_document.h"
#include "platform/kernel/profile_file.h"
#include "platform/kernel/windows_directory.h"

#include <cstring>
#include <vector>

namespace platform {
namespace {

// The document of a profile file (profile_cache.h): what was last read of it, or empty when it
// has been absent or unreadable from the start, so that every read falls back to its default.
// An injected failure of the call finds the file unreadable.
const ProfileDocument& LoadDocument(LPCSTR fileName, bool callFails) {
    return ProfileDocumentOf(fileName ? ResolveProfilePath(fileName) : std::string(), callFails);
}

// The text up to its first zero byte: what a zero-terminated caller can see of it.
std::string_view AsCText(std::string_view s) {
    return s.substr(0, s.find('\0'));
}

// For the caller's default only: values from the file were trimmed when parsed. Leading blanks
// stay.
std::string_view WithoutTrailingBlanks(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Needs room of at least 1, which the caller checks. The count leaves out the zero: "ON" with room
// 2 stores "O" and returns 1.
int16_t CopyText(std::string_view text, LPSTR buffer, int16_t room) {
    size_t n = text.size() < static_cast<size_t>(room - 1) ? text.size() : room - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int16_t>(n);
}

// Names, each zero-terminated, and one more zero; cut to fit with the two zeros kept.
int16_t CopyList(const std::vector<std::string_view>& names, LPSTR buffer, int16_t room) {
    // The two closing zeros do not fit here, so the list is given as empty.
    if (room < 2) {
        buffer[0] = '\0';
        return 0;
    }
    size_t used = 0;
    const size_t limit = static_cast<size_t>(room);
    for (std::string_view raw : names) {
        std::string_view name = AsCText(raw);
        // The 2 stands for this name's zero and the list's. "AB" and "CD" with room 6: "AB" needs
        // 0+2+2 and fits, used becomes 3; "CD" would need 7, so one letter fits, zeros go to 4 and
        // 5, and 4 is returned. When used is already past limit - 2, nothing more is copied and
        // the zeros overwrite the end.
        if (used + name.size() + 2 > limit) {
            size_t fits = used < limit - 2 ? limit - 2 - used : 0;
            std::memcpy(buffer + used, name.data(), fits);
            buffer[limit - 2] = '\0';
            buffer[limit - 1] = '\0';
            return static_cast<int16_t>(room - 2);
        }
        std::memcpy(buffer + used, name.data(), name.size());
        used += name.size();
        buffer[used++] = '\0';
    }
    // The check above always leaves a byte for this zero. The count includes each name's zero but
    // not this one: "AB" and "CD" in ample room return 6. An empty list returns 0.
    buffer[used] = '\0';
    return static_cast<int16_t>(used);
}

// The leading decimal number of a value as an unsigned 16-bit integer; see win16/profile.h.
UINT ParseProfileInt(std::string_view value) {
    size_t i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-'))
        negative = value[i++] == '-';
    // Digits are read up to the first other character, so "12abc" gives 12 and "abc" gives 0.
    uint32_t magnitude = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + static_cast<uint32_t>(value[i] - '0');
        // Holding the value at 65536 keeps the next step at 655369 or less, so a long row of
        // digits cannot overflow.
        if (magnitude > 65535)
            magnitude = 65536; // saturated: only "beyond 16 bits" matters from here on
    }
    if (!negative)
        return static_cast<UINT>(magnitude > 65535 ? 65535 : magnitude);
    // Negative numbers stop at -32768 and are returned in two's complement: "-1" gives 65535,
    // "-40000" gives 32768. The mask turns "-0", which would be 0x10000, into 0.
    if (magnitude > 32768)
        magnitude = 32768;
    return static_cast<UINT>((0x10000u - magnitude) & 0xFFFFu);
}

} // namespace
} // namespace platform

using namespace platform;

UINT WINAPI GetPrivateProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int16_t nDefault,
                                 LPCSTR lpszFilename) {
    const UINT fallback = static_cast<UINT>(nDefault);
    const bool fails = ShouldFail("GetPrivateProfileInt");
    if (!lpszSection || !lpszEntry)
        return fallback;
    const ProfileDocument& doc = LoadDocument(lpszFilename, fails);
    std::optional<std::string_view> value = doc.Find(lpszSection, lpszEntry);
    if (!value)
        return fallback;
    std::string_view text = ProfileDocument::Unquoted(AsCText(*value));
    if (text.empty())
        return fallback;
    return ParseProfileInt(text);
}

int16_t WINAPI GetPrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault,
                                       LPSTR lpszReturnBuffer, int16_t cbReturnBuffer,
                                       LPCSTR lpszFilename) {
    if (!lpszReturnBuffer || cbReturnBuffer <= 0)
        return 0;
    const ProfileDocument& doc = LoadDocument(lpszFilename, ShouldFail("GetPrivateProfileString"));
    if (!lpszSection)
        return CopyList(doc.Sections(), lpszReturnBuffer, cbReturnBuffer);
    if (!lpszEntry)
        return CopyList(doc.KeysOf(lpszSection), lpszReturnBuffer, cbReturnBuffer);
    std::optional<std::string_view> value = doc.Find(lpszSection, lpszEntry);
    std::string_view text = value ? ProfileDocument::Unquoted(AsCText(*value))
                                  : WithoutTrailingBlanks(lpszDefault ? lpszDefault : "");
    return CopyText(text, lpszReturnBuffer, cbReturnBuffer);
}

BOOL WINAPI WritePrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszString,
                                      LPCSTR lpszFilename) {
    if (ShouldFail("WritePrivateProfileString"))
        return FALSE;
    // All names and the value are checked before the file is touched, because ProfileDocument::Set
    // writes what it is given without checking.
    if (!lpszSection || !lpszFilename || !ProfileDocument::IsWritableSection(lpszSection))
        return FALSE;
    if (lpszEntry && !ProfileDocument::IsWritableKey(lpszEntry))
        return FALSE;
    if (lpszEntry && lpszString && !ProfileDocument::IsWritableValue(lpszString))
        return FALSE;
    std::string fileName = lpszFilename;
    std::string path = ResolveProfilePath(fileName);
    if (path.empty())
        return FALSE;
    // Only a name without a '/' needs the Windows directory; for a name with one, no folder is
    // made here.
    if (fileName.find('/') == std::string::npos && !EnsureWindowsDirectory())
        return FALSE;
    // The edit works on the text that RewriteProfileFile hands in, not on the cached document. A
    // null entry removes the section, even when a string is given; a null string removes the key.
    bool ok = RewriteProfileFile(path, [&](std::string& text) {
        ProfileDocument doc(std::move(text));
        if (!lpszEntry)
            doc.RemoveSection(lpszSection);
        else if (!lpszString)
            doc.RemoveKey(lpszSection, lpszEntry);
        else
            doc.Set(lpszSection, lpszEntry, lpszString);
        // The text was moved into the document, so it must be put back for the rewrite.
        text = doc.Text();
    });
    return ok ? TRUE : FALSE;
}
