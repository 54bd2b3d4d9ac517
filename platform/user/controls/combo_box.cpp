// COMBOBOX as a drop-down list (CBS_DROPDOWNLIST): a field that shows the selected entry, the
// drop-down arrow button, and a list that drops below it by click, F4 or Alt+Down. While the
// list is closed, arrow keys and letters change the selection; while it is down they move the
// list's highlight, and Enter or a click chooses.
#include "platform/user/controls/combo_box.h"
#include "platform/user/controls/control_data.h"
#include "platform/user/controls/control_look.h"
#include "platform/user/controls/control_procs.h"

#include <win16/strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace platform::controls {
namespace {

// Keeps one ComboState per combo box, which ComboBoxProc looks up for each message and hands to a
// helper that changes it and repaints. A user's choice reaches the selection through Select, while
// MoveHot moves only the open list's highlight, so a highlight can be abandoned without touching
// the selection. Drop creates the popup and takes the mouse capture; Close undoes both and can
// turn the highlight into the selection. The popup paints from the same state, so Redraw refreshes
// both windows. A notification lets the parent re-enter this code or destroy the control, so state
// is settled before one is sent or checked again after it.
const PerWindow<ComboState> states;

constexpr int16_t kEdge = 2; // the frame round the field and the line of its colour inside

DWORD Style(HWND hwnd) {
    return (DWORD)GetWindowLong(hwnd, GWL_STYLE);
}

int Count(const ComboState& s) {
    return (int)s.items.size();
}

int16_t FieldHeight(const ComboState& s) {
    return (int16_t)(FontLineHeight(s.font) + 2 * kEdge + 2);
}

// The list shows as many whole entries as the height the combo box was created with leaves
// below the field, at least one, inside its one-pixel border.
int VisibleEntries(HWND hwnd, const ComboState& s) {
    // With a 16-pixel line the field is 22 high, so a full height of 100 leaves 76 and shows 4
    // entries. A height that leaves no room still gives 1.
    int room = s.fullHeight - FieldHeight(s) - 2;
    return std::max(1, room / ComboItemHeight(hwnd, s));
}

RECT ArrowRect(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    InflateRect(&rc, -kEdge, -kEdge);
    // The arrow is as wide as a scroll bar, but never wider than the space inside the frame.
    int16_t width = std::min<int16_t>(GetSystemMetrics(SM_CXVSCROLL), rc.right - rc.left);
    rc.left = (int16_t)(rc.right - width);
    return rc;
}

RECT FieldRect(HWND hwnd);

} // namespace

RECT ComboTextArea(HWND combo) {
    RECT rc = FieldRect(combo);
    // Two pixels of margin, held at the right edge so that a very narrow field gives an empty
    // rectangle and not an inverted one.
    rc.left = (int16_t)std::min<int>(rc.left + 2, rc.right);
    return rc;
}

namespace {

// The field beside the arrow: the selection's highlight band, inside it the text.
RECT FieldRect(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    InflateRect(&rc, -kEdge, -kEdge);
    // The pixel left free before the arrow is where the button draws its dividing line.
    rc.right = (int16_t)std::max<int>(rc.left, ArrowRect(hwnd).left - 1);
    return rc;
}

// Climbs only through child windows. It stops at a popup, for which GetParent would give the owner
// and not a containing window.
HWND TopLevel(HWND hwnd) {
    while (hwnd && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) && GetParent(hwnd))
        hwnd = GetParent(hwnd);
    return hwnd;
}

