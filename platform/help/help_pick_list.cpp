// The pick list of the help window's Search and History dialogs, and the dialog around it.
#include "platform/help/help_pick_list.h"

#include "platform/help/help_scroll_bar.h"
#include "platform/user/controls/control_data.h"
#include "platform/user/controls/control_look.h"
#include "platform/user/dialogs/dialog_box.h"

#include <algorithm>
#include <memory>

namespace platform::help {
namespace {

const char kListClass[] = "OrvHelpPickList";
constexpr int16_t kListId = 100;
constexpr int16_t kLabelId = 101;
constexpr UINT PLN_CONFIRMED = 1; // WM_COMMAND: a double click on a line

// The state of one list window. The entries are borrowed from PickFromList's caller and stay valid
// while the modal dialog runs.
struct PickList {
    const std::vector<std::string>* entries = nullptr;
    int chosen = 0;
    int top = 0; // the first line in view
    HFONT font = 0;
    bool focus = false;
    VerticalScrollBar bar;
};

const controls::PerWindow<PickList> lists;

struct Picking {
    const char* label;
    const std::vector<std::string>* entries;
    int chosen = -1;
};

// Holds a pointer to the Picking on PickFromList's stack, so OnCommand can write the result
// straight into it.
const controls::PerWindow<Picking*> pickings;

int Count(const PickList& l) {
    return l.entries ? (int)l.entries->size() : 0;
}

int RowHeight(const PickList& l) {
    return controls::FontLineHeight(l.font);
}

// The lines inside the frame, left of the scroll bar.
RECT Lines(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    InflateRect(&rc, -1, -1);
    // The inset has already taken one pixel off the right, and the + 1 gives it back so that the
    // lines end where the bar begins: a client width of 200 and a bar of 16 give 199 - 16 + 1 =
    // 184. The max keeps a very narrow window from turning the rectangle inside out.
    rc.right = (int16_t)std::max<int>(rc.left, rc.right - GetSystemMetrics(SM_CXVSCROLL) + 1);
    return rc;
}

// Counts whole rows only, 100 pixels at 13 a row giving 7, and at least one so that paging always
// moves.
int VisibleRows(HWND hwnd, const PickList& l) {
    RECT lines = Lines(hwnd);
    return std::max(1, (lines.bottom - lines.top) / std::max(1, RowHeight(l)));
}

// The order matters: the range must be set before the position, which the bar clamps to it.
// Reading the position back corrects top when a taller window leaves fewer lines to scroll.
void Arrange(HWND hwnd, PickList& l) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    l.bar.Place(
        RECT{(int16_t)(rc.right - GetSystemMetrics(SM_CXVSCROLL)), rc.top, rc.right, rc.bottom});
    l.bar.SetRange(Count(l), VisibleRows(hwnd, l));
    l.bar.SetPosition(l.top);
    l.top = l.bar.Position();
}

void ScrollTo(HWND hwnd, PickList& l, int top) {
    // The last view is a full one: with 20 entries and 7 rows, top stops at 13.
    l.top = std::clamp(top, 0, std::max(0, Count(l) - VisibleRows(hwnd, l)));
    Arrange(hwnd, l);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void Choose(HWND hwnd, PickList& l, int line) {
    if (Count(l) == 0)
        return;
    l.chosen = std::clamp(line, 0, Count(l) - 1);
    int visible = VisibleRows(hwnd, l);
    if (l.chosen < l.top)
        l.top = l.chosen;
    else if (l.chosen >= l.top + visible)
        l.top = l.chosen - visible + 1;
    // Called even when top stays the same, because it also repaints the highlight.
    ScrollTo(hwnd, l, l.top);
}

void Paint(HWND hwnd, PickList& l) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH brush = controls::ControlBrush(hwnd, dc, CTLCOLOR_LISTBOX);
    // Read after ControlBrush, so that a text colour set on the DC while the brush was asked for
    // is used for the lines not chosen.
    COLORREF ink = GetTextColor(dc);
    FillRect(dc, &client, brush);
    controls::EdgeLines(dc, client, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME));
    HFONT old = controls::SelectControlFont(dc, l.font);
    SetBkMode(dc, TRANSPARENT);
    RECT lines = Lines(hwnd);
    int height = RowHeight(l);
    // Bounded by y and not by VisibleRows, so a partly visible last row is drawn too, cut off at
    // the bottom of the lines.
    for (int i = l.top, y = lines.top; i < Count(l) && y < lines.bottom; ++i, y += height) {
        RECT row = {lines.left, (int16_t)y, lines.right,
                    (int16_t)std::min<int>(y + height, lines.bottom)};
        bool chosen = i == l.chosen;
        if (chosen)
            controls::FillSysColor(dc, row, COLOR_HIGHLIGHT);
        SetTextColor(dc, chosen ? GetSysColor(COLOR_HIGHLIGHTTEXT) : ink);
        RECT text = row;
        text.left = (int16_t)(text.left + 2);
        const std::string& entry = (*l.entries)[(size_t)i];
        // DT_NOPREFIX shows an '&' in an entry as it is.
        DrawText(dc, entry.c_str(), (int16_t)entry.size(), &text,
                 DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (chosen && l.focus)
            controls::DrawFocusFrame(dc, row);
    }
    // The DC must not keep the control's font selected when painting ends.
    SelectObject(dc, old);
    l.bar.Draw(dc, ScrollPart::None);
    EndPaint(hwnd, &ps);
}

// Keys move the chosen line and the view follows. Choose does the clamping, so Page Down near the
// end lands on the last entry.
void OnKey(HWND hwnd, PickList& l, WPARAM key) {
    int page = VisibleRows(hwnd, l);
    switch (key) {
    case VK_UP: Choose(hwnd, l, l.chosen - 1); break;
    case VK_DOWN: Choose(hwnd, l, l.chosen + 1); break;
    case VK_PRIOR: Choose(hwnd, l, l.chosen - page); break;
    case VK_NEXT: Choose(hwnd, l, l.chosen + page); break;
    case VK_HOME: Choose(hwnd, l, 0); break;
    case VK_END: Choose(hwnd, l, Count(l) - 1); break;
    default: break;
    }
}

// The bar is tested before the lines. Its parts move only the view, so the chosen line can scroll
// out of sight until a key or click calls Choose again.
void OnClick(HWND hwnd, PickList& l, int x, int y, bool twice) {
    SetFocus(hwnd);
    POINT p{(int16_t)x, (int16_t)y};
    int page = VisibleRows(hwnd, l);
    switch (l.bar.HitTest(p)) {
    case ScrollPart::LineUp: ScrollTo(hwnd, l, l.top - 1); return;
    case ScrollPart::LineDown: ScrollTo(hwnd, l, l.top + 1); return;
    case ScrollPart::PageUp: ScrollTo(hwnd, l, l.top - page); return;
    case ScrollPart::PageDown: ScrollTo(hwnd, l, l.top + page); return;
    case ScrollPart::Thumb: return;
    case ScrollPart::None: break;
    }
    RECT lines = Lines(hwnd);
    if (x < lines.left || x >= lines.right || y < lines.top || y >= lines.bottom)
        return;
    // With rows of 13 pixels, a click 30 pixels down is on the third line in view. Blank space
    // below the last entry chooses nothing.
    int line = l.top + (y - lines.top) / std::max(1, RowHeight(l));
    if (line >= Count(l))
        return;
    // Choosing comes before notifying, because OnCommand reads the chosen line from the list when
    // the notification arrives.
    Choose(hwnd, l, line);
    if (twice)
        controls::NotifyParent(hwnd, PLN_CONFIRMED);
}

LRESULT CALLBACK PickListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // This copy of the shared pointer keeps the state alive until the message is handled, even if
    // the window is destroyed and dropped from the map meanwhile.
    std::shared_ptr<PickList> l = lists.Get(hwnd);
    // Messages can arrive before WM_NCCREATE has made the state and after WM_NCDESTROY has dropped
    // it.
    if (!l && message != WM_NCCREATE)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCCREATE: lists.Create(hwnd); return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_NCDESTROY: lists.Drop(hwnd); return 0;
    case WM_SETFONT: l->font = (HFONT)wParam; return 0;
    case WM_SIZE: Arrange(hwnd, *l); return 0;
    // Without this the dialog would use the arrow keys to move between controls. Enter is not
    // asked for, so it still presses the default button.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        l->focus = message == WM_SETFOCUS;
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_KEYDOWN: OnKey(hwnd, *l, wParam); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnClick(hwnd, *l, (int16_t)LOWORD(lParam), (int16_t)HIWORD(lParam),
                message == WM_LBUTTONDBLCLK);
        return 0;
    // Claims the background is erased. Paint fills the whole client area itself, and erasing first
    // would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(hwnd, *l); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

bool RegisterPickList() {
    WNDCLASS wc{};
    // The class stays registered after the first dialog, and registering it again would fail.
    if (GetClassInfo(0, kListClass, &wc))
        return true;
    // CS_DBLCLKS is what makes WM_LBUTTONDBLCLK arrive at all.
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = PickListProc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = kListClass;
    return RegisterClass(&wc) != 0;
}

constexpr uint32_t kChild = WS_CHILD | WS_VISIBLE;

const DialogControlData kControls[] = {
    {kLabelId, "STATIC", "", 0, 6, 6, 168, 9, kChild | SS_LEFT | SS_NOPREFIX, 0},
    {kListId, kListClass, "", 0, 6, 17, 168, 100, kChild | WS_TABSTOP | WS_GROUP, 0},
    {IDOK, "BUTTON", "&Go To", 0, 180, 17, 44, 14,
     kChild | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0},
    {IDCANCEL, "BUTTON", "Cancel", 0, 180, 35, 44, 14, kChild | WS_TABSTOP | BS_PUSHBUTTON, 0},
};

const DialogTemplateData kTemplate = {
    {0, "HELPPICK"},
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    0,
    20,
    20,
    230,
    124,
    "",
    "",
    "",
    8,
    "Helv",
    kControls,
    (uint16_t)(sizeof kControls / sizeof kControls[0]),
};

BOOL OnInitDialog(HWND dialog, Picking* picking) {
    *pickings.Create(dialog) = picking;
    SetDlgItemText(dialog, kLabelId, picking->label);
    HWND list = GetDlgItem(dialog, kListId);
    // The entries must be set before Choose, which does nothing on an empty list. Choose also sets
    // the bar's range, now that the count is known.
    if (std::shared_ptr<PickList> l = lists.Get(list)) {
        l->entries = picking->entries;
        Choose(list, *l, 0);
    }
    SetFocus(list);
    return FALSE; // the focus is placed
}

// Go To and a double click in the list take the same path. EndDialog's 1 or 0 tells PickFromList
// whether the chosen index counts.
BOOL OnCommand(HWND dialog, WPARAM id, UINT code) {
    // A control may send a command before WM_INITDIALOG has stored the pointer.
    std::shared_ptr<Picking*> picking = pickings.Get(dialog);
    if (!picking)
        return FALSE;
    if (id == IDOK || (id == (WPARAM)kListId && code == PLN_CONFIRMED)) {
        std::shared_ptr<PickList> l = lists.Get(GetDlgItem(dialog, kListId));
        (*picking)->chosen = l ? l->chosen : -1;
        EndDialog(dialog, 1);
        return TRUE;
    }
    if (id == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

BOOL CALLBACK PickProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog, (Picking*)lParam);
    // In Win16 the control's id is all of wParam and the notification code is the high word of
    // lParam.
    case WM_COMMAND: return OnCommand(dialog, wParam, HIWORD(lParam));
    case WM_DESTROY: pickings.Drop(dialog); return FALSE;
    }
    return FALSE;
}

} // namespace

int PickFromList(HWND owner, const char* title, const char* label,
                 const std::vector<std::string>& entries) {
    if (entries.empty() || !RegisterPickList())
        return -1;
    // A local is enough here, since the dialog is modal and has ended before this function
    // returns.
    Picking picking{label, &entries};
    // A copy, because the shared template is constant and each call has its own caption.
    DialogTemplateData tmpl = kTemplate;
    tmpl.caption = title;
    HINSTANCE instance = owner ? (HINSTANCE)GetWindowWord(owner, GWW_HINSTANCE) : 0;
    // Cancel gives 0 and a dialog that could not be made does not give 1, so both end as -1.
    if (DialogBoxFromTemplate(instance, tmpl, owner, PickProc, (LPARAM)&picking) != 1)
        return -1;
    return picking.chosen;
}

} // namespace platform::help
