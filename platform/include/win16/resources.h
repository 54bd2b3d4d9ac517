// Resources of a module: the string table, icons and dialog templates, compiled from the
// module's .rc script at build time and bound to its instance by the launcher.
//
// The platform side (binding, parsed dialog templates for the dialog manager, decoded icon
// images for GDI) is in platform/kernel/resources.h.
#pragma once

#include "win16/types.h"

// Resource types, for FindResource.
#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_VERSION MAKEINTRESOURCE(16)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)

// The system's stock icons, for LoadIcon(0, ...).
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)

// Copies string `uID` of the instance's string table into the buffer: at most cchBuffer - 1
// characters and a terminating zero (cchBuffer counts the zero). Returns the number of characters
// copied. An id the table lacks, or an instance without resources, gives the empty text and 0;
// cchBuffer of 0 or less copies nothing.
int16_t WINAPI LoadString(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int16_t cchBuffer);

// The icon resource `lpszIcon` (a name, case ignored, or MAKEINTRESOURCE(id)) of the instance, or
// with hInstance 0 one of the stock icons IDI_*. The same resource gives the same handle on every
// call; 0 when there is no such icon or it cannot be decoded.
HICON WINAPI LoadIcon(HINSTANCE hInstance, LPCSTR lpszIcon);

// Finds a resource of the instance by name (case ignored) or MAKEINTRESOURCE(id) and type
// (RT_DIALOG, RT_GROUP_ICON, RT_VERSION, RT_STRING with the string's block number id / 16 + 1).
// Returns a non-zero handle when it exists, else 0. The dialog manager reads dialog templates
// with platform::FindDialogTemplate (platform/kernel/resources.h).
HRSRC WINAPI FindResource(HINSTANCE hInstance, LPCSTR lpszName, LPCSTR lpszType);
