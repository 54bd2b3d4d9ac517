// GetTickCount: milliseconds from the run's clock source, starting where the run asked.
#include "platform/kernel/tick.h"

#include "platform/kernel/kernel_state.h"

#include <win16/modules.h>

#include <chrono>

namespace platform {

uint32_t HostMilliseconds(void*) {
    using namespace std::chrono;
    return (uint32_t)duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SetTickSource(TickSource source, void* context, uint32_t start) {
    TickState& s = Kernel().tick;
    s.source = source ? source : HostMilliseconds;
    s.context = context;
    s.start = start;
    s.origin = s.source(s.context);
    s.relative = true;
}

} // namespace platform

DWORD WINAPI GetTickCount(void) {
    platform::TickState& s = platform::Kernel().tick;
    uint32_t now = s.source(s.context);
    // Unsigned arithmetic wraps at 32 bits, as the counter of Windows 3.1 does.
    return s.relative ? s.start + (now - s.origin) : now;
}

DWORD WINAPI GetCurrentTime(void) {
    return GetTickCount();
}
