#include "platform/launcher/dialog_preview.h"

#include "platform/kernel/resources.h"
#include "platform/user/dialogs/dialog_box.h"

#include <win16.h>

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

// What the edits hold when OK ends the preview, one line each on standard output, so that a
// developer (or a test) sees what was typed: "edit 107: text".
void ReportEdits(HWND dialog) {
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char cls[16], text[256];
        GetClassName(c, cls, sizeof cls);
        if (lstrcmpi(cls, "EDIT") != 0)
            continue;
        GetWindowText(c, text, sizeof text);
        std::printf("edit %d: %s\n", (int)GetDlgCtrlID(c), text);
    }
    std::fflush(stdout);
}

// Fills nothing in and answers nothing but the two buttons that end a dialog.
BOOL CALLBACK PreviewProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL) {
            if (wParam == IDOK)
                ReportEdits(dialog);
            EndDialog(dialog, (int16_t)wParam);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

// "2003" is the ordinal 2003; anything else is a name.
bool Ordinal(const std::string& name, uint16_t* ordinal) {
    if (name.empty() || name.size() > 5 ||
        name.find_first_not_of("0123456789") != std::string::npos)
        return false;
    unsigned long n = std::strtoul(name.c_str(), nullptr, 10);
    if (n == 0 || n > 0xFFFF)
        return false;
    *ordinal = (uint16_t)n;
    return true;
}

} // namespace

bool RunDialogPreview(HINSTANCE instance, const std::string& name, std::string* error) {
    uint16_t ordinal = 0;
    LPCSTR id = Ordinal(name, &ordinal) ? MAKEINTRESOURCE(ordinal) : name.c_str();
    const DialogTemplateData* t = FindDialogTemplate(instance, id);
    if (!t) {
        *error = "--show-dialog: the module has no dialog template " + name;
        return false;
    }
    if (DialogBoxFromTemplate(instance, *t, 0, PreviewProc, 0) == -1) {
        *error = "--show-dialog: dialog " + name + " cannot be created";
        return false;
    }
    return true;
}

} // namespace platform
