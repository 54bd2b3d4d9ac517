/*
 * A constant table that the chooser copies into its basic grid with CGM_SETCOLORS. An entry's
 * index becomes its box number, so the order here is the layout on screen.
 */
#include "platform/commdlg/basic_colours.h"

namespace platform {

// Eight entries make a row: RGB(255, 0, 0) is entry 8, so it lands in row 1, column 0. Dropping
// one shifts every later colour a box along and leaves the last entry zero, a second black beside
// entry 40.
const COLORREF kBasicColours[kBasicColourCount] = {
    // pale
    RGB(255, 128, 128),
    RGB(255, 192, 128),
    RGB(255, 255, 128),
    RGB(192, 255, 128),
    RGB(128, 255, 128),
    RGB(128, 255, 255),
    RGB(128, 128, 255),
    RGB(255, 128, 255),
    // bright
    RGB(255, 0, 0),
    RGB(255, 128, 0),
    RGB(255, 255, 0),
    RGB(128, 255, 0),
    RGB(0, 255, 0),
    RGB(0, 255, 255),
    RGB(0, 0, 255),
    RGB(255, 0, 255),
    // medium
    RGB(192, 64, 64),
    RGB(192, 128, 64),
    RGB(192, 192, 64),
    RGB(128, 192, 64),
    RGB(64, 192, 64),
    RGB(64, 192, 192),
    RGB(64, 64, 192),
    RGB(192, 64, 192),
    // muted
    RGB(128, 64, 64),
    RGB(128, 96, 64),
    RGB(128, 128, 64),
    RGB(96, 128, 64),
    RGB(64, 128, 64),
    RGB(64, 128, 128),
    RGB(64, 64, 128),
    RGB(128, 64, 128),
    // dark
    RGB(128, 0, 0),
    RGB(128, 64, 0),
    RGB(128, 128, 0),
    RGB(64, 128, 0),
    RGB(0, 128, 0),
    RGB(0, 128, 128),
    RGB(0, 0, 128),
    RGB(128, 0, 128),
    // greys
    RGB(0, 0, 0),
    RGB(64, 64, 64),
    RGB(96, 96, 96),
    RGB(128, 128, 128),
    RGB(160, 160, 160),
    RGB(192, 192, 192),
    RGB(224, 224, 224),
    RGB(255, 255, 255),
};

} // namespace platform
