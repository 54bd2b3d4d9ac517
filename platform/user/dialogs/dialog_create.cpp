// Making a dialog from its template: the window in dialog units of its font, the controls in
// template order (which is the tab order), the font handed to each, then WM_INITDIALOG.
#include "platform/kernel/faults.h"
#include "platform/kernel/resources.h"
#include "platform/user/dialogs/dialog_internal.h"
#include "platform/user/user_state.h"

#include <algorithm>
#include <string>

namespace platform::dialogs {
namespace {

// The template's point size at the display's 96 pixels per inch, as a character height.
int16_t PointsToPixels(uint16_t points) {
    return (int16_t) - (((int)points * 96 + 36) / 72);
}

// Windows 3.1 draws dialogs' template font in bold; a face that cannot be had falls back
// to the system font.
void ChooseFont(const DialogTemplateData& t, DialogInfo& d) {
    d.font = 0;
    d.ownsFont = false;
    if ((t.style & DS_SETFONT) && t.pointSize) {
        d.font = CreateFont(PointsToPixels(t.pointSize), 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0,
                            0, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, t.faceName);
        d.ownsFont = d.font != 0;
    }
    if (!d.font)
        d.font = (HFONT)GetStockObject(SYSTEM_FONT);
    MeasureFont(d.font, &d.baseX, &d.baseY);
}

RECT DialogUnits(const DialogInfo& d, int x, int y, int cx, int cy) {
    int left = ToPixels(x, d.baseX, 4), top = ToPixels(y, d.baseY, 8);
    return RECT{(int16_t)left, (int16_t)top, (int16_t)(left + ToPixels(cx, d.baseX, 4)),
                (int16_t)(top + ToPixels(cy, d.baseY, 8))};
}

// The window rectangle around a client area of the template's size, placed relative to the
// owner's client area (or the screen with DS_ABSALIGN or without owner) and kept on the screen.
RECT WindowPlacement(const DialogInfo& d, const DialogTemplateData& t, DWORD style, DWORD exStyle,
                     HWND owner) {
    RECT client = DialogUnits(d, t.x, t.y, t.cx, t.cy);
    int frame, caption;
    user::FrameThickness(style, exStyle, &frame, &caption);
    int width = client.right - client.left + 2 * frame;
    int height = client.bottom - client.top + 2 * frame + caption;
    POINT origin{0, 0};
    if (owner && !(t.style & DS_ABSALIGN))
        ClientToScreen(owner, &origin);
    int x = origin.x + client.left, y = origin.y + client.top;
    x = std::max(0, std::min(x, user::ScreenWidth() - width));
    y = std::max(0, std::min(y, user::ScreenHeight() - height));
    return RECT{(int16_t)x, (int16_t)y, (int16_t)(x + width), (int16_t)(y + height)};
}

// An ICON control's text names the icon resource: "#100" for an ordinal.
std::string ControlText(const DialogControlData& c) {
    if (c.textOrdinal)
        return "#" + std::to_string(c.textOrdinal);
    return c.text ? c.text : "";
}

bool CreateControls(HINSTANCE instance, const DialogTemplateData& t, DialogInfo& d) {
    for (uint16_t i = 0; i < t.controlCount; ++i) {
        const DialogControlData& c = t.controls[i];
        RECT r = DialogUnits(d, c.x, c.y, c.cx, c.cy);
        std::string text = ControlText(c);
        HWND control = CreateWindowEx(c.exStyle | WS_EX_NOPARENTNOTIFY, c.className, text.c_str(),
                                      (c.style | WS_CHILD) & ~WS_POPUP, r.left, r.top,
                                      (int16_t)(r.right - r.left), (int16_t)(r.bottom - r.top),
                                      d.hwnd, (HMENU)(WORD)c.id, instance, nullptr);
        if (!control || !FindDialog(d.hwnd))
            return false;
        SendMessage(control, WM_SETFONT, (WPARAM)d.font, FALSE);
    }
    return true;
}

// The template's default push button gives the first default id; without one it is IDOK, so
// that Enter still means OK.
WORD FirstDefaultId(HWND dialog) {
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (DialogCode(c, nullptr) & DLGC_DEFPUSHBUTTON)
            return (WORD)GetDlgCtrlID(c);
    return IDOK;
}

} // namespace

HWND CreateFromTemplate(HINSTANCE instance, const DialogTemplateData& t, HWND owner, DLGPROC proc,
                        LPARAM init, bool modal) {
    DWORD style = t.style & ~(WS_VISIBLE | WS_CHILD);
    DWORD exStyle = t.exStyle;
    if (t.style & DS_MODALFRAME)
        exStyle |= WS_EX_DLGMODALFRAME;
    if (owner)
        owner = user::TopLevelOf(owner);
    const char* className = t.className && t.className[0] ? t.className : kDialogClassName;

    // The font and its units come first: the window's size depends on them.
    DialogInfo units;
    ChooseFont(t, units);
    RECT wr = WindowPlacement(units, t, style, exStyle, owner);

    HWND hwnd = CreateWindowEx(exStyle, className, t.caption ? t.caption : "", style, wr.left,
                               wr.top, (int16_t)(wr.right - wr.left), (int16_t)(wr.bottom - wr.top),
                               owner, 0, instance, nullptr);
    if (!hwnd) {
        if (units.ownsFont)
            DeleteObject(units.font);
        return 0;
    }
    DialogInfo& d = AddDialog(hwnd);
    d.proc = proc;
    d.font = units.font;
    d.ownsFont = units.ownsFont;
    d.baseX = units.baseX;
    d.baseY = units.baseY;
    d.modal = modal;

    if (t.style & DS_SETFONT)
        SendMessage(hwnd, WM_SETFONT, (WPARAM)d.font, FALSE);
    if (!FindDialog(hwnd) || !CreateControls(instance, t, *FindDialog(hwnd))) {
        DestroyWindow(hwnd);
        RemoveDialog(hwnd);
        return 0;
    }
    FindDialog(hwnd)->defId = FirstDefaultId(hwnd);
    if (t.style & DS_SYSMODAL)
        SetSysModalWindow(hwnd);

    // WM_INITDIALOG: non-zero asks for the focus on the first tab stop; zero means the
    // procedure placed it.
    HWND first = GetNextDlgTabItem(hwnd, 0, FALSE);
    LRESULT focusFirst = SendMessage(hwnd, WM_INITDIALOG, (WPARAM)first, init);
    DialogInfo* after = FindDialog(hwnd);
    if (!after)
        return 0;
    after->initializing = false;
    if (after->ended)
        return hwnd; // ended by its own initialisation: never shown
    // A modal dialog shows itself whatever its template says.
    if (((t.style & WS_VISIBLE) || modal) && !IsWindowVisible(hwnd))
        ShowWindow(hwnd, SW_SHOWNORMAL);
    if (!IsWindow(hwnd))
        return 0;
    if (focusFirst) {
        first = GetNextDlgTabItem(hwnd, 0, FALSE); // the procedure may have changed them
        if (first)
            FocusControl(hwnd, first);
    }
    return IsWindow(hwnd) ? hwnd : 0;
}

} // namespace platform::dialogs

using namespace platform::dialogs;

HWND WINAPI CreateDialogParam(HINSTANCE hInstance, LPCSTR lpszTemplate, HWND hwndOwner,
                              DLGPROC dlgprc, LPARAM lParamInit) {
    if (platform::ShouldFail("CreateDialog"))
        return 0;
    const platform::DialogTemplateData* t = platform::FindDialogTemplate(hInstance, lpszTemplate);
    if (!t)
        return 0;
    return CreateFromTemplate(hInstance, *t, hwndOwner, dlgprc, lParamInit, false);
}

HWND WINAPI CreateDialog(HINSTANCE hInstance, LPCSTR lpszTemplate, HWND hwndOwner, DLGPROC dlgprc) {
    return CreateDialogParam(hInstance, lpszTemplate, hwndOwner, dlgprc, 0);
}
