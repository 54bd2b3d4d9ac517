// Making a dialog from a template: font and base units, controls in order, the focus rule of
// WM_INITDIALOG, and the ways creation fails.
#include "tests/platform/user/dialogs/dialog_fixture.h"

#include "platform/kernel/faults.h"
#include "platform/kernel/resources.h"
#include "platform/user/dialogs/dialog_box.h"

namespace {

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class DialogCreationTest : public DialogTest {};

TEST_F(DialogCreationTest, ControlsComeInTemplateOrderWithTheDialogFontAndItsUnits) {
    platform::DialogTemplateData t = Template();
    HWND made = 0;
    // The checks run inside WM_INITDIALOG because the windows exist only while the modal call is
    // running. By then the controls have been made and given their font.
    handler = [&](HWND d, UINT m, WPARAM, LPARAM) {
        if (m == WM_INITDIALOG) {
            made = d;
            HFONT font = (HFONT)SendMessage(d, WM_GETFONT, 0, 0);
            EXPECT_NE(font, 0);
            int order = 0;
            for (HWND c = GetWindow(d, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT), ++order) {
                EXPECT_EQ(GetDlgCtrlID(c), controls[(size_t)order].id);
                bool gotFont = false;
                // The control classes log each message they receive, so the font is looked for in
                // that log: same window, WM_SETFONT, same handle.
                for (const ControlEvent& e : controlEvents)
                    gotFont |= e.hwnd == c && e.message == WM_SETFONT && (HFONT)e.wParam == font;
                EXPECT_TRUE(gotFont) << "control " << order << " was given the dialog font";
            }
            EXPECT_EQ(order, (int)controls.size());

            // Base units from the font: 4 x units are its average width, 8 y units its height.
            HDC dc = GetDC(d);
            // The font has to be selected before the metrics are read, otherwise they describe the
            // device context's default font.
            SelectObject(dc, font);
            TEXTMETRIC tm;
            GetTextMetrics(dc, &tm);
            ReleaseDC(d, dc);
            // With an average width of 5 and a height of 13, for example, this 4 x 8 rectangle
            // must map to 5 x 13.
            RECT r{0, 0, 4, 8};
            MapDialogRect(d, &r);
            EXPECT_EQ(r.right, tm.tmAveCharWidth);
            EXPECT_EQ(r.bottom, tm.tmHeight);
            RECT edit;
            GetWindowRect(GetDlgItem(d, kNameEdit), &edit);
            POINT origin{0, 0};
            ClientToScreen(d, &origin);
            // The edit's template entry is at 50, 4 with size 80 x 12, so its far corner is 130,
            // 16. GetWindowRect answers in screen coordinates, hence the subtraction of the client
            // origin below.
            RECT expected{50, 4, 130, 16};
            MapDialogRect(d, &expected);
            EXPECT_EQ(edit.left - origin.x, expected.left);
            EXPECT_EQ(edit.top - origin.y, expected.top);
            EXPECT_EQ(edit.right - edit.left, expected.right - expected.left);
            EndDialog(d, 7);
        }
        return -1;
    };
    EXPECT_EQ(platform::DialogBoxFromTemplate(session->Instance(), t, 0, DialogProc, 0), 7);
    // Also proves that the handler ran; if it had not, none of the checks inside it would have
    // been made.
    EXPECT_NE(made, 0);
    EXPECT_FALSE(IsWindow(made)) << "the dialog is gone once DialogBox returns";
}

TEST_F(DialogCreationTest, FailuresGiveMinusOneAndLeaveNothingBehind) {
    struct Case {
        const char* name;
        const char* failPoint;
        const char* badClass;
    } cases[] = {
        {"unknown class", nullptr, "NOSUCHCLASS"},
        {"fault DialogBox", "DialogBox", nullptr},
        {"a control cannot be made", "CreateWindowEx", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<platform::DialogControlData> saved = controls;
        // Index 4 is the green radio button, so four good controls come before the one with the
        // unknown class.
        if (c.badClass)
            controls[4].className = c.badClass;
        // The fault is armed before the owner is made, so a CreateWindowEx call made on the
        // owner's behalf counts towards the three. Reordering these steps can change which window
        // fails.
        if (c.failPoint)
            platform::FailNthCall(c.failPoint,
                                  std::string(c.failPoint) == "CreateWindowEx" ? 3 : 1);
        int inits = 0;
        handler = [&](HWND, UINT m, WPARAM, LPARAM) {
            inits += m == WM_INITDIALOG;
            return -1;
        };
        HWND owner = Make(WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
        EXPECT_EQ(
            platform::DialogBoxFromTemplate(session->Instance(), Template(), owner, DialogProc, 0),
            -1);
        // Creation must fail before the procedure is asked to initialise anything.
        EXPECT_EQ(inits, 0);
        EXPECT_TRUE(IsWindowEnabled(owner)) << "the owner is enabled again";
        // An owned window lies above its owner, so a leftover dialog would come first here
        // instead.
        EXPECT_EQ(GetWindow(owner, GW_HWNDFIRST), owner) << "no dialog window is left";
        DestroyWindow(owner);
        // Both the faults and the control list are put back, so that one case cannot spoil the
        // next.
        platform::ResetFaults();
        controls = saved;
    }
}

TEST_F(DialogCreationTest, CreateDialogFaultAndTemplateLookup) {
    platform::FailNthCall("CreateDialog", 1);
    // The two calls report failure differently: CreateDialog gives a null handle, DialogBox gives
    // -1.
    EXPECT_EQ(CreateDialog(session->Instance(), "TEST", 0, DialogProc), 0);
    EXPECT_EQ(DialogBox(session->Instance(), "NOSUCH", 0, DialogProc), -1);
}

TEST_F(DialogCreationTest, TheFocusRuleOfInitDialog) {
    struct Case {
        const char* name;
        int result;      // what the procedure returns for WM_INITDIALOG
        int16_t placeOn; // where it puts the focus itself, 0 for nowhere
        int16_t expected;
    } cases[] = {
        {"non-zero: the first tab stop", TRUE, 0, kNameEdit},
        {"non-zero wins over the procedure's own focus", TRUE, IDCANCEL, kNameEdit},
        {"zero: where the procedure put it", FALSE, kLoudCheck, kLoudCheck},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages logged in an earlier case must not count as this case's selection.
        controlEvents.clear();
        int16_t seen = -1;
        bool selectedAll = false;
        handler = [&](HWND d, UINT m, WPARAM w, LPARAM) {
            if (m == WM_INITDIALOG) {
                EXPECT_EQ((HWND)w, GetDlgItem(d, kNameEdit)) << "wParam names the first tab stop";
                if (c.placeOn)
                    SetFocus(GetDlgItem(d, c.placeOn));
                // The focus rule is applied only after WM_INITDIALOG returns. The posted message
                // arrives later, from the dialog's own loop, when the focus has settled.
                PostMessage(d, WM_USER, 0, 0);
                return c.result;
            }
            if (m == WM_USER) {
                seen = FocusedId();
                // Start 0 and end -1, packed in lParam, select the whole text.
                for (const ControlEvent& e : controlEvents)
                    selectedAll |= e.hwnd == GetDlgItem(d, kNameEdit) && e.message == EM_SETSEL &&
                                   e.lParam == MAKELPARAM(0, -1);
                EndDialog(d, 0);
            }
            return -1;
        };
        platform::DialogBoxFromTemplate(session->Instance(), Template(), 0, DialogProc, 0);
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(selectedAll, c.expected == kNameEdit) << "an edit tabbed into is all selected";
    }
}

TEST_F(DialogCreationTest, IconControlsNameTheIconOfTheDialogsInstance) {
    std::vector<std::string> texts;
    WNDCLASS wc{};
    // DefWindowProc alone is enough here, since it stores the window text that GetWindowText reads
    // back.
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        return DefWindowProc(h, m, w, l);
    };
    wc.hInstance = session->Instance();
    wc.lpszClassName = "ICONSTATIC";
    ASSERT_NE(RegisterClass(&wc), 0);
    // The first control names its icon by text and must keep that text. The second has empty text
    // and the number 100, which must arrive as "#100".
    controls = {
        {-1, "ICONSTATIC", "SCREENSAVER_ICON", 0, 6, 6, 16, 16, WS_CHILD | WS_VISIBLE | 3, 0},
        {-1, "ICONSTATIC", "", 100, 30, 6, 16, 16, WS_CHILD | WS_VISIBLE | 3, 0},
    };
    handler = [&](HWND d, UINT m, WPARAM, LPARAM) {
        if (m == WM_INITDIALOG) {
            char text[64];
            for (HWND c = GetWindow(d, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                GetWindowText(c, text, sizeof text);
                texts.push_back(text);
            }
            EndDialog(d, 0);
        }
        return -1;
    };
    platform::DialogBoxFromTemplate(session->Instance(), Template(), 0, DialogProc, 0);
    EXPECT_EQ(texts, (std::vector<std::string>{"SCREENSAVER_ICON", "#100"}));
}

} // namespace

namespace {

TEST_F(DialogCreationTest, ADialogEndedByItsInitialisationIsNeverShown) {
    for (bool endEarly : {true, false}) {
        SCOPED_TRACE(endEarly);
        int shown = 0;
        handler = [&](HWND d, UINT m, WPARAM w, LPARAM) {
            // WM_SHOWWINDOW comes for hiding too; a non-zero wParam means the window is being
            // shown.
            if (m == WM_SHOWWINDOW && w)
                ++shown;
            if (m == WM_INITDIALOG) {
                // When ended early, the dialog returns 3 without appearing. Otherwise the posted
                // IDOK falls through to the fixture's default, which ends the dialog with IDOK
                // after it has been shown once.
                if (endEarly)
                    EndDialog(d, 3);
                else
                    PostMessage(d, WM_COMMAND, IDOK, 0);
            }
            return -1;
        };
        EXPECT_EQ(
            platform::DialogBoxFromTemplate(session->Instance(), Template(), 0, DialogProc, 0),
            endEarly ? 3 : IDOK);
        EXPECT_EQ(shown, endEarly ? 0 : 1);
    }
}

} // namespace
