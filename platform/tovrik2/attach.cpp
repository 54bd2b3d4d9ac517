// SupportAttach and SupportDetach: the library keeps the windows it serves.
#include "platform/kernel/faults.h"
#include "platform/tovrik2/attachments.h"
#include "platform/tovrik2/tovrik2.h"

#include <algorithm>

namespace platform {

namespace {
bool networkAvailable = false;
// What SupportAttach answers a live window; 0 lets every caller go on.
int16_t attachAnswer = 0;
} // namespace

std::vector<HWND>& SupportAttachments() {
    static std::vector<HWND> windows;
    return windows;
}

bool IsSupportAttached(HWND window) {
    const std::vector<HWND>& windows = SupportAttachments();
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

void SetSupportAttachAnswer(int16_t answer) {
    attachAnswer = answer;
}

void SetSupportNetworkAvailable(bool available) {
    networkAvailable = available;
}

void ResetSupportLibrary() {
    SupportAttachments().clear();
    networkAvailable = false;
    attachAnswer = 0;
    ResetFailureDisplay();
    ResetDialogModes();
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
    return platform::attachAnswer;
}

void WINAPI SupportDetach(HWND window) {
    std::vector<HWND>& windows = platform::SupportAttachments();
    windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
    platform::ForgetFailureDisplay(window);
    platform::ForgetDialogMode(window);
}

BOOL WINAPI SupportNetworkAvailable(void) {
    return platform::networkAvailable ? TRUE : FALSE;
}
