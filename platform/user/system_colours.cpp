// The system colours: the default scheme of a 16-colour VGA display, each colour replaced by the
// user's own from the [colors] section of win.ini in the Windows directory. Every part of the
// platform that draws takes its colours from here.
#include "platform/kernel/profile_document.h"
#include "platform/kernel/windows_directory.h"
#include "platform/user/user_state.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string_view>

using namespace platform;
using namespace platform::user;

namespace {

struct SchemeEntry {
    const char* key; // its name in win.ini's [colors]
    COLORREF colour; // the default
};

// In COLOR_* order. White windows and dialogs, a dark blue active caption and highlight, a
// white inactive caption, light grey borders, scroll bars, buttons and desktop.
const SchemeEntry kScheme[kSysColourCount] = {
    {"Scrollbar", RGB(192, 192, 192)},     {"Background", RGB(192, 192, 192)},
    {"ActiveTitle", RGB(0, 0, 128)},       {"InactiveTitle", RGB(255, 255, 255)},
    {"Menu", RGB(255, 255, 255)},          {"Window", RGB(255, 255, 255)},
    {"WindowFrame", RGB(0, 0, 0)},         {"MenuText", RGB(0, 0, 0)},
    {"WindowText", RGB(0, 0, 0)},          {"TitleText", RGB(255, 255, 255)},
    {"ActiveBorder", RGB(192, 192, 192)},  {"InactiveBorder", RGB(192, 192, 192)},
    {"AppWorkspace", RGB(255, 255, 255)},  {"Hilight", RGB(0, 0, 128)},
    {"HilightText", RGB(255, 255, 255)},   {"ButtonFace", RGB(192, 192, 192)},
    {"ButtonShadow", RGB(128, 128, 128)},  {"GrayText", RGB(192, 192, 192)},
    {"ButtonText", RGB(0, 0, 0)},          {"InactiveTitleText", RGB(0, 0, 0)},
    {"ButtonHilight", RGB(255, 255, 255)},
};

// One number of decimal digits from 0 to 255.
std::optional<int> Component(std::string_view digits) {
    if (digits.empty() || digits.size() > 3)
        return std::nullopt;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value <= 255 ? std::optional<int>(value) : std::nullopt;
}

} // namespace

namespace platform::user {

std::optional<COLORREF> ParseColourValue(std::string_view text) {
    int rgb[3];
    int n = 0;
    size_t at = 0;
    while (true) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
            ++at;
        if (at == text.size())
            break;
        size_t end = at;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t')
            ++end;
        std::optional<int> c = Component(text.substr(at, end - at));
        if (!c || n == 3)
            return std::nullopt;
        rgb[n++] = *c;
        at = end;
    }
    if (n != 3)
        return std::nullopt;
    return RGB(rgb[0], rgb[1], rgb[2]);
}

} // namespace platform::user

namespace {

// win.ini as it is now; empty when it is absent or cannot be read. Read here rather than through
// the profile functions, so that the program's own profile reads keep their cache and their
// fault points.
ProfileDocument WinIni() {
    std::string dir = WindowsDirectory();
    if (dir.empty())
        return ProfileDocument();
    std::ifstream in(dir + "/win.ini", std::ios::binary);
    if (!in)
        return ProfileDocument();
    std::ostringstream text;
    text << in.rdbuf();
    return ProfileDocument(text.str());
}

const std::array<COLORREF, kSysColourCount>& Colours() {
    State& s = S();
    if (!s.sysColoursRead) {
        s.sysColoursRead = true;
        ProfileDocument ini = WinIni();
        for (int i = 0; i < kSysColourCount; ++i) {
            s.sysColours[(size_t)i] = kScheme[i].colour;
            if (std::optional<std::string_view> value = ini.Find("colors", kScheme[i].key))
                if (std::optional<COLORREF> c = ParseColourValue(ProfileDocument::Unquoted(*value)))
                    s.sysColours[(size_t)i] = *c;
        }
    }
    return s.sysColours;
}

} // namespace

COLORREF WINAPI GetSysColor(int16_t index) {
    if (index < 0 || index >= kSysColourCount)
        return 0;
    return Colours()[(size_t)index];
}

namespace platform::user {

uint32_t SysColorPixel(int index) {
    COLORREF c = GetSysColor((int16_t)index);
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

HBRUSH SysColorBrush(int index) {
    if (index < 0 || index >= kSysColourCount)
        return 0;
    HBRUSH& brush = S().sysBrushes[(size_t)index];
    if (!brush)
        brush = CreateSolidBrush(GetSysColor((int16_t)index));
    return brush;
}

} // namespace platform::user
