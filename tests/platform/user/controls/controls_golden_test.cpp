// The look of each kind of control, compared pixel for pixel with checked-in pictures: one
// picture per kind, a row for each state (normal, focused, disabled, pressed where a control
// has it), on a host that gives the controls a dialog's colours, in the default scheme.
//
// After a deliberate change of the look, regenerate the pictures with
//   ORV_REGENERATE_GOLDENS=1 build/tests/platform/user/controls/controls_tests
//   --gtest_filter='*Golden*'
// and look at every one of them before committing it. The dialog font draws their texts, so a
// change of its look changes these pictures too.
#include "tests/platform/user/controls/controls_fixture.h"

#include "platform/display/headless/png_files.h"
#include "platform/gdi/gdi_internal.h"

#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

// Width of the host and of each picture. Maker puts controls at x = 8 and the widest is 180, so it
// ends at 188, inside the picture.
constexpr int kWidth = 200;
// Compare puts the control 4 below the top of its row, so a height of up to 30 fits. A taller one
// needs its own height in Row, or its bottom is left out of the picture.
constexpr int kRow = 34;

// A host with a dialog's colours: the window colour under every control.
HBRUSH face = 0; // made afresh for each test, as the platform's objects are

// The brush in face must exist before a host is shown, since erasing and the controls' backgrounds
// both use it. WM_CTLCOLOR sets the background colour as well as returning the brush, so that text
// and the area around it match.
LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CTLCOLOR:
        SetTextColor((HDC)wParam, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor((HDC)wParam, GetSysColor(COLOR_WINDOW));
        return face;
    case WM_ERASEBKGND: {
        RECT rc;
        GetClientRect(hwnd, &rc);
        FillRect((HDC)wParam, &rc, face);
        return 1;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

struct Row {
    const char* state;
    std::function<void(HWND)> set; // puts the control into the state
    // Must cover all that the state shows, plus the 4 above the control: a group box of 50 ends at
    // 54 and gets 58, a combo box of 91 with its list ends at 95 and gets 100.
    int height = kRow;
};

class ControlsGoldenTest : public ControlsTest {
  protected:
    // The base class goes first because registering the window class needs its session. TearDown
    // runs the other way round and deletes the brush before the base class cleans up.
    void SetUp() override {
        ControlsTest::SetUp();
        WNDCLASS wc{};
        wc.lpfnWndProc = HostProc;
        wc.hInstance = session->Instance();
        wc.lpszClassName = "GoldenHost";
        ASSERT_NE(RegisterClass(&wc), 0);
        face = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    }
    void TearDown() override {
        DeleteObject(face);
        face = 0;
        ControlsTest::TearDown();
    }

    // Makes the control once a row, puts it into the row's state and keeps what the screen
    // shows of the row at that moment; then compares the rows with the picture `name`.
    void Compare(const char* name, const std::function<HWND(HWND host, int y)>& make,
                 const std::vector<Row>& rows) {
        int height = 0;
        for (const Row& r : rows)
            height += r.height;
        // A popup without a border at the screen's corner, so host coordinates equal screen
        // coordinates and the copy below can index the frame directly.
        HWND host = CreateWindow("GoldenHost", "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth,
                                 (int16_t)height, 0, 0, session->Instance(), nullptr);
        ASSERT_NE(host, 0);
        UpdateWindow(host);
        std::vector<uint32_t> picture((size_t)kWidth * (size_t)height);
        int y = 0;
        for (const Row& r : rows) {
            SCOPED_TRACE(r.state);
            HWND control = make(host, y + 4);
            ASSERT_NE(control, 0);
            SendMessage(control, WM_SETFONT, font, TRUE);
            // Each state starts with the focus on the host; the row's function moves it to the
            // control where the state calls for it.
            SetFocus(host);
            r.set(control);
            // Painting comes by message, so the queue is worked off before the frame is read. The
            // copy takes the screen rather than the control, which is how a dropped list gets into
            // the picture.
            Drain();
            const platform::FrameBuffer& screen = platform::ScreenFrame();
            for (int yy = y; yy < y + r.height; ++yy)
                for (int x = 0; x < kWidth; ++x)
                    picture[(size_t)yy * kWidth + (size_t)x] =
                        screen.pixels[(size_t)yy * (size_t)screen.stride + (size_t)x];
            SetFocus(host);
            DestroyWindow(control);
            y += r.height;
        }
        DestroyWindow(host);
        std::string path = std::string(ORV_GOLDEN_DIR) + "/" + name + ".png";
        std::string error;
        const char* regenerate = std::getenv("ORV_REGENERATE_GOLDENS");
        // Only the value 1 rewrites the picture. The comparison still runs afterwards on the file
        // just written, so a picture that does not survive writing and reading fails at once.
        if (regenerate && std::strcmp(regenerate, "1") == 0) {
            ASSERT_TRUE(platform::WritePng(path, picture.data(), kWidth, height, kWidth, &error))
                << error;
        }
        platform::Picture golden;
        ASSERT_TRUE(platform::ReadPng(path, &golden, &error)) << error;
        // The sizes must match before the loop, which indexes the golden pixels by the size of the
        // new picture. Adding a row changes the height and fails here until the picture is
        // regenerated.
        ASSERT_EQ(golden.width, kWidth);
        ASSERT_EQ(golden.height, height);
        int differing = 0;
        for (size_t i = 0; i < picture.size(); ++i)
            differing += golden.pixels[i] != picture[i];
        EXPECT_EQ(differing, 0) << "pixels differ from " << path;
    }

    // The returned function keeps the two pointers, not copies of the strings, so cls and text
    // must outlive the call of Compare; string literals do.
    std::function<HWND(HWND, int)> Maker(const char* cls, const char* text, DWORD style, int w,
                                         int h) {
        return [this, cls, text, style, w, h](HWND host, int y) {
            return CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 8,
                                (int16_t)y, (int16_t)w, (int16_t)h, host, (HMENU)1,
                                session->Instance(), nullptr);
        };
    }
};

void Nothing(HWND) {}
void Focus(HWND h) {
    SetFocus(h);
}
void Disable(HWND h) {
    EnableWindow(h, FALSE);
}
void ShowPressed(HWND h) {
    SendMessage(h, BM_SETSTATE, TRUE, 0);
}
void Check(HWND h) {
    SendMessage(h, BM_SETCHECK, 1, 0);
}

TEST_F(ControlsGoldenTest, PushButton) {
    Compare("push_button", Maker("BUTTON", "&Help", BS_PUSHBUTTON, 72, 23),
            {{"normal", Nothing},
             {"default", [](HWND h) { SendMessage(h, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE); }},
             {"focused", Focus},
             {"pressed", [](HWND h) { Focus(h), ShowPressed(h); }},
             {"disabled", Disable}});
}

TEST_F(ControlsGoldenTest, CheckBox) {
    Compare("check_box", Maker("BUTTON", "Erase bac&kground", BS_AUTOCHECKBOX, 150, 20),
            {{"normal", Nothing},
             {"checked", Check},
             {"focused", [](HWND h) { Check(h), Focus(h); }},
             {"pressed", [](HWND h) { Focus(h), ShowPressed(h); }},
             {"disabled", [](HWND h) { Check(h), Disable(h); }},
             {"indeterminate", [](HWND h) {
                  // The check value 2 belongs to three-state buttons, so the style has to change
                  // first. FALSE asks for no redraw yet, as the new check follows.
                  SendMessage(h, BM_SETSTYLE, BS_AUTO3STATE, FALSE);
                  SendMessage(h, BM_SETCHECK, 2, 0);
              }}});
}

TEST_F(ControlsGoldenTest, RadioButton) {
    Compare("radio_button", Maker("BUTTON", "&Red", BS_AUTORADIOBUTTON, 100, 20),
            {{"normal", Nothing},
             {"checked", Check},
             {"focused", [](HWND h) { Check(h), Focus(h); }},
             {"pressed", [](HWND h) { Focus(h), ShowPressed(h); }},
             {"disabled", [](HWND h) { Check(h), Disable(h); }}});
}

TEST_F(ControlsGoldenTest, GroupBox) {
    Compare("group_box", Maker("BUTTON", "Pass&word Options", BS_GROUPBOX, 180, 50),
            {{"normal", Nothing, 58}, {"disabled", Disable, 58}});
}

TEST_F(ControlsGoldenTest, Static) {
    const char* text = "The screen saver you are using is password-protected.";
    Compare("static", Maker("STATIC", text, SS_LEFT, 180, 28),
            {{"normal", Nothing},
             {"disabled", Disable},
             {"centred",
              [](HWND h) {
                  // SS_LEFT is 0, so adding SS_CENTER is enough here, while the icon row clears
                  // the low type bits before it adds SS_ICON.
                  SetWindowLong(h, GWL_STYLE, GetWindowLong(h, GWL_STYLE) | SS_CENTER);
                  SetWindowText(h, "&Old Password:");
              }},
             {"icon",
              [](HWND h) {
                  SetWindowLong(h, GWL_STYLE, (GetWindowLong(h, GWL_STYLE) & ~0x0FL) | SS_ICON);
                  SendMessage(h, STM_SETICON, LoadIcon(0, IDI_EXCLAMATION), 0);
              },
              40}});
}

TEST_F(ControlsGoldenTest, Edit) {
    Compare("edit", Maker("EDIT", "Grainfall", WS_BORDER, 120, 20),
            {{"normal", Nothing},
             {"focused, caret at the end",
              [](HWND h) {
                  Focus(h);
                  // "Grainfall" has 9 letters, so 9, 9 is an empty selection behind the last one.
                  SendMessage(h, EM_SETSEL, 0, MAKELPARAM(9, 9));
              }},
             {"focused, all selected",
              [](HWND h) {
                  Focus(h);
                  SendMessage(h, EM_SETSEL, 0, MAKELPARAM(0, -1));
              }},
             {"disabled", Disable},
             {"password", [](HWND h) {
                  SetWindowLong(h, GWL_STYLE, GetWindowLong(h, GWL_STYLE) | ES_PASSWORD);
                  SetWindowText(h, "secret");
              }}});
}

TEST_F(ControlsGoldenTest, ComboBox) {
    // Each row has a new, empty combo box, so each fills its own list; index 2 selects "Streams".
    // The later lambdas hold fill by reference, which stays valid because Compare runs them before
    // it returns.
    auto fill = [](HWND h) {
        for (const char* s : {"Random", "Bands", "Streams", "Narrow Sources", "Wide Sources"})
            SendMessage(h, CB_ADDSTRING, 0, (LPARAM)s);
        SendMessage(h, CB_SETCURSEL, 2, 0);
    };
    Compare("combo_box", Maker("COMBOBOX", "", CBS_DROPDOWNLIST, 120, 91),
            {{"normal", fill},
             {"focused", [&](HWND h) { fill(h), Focus(h); }},
             {"disabled", [&](HWND h) { fill(h), Disable(h); }},
             {"dropped",
              [&](HWND h) {
                  fill(h);
                  Focus(h);
                  SendMessage(h, CB_SHOWDROPDOWN, TRUE, 0);
                  // Sent straight to the combo box while its list is down, this moves the
                  // selection from "Streams" to "Narrow Sources".
                  SendMessage(h, WM_KEYDOWN, VK_DOWN, 0);
              },
              100}});
}

} // namespace
