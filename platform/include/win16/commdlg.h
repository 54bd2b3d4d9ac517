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

// The short form of the chooser is built: 48 basic colours, the 16 custom colours of
// lpCustColors (shown, never changed) and a greyed "Define Custom Colors..." button. CC_RGBINIT
// starts on the first box holding rgbResult (without it, on black). Left out, and ignored:
// CC_FULLOPEN (no full form; CC_PREVENTFULLOPEN is what the platform always does),
// CC_SHOWHELP (no Help button), CC_ENABLEHOOK, CC_ENABLETEMPLATE and CC_ENABLETEMPLATEHANDLE
// (hInstance, lCustData, lpfnHook and lpTemplateName are not used).
//
// Non-zero after OK, with rgbResult the chosen colour (the start colour when no box was chosen);
// zero after Cancel, Escape or closing, and zero with rgbResult untouched when the record is
// wrong (lStructSize not 32, lpCustColors null) or the dialog cannot be made.
BOOL WINAPI ChooseColor(CHOOSECOLOR FAR* lpcc);