void PaintField(HWND hwnd, HDC dc, const ComboState& s) {
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH brush = ControlBrush(hwnd, dc, CTLCOLOR_EDIT);
    // ControlBrush lets the parent set the text colour in this DC, so the ink is read after that
    // call and before anything here changes it.
    COLORREF ink = GetTextColor(dc);
    FillRect(dc, &client, brush);
    EdgeLines(dc, client, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME));
    bool enabled = Enabled(hwnd);
    // The arrow button reaches the frame, with a line of the frame's colour on its left.
    RECT arrow = ArrowRect(hwnd);
    DrawDropArrowButton(dc,
                        RECT{(int16_t)(arrow.left - 1), (int16_t)(client.top + 1),
                             (int16_t)(client.right - 1), (int16_t)(client.bottom - 1)},
                        s.arrowDown, enabled);
    // While the list is down the highlight belongs to the list, so the field shows its text plain.
    bool highlight = s.focus && !s.list && enabled;
    if (highlight) {
        RECT band = FieldRect(hwnd);
        InflateRect(&band, -1, -1);
        FillSysColor(dc, band, COLOR_HIGHLIGHT);
        // The focus frame inverts what is already there, so the band has to be filled first.
        DrawFocusFrame(dc, band);
    }
    if (s.selection < 0)
        return;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, !enabled    ? GetSysColor(COLOR_GRAYTEXT)
                     : highlight ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                 : ink);
    RECT text = ComboTextArea(hwnd);
    const std::string& label = s.items[(size_t)s.selection].text;
    DrawText(dc, label.c_str(), (int16_t)label.size(), &text,
             DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void Paint(HWND hwnd, const ComboState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HFONT old = SelectControlFont(dc, s.font);
    PaintField(hwnd, dc, s);
    SelectObject(dc, old);
    EndPaint(hwnd, &ps);
}

// Paints at once instead of waiting for the queue. The list is a window of its own and has to be
// invalidated separately.
void Redraw(HWND hwnd, const ComboState& s) {
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
    if (s.list) {
        InvalidateRect(s.list, nullptr, FALSE);
        UpdateWindow(s.list);
    }
}

// Keeps the combo box as high as its field; a new height given to it is the list's too.
void FitField(HWND hwnd, ComboState& s) {
    RECT rc;
    GetWindowRect(hwnd, &rc);
    int16_t field = FieldHeight(s);
    if (rc.bottom - rc.top != field)
        SetWindowPos(hwnd, 0, 0, 0, (int16_t)(rc.right - rc.left), field,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void OnSize(HWND hwnd, ComboState& s, int16_t height) {
    // The field's own height is what FitField sets, so it is not taken as a new full height.
    // Without this test the shrink to 22 pixels would overwrite a full height of 100 and leave the
    // list one entry.
    if (height == FieldHeight(s))
        return;
    s.fullHeight = height;
    FitField(hwnd, s);
}

// Scrolls no further than needed: with 4 entries visible and top 0, a highlight at 6 moves top to
// 3. The last step stops at the final full page, and at 0 when there are fewer entries than rows.
void KeepHotInView(HWND hwnd, ComboState& s) {
    int visible = VisibleEntries(hwnd, s);
    if (s.hot >= 0 && s.hot < s.top)
        s.top = s.hot;
    if (s.hot >= s.top + visible)
        s.top = s.hot - visible + 1;
    s.top = std::max(0, std::min(s.top, Count(s) - visible));
}

void Drop(HWND hwnd, ComboState& s, bool byMouse) {
    if (s.list)
        return;
    // Sent before anything is measured, so the parent can still fill the list in its handler. The
    // handler may also destroy the combo box or drop the list itself, hence the second check.
    NotifyParent(hwnd, CBN_DROPDOWN);
    if (!IsWindow(hwnd) || s.list)
        return;
    RECT rc;
    GetWindowRect(hwnd, &rc);
    int16_t height = (int16_t)(VisibleEntries(hwnd, s) * ComboItemHeight(hwnd, s) + 2);
    int16_t y = rc.bottom;
    // On a 480-line screen, a field from 440 to 462 with a list 66 high would end at 528, so the
    // list goes to 374. If it fits neither way it stays below.
    if (y + height > GetSystemMetrics(SM_CYSCREEN) && rc.top - height >= 0)
        y = (int16_t)(rc.top - height); // no room below: above the field
    // The highlight starts on the selection, and scrolling from the top brings it into view: entry
    // 6 with 4 rows puts it in the last row.
    s.hot = s.selection;
    s.top = 0;
    KeepHotInView(hwnd, s);
    // The creation parameter carries the combo box's handle, which the list's procedure stores to
    // find this state when it paints.
    HWND list =
        CreateWindowEx(0, kComboListClass, "", WS_POPUP | WS_BORDER, rc.left, y,
                       (int16_t)(rc.right - rc.left), height, TopLevel(hwnd), 0,
                       (HINSTANCE)GetWindowWord(hwnd, GWW_HINSTANCE), (LPVOID)(uintptr_t)hwnd);
    if (!list)
        return;
    s.list = list;
    // Only a list dropped by the mouse can be chosen from by releasing that same button; one
    // opened by key needs a fresh press inside it.
    s.dragging = byMouse;
    s.arrowDown = byMouse;
    SetWindowPos(list, HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // With the capture, mouse messages over the list or outside both windows come to the combo
    // box, in its own client coordinates.
    SetCapture(hwnd);
    Redraw(hwnd, s);
}

// Choosing the entry already selected does nothing and sends no CBN_SELCHANGE. Otherwise the
// notification goes last, when the new selection is stored and painted, because the parent may
// query or destroy the control from it.
void Select(HWND hwnd, ComboState& s, int index, bool notify) {
    if (index == s.selection)
        return;
    s.selection = index;
    Redraw(hwnd, s);
    if (notify)
        NotifyParent(hwnd, CBN_SELCHANGE);
}

// Takes the list away; `choose` makes its highlighted entry the selection.
void Close(HWND hwnd, ComboState& s, bool choose) {
    if (!s.list)
        return;
    HWND list = s.list;
    // Cleared before the capture and the window go, so that a message arriving meanwhile finds the
    // list closed and a nested Close returns at once.
    s.list = 0;
    s.dragging = s.pressing = s.arrowDown = false;
    if (GetCapture() == hwnd)
        ReleaseCapture();
    DestroyWindow(list);
    Redraw(hwnd, s);
    // The highlight outlives the popup in the state, which is why it can be read here after the
    // window is destroyed.
    if (choose && s.hot >= 0)
        Select(hwnd, s, s.hot, true);
}

bool StartsWith(const std::string& text, const char* prefix) {
    // The casts to unsigned char matter: tolower is undefined for the negative values that
    // characters above 127 may have as plain char.
    for (size_t i = 0; prefix[i]; ++i)
        if (i >= text.size() ||
            std::tolower((unsigned char)text[i]) != std::tolower((unsigned char)prefix[i]))
            return false;
    return true;
}

// The first entry after `after` (-1: from the top) that begins with `prefix`, case ignored,
// going round to the top; CB_ERR for none.
int FindPrefix(const ComboState& s, int after, const char* prefix) {
    int n = Count(s);
    if (n == 0 || !prefix)
        return CB_ERR;
    if (after < -1 || after >= n)
        after = -1;
    // With 5 entries and `after` 3 the order is 4, 0, 1, 2, 3: the starting entry comes last, so
    // it is found again only if no other matches.
    for (int k = 1; k <= n; ++k) {
        int i = (after + k) % n;
        if (StartsWith(s.items[(size_t)i].text, prefix))
            return i;
    }
    return CB_ERR;
}

// Gives the index a move key leads to, held within the list. It needs at least one entry, which
// OnKeyDown ensures. A page keeps one entry in common: with 4 visible, Page Up from 5 gives 2 and
// Page Down gives 8. From no selection (-1), Up and Down both give 0.
int Stepped(HWND hwnd, const ComboState& s, int from, WPARAM key) {
    int last = Count(s) - 1, page = VisibleEntries(hwnd, s);
    switch (key) {
    case VK_UP:
    case VK_LEFT: return from < 0 ? 0 : std::max(0, from - 1);
    case VK_DOWN:
    case VK_RIGHT: return std::min(last, from + 1);
    case VK_PRIOR: return std::max(0, from - page + 1);
    case VK_NEXT: return std::min(last, std::max(0, from) + page - 1);
    case VK_HOME: return 0;
    case VK_END: return last;
    default: return from;
    }
}

bool IsMoveKey(WPARAM key) {
    return key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT || key == VK_PRIOR ||
           key == VK_NEXT || key == VK_HOME || key == VK_END;
}

void Toggle(HWND hwnd, ComboState& s) {
    if (s.list)
        Close(hwnd, s, true);
    else
        Drop(hwnd, s, false);
}

void MoveHot(HWND hwnd, ComboState& s, int to) {
    // A negative target, as EntryUnder gives for a spot without an entry, leaves the highlight
    // where it was.
    if (to < 0 || to == s.hot)
        return;
    s.hot = to;
    KeepHotInView(hwnd, s);
    Redraw(hwnd, s);
}

void OnKeyDown(HWND hwnd, ComboState& s, WPARAM key) {
    // An empty list has nothing to step through, but F4 can still open and close it.
    if (!Enabled(hwnd) || (Count(s) == 0 && key != VK_F4))
        return;
    if (key == VK_F4) {
        Toggle(hwnd, s);
        return;
    }
    if (s.list) {
        if (IsMoveKey(key))
            MoveHot(hwnd, s, Stepped(hwnd, s, s.hot, key));
        else if (key == VK_RETURN)
            Close(hwnd, s, true);
        else if (key == VK_ESCAPE)
            Close(hwnd, s, false);
        else if (key == VK_TAB) {
            // The list is open, so DialogCode has claimed Tab from the dialog and the focus has to
            // be moved on from here. The choice notifies the parent first, which may destroy the
            // combo box, so it is checked before the parent is asked for the next control, or the
            // previous one with Shift.
            Close(hwnd, s, true);
            if (IsWindow(hwnd) && GetParent(hwnd))
                SendMessage(GetParent(hwnd), WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0, FALSE);
        }
        return;
    }
    if (IsMoveKey(key))
        Select(hwnd, s, Stepped(hwnd, s, s.selection, key), true);
}

void OnChar(HWND hwnd, ComboState& s, WPARAM ch) {
    // Enter, Tab and Escape arrive as characters too, after their key-down was handled; they and
    // the space are not searched for.
    if (!Enabled(hwnd) || ch <= ' ')
        return;
    char prefix[2] = {(char)ch, 0};
    // Searching from the entry after the current one makes a repeated letter walk through all
    // entries that begin with it.
    int found = FindPrefix(s, s.list ? s.hot : s.selection, prefix);
    if (found == CB_ERR)
        return;
    if (s.list)
        MoveHot(hwnd, s, found);
    else
        Select(hwnd, s, found, true);
}

// The pointer (combo client coordinates, as the capture gives them) over the list: the entry
// under it, or -1.
int EntryUnder(HWND hwnd, const ComboState& s, LPARAM lParam, bool* overList) {
    // The coordinates are signed: a list placed above the field has negative y values here.
    POINT p = {(int16_t)LOWORD(lParam), (int16_t)HIWORD(lParam)};
    ClientToScreen(hwnd, &p);
    RECT lr;
    GetWindowRect(s.list, &lr);
    *overList = PtInRect(&lr, p) != FALSE;
    if (!*overList)
        return -1;
    ScreenToClient(s.list, &p);
    // The pointer is on the list's top border, which counts as over the list but on no entry.
    if (p.y < 0)
        return -1;
    // With 16-pixel entries and top 3, y 40 is the third row shown, entry 5. Space below the last
    // entry gives -1.
    int i = s.top + p.y / ComboItemHeight(hwnd, s);
    return i < Count(s) ? i : -1;
}

void OnMouseDown(HWND hwnd, ComboState& s, LPARAM lParam) {
    if (!s.list) {
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        // Taking the focus notifies the parent, which may destroy the control or move the focus
        // elsewhere; the list drops only if neither happened.
        if (IsWindow(hwnd) && GetFocus() == hwnd)
            Drop(hwnd, s, true);
        return;
    }
    bool over;
    int entry = EntryUnder(hwnd, s, lParam, &over);
    if (!over) {
        Close(hwnd, s, false); // a click on the field or anywhere else
        return;
    }
    s.pressing = true;
    MoveHot(hwnd, s, entry);
}

void OnMouseMove(HWND hwnd, ComboState& s, LPARAM lParam) {
    if (!s.list)
        return;
    bool over;
    int entry = EntryUnder(hwnd, s, lParam, &over);
    if (over)
        MoveHot(hwnd, s, entry);
}

// Ends both ways of choosing: press the field, drag to an entry and release, or click an entry in
// a list already down. Releasing outside the list after opening it leaves it down, and clearing
// both flags means the next choice needs a press inside.
void OnMouseUp(HWND hwnd, ComboState& s, LPARAM lParam) {
    if (!s.list)
        return;
    bool over;
    int entry = EntryUnder(hwnd, s, lParam, &over);
    bool choose = over && entry >= 0 && (s.pressing || s.dragging);
    s.pressing = s.dragging = false;
    if (s.arrowDown) {
        s.arrowDown = false;
        Redraw(hwnd, s);
    }
    if (choose) {
        // Close chooses whatever is highlighted, so the entry under the pointer is made the
        // highlight first.
        s.hot = entry;
        Close(hwnd, s, true);
    }
}

LRESULT Insert(HWND hwnd, ComboState& s, int at, LPARAM text) {
    ComboItem item{text ? (const char*)text : "", 0};
    // Sorting applies only when no position is given. The new entry goes after those that compare
    // equal, so adding "b" to "a", "b", "c" gives 2.
    if (at < 0 && (Style(hwnd) & CBS_SORT)) {
        at = 0;
        while (at < Count(s) && lstrcmpi(s.items[(size_t)at].text.c_str(), item.text.c_str()) <= 0)
            ++at;
    }
    if (at < 0)
        at = Count(s);
    if (at > Count(s))
        return CB_ERR;
    s.items.insert(s.items.begin() + at, item);
    // Keeps the same entry selected when one goes in at or before it: selection 2 becomes 3 after
    // an insert at 1. With none selected, -1 is below any position.
    if (s.selection >= at)
        ++s.selection;
    Redraw(hwnd, s);
    return at;
}

LRESULT Delete(HWND hwnd, ComboState& s, int at) {
    if (at < 0 || at >= Count(s))
        return CB_ERR;
    s.items.erase(s.items.begin() + at);
    // Deleting the selected entry leaves none selected, and deleting an earlier one shifts the
    // index down, so 3 becomes 2. Neither sends a notification.
    if (s.selection == at)
        s.selection = -1;
    else if (s.selection > at)
        --s.selection;
    // Close and the list use the highlight as an index, so it may not pass the new last entry; an
    // emptied list gives -1.
    s.hot = std::min(s.hot, Count(s) - 1);
    Redraw(hwnd, s);
    return Count(s);
}

void Reset(HWND hwnd, ComboState& s) {
    s.items.clear();
    s.selection = s.hot = -1;
    s.top = 0;
    Redraw(hwnd, s);
}

// An index outside the list clears the selection and returns CB_ERR, so -1 serves to deselect. The
// parent is not notified of changes a program makes itself.
LRESULT SetCurSel(HWND hwnd, ComboState& s, int index) {
    bool inside = index >= 0 && index < Count(s);
    Select(hwnd, s, inside ? index : -1, false);
    return inside ? index : CB_ERR;
}

LRESULT SelectString(HWND hwnd, ComboState& s, int after, LPARAM text) {
    int found = FindPrefix(s, after, (const char*)text);
    if (found != CB_ERR)
        Select(hwnd, s, found, false);
    return found;
}

LRESULT GetItemText(const ComboState& s, int at, LPARAM out) {
    if (at < 0 || at >= Count(s) || !out)
        return CB_ERR;
    const std::string& t = s.items[(size_t)at].text;
    // Copies the terminating null as well. No size comes with the message, so the caller's buffer
    // must hold one byte more than CB_GETLBTEXTLEN reports.
    std::memcpy((char*)out, t.c_str(), t.size() + 1);
    return (LRESULT)t.size();
}

LRESULT GetWindowTextOf(const ComboState& s, WPARAM room, LPARAM out) {
    if (room == 0 || !out)
        return 0;
    std::string t = s.selection >= 0 ? s.items[(size_t)s.selection].text : "";
    // The room includes the terminating null: with room 5, "Courier" is cut to "Cour" and 4 is
    // returned.
    size_t n = std::min(t.size(), (size_t)room - 1);
    std::memcpy((char*)out, t.data(), n);
    ((char*)out)[n] = 0;
    return (LRESULT)n;
}

// The text of a drop-down list is its selected entry: setting it selects the entry that reads
// so (case ignored); CB_ERR, with the selection as it was, when none does.
LRESULT SetTextOf(HWND hwnd, ComboState& s, LPARAM text) {
    const char* wanted = text ? (const char*)text : "";
    for (int i = 0; i < Count(s); ++i)
        if (lstrcmpi(s.items[(size_t)i].text.c_str(), wanted) == 0) {
            Select(hwnd, s, i, false);
            return TRUE;
        }
    return CB_ERR;
}

LRESULT DroppedRect(HWND hwnd, const ComboState& s, LPARAM out) {
    if (!out)
        return CB_ERR;
    RECT rc;
    GetWindowRect(hwnd, &rc);
    // While the list is closed this spans the field and the list's full height; once down, the
    // popup's actual rectangle replaces it.
    rc.bottom = (int16_t)(rc.top + s.fullHeight);
    if (s.list)
        GetWindowRect(s.list, &rc);
    *(RECT*)out = rc;
    return CB_OKAY;
}

void SetFocusState(HWND hwnd, ComboState& s, bool focus) {
    // Losing the focus abandons the highlight and keeps the selection.
    if (!focus)
        Close(hwnd, s, false);
    s.focus = focus;
    Redraw(hwnd, s);
    NotifyParent(hwnd, focus ? CBN_SETFOCUS : CBN_KILLFOCUS);
}

void OnCreate(HWND hwnd, ComboState& s, const CREATESTRUCT* cs) {
    // Saved before FitField shrinks the window, since the creation height is what sizes the list.
    s.fullHeight = cs->cy;
    FitField(hwnd, s);
}

void OnDestroy(HWND hwnd, ComboState& s) {
    HWND list = s.list;
    s.list = 0;
    if (GetCapture() == hwnd)
        ReleaseCapture();
    // The popup belongs to the top-level window and not to the combo box, so it would outlive the
    // control if not destroyed here.
    if (list)
        DestroyWindow(list);
}

LRESULT Item(ComboState& s, int at, bool set, DWORD data) {
    if (at < 0 || at >= Count(s))
        return CB_ERR;
    if (!set)
        return (LRESULT)s.items[(size_t)at].data;
    s.items[(size_t)at].data = data;
    return CB_OKAY;
}

LRESULT DialogCode(const ComboState& s) {
    // While the list is down, Enter, Escape and Tab are the list's.
    return DLGC_WANTARROWS | DLGC_WANTCHARS | (s.list ? DLGC_WANTMESSAGE : 0);
}

} // namespace

// The plain pointer does not keep the state alive, so use it at once and do not store it.
ComboState* ComboStateOf(HWND combo) {
    return states.Get(combo).get();
}

// At least 1, because VisibleEntries and EntryUnder divide by it.
int16_t ComboItemHeight(HWND, const ComboState& s) {
    return std::max<int16_t>(1, FontLineHeight(s.font));
}

LRESULT CALLBACK ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // This shared pointer keeps the state valid until the message is done, even if a notification
    // destroys the window and WM_NCDESTROY drops the table's entry.
    std::shared_ptr<ComboState> s = message == WM_NCCREATE ? states.Create(hwnd) : states.Get(hwnd);
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);
    // The low word is read as signed, so 0xFFFF becomes -1, meaning none or from the top.
    int index = (int)(int16_t)wParam;
    switch (message) {
    case WM_CREATE: OnCreate(hwnd, *s, (const CREATESTRUCT*)lParam); return 0;
    case WM_DESTROY: OnDestroy(hwnd, *s); return 0;
    case WM_NCDESTROY: states.Drop(hwnd); return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT: Paint(hwnd, *s); return 0;
    case WM_ERASEBKGND: return 1; // painted whole in WM_PAINT
    case WM_SIZE: OnSize(hwnd, *s, (int16_t)HIWORD(lParam)); return 0;
    case WM_SETFOCUS: SetFocusState(hwnd, *s, true); return 0;
    case WM_KILLFOCUS: SetFocusState(hwnd, *s, false); return 0;
    case WM_ENABLE:
        if (!wParam)
            Close(hwnd, *s, false);
        Redraw(hwnd, *s);
        return 0;
    case WM_CANCELMODE: Close(hwnd, *s, false); return 0;
    case WM_KEYDOWN: OnKeyDown(hwnd, *s, wParam); return 0;
    case WM_SYSKEYDOWN:
        // Bit 29 of lParam is set while Alt is held down.
        if ((wParam == VK_DOWN || wParam == VK_UP) && (lParam & (1L << 29))) {
            if (Enabled(hwnd))
                Toggle(hwnd, *s);
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CHAR: OnChar(hwnd, *s, wParam); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: OnMouseDown(hwnd, *s, lParam); return 0;
    case WM_MOUSEMOVE: OnMouseMove(hwnd, *s, lParam); return 0;
    case WM_LBUTTONUP: OnMouseUp(hwnd, *s, lParam); return 0;
    case WM_SETFONT:
        // The font is stored before the fit because both FitField and OnSize work out the field's
        // height from it; the full height stays as it was.
        s->font = (HFONT)wParam;
        FitField(hwnd, *s);
        if (LOWORD(lParam))
            Redraw(hwnd, *s);
        return 0;
    case WM_GETFONT: return s->font;
    case WM_GETTEXT: return GetWindowTextOf(*s, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return s->selection >= 0 ? (LRESULT)s->items[(size_t)s->selection].text.size() : 0;
    case WM_SETTEXT: return SetTextOf(hwnd, *s, lParam);
    case WM_GETDLGCODE: return DialogCode(*s);
    case CB_ADDSTRING: return Insert(hwnd, *s, -1, lParam);
    case CB_INSERTSTRING:
        // A negative index is turned into the end position, so the entry is appended even in a
        // sorted combo box.
        return index < 0 ? Insert(hwnd, *s, Count(*s), lParam) : Insert(hwnd, *s, index, lParam);
    case CB_DELETESTRING: return Delete(hwnd, *s, index);
    case CB_RESETCONTENT: Reset(hwnd, *s); return CB_OKAY;
    case CB_GETCOUNT: return Count(*s);
    case CB_SETCURSEL: return SetCurSel(hwnd, *s, index);
    case CB_GETCURSEL: return s->selection >= 0 ? s->selection : CB_ERR;
    case CB_SELECTSTRING: return SelectString(hwnd, *s, index, lParam);
    case CB_FINDSTRING: return FindPrefix(*s, index, (const char*)lParam);
    case CB_GETLBTEXT: return GetItemText(*s, index, lParam);
    case CB_GETLBTEXTLEN:
        return index >= 0 && index < Count(*s) ? (LRESULT)s->items[(size_t)index].text.size()
                                               : CB_ERR;
    case CB_GETITEMDATA: return Item(*s, index, false, 0);
    case CB_SETITEMDATA: return Item(*s, index, true, (DWORD)lParam);
    case CB_SHOWDROPDOWN:
        if (wParam)
            Drop(hwnd, *s, false);
        else
            Close(hwnd, *s, false);
        return TRUE;
    case CB_GETDROPPEDSTATE: return s->list ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: return DroppedRect(hwnd, *s, lParam);
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace platform::controls
