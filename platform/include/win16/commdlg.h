// The common dialogs: the colour chooser.
#pragma once

#include "win16/types.h"

typedef UINT(CALLBACK* LPCCHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

// lStructSize must be 32, the record's size on the 16-bit platform (its far pointers are wider
// on this host, so sizeof differs; the platform checks the number the program fills in).
typedef struct tagCHOOSECOLOR {
    DWORD lStructSize;
    HWND hwndOwner;
    HWND hInstance;
    COLORREF rgbResult;
    COLORREF FAR* lpCustColors; // sixteen colours
    DWORD Flags;
    LPARAM lCustData;
    LPCCHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
} CHOOSECOLOR, *LPCHOOSECOLOR;

#define CC_RGBINIT 0x00000001L
#define CC_FULLOPEN 0x00000002L
#define CC_PREVENTFULLOPEN 0x00000004L
#define CC_SHOWHELP 0x00000008L
#define CC_ENABLEHOOK 0x00000010L
#define CC_ENABLETEMPLATE 0x00000020L
#define CC_ENABLETEMPLATEHANDLE 0x00000040L

// Non-zero after OK, with rgbResult the chosen colour; zero after Cancel, or when the record is
// wrong or the dialog cannot be made (rgbResult untouched).
BOOL WINAPI ChooseColor(CHOOSECOLOR FAR* lpcc);
