// The F1 help hook: a message filter that turns F1 in any dialog of the program into a posted
// HelpMessage to that dialog.
#pragma once

#include <win16.h>

// Exported. lParam points at the MSG being filtered.
LRESULT CALLBACK HELPMESSAGEFILTERHOOKFUNCTION(int16_t code, WPARAM wParam, LPARAM lParam);
