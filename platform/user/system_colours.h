// The system colours as the platform's own drawing takes them (GetSysColor is the API's way).
#pragma once

#include <win16/user.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::user {

constexpr int kSysColourCount = COLOR_BTNHIGHLIGHT + 1;

// The system colour `index` as a display pixel (0x00RRGGBB).
uint32_t SysColorPixel(int index);
// A solid brush of the system colour `index`, kept by the window system: never delete it.
HBRUSH SysColorBrush(int index);
// A win.ini [colors] value, "R G B": three numbers from 0 to 255 apart by blanks and nothing
// else; none for anything else.
std::optional<COLORREF> ParseColourValue(std::string_view text);

} // namespace platform::user
