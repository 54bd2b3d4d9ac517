// The system clock behind GetTickCount.
#pragma once

#include <cstdint>

namespace platform {

// GetTickCount = start + (clock() - clock() at this call). Without a clock source the host's
// monotonic milliseconds are used.
typedef uint32_t (*TickSource)(void* context);
void SetTickSource(TickSource source, void* context, uint32_t start);

} // namespace platform
