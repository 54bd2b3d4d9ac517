// The window system's state, shared by the files of platform/user: a part of the platform
// object (platform/session/platform.h).
#pragma once

#include "platform/display/display.h"
#include "platform/session/platform.h"
#include "platform/user/menus/system_menu.h"
#include "platform/user/region.h"
#include "platform/user/system_colours.h"

#include <win16/user.h>

#include <array>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::dialogs {
struct DialogInfo; // dialogs/dialog_internal.h
}
namespace platform::menus {
struct Tracking; // menus/menu_tracking.cpp
}

namespace platform::user {

struct WindowClass {
    std::string name;
    WNDCLASS wc{};
    std::vector<BYTE> extra;
    int windows = 0; // live windows of the class
};

struct Window {
    HWND handle = 0;
    WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    HINSTANCE instance = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = 0; // child windows: the parent; 0 for top-level windows
    HWND owner = 0;  // top-level windows: the owner, 0 for none
    WORD id = 0;     // child windows: the control id
    HMENU menu = 0;
    int x = 0, y = 0, width = 0, height = 0; // window rect, relative to the parent's client area
    std::string text;
    std::vector<BYTE> extra;
    std::vector<HWND> children; // top first

    Region update; // client coordinates
    bool updateErase = false;
    bool eraseRefused = false; // the last WM_ERASEBKGND returned 0
    bool internalPaint = false;
    bool frameDirty = false;

    bool created = false;
    bool destroying = false;
    // Each window gets WM_DESTROY and WM_NCDESTROY once, however its destruction nests.
    bool sentDestroy = false;
    bool sentNcDestroy = false;

    bool hasSavedBits = false;
    DamageRect savedRect{0, 0, 0, 0};
    std::vector<uint32_t> savedPixels;
    bool savedDesktop = false; // the saved bits are the desktop's picture: none were copied

    HDC ownDC = 0;

    // A destroyed window is dead at once (Find no longer sees it); its memory and its handle
    // stay taken while a WindowRef still holds it.
    bool dead = false;
    int holds = 0;
};

enum class DCKind { Client, Window, Paint, Screen };

struct DCEntry {
    HWND hwnd = 0;
    DCKind kind = DCKind::Client;
    Region paintClip; // Paint: the update region it may draw in (screen coordinates)
};

struct Timer {
    HWND hwnd = 0;
    UINT id = 0;
    uint32_t interval = 0;
    uint32_t due = 0;
    TIMERPROC proc = nullptr;
    uint64_t order = 0;
};

struct ClickMemory {
    HWND hwnd = 0;
    int button = 0;
    uint32_t time = 0;
    int x = 0, y = 0;
    bool valid = false;
};

constexpr HWND kDesktopWindow = 0x0010;
constexpr HWND kFirstWindow = 0x0020;
constexpr HWND kLastWindow = 0xFFEF;
constexpr HCURSOR kFirstSystemCursor = 0x3000;
constexpr size_t kMaxTimers = 32;

// What a window class of the platform (a control, the colour chooser) keeps for one of its
// windows (controls/control_data.h).
struct ClassData {
    const void* kind = nullptr; // which class's data it is
    std::shared_ptr<void> data;
};

struct State {
    State();
    ~State(); // where the dialog records are complete
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    Display* display = nullptr;
    ScreenWatcher* watcher = nullptr; // sees every Present until the run's end begins

    // Every window by its handle: the live ones, and dead ones that a WindowRef still holds.
    std::vector<std::unique_ptr<Window>> table = std::vector<std::unique_ptr<Window>>(65536);
    std::list<std::unique_ptr<WindowClass>> classes;
    std::vector<HWND> topLevels; // top first
    // The host windows of the top-level windows that have one, as the display was told of
    // them (the display reads it; see HostWindowList).
    HostWindowList hosts;
    HWND nextHandle = kFirstWindow;

    std::deque<MSG> posted;
    bool quit = false;
    int16_t quitCode = 0;
    std::deque<InputEvent> input;
    uint32_t lastPump = 0;
    bool pumped = false;
    unsigned looksWithoutClock = 0; // looks at the queue to come before one reads the clock

    std::vector<Timer> timers;
    uint64_t timerOrder = 0;

