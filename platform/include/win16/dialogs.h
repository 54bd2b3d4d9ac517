// The dialog manager, the standard controls, message boxes, the system menu and the help engine.
//
// Signatures and constant values are those of the 16-bit platform.
#pragma once

#include "win16/types.h"
#include "win16/user.h"

typedef BOOL(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);

// ---------------------------------------------------------------------------------------------
// Dialog boxes

// Dialog styles (the template's STYLE)
#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L

// Dialog messages
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DC_HASDEFID 0x534B // DM_GETDEFID's high word when there is a default push button

// The dialog class's window extra bytes. A dialog procedure that answers a message with a
// result of its own puts it at DWL_MSGRESULT (SetWindowLong) and returns TRUE.
#define DLGWINDOWEXTRA 30
#define DWL_MSGRESULT 0
#define DWL_DLGPROC 4
#define DWL_USER 8

// WM_GETDLGCODE results
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// Standard command ids
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

// Runs the dialog template `lpszTemplate` of hInstance modally, owned by hwndOwner (disabled
// while the dialog runs). Returns what EndDialog was given; -1 when the dialog could not be
// created (no such template, a control class that does not exist, a failed creation).
int16_t WINAPI DialogBox(HINSTANCE hInstance, LPCSTR lpszTemplate, HWND hwndOwner, DLGPROC dlgprc);
int16_t WINAPI DialogBoxParam(HINSTANCE hInstance, LPCSTR lpszTemplate, HWND hwndOwner,
                              DLGPROC dlgprc, LPARAM lParamInit);
// Modeless: the dialog window, or 0.
HWND WINAPI CreateDialog(HINSTANCE hInstance, LPCSTR lpszTemplate, HWND hwndOwner, DLGPROC dlgprc);
HWND WINAPI CreateDialogParam(HINSTANCE hInstance, LPCSTR lpszTemplate, HWND hwndOwner,
                              DLGPROC dlgprc, LPARAM lParamInit);
