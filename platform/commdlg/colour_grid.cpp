/*
 * Implements the colour grid as a window class with one Grid record per window, made at
 * WM_NCCREATE and dropped at WM_NCDESTROY. Mouse and key input reaches Choose or MoveFocus, which
 * change the record and invalidate the window; painting then draws from the record alone. A user's
 * choice is also reported to the parent, while the CGM_ messages change or read the same record
 * without any notification.
 */
#include "platform/commdlg/colour_grid.h"
#include "platform/user/controls/control_data.h"
#include "platform/user/controls/control_look.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace platform {

const char kColourGridClass[] = "OrvColorGrid";

namespace {

struct Grid {
    std::vector<COLORREF> colours;
    // Index into colours, or -1 when no box is chosen.
    int selected = -1;
    // Stays 0 when there are no colours, so it is not proof that a box exists.
    int focusBox = 0;
    bool focused = false;
};

const controls::PerWindow<Grid> grids;

// Rounds up, so 48 colours give 6 rows and 17 give 3. The minimum of 1 keeps CellRect from
// dividing by zero on an empty grid.
int Rows(const Grid& grid) {
    return std::max(((int)grid.colours.size() + kColourGridColumns - 1) / kColourGridColumns, 1);
}

RECT CellRect(HWND hwnd, const Grid& grid, int box) {
    RECT client;
    GetClientRect(hwnd, &client);
    int column = box % kColourGridColumns, row = box / kColourGridColumns;
    int rows = Rows(grid);
    RECT cell;
    // Each edge is scaled from the whole client size, so neighbours share an edge and rounding
    // leaves no gaps: a width of 100 puts the first edges at 0, 12, 25 and 37.
    SetRect(&cell, (int16_t)(client.right * column / kColourGridColumns),
            (int16_t)(client.bottom * row / rows),
            (int16_t)(client.right * (column + 1) / kColourGridColumns),
            (int16_t)(client.bottom * (row + 1) / rows));
    return cell;
}

// Tests the same rectangles that are painted. PtInRect leaves out the right and bottom edges, so a
// shared edge belongs to the later box; a point on no box gives -1, which Choose ignores.
int BoxAt(HWND hwnd, const Grid& grid, int x, int y) {
    for (int box = 0; box < (int)grid.colours.size(); ++box) {
        RECT cell = CellRect(hwnd, grid, box);
        POINT p{(int16_t)x, (int16_t)y};
        if (PtInRect(&cell, p))
            return box;
    }
    return -1;
}

void Frame(HDC dc, const RECT& r, int thickness, COLORREF colour) {
    controls::FillSolid(dc, r.left, r.top, r.right, r.top + thickness, colour);
    controls::FillSolid(dc, r.left, r.bottom - thickness, r.right, r.bottom, colour);
    controls::FillSolid(dc, r.left, r.top, r.left + thickness, r.bottom, colour);
    controls::FillSolid(dc, r.right - thickness, r.top, r.right, r.bottom, colour);
}

// Every other pixel of the rectangle's edge, in black.
void DottedFrame(HDC dc, const RECT& r) {
    for (int x = r.left; x < r.right; ++x) {
        if ((x - r.left) % 2 == 0) {
            SetPixel(dc, (int16_t)x, r.top, GetSysColor(COLOR_WINDOWFRAME));
            SetPixel(dc, (int16_t)x, (int16_t)(r.bottom - 1), GetSysColor(COLOR_WINDOWFRAME));
        }
    }
    for (int y = r.top; y < r.bottom; ++y) {
        if ((y - r.top) % 2 == 0) {
            SetPixel(dc, r.left, (int16_t)y, GetSysColor(COLOR_WINDOWFRAME));
            SetPixel(dc, (int16_t)(r.right - 1), (int16_t)y, GetSysColor(COLOR_WINDOWFRAME));
        }
    }
}

// The box inside its cell: a swatch in a single frame, with room around it for the frames.
void PaintBox(HDC dc, const RECT& cell, COLORREF colour, bool selected, bool focus) {
    RECT box = cell;
    // The three pixels around the swatch are for the frames: the dotted one takes the outermost,
    // the heavy one the next two, so both can show at once.
    InflateRect(&box, -3, -3);
    if (box.right <= box.left || box.bottom <= box.top)
        return;
    controls::FillSolid(dc, box.left, box.top, box.right, box.bottom,
                        GetSysColor(COLOR_WINDOWFRAME));
    controls::FillSolid(dc, box.left + 1, box.top + 1, box.right - 1, box.bottom - 1, colour);
    if (selected) {
        RECT frame = cell;
        InflateRect(&frame, -1, -1);
        Frame(dc, frame, 2, GetSysColor(COLOR_WINDOWFRAME));
    }
    if (focus)
        DottedFrame(dc, cell);
}

void Paint(HWND hwnd, Grid& grid) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (dc) {
        RECT client;
        GetClientRect(hwnd, &client);
        // Clears the frames of the previous state too, as the repaints are requested without
        // erasing and WM_ERASEBKGND draws nothing.
        controls::FillSolid(dc, 0, 0, client.right, client.bottom, GetSysColor(COLOR_WINDOW));
        for (int box = 0; box < (int)grid.colours.size(); ++box)
            PaintBox(dc, CellRect(hwnd, grid, box), grid.colours[(size_t)box], box == grid.selected,
                     grid.focused && box == grid.focusBox);
    }
    EndPaint(hwnd, &ps);
}

void Notify(HWND hwnd, UINT code) {
    HWND parent = GetParent(hwnd);
    if (parent)
        SendMessage(parent, WM_COMMAND, (WPARAM)GetDlgCtrlID(hwnd), MAKELPARAM(hwnd, code));
}

