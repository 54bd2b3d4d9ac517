/*
 * Constant data for the chooser's dialog, which ChooseColor hands to DialogBoxFromTemplate. Two of
 * the controls name the colour grid's window class, so RegisterColourGridClass has to succeed
 * before the dialog is created.
 */
#include "platform/commdlg/colour_chooser_template.h"

#include "platform/commdlg/colour_grid.h"

#include <win16.h>

namespace platform {
namespace {

constexpr uint32_t kChild = WS_CHILD | WS_VISIBLE;

// Template order is tab order: each label goes before the grid its mnemonic reaches.
const DialogControlData kControls[] = {
    {-1, "STATIC", "&Basic Colors:", 0, 4, 4, 136, 9, kChild | SS_LEFT, 0},
    {kBasicColoursId, kColourGridClass, "", 0, 4, 14, 136, 84, kChild | WS_TABSTOP | WS_GROUP, 0},
    {-1, "STATIC", "&Custom Colors:", 0, 4, 102, 136, 9, kChild | SS_LEFT | WS_GROUP, 0},
    {kCustomColoursId, kColourGridClass, "", 0, 4, 112, 136, 28, kChild | WS_TABSTOP | WS_GROUP, 0},
    {kDefineCustomColoursId, "BUTTON", "&Define Custom Colors...", 0, 4, 146, 136, 14,
     kChild | WS_DISABLED | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, 0},
    {IDOK, "BUTTON", "OK", 0, 4, 166, 44, 14, kChild | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0},
    {IDCANCEL, "BUTTON", "Cancel", 0, 52, 166, 44, 14, kChild | WS_TABSTOP | BS_PUSHBUTTON, 0},
};

} // namespace

// The control count comes from the array, so a control added there is counted by itself. Both
// grids get boxes of the same size: 136 / 8 = 17 units wide, and 84 / 6 = 28 / 2 = 14 high.
const DialogTemplateData kColourChooserTemplate = {
    {0, "COLORDLG"},
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    0,
    8,
    12,
    144,
    186,
    "Color",
    "",
    "",
    8,
    "Helv",
    kControls,
    (uint16_t)(sizeof kControls / sizeof kControls[0]),
};

} // namespace platform
