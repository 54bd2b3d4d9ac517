// The window manager: classes and windows, the message queue, timers, focus and activation,
// the cursor, painting, window device contexts and the message-filter hook chain.
//
// Signatures and constant values are those of the 16-bit platform: int-sized arguments and
// results are 16 bits (int16_t / UINT), LONG and DWORD are 32 bits.
#pragma once

#include "win16/types.h"

typedef WORD ATOM;

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
// The two UINTs are the message, WM_TIMER, and then the timer's id; the compiler cannot tell them
// apart if a procedure declares them swapped.
typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT, DWORD);
typedef LRESULT(CALLBACK* HOOKPROC)(int16_t code, WPARAM wParam, LPARAM lParam);

// ---------------------------------------------------------------------------------------------
// Messages

#define WM_NULL 0x0000
// The numbers do not give the order of arrival: WM_NCCREATE, 0x0081, comes before WM_CREATE. A
// result of -1 here makes the creation fail, while WM_NCCREATE refuses with 0.
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
// Stays pending as long as the window has an update region, so a handler must call BeginPaint and
// EndPaint, or pass the message to DefWindowProc, even when it draws nothing.
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUERYENDSESSION 0x0011
#define WM_QUIT 0x0012
#define WM_QUERYOPEN 0x0013
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_ENDSESSION 0x0016
#define WM_SHOWWINDOW 0x0018
#define WM_CTLCOLOR 0x0019
#define WM_WININICHANGE 0x001A
#define WM_ACTIVATEAPP 0x001C
#define WM_CANCELMODE 0x001F
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_CHILDACTIVATE 0x0022
#define WM_GETMINMAXINFO 0x0024
#define WM_NEXTDLGCTL 0x0028
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_GETDLGCODE 0x0087
// The non-client mouse messages lie 0x0160 below their client counterparts: WM_NCLBUTTONDOWN
// 0x00A1 + 0x0160 = WM_LBUTTONDOWN 0x0201. Their wParam is a hit-test code rather than MK_ flags,
// and their lParam holds screen coordinates.
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCLBUTTONDBLCLK 0x00A3
#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCRBUTTONUP 0x00A5
#define WM_NCRBUTTONDBLCLK 0x00A6
#define WM_NCMBUTTONDOWN 0x00A7
#define WM_NCMBUTTONUP 0x00A8
#define WM_NCMBUTTONDBLCLK 0x00A9
// Lower bound for the filter arguments of GetMessage and PeekMessage. The character messages that
// TranslateMessage makes lie inside the range, each 2 above its key-down message: 0x0100 gives
// 0x0102, 0x0104 gives 0x0106.
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_DEADCHAR 0x0103
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_SYSDEADCHAR 0x0107
#define WM_KEYLAST 0x0108
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_ENTERIDLE 0x0121
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_MOUSELAST 0x0209
#define WM_PARENTNOTIFY 0x0210
// A window class may number its own messages from here up, as in WM_USER + 1; such numbers mean
// something only to that class, so messages shared between programs come from
// RegisterWindowMessage.
#define WM_USER 0x0400

// WM_SIZE wParam
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

// WM_MOUSEACTIVATE results
#define MA_ACTIVATE 1
#define MA_ACTIVATEANDEAT 2
#define MA_NOACTIVATE 3
#define MA_NOACTIVATEANDEAT 4

// WM_ACTIVATE wParam
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

// WM_SYSCOMMAND wParam (the low four bits are the system's own)
#define SC_SIZE 0xF000
// Mask wParam with 0xFFF0 before comparing it: a move can arrive as 0xF012, which equals SC_MOVE
// only once the low bits are gone.
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_NEXTWINDOW 0xF040
#define SC_PREVWINDOW 0xF050
#define SC_CLOSE 0xF060
#define SC_MOUSEMENU 0xF090 // the system menu, opened by a click on its box
#define SC_KEYMENU 0xF100
#define SC_RESTORE 0xF120
#define SC_TASKLIST 0xF130
#define SC_SCREENSAVE 0xF140
#define SC_HOTKEY 0xF150

// Mouse-message wParam
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

// WM_NCHITTEST results
#define HTERROR (-2)
// Negative, so a hit-test result has to be kept signed: in a 16-bit unsigned variable it would
// read 65535 and miss a comparison with -1.
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTBORDER 18

