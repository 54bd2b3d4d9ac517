// The system menu's popup and its loop: a window of its own below the system-menu box that
// takes neither the activation nor the focus; the loop reads the keys and clicks itself,
// after the message-filter hooks have seen each message with MSGF_MENU. A greyed or disabled
// item can be highlighted but not chosen.
#include "platform/gdi/gdi_internal.h"
#include "platform/user/menus/system_menu.h"
#include "platform/user/user_state.h"

#include <algorithm>
#include <cctype>

namespace platform::menus {

// The menu being tracked (the window system's state points at it while its loop runs).
struct Tracking {
    HWND owner = 0;
    HWND popup = 0;
    std::vector<MenuItem> items;
    // Index into items, or -1 for no highlight; pointing at a separator sets it back to -1.
    int selected = -1;
    int itemHeight = 0;
    // The chosen item's command; 0 means the menu was left without a choice, and then no
    // WM_SYSCOMMAND is sent.
    UINT chosen = 0;
    bool done = false;
};

namespace {

constexpr const char* kPopupClass = "#32768";
constexpr int kSeparatorHeight = 8;
constexpr int kMarginX = 16;

bool Separator(const MenuItem& item) {
    return (item.flags & MF_SEPARATOR) != 0;
}

bool Choosable(const MenuItem& item) {
    return !Separator(item) && !(item.flags & (MF_GRAYED | MF_DISABLED));
}

// Adds up the heights before `index`, from one pixel down. With itemHeight 18, Close in the full
// default menu (index 6, after five commands and a separator) starts at 1 + 5 * 18 + 8 = 99. The
// item count as index gives the bottom of the last item, which MakePopup uses for the height.
int ItemTop(const Tracking& t, int index) {
    int y = 1;
    for (int i = 0; i < index; ++i)
        y += Separator(t.items[(size_t)i]) ? kSeparatorHeight : t.itemHeight;
    return y;
}

// The reverse of ItemTop. Each item owns its top row but not its bottom one, so neighbours do not
// overlap. A separator gives -1 just like a point past the items.
int ItemAt(const Tracking& t, int y) {
    for (size_t i = 0; i < t.items.size(); ++i) {
        int top = ItemTop(t, (int)i);
        int height = Separator(t.items[i]) ? kSeparatorHeight : t.itemHeight;
        if (y >= top && y < top + height)
            return Separator(t.items[i]) ? -1 : (int)i;
    }
    return -1;
}

// Without a tab, find gives npos and substr returns the whole text.
std::string Label(const MenuItem& item) {
    return item.text.substr(0, item.text.find('\t'));
}

std::string KeyName(const MenuItem& item) {
    size_t tab = item.text.find('\t');
    return tab == std::string::npos ? std::string() : item.text.substr(tab + 1);
}

void PaintItem(HDC dc, const Tracking& t, int index, int width) {
    const MenuItem& item = t.items[(size_t)index];
    int top = ItemTop(t, index);
    if (Separator(item)) {
        RECT line{0, (int16_t)(top + kSeparatorHeight / 2), (int16_t)width,
                  (int16_t)(top + kSeparatorHeight / 2 + 1)};
        HBRUSH b = CreateSolidBrush(GetSysColor(COLOR_MENUTEXT));
        FillRect(dc, &line, b);
        DeleteObject(b);
        return;
    }
    bool highlighted = index == t.selected;
    RECT r{0, (int16_t)top, (int16_t)width, (int16_t)(top + t.itemHeight)};
    HBRUSH b = CreateSolidBrush(GetSysColor(highlighted ? COLOR_HIGHLIGHT : COLOR_MENU));
    FillRect(dc, &r, b);
    DeleteObject(b);
    bool grey = (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
    // Grey text wins over the highlight colour. An item with MF_DISABLED alone can't be chosen
    // either, but keeps the normal colours.
    SetTextColor(dc, GetSysColor(grey && (item.flags & MF_GRAYED) ? COLOR_GRAYTEXT
                                 : highlighted                    ? COLOR_HIGHLIGHTTEXT
                                                                  : COLOR_MENUTEXT));
    RECT text{(int16_t)kMarginX, r.top, (int16_t)(width - kMarginX), r.bottom};
    std::string label = Label(item), key = KeyName(item);
    DrawText(dc, label.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    // The key's name shares the label's rectangle, flush right; the width MakePopup measured keeps
    // the two apart. DT_NOPREFIX draws an '&' in it as it stands, while in the label it marks the
    // mnemonic.
    if (!key.empty())
        DrawText(dc, key.c_str(), -1, &text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void Paint(HWND popup) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(popup, &ps);
    // Paint has no parameter for the menu, so it finds it through trackedMenu, which is set only
    // while the loop runs. BeginPaint and EndPaint run regardless, so the update region is cleared
    // either way.
    if (dc && user::S().trackedMenu) {
        RECT client;
        GetClientRect(popup, &client);
        SetBkMode(dc, TRANSPARENT);
        HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        for (size_t i = 0; i < user::S().trackedMenu->items.size(); ++i)
            PaintItem(dc, *user::S().trackedMenu, (int)i, client.right);
        SelectObject(dc, old);
    }
    EndPaint(popup, &ps);
}

LRESULT CALLBACK PopupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Keeps the owner active when the popup is clicked; the loop closes the menu once the owner is
    // no longer the active window.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(hwnd, &r);
        HBRUSH b = CreateSolidBrush(GetSysColor(COLOR_MENU));
        FillRect((HDC)wParam, &r, b);
        DeleteObject(b);
        return 1;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

void RegisterPopupClass() {
    // The class is registered when the first menu opens and found again after that.
    if (user::FindClass(kPopupClass, 0))
        return;
    WNDCLASS wc{};
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = PopupProc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = kPopupClass;
    user::RegisterSystemClass(wc);
}

void Select(Tracking& t, int index) {
    // Mouse moves within one item end here, so they cause no repaint.
    if (index == t.selected)
        return;
    t.selected = index;
    InvalidateRect(t.popup, nullptr, TRUE);
}

// Up and Down pass over separators, round the ends.
void Step(Tracking& t, int direction) {
    int n = (int)t.items.size();
    // With nothing selected, Down starts from -1 so that it tries item 0 first, and Up starts from
    // 0 so that it tries the last item first.
    int at = t.selected < 0 ? (direction > 0 ? -1 : 0) : t.selected;
    for (int k = 1; k <= n; ++k) {
        // The second `+ n` is needed because % keeps the sign in C++: with 9 items, Up from item 0
        // gives (-1 % 9 + 9) % 9 = 8. An empty list never gets here, so n is not 0.
        int i = ((at + direction * k) % n + n) % n;
        if (!Separator(t.items[(size_t)i])) {
            Select(t, i);
            return;
        }
    }
}

void Choose(Tracking& t, int index) {
    // Return with nothing highlighted comes here with -1.
    if (index < 0 || !Choosable(t.items[(size_t)index]))
        return; // a greyed item stays open to look at, but does nothing
    // Only recorded here; TrackSystemMenu sends the command after the popup is gone.
    t.chosen = t.items[(size_t)index].id;
    t.done = true;
}

void Mnemonic(Tracking& t, char ch) {
    for (size_t i = 0; i < t.items.size(); ++i) {
        std::string label = Label(t.items[i]);
        size_t amp = label.find('&');
        // The first label with the letter wins, even a greyed one: it gets the highlight and
        // Choose then refuses it. An '&' at the very end has no letter after it and is passed
        // over.
        if (amp != std::string::npos && amp + 1 < label.size() &&
            std::tolower((unsigned char)label[amp + 1]) == std::tolower((unsigned char)ch)) {
            Select(t, (int)i);
            Choose(t, (int)i);
            return;
        }
    }
}

// True when the loop took the message.
bool Handle(Tracking& t, const MSG& msg) {
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        switch (msg.wParam) {
        case VK_UP: Step(t, -1); break;
        case VK_DOWN: Step(t, 1); break;
        case VK_RETURN: Choose(t, t.selected); break;
        case VK_ESCAPE:
        case VK_MENU: t.done = true; break;
        // Posts the typed character as WM_CHAR or WM_SYSCHAR, which comes back through the loop
        // and reaches Mnemonic.
        default: TranslateMessage(&msg); break;
        }
        return true;
    case WM_CHAR:
    case WM_SYSCHAR: Mnemonic(t, (char)msg.wParam); return true;
    case WM_KEYUP:
    case WM_SYSKEYUP: return true;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
        // The cursor position is in screen coordinates, as is the popup's rectangle; the message's
        // own point would be relative to the window it is for.
        POINT p;
        GetCursorPos(&p);
        RECT r;
        GetWindowRect(t.popup, &r);
        bool inside = PtInRect(&r, p);
        int index = inside ? ItemAt(t, p.y - r.top) : -1;
        // Outside the popup the highlight stays where it was.
        if (inside)
            Select(t, index);
        // The press that closes the menu counts as taken, so it isn't dispatched to the window
        // beneath.
        if (msg.message == WM_LBUTTONDOWN && !inside)
            t.done = true;
        // The choice falls on release, so the button can be held and slid to another item first.
        if (msg.message == WM_LBUTTONUP && inside && index >= 0)
            Choose(t, index);
        return true;
    }
    // The other mouse messages are swallowed too; the rest, such as WM_PAINT and WM_TIMER, goes
    // back to the loop for dispatching.
    default: return msg.message >= WM_MOUSEFIRST && msg.message <= WM_MBUTTONDBLCLK;
    }
}

HWND MakePopup(HWND owner, Tracking& t) {
    RegisterPopupClass();
    // This DC has an empty clip because it serves only to measure text, in the same font Paint
    // uses.
    HDC dc = platform::CreateScreenDC(0, 0, {});
    int width = 0;
    TEXTMETRIC tm{};
    if (dc) {
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        GetTextMetrics(dc, &tm);
        for (const MenuItem& item : t.items) {
            std::string label = Label(item), key = KeyName(item);
            RECT r{0, 0, 0, 0};
            DrawText(dc, label.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
            int w = r.right;
            if (!key.empty()) {
                RECT k{0, 0, 0, 0};
                DrawText(dc, key.c_str(), -1, &k, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
                w += k.right + 3 * tm.tmAveCharWidth;
            }
            width = std::max(width, w);
        }
        platform::DeleteScreenDC(dc);
    }
    // Must be set before ItemTop is called below. Without a DC, tm stays zero and the minimum of
    // 16 applies.
    t.itemHeight = std::max<int>(tm.tmHeight + 2, 16);
    width += 2 * kMarginX + 2;
    int height = ItemTop(t, (int)t.items.size()) + 1;
    user::Window* w = user::Find(owner);
    DamageRect box = user::SystemMenuBox(*w);
    // Pushed left when it would pass the right edge: with a 640-wide screen, a box at 600 and a
    // width of 100, x is 540.
    int x = std::min(box.left, user::ScreenWidth() - width);
    int y = box.bottom;
    // No room below, so it opens above the box: on a 480-high screen, a box from 440 to 460 and a
    // height of 120 give y = 320.
    if (y + height > user::ScreenHeight())
        y = std::max(0, box.top - height);
    return CreateWindowEx(WS_EX_TOPMOST, kPopupClass, "", WS_POPUP | WS_BORDER, (int16_t)x,
                          (int16_t)y, (int16_t)width, (int16_t)height, owner, 0, 0, nullptr);
}

} // namespace

void TrackSystemMenu(HWND hwnd) {
    if (user::S().trackedMenu || !user::Find(hwnd))
        return; // one menu at a time
    Tracking t;
    t.owner = hwnd;
    // A copy: EnableMenuItem calls made while the popup is open show at the next opening.
    t.items = SystemMenuItems(hwnd);
    if (t.items.empty())
        return;
    t.popup = MakePopup(hwnd, t);
    if (!t.popup)
        return;
    // Points at a local, so it must be cleared before this function returns. Set before the popup
    // is shown, because Paint reads it.
    user::S().trackedMenu = &t;
    ShowWindow(t.popup, SW_SHOWNOACTIVATE);
    Step(t, 1);
    // With the capture, presses outside the popup arrive as ordinary mouse messages, which Handle
    // needs to close the menu.
    SetCapture(t.popup);
    user::WindowRef owner(hwnd);
    MSG msg;
    // Hooks and dispatched messages can destroy either window, so both are checked on each pass.
    while (!t.done && owner.Get() && IsWindow(t.popup)) {
        if (!GetMessage(&msg, 0, 0, 0)) {
            // GetMessage took the quit request off the queue; posting it again lets the loop
            // outside end too.
            PostQuitMessage((int16_t)msg.wParam);
            break;
        }
        if (CallMsgFilter(&msg, MSGF_MENU))
            continue;
        if (Handle(t, msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        if (GetActiveWindow() != hwnd)
            t.done = true; // the owner lost the activation: the menu goes
    }
    user::S().trackedMenu = nullptr;
    // Another window may have taken the capture meanwhile, and that one is left alone.
    if (GetCapture() == t.popup)
        ReleaseCapture();
    if (IsWindow(t.popup))
        DestroyWindow(t.popup);
    // Sent last, with the menu's state cleared and the popup destroyed, so the handler can run a
    // loop of its own or open a menu again.
    if (t.chosen && owner.Get())
        SendMessage(hwnd, WM_SYSCOMMAND, t.chosen, 0);
}

} // namespace platform::menus
