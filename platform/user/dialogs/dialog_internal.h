// What the files of the dialog manager share: the record each dialog window keeps, creation
// from a template, and the focus and default-button rules the keyboard interface and
// DefDlgProc both apply.
#pragma once

#include "platform/kernel/resources_data.h"
#include "platform/user/dialogs/dialog_manager.h"

#include <win16.h>

namespace platform::dialogs {

// The class every dialog without a class of its own is made of; its procedure is DefDlgProc.
constexpr const char* kDialogClassName = "#32770";

struct DialogInfo {
    HWND hwnd = 0;
    DLGPROC proc = nullptr;
    HFONT font = 0; // the dialog's font: the template's, or the system font
    bool ownsFont = false;
    int baseX = 0, baseY = 0; // dialog base units of that font, in pixels
    bool initializing = true; // from creation to the end of WM_INITDIALOG
    bool ended = false;       // EndDialog was called
    int16_t result = 0;
    HWND savedFocus = 0; // the control that had the focus when the dialog was deactivated
    WORD defId = 0;      // the default push button's id (DM_SETDEFID)
    bool modal = false;
};

// The record of a live dialog window; null for any other window.
DialogInfo* FindDialog(HWND hwnd);
DialogInfo& AddDialog(HWND hwnd);
void RemoveDialog(HWND hwnd);

// Makes the dialog of `tmpl`: its window, font, controls (in template order) and
// WM_INITDIALOG with its focus rule. 0 when something could not be made (the template names
// a class that does not exist, a window could not be created); nothing is left behind then.
// The dialog is shown before its focus is placed when the template asks for WS_VISIBLE or
// when it is modal.
HWND CreateFromTemplate(HINSTANCE instance, const DialogTemplateData& tmpl, HWND owner,
                        DLGPROC proc, LPARAM init, bool modal);

// Runs a dialog from a template modally with the message-filter code `hookCode`
// (MSGF_DIALOGBOX, MSGF_MESSAGEBOX). -1 when it could not be created.
int16_t RunModal(HINSTANCE instance, const DialogTemplateData& tmpl, HWND owner, DLGPROC proc,
                 LPARAM init, int16_t hookCode);

// Dialog units to pixels: value * base / divisor, rounded to the nearest (4 for x, 8 for y).
int ToPixels(int value, int base, int divisor);

// The font's average character width and height, in pixels.
void MeasureFont(HFONT font, int* averageWidth, int* height);

// WM_GETDLGCODE of a control for `msg` (which may be null).
UINT DialogCode(HWND control, const MSG* msg);
bool IsPushButton(UINT code);

// Moves the focus to `control` as the dialog manager does: all its text selected when it is
// an edit, the default push button's frame following the focus.
void FocusControl(HWND dialog, HWND control);
// The frame of the default push button: on the focused push button if there is one, else on
// the button of the dialog's default id.
void UpdateDefaultButton(HWND dialog, HWND newFocus);
// Presses a button as the keyboard does (Enter, a mnemonic).
void ClickButton(HWND button);

// The control whose mnemonic is `ch`, searched after `from` in template order; 0 when none.
// A label's mnemonic answers with the label itself.
HWND FindMnemonic(HWND dialog, HWND from, char ch);
// Acts on a mnemonic's control: focus it, press it when it is a button; a label hands the
// focus to the control after it.
void ActOnMnemonic(HWND dialog, HWND control);

} // namespace platform::dialogs