// ---------------------------------------------------------------------------------------------
// Virtual keys

#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SELECT 0x29
#define VK_PRINT 0x2A
#define VK_EXECUTE 0x2B
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_HELP 0x2F
// '0'..'9' and 'A'..'Z' are their ASCII codes.
#define VK_NUMPAD0 0x60
#define VK_NUMPAD1 0x61
#define VK_NUMPAD2 0x62
#define VK_NUMPAD3 0x63
#define VK_NUMPAD4 0x64
#define VK_NUMPAD5 0x65
#define VK_NUMPAD6 0x66
#define VK_NUMPAD7 0x67
#define VK_NUMPAD8 0x68
#define VK_NUMPAD9 0x69
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91

// ---------------------------------------------------------------------------------------------
// Classes and windows

#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_KEYCVTWINDOW 0x0004
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOKEYCVT 0x0100
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_BYTEALIGNCLIENT 0x1000
#define CS_BYTEALIGNWINDOW 0x2000
#define CS_GLOBALCLASS 0x4000

#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
// Both WS_BORDER and WS_DLGFRAME, 0x00800000 | 0x00400000. Compare the masked style with the whole
// value, since a window with only a border also gives a nonzero result for style & WS_CAPTION.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
// WS_GROUP and WS_TABSTOP have the same bits as WS_MINIMIZEBOX and WS_MAXIMIZEBOX. The bits mean
// grouping and tabbing for a control, and caption boxes for a window with a caption, so the kind
// of window must be known before they are read.
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_TILED WS_OVERLAPPED
#define WS_ICONIC WS_MINIMIZE
#define WS_SIZEBOX WS_THICKFRAME
#define WS_OVERLAPPEDWINDOW                                                                        \
    (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define WS_CHILDWINDOW WS_CHILD

#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_ACCEPTFILES 0x00000010L
#define WS_EX_TRANSPARENT 0x00000020L

// The cast turns the bits 0x8000 into -32768, the value an int16_t argument holds; a plain 0x8000
// is the int 32768 and would never compare equal to one.
#define CW_USEDEFAULT ((int16_t)0x8000)

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9

// GetWindowLong / GetWindowWord / GetClassWord indexes. A procedure address does not fit a LONG
// on this host: GWL_WNDPROC and GCL_WNDPROC read as 0 and cannot be set.
#define GWL_WNDPROC (-4)
// Negative indexes name built-in values, and indexes from 0 up are byte offsets into the extra
// bytes. Window and class indexes overlap, as -12 is GWW_ID here and GCW_HCURSOR for GetClassWord,
// so a constant fits only the function family in its prefix.
#define GWW_HINSTANCE (-6)
#define GWW_HWNDPARENT (-8)
#define GWW_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GCW_HBRBACKGROUND (-10)
#define GCW_HCURSOR (-12)
#define GCW_HICON (-14)
#define GCW_HMODULE (-16)
#define GCW_CBWNDEXTRA (-18)
#define GCW_CBCLSEXTRA (-20)
#define GCL_WNDPROC (-24)
#define GCW_STYLE (-26)

// GetWindow relations
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

// SetWindowPos
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)-1)
#define HWND_NOTOPMOST ((HWND)-2)
// The SWP_NO flags switch parts of the call off, so flags of 0 move, size, restack and activate at
// once. A hwndInsertAfter of 0 means HWND_TOP, not unchanged; leaving the order alone takes
// SWP_NOZORDER.
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080

// System metrics
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_MOUSEPRESENT 19
#define SM_DEBUG 22
#define SM_SWAPBUTTON 23
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_PENWINDOWS 41
// One past the highest index, 41 + 1, so it serves as an array size or loop bound but is not a
// metric itself.
#define SM_CMETRICS 42

typedef struct tagWNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int16_t cbClsExtra;
    // Bytes of extra storage for each window, reached through GetWindowWord and GetWindowLong.
    // With 4 bytes there is room for one LONG at offset 0 or two WORDs at 0 and 2.
    int16_t cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    // Brush 0 means that the class has no background brush, and COLOR_SCROLLBAR is 0 too; hence
    // the + 1 for colours, by which COLOR_WINDOW is stored as 5 + 1 = 6.
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
} WNDCLASS, *LPWNDCLASS;

