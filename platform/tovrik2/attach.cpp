// SupportAttach and SupportDetach: the library keeps the windows it serves.
#include "platform/kernel/faults.h"
#include "platform/tovrik2/attachments.h"
#include "platform/tovrik2/stand_in.h"
#include "platform/tovrik2/support_state.h"

#include <algorithm>
#include <map>

namespace platform {

namespace {
// Keeps attached windows in the support state twice: a list in attach order and a map from window
// to its `forWhom` value. Attaching writes both; detaching clears both, plus the window's failure
// display and dialog mode.
std::map<HWND, int16_t>& AttachedFor() {
    return Support().attachedFor;
}
} // namespace

std::vector<HWND>& SupportAttachments() {
    return Support().attachments;
}

bool IsSupportAttached(HWND window) {
    const std::vector<HWND>& windows = SupportAttachments();
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

int16_t SupportAttachedFor(HWND window) {
    auto found = AttachedFor().find(window);
    // The list decides: a map entry whose window is not listed also gives -1.
    return found == AttachedFor().end() || !IsSupportAttached(window) ? (int16_t)-1 : found->second;
}

void SetSupportAttachAnswer(int16_t answer) {
    Support().attachAnswer = answer;
}

void SetSupportNetworkAvailable(bool available) {
    Support().networkAvailable = available;
}

} // namespace platform

int16_t WINAPI SupportAttach(HWND window, int16_t forWhom, int16_t reserved) {
    (void)reserved;
    if (platform::ShouldFail("SupportAttach") || !IsWindow(window))
        return 1;
    std::vector<HWND>& windows = platform::SupportAttachments();
    // Attaching again moves the window to the end instead of listing it twice: A, B, A leaves B,
    // A. SupportSetProtection searches from the end, so order matters.
    windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
    windows.push_back(window);
    platform::AttachedFor()[window] = forWhom;
    // The window stays attached whatever this answer is.
    return platform::Support().attachAnswer;
}

// Without an IsWindow test, a destroyed window's records can still be removed.
void WINAPI SupportDetach(HWND window) {
    std::vector<HWND>& windows = platform::SupportAttachments();
    windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
    platform::AttachedFor().erase(window);
    platform::ForgetFailureDisplay(window);
    platform::ForgetDialogMode(window);
}

BOOL WINAPI SupportNetworkAvailable(void) {
    return platform::Support().networkAvailable ? TRUE : FALSE;
}