// Ends the modal loop once the current message has been handled.
void WINAPI EndDialog(HWND hwndDlg, int16_t nResult);
LRESULT WINAPI DefDlgProc(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
// TRUE when msg was a message of the dialog's keyboard interface and has been handled.
BOOL WINAPI IsDialogMessage(HWND hwndDlg, MSG FAR* lpmsg);

LRESULT WINAPI SendDlgItemMessage(HWND hwndDlg, int16_t idDlgItem, UINT uMsg, WPARAM wParam,
                                  LPARAM lParam);
// The number of characters copied, at most cbMax - 1 and a terminating zero.
int16_t WINAPI GetDlgItemText(HWND hwndDlg, int16_t idDlgItem, LPSTR lpsz, int16_t cbMax);
void WINAPI SetDlgItemText(HWND hwndDlg, int16_t idDlgItem, LPCSTR lpsz);
UINT WINAPI GetDlgItemInt(HWND hwndDlg, int16_t idDlgItem, BOOL FAR* lpfTranslated, BOOL fSigned);
void WINAPI SetDlgItemInt(HWND hwndDlg, int16_t idDlgItem, UINT uValue, BOOL fSigned);
void WINAPI CheckDlgButton(HWND hwndDlg, int16_t idButton, UINT uCheck);
UINT WINAPI IsDlgButtonChecked(HWND hwndDlg, int16_t idButton);
HWND WINAPI GetNextDlgTabItem(HWND hwndDlg, HWND hwndCtrl, BOOL fPrevious);
HWND WINAPI GetNextDlgGroupItem(HWND hwndDlg, HWND hwndCtrl, BOOL fPrevious);
// Dialog units to pixels of the dialog's font.
void WINAPI MapDialogRect(HWND hwndDlg, RECT FAR* lprc);
// The system font's average character width (low word) and height (high word).
DWORD WINAPI GetDialogBaseUnits(void);

// WM_CTLCOLOR's HIWORD(lParam): which kind of control asks for its colours
#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6

// ---------------------------------------------------------------------------------------------
// Buttons (class "BUTTON")

#define BS_PUSHBUTTON 0x00L
#define BS_DEFPUSHBUTTON 0x01L
#define BS_CHECKBOX 0x02L
#define BS_AUTOCHECKBOX 0x03L
#define BS_RADIOBUTTON 0x04L
#define BS_3STATE 0x05L
#define BS_AUTO3STATE 0x06L
#define BS_GROUPBOX 0x07L
#define BS_USERBUTTON 0x08L
#define BS_AUTORADIOBUTTON 0x09L
#define BS_OWNERDRAW 0x0BL
#define BS_LEFTTEXT 0x20L

#define BM_GETCHECK (WM_USER + 0)
#define BM_SETCHECK (WM_USER + 1)
#define BM_GETSTATE (WM_USER + 2)
#define BM_SETSTATE (WM_USER + 3)
#define BM_SETSTYLE (WM_USER + 4)

#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_INDETERMINATE 0x0002
#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008

#define BN_CLICKED 0
#define BN_PAINT 1
#define BN_HILITE 2
#define BN_UNHILITE 3
#define BN_DISABLE 4
#define BN_DOUBLECLICKED 5

// ---------------------------------------------------------------------------------------------
// Static controls (class "STATIC")

#define SS_LEFT 0x00L
#define SS_CENTER 0x01L
#define SS_RIGHT 0x02L
#define SS_ICON 0x03L
#define SS_BLACKRECT 0x04L
#define SS_GRAYRECT 0x05L
#define SS_WHITERECT 0x06L
#define SS_BLACKFRAME 0x07L
#define SS_GRAYFRAME 0x08L
#define SS_WHITEFRAME 0x09L
#define SS_SIMPLE 0x0BL
#define SS_LEFTNOWORDWRAP 0x0CL
#define SS_NOPREFIX 0x80L

#define STM_SETICON (WM_USER + 0) // wParam the icon; returns the previous one
#define STM_GETICON (WM_USER + 1)

// ---------------------------------------------------------------------------------------------
// Edit controls (class "EDIT"), single line

#define ES_LEFT 0x0000L
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_MULTILINE 0x0004L
#define ES_UPPERCASE 0x0008L
#define ES_LOWERCASE 0x0010L
#define ES_PASSWORD 0x0020L
#define ES_AUTOVSCROLL 0x0040L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NOHIDESEL 0x0100L
#define ES_OEMCONVERT 0x0400L
#define ES_READONLY 0x0800L

#define EM_GETSEL (WM_USER + 0) // start in the low word, end in the high word
#define EM_SETSEL (WM_USER + 1) // lParam MAKELONG(start, end); end -1: to the end
#define EM_GETRECT (WM_USER + 2)
#define EM_REPLACESEL (WM_USER + 18)
#define EM_LIMITTEXT (WM_USER + 21) // wParam the most characters, 0 for the default
#define EM_GETMODIFY (WM_USER + 8)
#define EM_SETMODIFY (WM_USER + 9)
#define EM_SETPASSWORDCHAR (WM_USER + 28)
#define EM_GETPASSWORDCHAR (WM_USER + 32)

#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_ERRSPACE 0x0500
#define EN_MAXTEXT 0x0501
#define EN_HSCROLL 0x0601
#define EN_VSCROLL 0x0602

// ---------------------------------------------------------------------------------------------
// Combo boxes (class "COMBOBOX"); the drop-down list form is the one built

#define CBS_SIMPLE 0x0001L
#define CBS_DROPDOWN 0x0002L
#define CBS_DROPDOWNLIST 0x0003L
#define CBS_OWNERDRAWFIXED 0x0010L
#define CBS_OWNERDRAWVARIABLE 0x0020L
#define CBS_AUTOHSCROLL 0x0040L
#define CBS_OEMCONVERT 0x0080L
#define CBS_SORT 0x0100L
#define CBS_HASSTRINGS 0x0200L
#define CBS_NOINTEGRALHEIGHT 0x0400L

#define CB_GETEDITSEL (WM_USER + 0)
#define CB_LIMITTEXT (WM_USER + 1)
#define CB_SETEDITSEL (WM_USER + 2)
#define CB_ADDSTRING (WM_USER + 3)
#define CB_DELETESTRING (WM_USER + 4)
#define CB_DIR (WM_USER + 5)
#define CB_GETCOUNT (WM_USER + 6)
#define CB_GETCURSEL (WM_USER + 7)
#define CB_GETLBTEXT (WM_USER + 8)
#define CB_GETLBTEXTLEN (WM_USER + 9)
#define CB_INSERTSTRING (WM_USER + 10)
#define CB_RESETCONTENT (WM_USER + 11)
#define CB_FINDSTRING (WM_USER + 12)
#define CB_SELECTSTRING (WM_USER + 13)
#define CB_SETCURSEL (WM_USER + 14)
#define CB_SHOWDROPDOWN (WM_USER + 15)
#define CB_GETITEMDATA (WM_USER + 16)
#define CB_SETITEMDATA (WM_USER + 17)
#define CB_GETDROPPEDCONTROLRECT (WM_USER + 18)
#define CB_GETDROPPEDSTATE (WM_USER + 23)

#define CB_OKAY 0
#define CB_ERR (-1)
#define CB_ERRSPACE (-2)

#define CBN_ERRSPACE (-1)
#define CBN_SELCHANGE 1
#define CBN_DBLCLK 2
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#define CBN_EDITCHANGE 5
#define CBN_EDITUPDATE 6
#define CBN_DROPDOWN 7

// ---------------------------------------------------------------------------------------------
// Message boxes

#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_ABORTRETRYIGNORE 0x0002
#define MB_YESNOCANCEL 0x0003
#define MB_YESNO 0x0004
#define MB_RETRYCANCEL 0x0005
#define MB_ICONHAND 0x0010
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x0020
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONASTERISK 0x0040
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_TASKMODAL 0x2000

// The id of the button that ended it; 0 when the box could not be made.
int16_t WINAPI MessageBox(HWND hwndParent, LPCSTR lpszText, LPCSTR lpszTitle, UINT fuStyle);

// ---------------------------------------------------------------------------------------------
// Menus: the system menu is the one kind built

#define MF_BYCOMMAND 0x0000
#define MF_BYPOSITION 0x0400
#define MF_ENABLED 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002
#define MF_CHECKED 0x0008
#define MF_SEPARATOR 0x0800
#define MF_STRING 0x0000

#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F

// FALSE: the window's own copy of the system menu, made on first use, to change. TRUE: the
// window goes back to the default system menu (its copy is dropped); returns 0.
HMENU WINAPI GetSystemMenu(HWND hwnd, BOOL fRevert);
// The item's previous state (MF_GRAYED | MF_DISABLED bits), -1 when there is no such item.
BOOL WINAPI EnableMenuItem(HMENU hmenu, UINT idEnableItem, UINT uEnable);
UINT WINAPI GetMenuState(HMENU hmenu, UINT idItem, UINT fuFlags);

// ---------------------------------------------------------------------------------------------
// The help engine

#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003
#define HELP_CONTENTS 0x0003
#define HELP_HELPONHELP 0x0004
#define HELP_SETINDEX 0x0005
#define HELP_CONTEXTPOPUP 0x0008

// The platform's help window shows help files of its own format (see platform/help). Built:
// HELP_CONTEXT (the topic of context dwData), HELP_CONTENTS / HELP_INDEX (the file's first
// topic) and HELP_QUIT (closes the help window). HELP_HELPONHELP, HELP_SETINDEX and
// HELP_CONTEXTPOPUP are left out and return 0. A file named without a folder is looked for next
// to the program, in the installed data folder and in the Windows directory.
// Non-zero when help could start (HELP_CONTEXT) or was told to quit (HELP_QUIT); 0 otherwise.
BOOL WINAPI WinHelp(HWND hwnd, LPCSTR lpszHelpFile, UINT fuCommand, DWORD dwData);