// lParam of WM_CREATE and WM_NCCREATE.
typedef struct tagCREATESTRUCT {
    // The fields follow the arguments of CreateWindowEx from last to first, so cy stands before cx
    // and y before x. This one carries lpvCreateParams, the usual way to hand a window procedure
    // its own data during creation.
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int16_t cy;
    int16_t cx;
    int16_t y;
    int16_t x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
} CREATESTRUCT, *LPCREATESTRUCT;

// Returns 0 on failure. The class must be registered before a window of it is created, and it
// cannot be unregistered while windows of it remain.
ATOM WINAPI RegisterClass(const WNDCLASS FAR* lpWndClass);
BOOL WINAPI UnregisterClass(LPCSTR lpszClassName, HINSTANCE hInstance);
BOOL WINAPI GetClassInfo(HINSTANCE hInstance, LPCSTR lpszClassName, WNDCLASS FAR* lpWndClass);
WORD WINAPI GetClassWord(HWND hwnd, int16_t index);
LONG WINAPI GetClassLong(HWND hwnd, int16_t index);
int16_t WINAPI GetClassName(HWND hwnd, LPSTR lpszClassName, int16_t cchClassName);

// The window procedure runs inside this call, for WM_NCCREATE and WM_CREATE among others, before
// the caller has the handle; code reached from there must use the hwnd it is given, not a variable
// that receives the result. For a WS_CHILD window hmenu carries the control's id.
HWND WINAPI CreateWindowEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName,
                           DWORD dwStyle, int16_t x, int16_t y, int16_t nWidth, int16_t nHeight,
                           HWND hwndParent, HMENU hmenu, HINSTANCE hinst, LPVOID lpvCreateParams);
HWND WINAPI CreateWindow(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int16_t x,
                         int16_t y, int16_t nWidth, int16_t nHeight, HWND hwndParent, HMENU hmenu,
                         HINSTANCE hinst, LPVOID lpvCreateParams);
BOOL WINAPI DestroyWindow(HWND hwnd);
BOOL WINAPI IsWindow(HWND hwnd);
BOOL WINAPI IsWindowVisible(HWND hwnd);
BOOL WINAPI IsWindowEnabled(HWND hwnd);
BOOL WINAPI IsChild(HWND hwndParent, HWND hwnd);
BOOL WINAPI IsIconic(HWND hwnd);
BOOL WINAPI ShowWindow(HWND hwnd, int16_t nCmdShow); // the previous visibility
BOOL WINAPI EnableWindow(HWND hwnd, BOOL fEnable);   // TRUE when it was disabled before
void WINAPI MoveWindow(HWND hwnd, int16_t x, int16_t y, int16_t cx, int16_t cy, BOOL fRepaint);
BOOL WINAPI SetWindowPos(HWND hwnd, HWND hwndInsertAfter, int16_t x, int16_t y, int16_t cx,
                         int16_t cy, UINT fuFlags);
void WINAPI BringWindowToTop(HWND hwnd);
void WINAPI GetWindowRect(HWND hwnd, RECT FAR* lprc);
void WINAPI GetClientRect(HWND hwnd, RECT FAR* lprc);
void WINAPI ClientToScreen(HWND hwnd, POINT FAR* lppt);
void WINAPI ScreenToClient(HWND hwnd, POINT FAR* lppt);
HWND WINAPI WindowFromPoint(POINT pt);
void WINAPI SetWindowText(HWND hwnd, LPCSTR lpsz);
int16_t WINAPI GetWindowText(HWND hwnd, LPSTR lpsz, int16_t cbMax);
int16_t WINAPI GetWindowTextLength(HWND hwnd);
LONG WINAPI GetWindowLong(HWND hwnd, int16_t index);
LONG WINAPI SetWindowLong(HWND hwnd, int16_t index, LONG value);
WORD WINAPI GetWindowWord(HWND hwnd, int16_t index);
WORD WINAPI SetWindowWord(HWND hwnd, int16_t index, WORD value);
HWND WINAPI GetParent(HWND hwnd);
HWND WINAPI GetWindow(HWND hwnd, UINT relation);
HWND WINAPI GetDesktopWindow(void);
HWND WINAPI GetDlgItem(HWND hwndDlg, int16_t idControl);
int16_t WINAPI GetDlgCtrlID(HWND hwnd);
int16_t WINAPI GetSystemMetrics(int16_t nIndex);

