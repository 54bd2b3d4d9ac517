// SupportDialogMode and SupportAfterCommand: what the library does to a settings dialog it
// serves.
//
// The stand-in has one way of showing a dialog, so the mode a dialog is put in is only kept,
// where the launcher and tests can read it. After a command that ran a modal window of its own
// (the colour chooser, the password change), the library gives the keyboard focus back to the
// control that started the command, so the user goes on where they left off; the default
// push button's frame follows it there.
#include "platform/tovrik2/attachments.h"
#include "platform/tovrik2/stand_in.h"
#include "platform/tovrik2/support_state.h"

#include <map>

namespace platform {

namespace {

std::map<HWND, int16_t>& DialogModes() {
    return Support().dialogModes;
}

} // namespace

int16_t SupportDialogModeOf(HWND dialog) {
    const std::map<HWND, int16_t>& modes = DialogModes();
    auto found = modes.find(dialog);
    return found == modes.end() ? (int16_t)0 : found->second;
}

void ForgetDialogMode(HWND dialog) {
    DialogModes().erase(dialog);
}

} // namespace platform

void WINAPI SupportDialogMode(HWND dialog, int16_t mode) {
    if (!platform::IsSupportAttached(dialog))
        return; // the library serves only the windows attached to it
    platform::DialogModes()[dialog] = mode;
}

void WINAPI SupportAfterCommand(HWND dialog, int16_t commandId, int16_t flag) {
    if (flag == 0 || !platform::IsSupportAttached(dialog))
        return;
    HWND control = GetDlgItem(dialog, commandId);
    if (control == 0 || !IsWindow(control))
        return;
    // As the dialog manager gives it, so that a push button takes the default frame (and
    // Enter and the frame agree); a window that is no dialog takes it plainly.
    SendMessage(dialog, WM_NEXTDLGCTL, (WPARAM)control, TRUE);
    if (GetFocus() != control)
        SetFocus(control);
}