void MoveFocus(HWND hwnd, Grid& grid, int box) {
    int count = (int)grid.colours.size();
    // This range check is also what stops Up and Down at the edges: Up from box 3 asks for -5, and
    // Down from box 45 of 48 asks for 53.
    if (count == 0 || box < 0 || box >= count || box == grid.focusBox)
        return;
    grid.focusBox = box;
    InvalidateRect(hwnd, 0, FALSE);
}

void Choose(HWND hwnd, Grid& grid, int box, UINT code) {
    if (box < 0 || box >= (int)grid.colours.size())
        return;
    grid.focusBox = box;
    grid.selected = box;
    InvalidateRect(hwnd, 0, FALSE);
    // Sent last because SendMessage runs the parent's handler before returning, and that handler
    // reads the new selection back and may end the dialog.
    Notify(hwnd, code);
}

// Arrows stop at the grid's edges: left and right within a row, up and down within a column.
void OnKey(HWND hwnd, Grid& grid, WPARAM key) {
    int box = grid.focusBox, column = box % kColourGridColumns;
    switch (key) {
    case VK_LEFT:
        // Box 8 minus 1 is a valid index, so without the column test Left would wrap to the end of
        // the row above.
        if (column > 0)
            MoveFocus(hwnd, grid, box - 1);
        break;
    case VK_RIGHT:
        if (column < kColourGridColumns - 1)
            MoveFocus(hwnd, grid, box + 1);
        break;
    case VK_UP: MoveFocus(hwnd, grid, box - kColourGridColumns); break;
    case VK_DOWN: MoveFocus(hwnd, grid, box + kColourGridColumns); break;
    case VK_SPACE: Choose(hwnd, grid, box, CGN_CHOSEN); break;
    default: break;
    }
}

LRESULT OnGridMessage(HWND hwnd, Grid& grid, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case CGM_SETCOLORS: {
        const COLORREF* colours = (const COLORREF*)lParam;
        // The colours are copied, so the caller's array need not outlive the call; a null array
        // empties the grid.
        grid.colours.assign(colours, colours + (colours ? wParam : 0));
        grid.selected = -1;
        grid.focusBox = 0;
        InvalidateRect(hwnd, 0, FALSE);
        return 0;
    }
    case CGM_GETCOLOR: return wParam < grid.colours.size() ? (LRESULT)grid.colours[wParam] : 0;
    case CGM_SETSELECTION: {
        // The signed cast turns (WPARAM)-1 back into -1; that and any index out of range clear the
        // selection.
        int box = (int16_t)wParam;
        grid.selected = box >= 0 && box < (int)grid.colours.size() ? box : -1;
        InvalidateRect(hwnd, 0, FALSE);
        return 0;
    }
    case CGM_GETSELECTION: return grid.selected;
    case CGM_SETFOCUSBOX: MoveFocus(hwnd, grid, (int16_t)wParam); return 0;
    case CGM_GETFOCUSBOX: return grid.focusBox;
    case CGM_FINDCOLOR: {
        auto it = std::find(grid.colours.begin(), grid.colours.end(), (COLORREF)lParam);
        return it == grid.colours.end() ? -1 : (LRESULT)(it - grid.colours.begin());
    }
    }
    return 0;
}

LRESULT CALLBACK ColourGridProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages arriving before WM_NCCREATE find no record and get default handling. The shared
    // pointer keeps the record alive until this call returns, even if a notification leads to the
    // window's destruction.
    std::shared_ptr<Grid> held = message == WM_NCCREATE ? grids.Create(hwnd) : grids.Get(hwnd);
    if (!held)
        return DefWindowProc(hwnd, message, wParam, lParam);
    Grid& grid = *held;
    int x = (int16_t)LOWORD(lParam), y = (int16_t)HIWORD(lParam);
    switch (message) {
    // Without this the dialog manager would use the arrow keys to move between controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_PAINT: Paint(hwnd, grid); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        grid.focused = message == WM_SETFOCUS;
        InvalidateRect(hwnd, 0, FALSE);
        return 0;
    case WM_KEYDOWN: OnKey(hwnd, grid, wParam); return 0;
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        Choose(hwnd, grid, BoxAt(hwnd, grid, x, y), CGN_CHOSEN);
        return 0;
    // A double click's first press has already sent CGN_CHOSEN, so the parent gets that and then
    // CGN_CONFIRMED.
    case WM_LBUTTONDBLCLK: Choose(hwnd, grid, BoxAt(hwnd, grid, x, y), CGN_CONFIRMED); return 0;
    case WM_NCDESTROY: grids.Drop(hwnd); return DefWindowProc(hwnd, message, wParam, lParam);
    }
    // Relies on the CGM_ values being consecutive; a message added outside this range would never
    // reach OnGridMessage.
    if (message >= CGM_SETCOLORS && message <= CGM_FINDCOLOR)
        return OnGridMessage(hwnd, grid, message, wParam, lParam);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

bool RegisterColourGridClass() {
    WNDCLASS existing;
    // Makes repeated calls harmless: once the class exists, later choosers reuse it.
    if (GetClassInfo(0, kColourGridClass, &existing))
        return true;
    WNDCLASS wc{};
    // Without CS_DBLCLKS no WM_LBUTTONDBLCLK would arrive, and a double click could not confirm.
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = ColourGridProc;
    wc.hInstance = 0;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = kColourGridClass;
    return RegisterClass(&wc) != 0;
}

} // namespace platform