    HWND focus = 0;
    HWND active = 0;
    HWND lastActive = 0;
    HWND capture = 0;
    HWND sysModal = 0;
    bool appActive = false;
    bool deactivationRefused = false; // see RefuseDeactivation

    int16_t cursorCount = 0;
    HCURSOR cursor = kFirstSystemCursor;
    int cursorX = 0, cursorY = 0;
    bool pointerShown = true;
    HWND grabWindow = 0; // the window the display was told to grab input for

    std::vector<HOOKPROC> msgFilterHooks; // head first
    std::vector<int> runningHooks;        // indexes of the hooks being called, innermost last

    std::map<HDC, DCEntry> dcs;
    // Nothing has drawn on the screen since the desktop was captured: no window has shown and
    // no DC that could draw there has been made.
    bool screenIsDesktop = false;

    std::array<BYTE, 256> keys{};
    std::array<char, 256> keyChars{};
    uint16_t buttons = 0; // MK_LBUTTON | MK_RBUTTON | MK_MBUTTON
    ClickMemory lastClick;

    DWORD messageTime = 0;
    DWORD messagePos = 0;

    bool terminating = false;
    bool terminateRequested = false;

    // System menus: each window's own copy and the popup being tracked, if any.
    menus::MenuState menus;
    menus::Tracking* trackedMenu = nullptr;

    // The dialog manager's record of each live dialog, and the message boxes up, innermost
    // last, each with the description its procedure was given (message_box.cpp).
    std::map<HWND, std::unique_ptr<dialogs::DialogInfo>> dialogs;
    std::vector<std::pair<HWND, const void*>> messageBoxes;

    std::map<HWND, ClassData> classData;

    // The system colours, read from win.ini at their first use (system_colours.cpp), and a
    // solid brush of each, made when first asked for.
    bool sysColoursRead = false;
    std::array<COLORREF, kSysColourCount> sysColours{};
    std::array<HBRUSH, kSysColourCount> sysBrushes{};
};

inline State& S() {
    return CurrentPlatform().User();
}

// Lookups
Window* Find(HWND hwnd); // null for 0, the desktop and dead handles

// A hold on a window across calls into the program, any of which may destroy it. While the
// hold lasts the window's memory stays and its handle goes to no new window; Get() is the
// window while it lives and null once it is destroyed. A Window* or a bare handle kept
// across such a call is a bug: look the window up through a hold instead.
class WindowRef {
  public:
    WindowRef() = default;
    explicit WindowRef(HWND hwnd) : WindowRef(Find(hwnd)) {}
    explicit WindowRef(Window* w);
    WindowRef(WindowRef&& other) noexcept : w_(other.w_) { other.w_ = nullptr; }
    WindowRef& operator=(WindowRef&&) = delete;
    WindowRef(const WindowRef&) = delete;
    WindowRef& operator=(const WindowRef&) = delete;
    ~WindowRef() { Release(); }

    Window* Get() const { return w_ && !w_->dead ? w_ : nullptr; }

