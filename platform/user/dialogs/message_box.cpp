// MessageBox: a dialog the dialog manager builds itself. Its template lists a stock icon, the
// text and the buttons; WM_INITDIALOG lays them out in pixels of the system font, with the
// text wrapped to a width that keeps the box well inside the screen, and centres the box.
#include "platform/gdi/gdi_internal.h"
#include "platform/kernel/faults.h"
#include "platform/user/dialogs/dialog_internal.h"
#include "platform/user/user_state.h"

#include <algorithm>
#include <string>
#include <vector>

namespace platform::dialogs {
namespace {

// GetDlgItem finds the controls by id, so these two must stay clear of the button ids, which run
// from IDOK (1) to IDNO (7).
constexpr int16_t kIconId = 20;
constexpr int16_t kTextId = 21;
constexpr UINT kButtonSetMask = 0x000F;
constexpr UINT kIconMask = 0x00F0;
constexpr UINT kDefaultMask = 0x0F00;

struct ButtonSpec {
    int16_t id;
    const char* text;
};

// The order here is the order on screen, the tab order and the index that the default-button bits
// select. An unknown set falls back to OK alone, so the list is never empty; Initialise relies on
// that when it computes size() - 1.
std::vector<ButtonSpec> ButtonsOf(UINT style) {
    switch (style & kButtonSetMask) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
    }
}

// Null means no icon, and MessageBox then leaves the icon control out of the template.
LPCSTR StockIconOf(UINT style) {
    switch (style & kIconMask) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
    }
}

// Lives on MessageBox's stack while the dialog procedure holds a pointer to it. That holds because
// RunModal destroys the dialog before it returns.
struct Box {
    UINT style = 0;
    std::vector<ButtonSpec> buttons;
    bool hasCancel = false;
};