// ---------------------------------------------------------------------------------------------
// Messages and the queue

typedef struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG, *LPMSG;

#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

// Returns 0 for WM_QUIT and nonzero for other messages, which is what ends the usual loop. A
// filter of 0 and 0 lets messages of every number through.
BOOL WINAPI GetMessage(MSG FAR* lpmsg, HWND hwnd, UINT uMsgFilterMin, UINT uMsgFilterMax);
BOOL WINAPI PeekMessage(MSG FAR* lpmsg, HWND hwnd, UINT uFilterFirst, UINT uFilterLast,
                        UINT fuRemove);
// Queues the message and returns at once, so a pointer in lParam must still be valid when the
// message is handled; SendMessage returns only after the procedure has run, so a local buffer will
// do there.
BOOL WINAPI PostMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI SendMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
void WINAPI PostQuitMessage(int16_t nExitCode);
// Call it before DispatchMessage: it posts the character message for a key-down and leaves *lpmsg
// as it was, so the key message itself must still be dispatched.
BOOL WINAPI TranslateMessage(const MSG FAR* lpmsg);
LONG WINAPI DispatchMessage(const MSG FAR* lpmsg);
BOOL WINAPI WaitMessage(void);
DWORD WINAPI GetMessagePos(void);
LONG WINAPI GetMessageTime(void);
BOOL WINAPI InSendMessage(void);
UINT WINAPI GetDoubleClickTime(void);
// 0xC000..0xFFFF; the same name gives the same number in every process on the platform.
UINT WINAPI RegisterWindowMessage(LPCSTR lpsz);

LRESULT WINAPI DefWindowProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
// GWL_WNDPROC reads as 0 here, so wndprcPrev cannot come from GetWindowLong; the caller needs a
// real procedure pointer from elsewhere.
LRESULT WINAPI CallWindowProc(WNDPROC wndprcPrev, HWND hwnd, UINT uMsg, WPARAM wParam,
                              LPARAM lParam);

// The keyboard's state as the messages retrieved so far left it: high bit = down.
int16_t WINAPI GetKeyState(int16_t vkey);
int16_t WINAPI GetAsyncKeyState(int16_t vkey);

// ---------------------------------------------------------------------------------------------
// Timers

UINT WINAPI SetTimer(HWND hwnd, UINT idTimer, UINT uTimeout, TIMERPROC tmprc);
// With hwnd 0 SetTimer ignores the id it is given and returns a new one; that result is the id to
// pass here.
BOOL WINAPI KillTimer(HWND hwnd, UINT idTimer);

// ---------------------------------------------------------------------------------------------
// Focus, activation, capture

HWND WINAPI SetFocus(HWND hwnd); // the window that had the focus
HWND WINAPI GetFocus(void);
HWND WINAPI SetActiveWindow(HWND hwnd);
HWND WINAPI GetActiveWindow(void);
// A system-modal window stays above every other window, the topmost ones included, and is
// the only one that gets input or the activation until it goes.
HWND WINAPI SetSysModalWindow(HWND hwnd); // the previous one
HWND WINAPI GetSysModalWindow(void);
// Mouse input goes to hwnd even outside its area until ReleaseCapture, so each path that ends a
// drag has to release it.
HWND WINAPI SetCapture(HWND hwnd);
void WINAPI ReleaseCapture(void);
HWND WINAPI GetCapture(void);

// ---------------------------------------------------------------------------------------------
// Cursor

#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)

HCURSOR WINAPI LoadCursor(HINSTANCE hinst, LPCSTR lpszCursor); // system cursors only
int16_t WINAPI ShowCursor(BOOL fShow);                         // the new display count
HCURSOR WINAPI SetCursor(HCURSOR hcur);                        // the previous cursor
void WINAPI GetCursorPos(POINT FAR* lppt);
void WINAPI SetCursorPos(int16_t x, int16_t y); // clipped to the screen

// ---------------------------------------------------------------------------------------------
// Painting and window device contexts

typedef struct tagPAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[16];
} PAINTSTRUCT, *LPPAINTSTRUCT;

