// Modal dialog boxes: the owner is disabled while the dialog runs its own message loop, and is
// enabled and activated again before the dialog goes away.
#include "platform/user/dialogs/dialog_box.h"

#include "platform/kernel/faults.h"
#include "platform/kernel/resources.h"
#include "platform/user/dialogs/dialog_internal.h"
#include "platform/user/modal_loop.h"
#include "platform/user/user_state.h"

namespace platform::dialogs {
namespace {

bool Ended(void* context) {
    DialogInfo* d = FindDialog((HWND)(uintptr_t)context);
    return !d || d->ended;
}

bool KeyboardInterface(MSG* msg, void* context) {
    return IsDialogMessage((HWND)(uintptr_t)context, msg) != FALSE;
}

// The owner is disabled for the dialog's time, unless it was disabled already (by a dialog
// further out, which enables it itself).
struct DisabledOwner {
    HWND owner = 0;
    bool disabledHere = false;
    explicit DisabledOwner(HWND o) : owner(o) {
        if (owner && IsWindowEnabled(owner)) {
            EnableWindow(owner, FALSE);
            disabledHere = true;
        }
    }
    // Before the dialog is destroyed, so that the activation falls back to the owner.
    void Restore() {
        if (disabledHere && IsWindow(owner))
            EnableWindow(owner, TRUE);
        disabledHere = false;
    }
};

// A dialog has to be usable with the mouse: a cursor hidden with ShowCursor (as a full-screen
// saver hides it) shows while the dialog runs, and the count is put back when it ends.
struct ShownCursor {
    int16_t raised = 0;
    ShownCursor() {
        while (ShowCursor(TRUE) <= 0)
            ++raised;
        ShowCursor(FALSE); // the one step past 0
    }
    ~ShownCursor() {
        for (; raised > 0; --raised)
            ShowCursor(FALSE);
    }
};

} // namespace

int16_t RunModal(HINSTANCE instance, const DialogTemplateData& tmpl, HWND owner, DLGPROC proc,
                 LPARAM init, int16_t hookCode) {
    HWND top = owner ? user::TopLevelOf(owner) : 0;
    HWND previousSysModal = GetSysModalWindow();
    DisabledOwner disabled(top);
    HWND dialog = CreateFromTemplate(instance, tmpl, top, proc, init, true);
    if (!dialog) {
        disabled.Restore();
        return -1;
    }
    ShownCursor cursor;
    ModalLoop loop;
    loop.owner = top;
    loop.dialog = dialog;
    loop.code = hookCode;
    loop.preTranslate = KeyboardInterface;
    loop.finished = Ended;
    loop.context = (void*)(uintptr_t)dialog;
    RunModalLoop(loop);

    DialogInfo* d = FindDialog(dialog);
    int16_t result = d && d->ended ? d->result : 0;
    disabled.Restore();
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    // A system-modal dialog inside another one gives the outer its system modality back. Its
    // host window is the system-modal one still, so only the window system's state changes.
    if (previousSysModal && IsWindow(previousSysModal) && !GetSysModalWindow())
        user::S().sysModal = previousSysModal;
    if (top && IsWindow(top) && IsWindowVisible(top) && IsWindowEnabled(top) && !GetActiveWindow())
        SetActiveWindow(top);
    return result;
}

} // namespace platform::dialogs

namespace platform {

int16_t DialogBoxFromTemplate(HINSTANCE instance, const DialogTemplateData& tmpl, HWND owner,
                              DLGPROC proc, LPARAM init) {
    if (ShouldFail("DialogBox"))
        return -1;
    return dialogs::RunModal(instance, tmpl, owner, proc, init, MSGF_DIALOGBOX);
}

} // namespace platform

using namespace platform::dialogs;

int16_t WINAPI DialogBoxParam(HINSTANCE hInstance, LPCSTR lpszTemplate, HWND hwndOwner,
                              DLGPROC dlgprc, LPARAM lParamInit) {
    if (platform::ShouldFail("DialogBox"))
        return -1;
    const platform::DialogTemplateData* t = platform::FindDialogTemplate(hInstance, lpszTemplate);
    if (!t)
        return -1;
    return RunModal(hInstance, *t, hwndOwner, dlgprc, lParamInit, MSGF_DIALOGBOX);
}

int16_t WINAPI DialogBox(HINSTANCE hInstance, LPCSTR lpszTemplate, HWND hwndOwner, DLGPROC dlgprc) {
    return DialogBoxParam(hInstance, lpszTemplate, hwndOwner, dlgprc, 0);
}

// The loop ends once the message being handled is done; a modeless dialog has no loop, and
// EndDialog hides it (its owner destroys it).
void WINAPI EndDialog(HWND hwndDlg, int16_t nResult) {
    DialogInfo* d = FindDialog(hwndDlg);
    if (!d)
        return;
    d->ended = true;
    d->result = nResult;
    if (!d->modal)
        ShowWindow(hwndDlg, SW_HIDE);
}