  private:
    void Release();
    Window* w_ = nullptr;
};
// Holds on each of the windows, in the order given.
std::vector<WindowRef> HoldAll(const std::vector<HWND>& handles);
HWND TopLevelOf(HWND hwnd);
bool IsDescendant(HWND ancestor, HWND hwnd); // hwnd inside ancestor (or equal)
bool VisibleChain(const Window& w);          // it and every ancestor visible
bool EnabledChain(const Window& w);

// Geometry (screen coordinates)
int ScreenWidth();
int ScreenHeight();
DamageRect ScreenRect();
void FrameThickness(DWORD style, DWORD exStyle, int* frame, int* caption);
DamageRect WindowScreenRect(const Window& w);
DamageRect ClientScreenRect(const Window& w);
Region VisibleClientRegion(const Window& w);
Region VisibleWindowRegion(const Window& w);
Region OccupiedRegion(const Window& w); // the window with its children, as far as it shows
// OccupiedRegion as the saved bits of windows above it hold it: as if those were not there.
Region BeneathSavedBits(const Window& w);
// Windows in painting order, back to front (top-level windows with their children after them).
std::vector<Window*> PaintOrder();

// Painting and screen upkeep
void InvalidateWindowArea(Window& w, const Region& screenArea, bool erase);
void ExposeArea(const Region& screenArea, HWND except); // repaint what shows there now
void RepaintDesktop(const DamageRect& screenRect);      // the desktop's picture, clipped to it
void UpdateDCGeometry();
void PaintPending(); // WM_NCPAINT and WM_ERASEBKGND that geometry changes left due
void DiscardSaveBitsUnder(const Window& changed, const Region& area);
// Whether a window other than `above` and its children has yet to paint some of `area` (its
// update region, or its frame): the screen there is not its picture yet.
bool PaintOwedBeneath(const Window& above, const DamageRect& area);
// The non-client area: frame, caption with its text, system-menu box. `active` -1 takes the
// window's state; 0 or 1 say how to show it (WM_NCACTIVATE's wParam, before the state moves).
void DrawFrame(Window& w, int active = -1);
// Where the system-menu box of a window with WS_SYSMENU lies (screen coordinates); empty
// when it has none.
DamageRect SystemMenuBox(const Window& w);
void FreeWindowDCs(HWND hwnd);
// Fills rc (the DC's own coordinates) within the clip of a DC of the window system.
bool FillDCArea(HDC dc, const RECT& rc, uint32_t rgb);

// Host windows, grab and pointer
// Makes, moves and shows the host window of a top-level window as the window is. False when
// its host window could not be made.
bool SyncHost(Window& w);
void RestackHosts();
// Destroys the host window of a top-level window, if it has one.
void DropHost(HWND hwnd);
void UpdateGrab();
void UpdatePointer();

// Activation and focus
bool Activate(HWND hwnd, bool forced, int how = WA_ACTIVE);
void ActivateNext(HWND leaving);
void DropFocusFrom(HWND hwnd);     // focus inside hwnd moves to none
bool BlockedBySysModal(HWND hwnd); // a system-modal window is up and hwnd is not in it
// Called while a window handles its WM_ACTIVATE or WM_ACTIVATEAPP of a deactivation: the
// window keeps the activation (the dialog manager, for a procedure that handled it).
void RefuseDeactivation();

// Queue
bool TakeMessage(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove, bool mayTerminate);
void PumpDisplay(bool force);
// After a wait for input: the next look at the queue reads the clock.
void ClockMayHaveMoved();
void RemoveMessagesFor(HWND hwnd);
void QueueInput(const InputEvent& event);
void HandleTerminate();
uint32_t DisplayNow();

// Timers
void KillTimersOf(HWND hwnd);
bool NextTimerDue(HWND hwnd, UINT first, UINT last, uint32_t* due);

// What lies under a screen point of the window (HTCLIENT, HTCAPTION, ...), as DefWindowProc
// answers WM_NCHITTEST.
LRESULT HitTestAt(const Window& w, int x, int y);

// DefWindowProc's system commands and the Alt keys that raise them (system_commands.cpp).
void DefaultSysCommand(HWND hwnd, WPARAM command, LPARAM lParam);
void SystemKey(HWND topLevel, WPARAM vk, LPARAM lParam);

// Window lifetime
WindowClass* FindClass(LPCSTR name, HINSTANCE instance);
// A global class of the system itself (the dialog class): no fault point, never refused.
void RegisterSystemClass(const WNDCLASS& wc);
void RaiseWindow(Window& w); // to the top of its band, its owned windows above it
// The stacking band of a top-level window (0 system-modal, 1 topmost, 2 the others) and the
// index in topLevels where the top of its band is.
int StackingBand(const Window& w);
size_t TopOfBand(const Window& w);
void ChangeGeometry(HWND hwnd, void (*change)(Window&, void*), void* context, bool invalidateSelf);
void ReleaseClassUse(WindowClass* cls);
HWND WindowAt(int x, int y, bool skipDisabled);

// Window and class extra bytes: a little-endian word (size 2) or long (size 4) at `index`.
// False, with nothing read or written, unless all of its bytes lie inside.
bool ReadExtra(const std::vector<BYTE>& extra, int16_t index, size_t size, DWORD* value);
bool WriteExtra(std::vector<BYTE>& extra, int16_t index, size_t size, DWORD value);

} // namespace platform::user
