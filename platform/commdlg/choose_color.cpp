// ChooseColor: the short form of the colour chooser, run as a modal dialog from an in-memory
// template. The user picks one of the 48 basic colours or one of the 16 custom ones; the custom
// colours are shown as the caller keeps them and never changed, since the full form that
// defines them is not built.
#include "platform/commdlg/basic_colours.h"
#include "platform/commdlg/colour_chooser_template.h"
#include "platform/commdlg/colour_grid.h"
#include "platform/kernel/faults.h"
#include "platform/user/controls/control_data.h"
#include "platform/user/dialogs/dialog_box.h"

#include <win16.h>

#include <memory>

namespace platform {
namespace {

// The record's size on the 16-bit platform, which the program fills in.
constexpr DWORD kChooseColorSize = 32;
constexpr int kCustomColourCount = 16;

struct Chooser {
    COLORREF custom[kCustomColourCount];
    COLORREF start;
    COLORREF chosen;
};

// The record of the ChooseColor call each chooser dialog serves.
const controls::PerWindow<Chooser*> choosers;

// Starts on the first box holding the start colour, basic boxes first; on the first basic box,
// with nothing chosen, when no box holds it.
void PlaceStart(HWND dialog, const Chooser& chooser) {
    for (int16_t id : {kBasicColoursId, kCustomColoursId}) {
        LRESULT box = SendDlgItemMessage(dialog, id, CGM_FINDCOLOR, 0, (LPARAM)chooser.start);
        if (box >= 0) {
            SendDlgItemMessage(dialog, id, CGM_SETSELECTION, (WPARAM)box, 0);
            SendDlgItemMessage(dialog, id, CGM_SETFOCUSBOX, (WPARAM)box, 0);
            SetFocus(GetDlgItem(dialog, id));
            return;
        }
    }
    SetFocus(GetDlgItem(dialog, kBasicColoursId));
}

BOOL OnInitDialog(HWND dialog, Chooser* chooser) {
    *choosers.Create(dialog) = chooser;
    SendDlgItemMessage(dialog, kBasicColoursId, CGM_SETCOLORS, kBasicColourCount,
                       (LPARAM)kBasicColours);
    SendDlgItemMessage(dialog, kCustomColoursId, CGM_SETCOLORS, kCustomColourCount,
                       (LPARAM)chooser->custom);
    PlaceStart(dialog, *chooser);
    return FALSE; // the focus is placed
}

// A box was chosen in grid `id`: its colour is the answer, and the other grid's choice goes.
void OnChosen(HWND dialog, Chooser& chooser, int16_t id) {
    int16_t other = id == kBasicColoursId ? kCustomColoursId : kBasicColoursId;
    SendDlgItemMessage(dialog, other, CGM_SETSELECTION, (WPARAM)-1, 0);
    LRESULT box = SendDlgItemMessage(dialog, id, CGM_GETSELECTION, 0, 0);
    chooser.chosen = (COLORREF)SendDlgItemMessage(dialog, id, CGM_GETCOLOR, (WPARAM)box, 0);
}

BOOL OnCommand(HWND dialog, WPARAM id, UINT code) {
    std::shared_ptr<Chooser*> chooser = choosers.Get(dialog);
    if (!chooser)
        return FALSE;
    switch (id) {
    case IDOK: EndDialog(dialog, 1); return TRUE;
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    case kBasicColoursId:
    case kCustomColoursId:
        OnChosen(dialog, **chooser, (int16_t)id);
        if (code == CGN_CONFIRMED)
            EndDialog(dialog, 1);
        return TRUE;
    }
    return FALSE;
}

BOOL CALLBACK ColourChooserProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog, (Chooser*)lParam);
    case WM_COMMAND: return OnCommand(dialog, wParam, HIWORD(lParam));
    case WM_DESTROY: choosers.Drop(dialog); return FALSE;
    }
    return FALSE;
}

} // namespace
} // namespace platform

BOOL WINAPI ChooseColor(CHOOSECOLOR FAR* lpcc) {
    using namespace platform;
    if (ShouldFail("ChooseColor"))
        return FALSE;
    if (!lpcc || lpcc->lStructSize != kChooseColorSize || !lpcc->lpCustColors)
        return FALSE;
    if (!RegisterColourGridClass())
        return FALSE;
    Chooser chooser;
    for (int i = 0; i < kCustomColourCount; ++i)
        chooser.custom[i] = lpcc->lpCustColors[i];
    chooser.start = (lpcc->Flags & CC_RGBINIT) ? lpcc->rgbResult : RGB(0, 0, 0);
    chooser.chosen = chooser.start;
    HWND owner = lpcc->hwndOwner;
    HINSTANCE instance = owner ? (HINSTANCE)GetWindowWord(owner, GWW_HINSTANCE) : 0;
    int16_t ended = DialogBoxFromTemplate(instance, kColourChooserTemplate, owner,
                                          ColourChooserProc, (LPARAM)&chooser);
    if (ended != 1)
        return FALSE;
    lpcc->rgbResult = chooser.chosen;
    return TRUE;
}
