// What every standard control answers the dialog manager: its dialog code, its font, the
// colours it asks its parent for, and that a disabled control takes no input.
#include "tests/platform/user/controls/controls_fixture.h"

#include "platform/kernel/faults.h"

namespace {

class ControlProtocolTest : public ControlsTest {};

TEST_F(ControlProtocolTest, DialogCodesByClassAndStyle) {
    // Codes are compared whole, so an extra bit fails as surely as a missing one. A group box is
    // of class BUTTON but answers like static text, and of the button styles here only the two
    // push buttons report a default state.
    struct Case {
        const char* cls;
        DWORD style;
        LRESULT code;
    } cases[] = {
        {"STATIC", SS_LEFT, DLGC_STATIC},
        {"STATIC", SS_ICON, DLGC_STATIC},
        {"BUTTON", BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {"BUTTON", BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {"BUTTON", BS_AUTOCHECKBOX, DLGC_BUTTON},
        {"BUTTON", BS_CHECKBOX, DLGC_BUTTON},
        {"BUTTON", BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {"BUTTON", BS_GROUPBOX, DLGC_STATIC},
        {"EDIT", WS_BORDER, DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS},
        {"COMBOBOX", CBS_DROPDOWNLIST, DLGC_WANTARROWS | DLGC_WANTCHARS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " style " + std::to_string(c.style));
        HWND h = Control(c.cls, "", c.style, 10, 10, 80, 20);
        ASSERT_NE(h, 0);
        EXPECT_EQ(SendMessage(h, WM_GETDLGCODE, 0, 0), c.code);
        DestroyWindow(h);
    }
}

TEST_F(ControlProtocolTest, EveryClassKeepsItsFontAndRedrawsOnlyWhenAsked) {
    for (const char* cls : {"STATIC", "BUTTON", "EDIT", "COMBOBOX"}) {
        SCOPED_TRACE(cls);
        // Created directly because Control() sets the dialog font at once, and this test has to
        // see the control before any font is set.
        HWND h = CreateWindow(cls, "Wide Text", WS_CHILD | WS_VISIBLE, 10, 10, 120, 24, parent,
                              (HMENU)1, session->Instance(), nullptr);
        ASSERT_NE(h, 0);
        // A combo box draws its selected entry, so it needs one for a change of font to show.
        SendMessage(h, CB_ADDSTRING, 0, (LPARAM) "Wide Text");
        SendMessage(h, CB_SETCURSEL, 0, 0);
        EXPECT_EQ(SendMessage(h, WM_GETFONT, 0, 0), 0) << "the system font until told";
        Drain();
        auto pixels = [&] {
            std::vector<uint32_t> out;
            // The control is at 10,10 in a parent at 20,20, so it starts at screen point 30,30.
            // The sample takes its full width of 120 and the upper 18 of its 24 rows.
            for (int y = 30; y < 48; ++y)
                for (int x = 30; x < 150; ++x)
                    out.push_back(Pixel(x, y));
            return out;
        };
        std::vector<uint32_t> systemFont = pixels();
        SendMessage(h, WM_SETFONT, font, FALSE);
        EXPECT_EQ((HFONT)SendMessage(h, WM_GETFONT, 0, 0), font);
        // A combo box takes the height of a field in its new font, which repaints it anyway.
        if (std::string(cls) != "COMBOBOX") {
            EXPECT_EQ(pixels(), systemFont) << "no redraw without lParam TRUE";
        }
        // The font is already set, so for the classes other than the combo box it is the TRUE that
        // brings the repaint, not a change of font.
        SendMessage(h, WM_SETFONT, font, TRUE);
        Drain();
        EXPECT_NE(pixels(), systemFont) << "drawn again in the new font";
        DestroyWindow(h);
    }
}

TEST_F(ControlProtocolTest, ControlsAskTheirParentForColoursOfTheirKind) {
    // `kind` is the type the control must pass with WM_CTLCOLOR. Where brushAtCorner is false only
    // the request is checked, not the pixel.
    struct Case {
        const char* cls;
        DWORD style;
        WORD kind;
        bool brushAtCorner; // the parent's brush shows at the control's top-left pixel
    } cases[] = {
        {"STATIC", SS_LEFT, CTLCOLOR_STATIC, true},
        {"BUTTON", BS_PUSHBUTTON, CTLCOLOR_BTN, true}, // outside the rounded corner
        {"BUTTON", BS_AUTOCHECKBOX, CTLCOLOR_BTN, true},
        {"BUTTON", BS_GROUPBOX, CTLCOLOR_BTN, false},
        {"EDIT", 0, CTLCOLOR_EDIT, true},
        {"COMBOBOX", CBS_DROPDOWNLIST, CTLCOLOR_EDIT, false}, // its sunken edge is there
    };
    // A combo box's list asks for a list box's colours.
    HWND combo = Control("COMBOBOX", "", CBS_DROPDOWNLIST, 10, 100, 80, 80, 9);
    SendMessage(combo, CB_ADDSTRING, 0, (LPARAM) "One");
    Forget();
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    Drain();
    int listAsked = 0;
    // The low word of lParam names the asking window and the high word the kind. The list asks in
    // the name of its combo box, so the parent sees the control it knows and not the popup.
    for (const Seen& s : seen)
        listAsked += s.hwnd == parent && s.message == WM_CTLCOLOR && LOWORD(s.lParam) == combo &&
                     HIWORD(s.lParam) == CTLCOLOR_LISTBOX;
    EXPECT_GT(listAsked, 0);
    DestroyWindow(combo);
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    // From here the parent answers each colour request with this brush. One brush serves all the
    // rows, so it is deleted only after the last control is gone.
    answers[{parent, WM_CTLCOLOR}] = green;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " style " + std::to_string(c.style));
        // Has to come before Control(), which paints the new control and so causes the requests
        // counted below.
        Forget();
        HWND h = Control(c.cls, "", c.style, 10, 10, 80, 24);
        // Counts only requests of the expected kind; at least one is needed, and repeated painting
        // may give more.
        int asked = 0;
        for (const Seen& s : seen)
            if (s.hwnd == parent && s.message == WM_CTLCOLOR && LOWORD(s.lParam) == h)
                asked += HIWORD(s.lParam) == c.kind;
        EXPECT_GT(asked, 0);
        POINT corner{0, 0};
        ClientToScreen(h, &corner);
        // ShownPixel() reads what the display shows, so the drawing has to be presented first.
        session->Present();
        if (c.brushAtCorner) {
            // Green is the middle byte, so it has the same value here as in a COLORREF, where red
            // and blue change places.
            EXPECT_EQ(display().ShownPixel(corner.x, corner.y), 0x00FF00u);
        }
        DestroyWindow(h);
    }
    DeleteObject(green);
}

TEST_F(ControlProtocolTest, DisabledControlsTakeNoInput) {
    HWND check = Control("BUTTON", "Check", BS_AUTOCHECKBOX | WS_DISABLED, 10, 10, 80, 20, 1);
    HWND edit = Control("EDIT", "abc", WS_BORDER | WS_DISABLED, 10, 40, 80, 20, 2);
    HWND combo = Control("COMBOBOX", "", CBS_DROPDOWNLIST | WS_DISABLED, 10, 70, 80, 80, 3);
    SendMessage(combo, CB_ADDSTRING, 0, (LPARAM) "One");
    Forget();
    for (HWND h : {check, edit, combo})
        Click(h, 5, 5);
    EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
    EXPECT_TRUE(Commands().empty());
    // Even handed the keys directly, a disabled control does nothing with them.
    SendMessage(edit, WM_CHAR, 'x', 0);
    SendMessage(edit, WM_KEYDOWN, VK_DELETE, 0);
    SendMessage(combo, WM_KEYDOWN, VK_DOWN, 0);
    SendMessage(combo, WM_KEYDOWN, VK_F4, 0);
    SendMessage(check, platform::kButtonClickMessage, 0, 0);
    EXPECT_EQ(Text(edit), "abc");
    // The list has an entry but no selection. Had Down been obeyed, the result would be 0.
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
    EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), 0);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(ControlProtocolTest, ControlsStillWorkWhenTheirBrushesCannotBeMade) {
    // Every solid brush fails: the controls draw what they can and keep their behaviour.
    platform::FailFromCall("CreateSolidBrush", platform::CallCount("CreateSolidBrush") + 1);
    HWND check = Control("BUTTON", "Check", BS_AUTOCHECKBOX, 10, 10, 80, 20, 1);
    HWND edit = Control("EDIT", "abc", WS_BORDER, 10, 40, 80, 20, 2);
    HWND combo = Control("COMBOBOX", "", CBS_DROPDOWNLIST, 10, 70, 80, 80, 3);
    SendMessage(combo, CB_ADDSTRING, 0, (LPARAM) "One");
    Click(check, 5, 10);
    EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), 1);
    SetFocus(edit);
    Type("d");
    EXPECT_EQ(Text(edit), "dabc") << "typed at the caret, which starts at the beginning";
    SetFocus(combo);
    Stroke(VK_F4);
    // Nothing is selected at first, so Down highlights entry 0 and Enter selects it. This takes
    // the list through opening, moving and choosing without a solid brush.
    Stroke(VK_DOWN);
    Stroke(VK_RETURN, '\r');
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0);
    // Ends the lasting failure, so that later code can make solid brushes again.
    platform::ResetFaults();
}

} // namespace
