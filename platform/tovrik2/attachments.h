// The windows attached to the support library, in the order they attached.
#pragma once

#include <win16.h>

#include <vector>

namespace platform {

std::vector<HWND>& SupportAttachments();
void ForgetFailureDisplay(HWND window);
void ForgetDialogMode(HWND dialog);

} // namespace platform