// The text's size when wrapped at `width` pixels in the dialog's font.
SIZE MeasureText(HWND dialog, const char* text, int width) {
    HDC dc = platform::CreateScreenDC(0, 0, {});
    SIZE size{0, 0};
    if (!dc)
        return size;
    HGDIOBJ old = SelectObject(dc, (HFONT)SendMessage(dialog, WM_GETFONT, 0, 0));
    RECT r{0, 0, (int16_t)width, 0};
    // DT_CALCRECT only measures and draws nothing. DT_NOPREFIX matches the text control's
    // SS_NOPREFIX, so an ampersand is measured as the character it is shown as.
    DrawText(dc, text, -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    platform::DeleteScreenDC(dc);
    size.cx = r.right;
    size.cy = r.bottom;
    return size;
}

void Place(HWND control, int x, int y, int width, int height) {
    MoveWindow(control, (int16_t)x, (int16_t)y, (int16_t)width, (int16_t)height, FALSE);
}

// Margins and buttons in dialog units of the box's font, as Windows 3.1 lays out its boxes.
void Layout(HWND dialog, const Box& box) {
    DialogInfo* d = FindDialog(dialog);
    if (!d)
        return;
    // With base units of 8 by 16 pixels, dx(40) is 80 and dy(14) is 28, the size of one button.
    auto dx = [&](int units) { return ToPixels(units, d->baseX, 4); };
    auto dy = [&](int units) { return ToPixels(units, d->baseY, 8); };
    int margin = dx(8);
    HWND icon = GetDlgItem(dialog, kIconId);
    int iconSize = icon ? GetSystemMetrics(SM_CXICON) : 0;
    int textLeft = margin + (icon ? iconSize + margin : 0);

    char text[1024];
    GetDlgItemText(dialog, kTextId, text, sizeof text);
    // On a 640-pixel screen with those base units and a 32-pixel icon, textLeft is 64 and the wrap
    // width is 400 - 64 - 16 = 320. The floor of dx(60) keeps a narrow screen from giving a tiny
    // or negative width.
    int wrap = std::max(dx(60), user::ScreenWidth() * 5 / 8 - textLeft - margin);
    SIZE t = MeasureText(dialog, text, wrap);

    int buttonWidth = dx(40), buttonHeight = dy(14), gap = dx(6);
    int buttonsWidth = (int)box.buttons.size() * buttonWidth + ((int)box.buttons.size() - 1) * gap;
    // The wider of the text row and the button row decides. Three 80-pixel buttons with 12-pixel
    // gaps take 264, so the client area is at least 296 wide however short the text.
    int clientWidth = std::max(textLeft + (int)t.cx + margin, buttonsWidth + 2 * margin);
    int top = dy(8);
    int textTop = top;
    // Text lower than the icon is centred against it: 16 pixels of text beside a 32-pixel icon
    // starts 8 pixels down. Taller text starts level with the icon's top.
    if (icon && t.cy < iconSize)
        textTop = top + (iconSize - t.cy) / 2;
    int contentBottom = std::max(textTop + (int)t.cy, top + iconSize);
    int buttonTop = contentBottom + dy(8);
    int clientHeight = buttonTop + buttonHeight + dy(6);

    if (icon)
        Place(icon, margin, top, iconSize, iconSize);
    Place(GetDlgItem(dialog, kTextId), textLeft, textTop, t.cx, t.cy);
    int x = (clientWidth - buttonsWidth) / 2;
    for (const ButtonSpec& b : box.buttons) {
        Place(GetDlgItem(dialog, b.id), x, buttonTop, buttonWidth, buttonHeight);
        x += buttonWidth + gap;
    }
    int frame, caption;
    DWORD style = (DWORD)GetWindowLong(dialog, GWL_STYLE);
    user::FrameThickness(style, (DWORD)GetWindowLong(dialog, GWL_EXSTYLE), &frame, &caption);
    // The sizes so far are of the client area; the window adds a frame on both sides and the
    // caption.
    int width = clientWidth + 2 * frame, height = clientHeight + 2 * frame + caption;
    MoveWindow(dialog, (int16_t)((user::ScreenWidth() - width) / 2),
               (int16_t)((user::ScreenHeight() - height) / 2), (int16_t)width, (int16_t)height,
               FALSE);
}

BOOL Initialise(HWND dialog, const Box& box) {
    if (HWND icon = GetDlgItem(dialog, kIconId))
        SendMessage(icon, STM_SETICON, (WPARAM)LoadIcon(0, StockIconOf(box.style)), 0);
    Layout(dialog, box);
    // Without Cancel the box cannot be closed from its system menu, unless OK is all it has.
    if (!box.hasCancel && box.buttons.size() > 1)
        EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    // The default bits count from 0 and are clamped to the last button: MB_DEFBUTTON3 gives 2,
    // which in a Yes/No box becomes 1, the No button.
    size_t which = std::min((size_t)((box.style & kDefaultMask) >> 8), box.buttons.size() - 1);
    int16_t defId = box.buttons[which].id;
    SendMessage(dialog, DM_SETDEFID, (WPARAM)defId, 0);
    SetFocus(GetDlgItem(dialog, defId));
    // A non-zero result would make CreateFromTemplate move the focus to the first tab stop,
    // undoing a default such as MB_DEFBUTTON2.
    return FALSE; // the focus is placed
}

// Escape and Close mean Cancel where there is one; a box with OK alone takes them as OK.
void Command(HWND dialog, const Box& box, WPARAM id) {
    if (id == IDCANCEL && !box.hasCancel) {
        if (box.buttons.size() == 1)
            EndDialog(dialog, IDOK);
        return;
    }
    // Ids that belong to none of the box's buttons are ignored. EndDialog only marks the record;
    // the modal loop sees the mark and RunModal then destroys the window.
    for (const ButtonSpec& b : box.buttons)
        if ((WPARAM)b.id == id)
            EndDialog(dialog, b.id);
}

BOOL CALLBACK MessageBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Boxes can be nested, so each open one has an entry pairing its window with its Box, from
    // WM_INITDIALOG to WM_NCDESTROY.
    auto& boxes = platform::user::S().messageBoxes;
    switch (message) {
    case WM_INITDIALOG:
        boxes.push_back({dialog, (const Box*)lParam});
        return Initialise(dialog, *(const Box*)lParam);
    case WM_COMMAND:
        // Command must not add or remove entries during this loop. It doesn't, since EndDialog on
        // a modal dialog only sets fields of its record.
        for (auto& [hwnd, box] : boxes)
            if (hwnd == dialog)
                Command(dialog, *static_cast<const Box*>(box), wParam);
        return TRUE;
    case WM_NCDESTROY:
        boxes.erase(std::remove_if(boxes.begin(), boxes.end(),
                                   [&](const auto& b) { return b.first == dialog; }),
                    boxes.end());
        return FALSE;
    default: return FALSE;
    }
}

} // namespace
} // namespace platform::dialogs

