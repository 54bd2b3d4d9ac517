// SupportAttach and SupportDetach: the library keeps the windows it serves.
#include "platform/kernel/faults.h"
#include "platform/tovrik2/attachments.h"
#include "platform/tovrik2/tovrik2.h"

#include <algorithm>

namespace platform {

namespace {
bool networkAvailable = false;
} // namespace

std::vector<HWND>& SupportAttachments() {
    static std::vector<HWND> windows;
    return windows;
}

bool IsSupportAttached(HWND window) {
    const std::vector<HWND>& windows = SupportAttachments();
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

void SetSupportNetworkAvailable(bool available) {
    networkAvailable = available;
}

void ResetSupportLibrary() {
    SupportAttachments().clear();
    networkAvailable = false;
    ResetFailureDisplay();
}

} // namespace platform

int16_t WINAPI SupportAttach(HWND window, int16_t forWhom, int16_t reserved) {
    (void)forWhom;
    (void)reserved;
    if (platform::ShouldFail("SupportAttach") || !IsWindow(window))
        return 1;
    std::vector<HWND>& windows = platform::SupportAttachments();
    windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
    windows.push_back(window);
    return 0;
}

void WINAPI SupportDetach(HWND window) {
    std::vector<HWND>& windows = platform::SupportAttachments();
    windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
    platform::ForgetFailureDisplay(window);
}

BOOL WINAPI SupportNetworkAvailable(void) {
    return platform::networkAvailable ? TRUE : FALSE;
}