HDC WINAPI GetDC(HWND hwnd); // 0 for the whole screen
HDC WINAPI GetWindowDC(HWND hwnd);
int16_t WINAPI ReleaseDC(HWND hwnd, HDC hdc); // 1 when released
// For use while handling WM_PAINT only. It empties the update region, so GetUpdateRect has to come
// first, and its DC goes back through EndPaint, not ReleaseDC.
HDC WINAPI BeginPaint(HWND hwnd, PAINTSTRUCT FAR* lpps);
void WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT FAR* lpps);
// Only adds to the update region; painting comes later with WM_PAINT, and several calls merge into
// one. UpdateWindow sends that message at once, past the queue, if the region is not empty.
void WINAPI InvalidateRect(HWND hwnd, LPCRECT lprc, BOOL fErase); // lprc 0: the client area
void WINAPI ValidateRect(HWND hwnd, LPCRECT lprc);
BOOL WINAPI GetUpdateRect(HWND hwnd, RECT FAR* lprc, BOOL fErase);
void WINAPI UpdateWindow(HWND hwnd);

// System colours (COLOR_*); a class background brush may be COLOR_* + 1.
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
COLORREF WINAPI GetSysColor(int16_t nIndex);

// Rectangles
void WINAPI SetRect(RECT FAR* lprc, int16_t left, int16_t top, int16_t right, int16_t bottom);
void WINAPI SetRectEmpty(RECT FAR* lprc);
void WINAPI CopyRect(RECT FAR* lprcDst, LPCRECT lprcSrc);
BOOL WINAPI IsRectEmpty(LPCRECT lprc);
// Left and top edges are inside, right and bottom outside: for the rectangle 0, 0, 10, 10 the
// point 9, 9 is in and 10, 9 is not.
BOOL WINAPI PtInRect(LPCRECT lprc, POINT pt);
void WINAPI OffsetRect(RECT FAR* lprc, int16_t dx, int16_t dy);
// Moves each side outwards, so the width grows by 2 * dx: left 10, right 20 and dx 3 give 7 and
// 23. Negative amounts shrink the rectangle.
void WINAPI InflateRect(RECT FAR* lprc, int16_t dx, int16_t dy);
BOOL WINAPI IntersectRect(RECT FAR* lprcDst, LPCRECT lprc1, LPCRECT lprc2);
BOOL WINAPI UnionRect(RECT FAR* lprcDst, LPCRECT lprc1, LPCRECT lprc2);
BOOL WINAPI EqualRect(LPCRECT lprc1, LPCRECT lprc2);

// ---------------------------------------------------------------------------------------------
// Hooks

#define WH_MSGFILTER (-1)
#define WH_JOURNALRECORD 0
#define WH_JOURNALPLAYBACK 1
#define WH_KEYBOARD 2
#define WH_GETMESSAGE 3
#define WH_CALLWNDPROC 4
#define WH_SYSMSGFILTER 6

// Equal to MSGF_DIALOGBOX, so a code of 0 can be read only with the kind of hook in mind.
#define HC_ACTION 0

// Hook codes of WH_MSGFILTER: where the filtered message came from.
#define MSGF_DIALOGBOX 0
#define MSGF_MESSAGEBOX 1
#define MSGF_MENU 2
#define MSGF_MOVE 3
#define MSGF_SIZE 4
#define MSGF_SCROLLBAR 5
#define MSGF_NEXTWINDOW 6

// Only WH_MSGFILTER chains are kept (modal loops run them through CallMsgFilter); for other
// kinds SetWindowsHook installs nothing and returns 0.
// Installs hook at the head of the chain of its kind; returns the hook it was installed in
// front of (0 for none), which the hook passes to DefHookProc.
HOOKPROC WINAPI SetWindowsHook(int16_t idHook, HOOKPROC hkprc);
// There is no handle to a hook: the kind and the procedure together name the one to remove.
BOOL WINAPI UnhookWindowsHook(int16_t idHook, HOOKPROC hkprc);
// Calls the hook after the one *lphhook names (lphhook points at what SetWindowsHook returned).
LRESULT WINAPI DefHookProc(int16_t code, WPARAM wParam, LPARAM lParam, HOOKPROC FAR* lphhook);
// Runs the WH_MSGFILTER chain for a message of a modal loop; TRUE when a hook handled it.
BOOL WINAPI CallMsgFilter(MSG FAR* lpmsg, int16_t nCode);

void WINAPI MessageBeep(UINT uAlert);