using namespace platform::dialogs;

int16_t WINAPI MessageBox(HWND hwndParent, LPCSTR lpszText, LPCSTR lpszTitle, UINT fuStyle) {
    if (platform::ShouldFail("MessageBox"))
        return 0;
    Box box;
    box.style = fuStyle;
    box.buttons = ButtonsOf(fuStyle);
    for (const ButtonSpec& b : box.buttons)
        box.hasCancel |= b.id == IDCANCEL;

    const DWORD child = WS_CHILD | WS_VISIBLE;
    std::vector<platform::DialogControlData> controls;
    // Positions are left at zero because Layout places every control during WM_INITDIALOG.
    if (StockIconOf(fuStyle))
        controls.push_back({kIconId, "STATIC", "", 0, 0, 0, 16, 16, child | SS_ICON, 0});
    controls.push_back(
        {kTextId, "STATIC", lpszText ? lpszText : "", 0, 0, 0, 1, 1, child | SS_NOPREFIX, 0});
    for (size_t i = 0; i < box.buttons.size(); ++i) {
        // Only the first button starts a group, so the arrow keys go round all the buttons.
        DWORD style = child | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                      (i == ((fuStyle & kDefaultMask) >> 8) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        controls.push_back(
            {box.buttons[i].id, "BUTTON", box.buttons[i].text, 0, 0, 0, 40, 14, style, 0});
    }
    platform::DialogTemplateData t{};
    t.id = {0, "MESSAGEBOX"};
    // Without DS_SETFONT the dialog gets the system font. WS_VISIBLE is absent, but a modal dialog
    // is shown after WM_INITDIALOG anyway, when the layout is done.
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_ABSALIGN |
              ((fuStyle & MB_SYSTEMMODAL) ? DS_SYSMODAL : 0);
    // A provisional size; Layout replaces it.
    t.cx = 100;
    t.cy = 50;
    t.caption = lpszTitle ? lpszTitle : "Error";
    t.menu = "";
    t.className = "";
    t.faceName = "";
    // Taken after the last push_back, since growing the vector could move its storage. The vector
    // must outlive RunModal's use of the template.
    t.controls = controls.data();
    t.controlCount = (uint16_t)controls.size();

    // Task-modal: every window of the program waits, not only the owner.
    std::vector<HWND> disabled;
    // Runs before the box exists, so the box is not disabled with the rest. Only windows disabled
    // here are remembered, which leaves those an outer dialog disabled for that dialog to enable.
    if (fuStyle & MB_TASKMODAL)
        for (HWND h : platform::user::S().topLevels)
            if (IsWindowEnabled(h) && IsWindowVisible(h)) {
                EnableWindow(h, FALSE);
                disabled.push_back(h);
            }
    MessageBeep(fuStyle & kIconMask);
    int16_t result = RunModal(0, t, hwndParent, MessageBoxProc, (LPARAM)&box, MSGF_MESSAGEBOX);
    // A window may have been destroyed while the box was up.
    for (HWND h : disabled)
        if (IsWindow(h))
            EnableWindow(h, TRUE);
    // RunModal's -1 for a box that could not be created becomes 0, MessageBox's own failure value.
    return result < 0 ? 0 : result;
}
