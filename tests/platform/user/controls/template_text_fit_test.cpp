// Every string the module's dialog templates show fits the control that shows it, in the font
// the dialog gives it: static texts (wrapped as they are drawn), button, check box and group box
// labels, and each entry of the drop-down lists beside their arrows.
#include "platform/kernel/resources.h"
#include "platform/user/controls/combo_box.h"
#include "resources/orvfal_resources.h"
#include "resources/resource_ids.h"
#include "tests/platform/user/user_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the module's dialog procedure puts in its lists.
const std::vector<std::string> kListEntries[] = {
    {"Random", "Bands", "Streams", "Narrow Sources", "Wide Sources"},
    {"No Password", "Saver Password", "Network Password"},
};

BOOL CALLBACK FillLists(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message != WM_INITDIALOG)
        return FALSE;
    const int16_t lists[] = {ID_PATTERN, ID_PROTECTION};
    for (size_t i = 0; i < std::size(lists); ++i)
        for (const std::string& entry : kListEntries[i])
            SendDlgItemMessage(dialog, lists[i], CB_ADDSTRING, 0, (LPARAM)entry.c_str());
    return TRUE;
}

class TemplateTextFit : public UserTest {
  protected:
    void SetUp() override {
        UserTest::SetUp();
        platform::BindModuleResources(session->Instance(), &OrvfalResources());
        // The module's own spin box class; only its place matters here.
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.hInstance = session->Instance();
        wc.lpszClassName = "SSAV_CLASS_Spinbox";
        RegisterClass(&wc);
    }

    // The size `text` takes in control's font, wrapped to `width` when `wrap`.
    static SIZE Measure(HWND control, const std::string& text, int width, bool wrap) {
        HDC dc = GetDC(control);
        HGDIOBJ old = SelectObject(dc, (HFONT)SendMessage(control, WM_GETFONT, 0, 0));
        RECT r = {0, 0, (int16_t)width, 0};
        DrawText(dc, text.c_str(), (int16_t)text.size(), &r,
                 DT_CALCRECT | (wrap ? DT_WORDBREAK : DT_SINGLELINE));
        SelectObject(dc, old);
        ReleaseDC(control, dc);
        return {(int16_t)(r.right - r.left), (int16_t)(r.bottom - r.top)};
    }
};

TEST_F(TemplateTextFit, EveryStringFitsItsControl) {
    for (int id : {DLG_CHANGEPASSWORD, DLG_GETPASSWORD, DLG_INVALIDPASSWORD, DLG_CONFIGURE}) {
        HWND dialog = CreateDialog(session->Instance(), MAKEINTRESOURCE(id), 0, (DLGPROC)FillLists);
        ASSERT_NE(dialog, 0) << id;
        for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            char cls[32], text[256];
            GetClassName(c, cls, sizeof cls);
            GetWindowText(c, text, sizeof text);
            const std::string kind = cls;
            const DWORD style = (DWORD)GetWindowLong(c, GWL_STYLE);
            RECT client;
            GetClientRect(c, &client);
            RECT area = client; // where the control draws its text
            std::vector<std::string> strings;
            bool wrap = false;
            if (kind == "STATIC" && (style & 0x0F) <= SS_RIGHT) {
                strings = {text};
                wrap = true;
            } else if (kind == "BUTTON") {
                strings = {text};
                const DWORD type = style & 0x0F;
                if (type == BS_GROUPBOX)
                    InflateRect(&area, -8, 0); // the frame's corners either side of the label
                else if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX)
                    area.left = (int16_t)(area.left + 13 + 4); // the box and the gap after it
                else
                    InflateRect(&area, -2, -2); // the push button's frame and face edge
            } else if (kind == "COMBOBOX") {
                area = platform::controls::ComboTextArea(c);
                for (int i = 0; i < (int)SendMessage(c, CB_GETCOUNT, 0, 0); ++i) {
                    char entry[64];
                    SendMessage(c, CB_GETLBTEXT, (WPARAM)i, (LPARAM)entry);
                    strings.push_back(entry);
                }
                EXPECT_FALSE(strings.empty()) << GetDlgCtrlID(c);
            }
            const int width = area.right - area.left, height = area.bottom - area.top;
            for (const std::string& s : strings) {
                if (s.empty())
                    continue;
                const SIZE size = Measure(c, s, width, wrap);
                EXPECT_LE(size.cx, width) << id << " \"" << s << "\" in " << kind;
                EXPECT_LE(size.cy, height) << id << " \"" << s << "\" in " << kind;
            }
        }
        DestroyWindow(dialog);
    }
}

} // namespace
