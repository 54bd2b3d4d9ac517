// ChooseColor as the program calls it: the record the configuration dialog fills, the ways the
// user ends the chooser, where it starts, what it shows, and the calls that open nothing.
#include "harness/headless_session.h"
#include "platform/commdlg/basic_colours.h"
#include "platform/commdlg/colour_chooser_template.h"
#include "platform/commdlg/colour_grid.h"
#include "platform/display/headless/png_files.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/kernel/faults.h"
#include "platform/user/window_system.h"

#include <gtest/gtest.h>
#include <win16.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

using namespace platform;

namespace {

// Each case fills a CHOOSECOLOR record, calls ChooseColor through Run and checks what came back.
// ChooseColor is modal, so a case cannot act after the call: a message filter hook runs the case's
// callback when the dialog's loop first delivers a message. The callback inspects the dialog and
// queues keys and clicks at later moments of virtual time, and the dialog then plays them out.
// Tables of cases call Fresh between rows, so that a row starts with a new session, owner window
// and record. The last test compares the drawn dialog with a stored picture.
constexpr COLORREF kUntouched = RGB(1, 2, 3); // in no box
// In milliseconds of virtual time, far beyond what a case queues: its input starts 10 ms after the
// dialog is first seen and follows at steps of 5 ms.
constexpr uint32_t kLastResort = 60000;       // an Escape then ends a chooser a case left open

class ChooseColorTest : public ::testing::Test {
  public:
    void SetUp() override {
        // Filter is a static callback with no argument for the fixture, so it finds the running
        // test through this pointer. It is set before the session starts and cleared after the
        // session has gone.
        current = this;
        session = std::make_unique<HeadlessSession>();
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.hInstance = session->Instance();
        wc.lpszClassName = "Owner";
        ASSERT_TRUE(RegisterClass(&wc));
        owner = CreateWindow("Owner", "Owner", WS_POPUP | WS_CAPTION | WS_VISIBLE, 20, 20, 300, 300,
                             0, 0, session->Instance(), nullptr);
        // Black custom boxes matter to two tests: choosing custom box 10 must return black, and a
        // black start colour must prefer the basic box although custom boxes match too.
        for (int i = 0; i < 16; ++i)
            custom[i] = RGB(0, 0, 0);
        cc = CHOOSECOLOR{};
        // The size of the record with 16-bit handles and 32-bit far pointers, 4+2+2+4+4+4+4+4+4
        // bytes. The host's sizeof differs and is refused, as CallsThatOpenNothingLeaveTheColour
        // checks.
        cc.lStructSize = 32;
        cc.hwndOwner = owner;
        cc.rgbResult = RGB(255, 128, 0);
        cc.lpCustColors = custom;
        cc.Flags = CC_RGBINIT | CC_PREVENTFULLOPEN;
    }
    void TearDown() override {
        session.reset();
        current = nullptr;
    }

    // Input at the next free moment of virtual time.
    void Queue(InputKind kind, uint16_t vk = 0, int x = 0, int y = 0, bool alt = false,
               bool shift = false) {
        InputEvent e;
        e.kind = kind;
        e.vk = vk;
        // The event carries the character as well as the key code. Only Space, Enter and Escape
        // get one here; Tab, the arrows and F4 go without.
        e.ch = vk == VK_SPACE ? ' ' : vk == VK_RETURN ? '\r' : vk == VK_ESCAPE ? 0x1B : 0;
        e.alt = alt;
        e.shift = shift;
        e.x = x;
        e.y = y;
        e.button = 1;
        session->Display().QueueInput(next, e);
        // Events get separate, rising times, so they arrive in the order they were queued. Filter
        // sets the starting time when the dialog appears.
        next += 5;
    }
    void Press(uint16_t vk, bool alt = false, bool shift = false) {
        Queue(InputKind::KeyDown, vk, 0, 0, alt, shift);
        Queue(InputKind::KeyUp, vk, 0, 0, alt, shift);
    }
    // A click (or two, a double click) at the middle of control `id`'s box `box` (or of the
    // control itself when box is -1).
    void Click(HWND dialog, int16_t id, int box = -1, int clicks = 1) {
        HWND control = GetDlgItem(dialog, id);
        RECT r;
        GetClientRect(control, &r);
        // This point is in the control's client coordinates and aims at the middle of a button; a
        // box number replaces it below.
        POINT p{(int16_t)(r.right / 2), (int16_t)(r.bottom / 2)};
        if (box >= 0) {
            // Both grids have 8 columns: the basic one has 6 rows, 48 boxes in all, and the custom
            // one 2 rows, 16 boxes.
            int rows = id == kBasicColoursId ? 6 : 2;
            // A box's middle lies an odd number of half boxes from the edge. Custom box 10 is
            // column 2, row 1, so x is 5/16 of the width and y is 3/4 of the height.
            p.x = (int16_t)(r.right * (2 * (box % 8) + 1) / 16);
            p.y = (int16_t)(r.bottom * (2 * (box / 8) + 1) / (2 * rows));
        }
        ClientToScreen(control, &p);
        Queue(InputKind::MouseMove, 0, p.x, p.y);
        // For a double click the second press comes 10 ms after the first at the same point, with
        // the release between them.
        for (int i = 0; i < clicks; ++i) {
            Queue(InputKind::ButtonDown, 0, p.x, p.y);
            Queue(InputKind::ButtonUp, 0, p.x, p.y);
        }
    }

    // Runs ChooseColor; `during` sees the dialog as it comes up and queues what the user does.
    BOOL Run(std::function<void(HWND dialog)> whileOpen) {
        during = std::move(whileOpen);
        // The hook must be in place before the call, because ChooseColor does not return until the
        // dialog has ended. If no dialog opens, the callback does not run.
        SetWindowsHook(WH_MSGFILTER, Filter);
        BOOL result = ChooseColor(&cc);
        UnhookWindowsHook(WH_MSGFILTER, Filter);
        // Read right after the call, so a case can tell an end by its own input from one by the
        // last-resort Escape.
        endedAt = session->Display().Now();
        return result;
    }
    static LRESULT CALLBACK Filter(int16_t code, WPARAM, LPARAM lParam) {
        ChooseColorTest* t = current;
        // The first message of the dialog's loop marks the moment the dialog is up. The callback
        // is moved out and the member emptied before it runs, so later messages, including ones
        // the callback causes, do not start it again.
        if (code == MSGF_DIALOGBOX && t->during) {
            auto f = std::move(t->during);
            t->during = nullptr;
            // Counted from the current virtual time, so that the case's input lies in the future
            // and is not handled while the callback is still looking at the dialog.
            t->next = t->session->Display().Now() + 10;
            t->dialog = GetActiveWindow();
            f(t->dialog);
            // Queued after the case's own input. Without it a chooser that ignored that input
            // would keep Run waiting.
            InputEvent escape;
            escape.kind = InputKind::KeyDown;
            escape.vk = VK_ESCAPE;
            t->session->Display().QueueInput(kLastResort, escape);
        }
        const MSG* msg = (const MSG*)lParam;
        if (code == MSGF_DIALOGBOX && msg->message == WM_KEYUP)
            t->focusAfterKeys.push_back(FocusId()); // the key's own work is done by then
        // Zero lets the message go on to the dialog; the hook only watches.
        return 0;
    }
    static int Selection(HWND dialog, int16_t id) {
        // The answer is a 16-bit value, so the cast turns 0xFFFF back into -1, which stands for no
        // chosen box.
        return (int16_t)SendDlgItemMessage(dialog, id, CGM_GETSELECTION, 0, 0);
    }
    static int FocusBox(HWND dialog, int16_t id) {
        return (int16_t)SendDlgItemMessage(dialog, id, CGM_GETFOCUSBOX, 0, 0);
    }
    static int16_t FocusId() { return GetFocus() ? GetDlgCtrlID(GetFocus()) : 0; }

    static ChooseColorTest* current;
    std::unique_ptr<HeadlessSession> session;
    HWND owner = 0, dialog = 0;
    COLORREF custom[16];
    CHOOSECOLOR cc;
    uint32_t next = 10, endedAt = 0;
    std::function<void(HWND)> during;
    std::vector<int16_t> focusAfterKeys;

    // Gives a table row a new session, owner and record, with the custom colours black again. It
    // does not reset during, dialog, next or focusAfterKeys; when a chooser opens, Filter sets
    // next and dialog anew.
    void Fresh() {
        TearDown();
        SetUp();
    }
};

ChooseColorTest* ChooseColorTest::current = nullptr;

// Returns the first box with exactly this colour, or -1. The tests use it to name boxes by colour
// instead of by fixed positions.
int BasicIndex(COLORREF c) {
    for (int i = 0; i < kBasicColourCount; ++i)
        if (kBasicColours[i] == c)
            return i;
    return -1;
}

} // namespace

TEST_F(ChooseColorTest, TheResultOfEachWayOfEndingIt) {
    const int blue = BasicIndex(RGB(0, 0, 255));
    // Rows that confirm name the expected colour. Rows that cancel use kUntouched as a marker for
    // "rgbResult keeps its starting value", not as a colour to be returned.
    const struct {
        const char* how;
        std::function<void(ChooseColorTest&, HWND)> act;
        BOOL result;
        COLORREF colour;
    } cases[] = {
        {"OK at once", [](ChooseColorTest& t, HWND d) { t.Click(d, IDOK); }, TRUE,
         RGB(255, 128, 0)},
        {"Enter at once", [](ChooseColorTest& t, HWND) { t.Press(VK_RETURN); }, TRUE,
         RGB(255, 128, 0)},
        {"a click, then OK",
         [blue](ChooseColorTest& t, HWND d) {
             t.Click(d, kBasicColoursId, blue);
             t.Click(d, IDOK);
         },
         TRUE, RGB(0, 0, 255)},
        {"a double click",
         [blue](ChooseColorTest& t, HWND d) { t.Click(d, kBasicColoursId, blue, 2); }, TRUE,
         RGB(0, 0, 255)},
        {"arrows, Space, Enter",
         [](ChooseColorTest& t, HWND) {
             // Down adds a row of 8 and Left takes one away, so the focus ends 7 boxes after the
             // start. Space makes that box the chosen one and Enter confirms it.
             t.Press(VK_DOWN);
             t.Press(VK_LEFT);
             t.Press(VK_SPACE);
             t.Press(VK_RETURN);
         },
         TRUE, kBasicColours[BasicIndex(RGB(255, 128, 0)) + 8 - 1]},
        {"arrows, then Enter without Space",
         [](ChooseColorTest& t, HWND) {
             // The arrow moves the focus alone. Enter returns the chosen box, which is still the
             // starting orange.
             t.Press(VK_DOWN);
             t.Press(VK_RETURN);
         },
         TRUE, RGB(255, 128, 0)},
        {"a custom box, then OK",
         [](ChooseColorTest& t, HWND d) {
             t.Click(d, kCustomColoursId, 10);
             t.Click(d, IDOK);
         },
         TRUE, RGB(0, 0, 0)},
        {"a click, then Cancel",
         [blue](ChooseColorTest& t, HWND d) {
             t.Click(d, kBasicColoursId, blue);
             t.Click(d, IDCANCEL);
         },
         FALSE, kUntouched},
        {"a click, then Escape",
         [blue](ChooseColorTest& t, HWND d) {
             t.Click(d, kBasicColoursId, blue);
             t.Press(VK_ESCAPE);
         },
         FALSE, kUntouched},
        {"Alt+F4", [](ChooseColorTest& t, HWND) { t.Press(VK_F4, true); }, FALSE, kUntouched},
        {"the system menu's Close",
         [](ChooseColorTest&, HWND d) { PostMessage(d, WM_SYSCOMMAND, SC_CLOSE, 0); }, FALSE,
         kUntouched},
    };
    for (const auto& c : cases) {
        Fresh();
        COLORREF start = cc.rgbResult;
        BOOL result = Run([&](HWND d) { c.act(*this, d); });
        EXPECT_EQ(result, c.result) << c.how;
        EXPECT_EQ(cc.rgbResult, c.colour == kUntouched ? start : c.colour) << c.how;
        // The last-resort Escape also gives FALSE and an unchanged colour, so the Cancel, Escape,
        // Alt+F4 and Close rows would pass without this check even if their own input did nothing.
        EXPECT_LT(endedAt, kLastResort) << c.how << " did not end the chooser";
        EXPECT_FALSE(IsWindow(dialog)) << c.how;
        // A modal dialog disables its owner while it is open; the owner must be usable again
        // whichever way the dialog ended.
        EXPECT_TRUE(IsWindowEnabled(owner)) << c.how;
    }
}

TEST_F(ChooseColorTest, StartsOnTheBoxOfTheColour) {
    custom[5] = RGB(10, 20, 30);
    // Box numbers run row by row, 8 to a row: 40 is the first box of the last basic row and 47 its
    // last. With no match nothing is chosen and the focus falls on basic box 0. Without CC_RGBINIT
    // the white in rgbResult is ignored and the chooser starts on black.
    const struct {
        const char* what;
        COLORREF colour;
        DWORD flags;
        int basic, custom; // the chosen box of each grid, -1 for none
        int16_t focus;     // the grid with the focus
        int focusBox;
    } cases[] = {
        {"a basic colour", RGB(255, 128, 0), CC_RGBINIT, BasicIndex(RGB(255, 128, 0)), -1,
         kBasicColoursId, BasicIndex(RGB(255, 128, 0))},
        {"white", RGB(255, 255, 255), CC_RGBINIT, 47, -1, kBasicColoursId, 47},
        {"only a custom colour", RGB(10, 20, 30), CC_RGBINIT, -1, 5, kCustomColoursId, 5},
        {"black: basic before custom", RGB(0, 0, 0), CC_RGBINIT, 40, -1, kBasicColoursId, 40},
        {"a colour in no box", RGB(1, 2, 3), CC_RGBINIT, -1, -1, kBasicColoursId, 0},
        {"without CC_RGBINIT", RGB(255, 255, 255), 0, 40, -1, kBasicColoursId, 40},
    };
    for (const auto& c : cases) {
        Fresh();
        // Set again after Fresh, because SetUp blackens the whole array.
        custom[5] = RGB(10, 20, 30);
        cc.rgbResult = c.colour;
        cc.Flags = c.flags | CC_PREVENTFULLOPEN;
        // -2 is neither a box nor the -1 for "none", so these checks fail if the callback did not
        // run.
        int basic = -2, customBox = -2, focusBox = -2;
        int16_t focus = 0;
        Run([&](HWND d) {
            basic = Selection(d, kBasicColoursId);
            customBox = Selection(d, kCustomColoursId);
            focus = FocusId();
            // Asks whichever grid holds the focus, so one expected number serves both grids.
            focusBox = FocusBox(d, focus);
            Press(VK_ESCAPE);
        });
        EXPECT_EQ(basic, c.basic) << c.what;
        EXPECT_EQ(customBox, c.custom) << c.what;
        EXPECT_EQ(focus, c.focus) << c.what;
        EXPECT_EQ(focusBox, c.focusBox) << c.what;
    }
}

TEST_F(ChooseColorTest, ShowsTheCustomColoursAndAGreyedFullOpen) {
    // Sixteen different colours, so a swapped or shifted box shows up; box 3, for example, is
    // RGB(48, 207, 100).
    for (int i = 0; i < 16; ++i)
        custom[i] = RGB(i * 16, 255 - i * 16, 100);
    // A copy, because the record points at custom itself and a change by the chooser would land
    // there.
    const COLORREF before[16] = {custom[0],  custom[1],  custom[2],  custom[3],
                                 custom[4],  custom[5],  custom[6],  custom[7],
                                 custom[8],  custom[9],  custom[10], custom[11],
                                 custom[12], custom[13], custom[14], custom[15]};
    std::vector<COLORREF> shown, pixels;
    BOOL fullOpenEnabled = TRUE;
    char fullOpenText[64] = "";
    Run([&](HWND d) {
        HWND grid = GetDlgItem(d, kCustomColoursId);
        // Paints what is still pending now; otherwise GetPixel could read boxes not yet drawn.
        UpdateWindow(d);
        RECT r;
        GetClientRect(grid, &r);
        HDC dc = GetDC(grid);
        for (int box = 0; box < 16; ++box) {
            shown.push_back((COLORREF)SendMessage(grid, CGM_GETCOLOR, (WPARAM)box, 0));
            // The middle of the box, clear of its edges. The divisor 4 is two half boxes for each
            // of 2 rows: box 9 is sampled at 3/16 of the width and 3/4 of the height.
            pixels.push_back(GetPixel(dc, (int16_t)(r.right * (2 * (box % 8) + 1) / 16),
                                      (int16_t)(r.bottom * (2 * (box / 8) + 1) / 4)));
        }
        ReleaseDC(grid, dc);
        HWND fullOpen = GetDlgItem(d, kDefineCustomColoursId);
        fullOpenEnabled = IsWindowEnabled(fullOpen);
        GetWindowText(fullOpen, fullOpenText, sizeof fullOpenText);
        Press(VK_TAB); // from the basic boxes: the custom boxes, then past the greyed button
        Press(VK_TAB);
        Press(VK_RETURN);
    });
    for (int box = 0; box < 16; ++box) {
        EXPECT_EQ(shown[(size_t)box], custom[box]) << box;
        EXPECT_EQ(pixels[(size_t)box], custom[box]) << box;
        EXPECT_EQ(custom[box], before[box]) << "the chooser changed custom colour " << box;
    }
    EXPECT_FALSE(fullOpenEnabled);
    EXPECT_STREQ(fullOpenText, "&Define Custom Colors...");
}

TEST_F(ChooseColorTest, TabGoesThroughTheGroupsAndTheButtons) {
    int16_t first = 0;
    Run([&](HWND) {
        first = FocusId();
        // Each grid is a single stop, so five Tabs go custom, OK, Cancel, basic, custom, and
        // Shift+Tab then steps back to basic.
        for (int i = 0; i < 5; ++i)
            Press(VK_TAB);
        Press(VK_TAB, false, true); // Shift+Tab
        Press(VK_ESCAPE);
    });
    EXPECT_EQ(first, kBasicColoursId);
    // The greyed button is skipped.
    const std::vector<int16_t> order = {kCustomColoursId, IDOK,           IDCANCEL, kBasicColoursId,
                                        kCustomColoursId, kBasicColoursId};
    ASSERT_GE(focusAfterKeys.size(), order.size());
    // Compares the first six records, one for each Tab; the key-up of the closing Escape may add
    // another.
    EXPECT_EQ(std::vector<int16_t>(focusAfterKeys.begin(), focusAfterKeys.begin() + 6), order);
}

TEST_F(ChooseColorTest, CallsThatOpenNothingLeaveTheColour) {
    const struct {
        const char* what;
        // The size must be exactly 32: one byte less or more is refused, and so is the size the
        // host compiler gives the record.
        DWORD size;
        bool noCustom;
        const char* fault;
    } cases[] = {
        {"size 0", 0, false, nullptr},
        {"size 31", 31, false, nullptr},
        {"size 33", 33, false, nullptr},
        {"the host's own size", (DWORD)sizeof(CHOOSECOLOR), false, nullptr},
        {"no custom colours", 32, true, nullptr},
        {"the ChooseColor fault", 32, false, "ChooseColor"},
        {"no dialog window", 32, false, "CreateWindowEx"},
    };
    for (const auto& c : cases) {
        Fresh();
        // Armed after Fresh, so calls made while setting up are already in the count and the
        // failure meets the next call, made by ChooseColor.
        if (c.fault)
            FailNthCall(c.fault, CallCount(c.fault) + 1); // the next call
        cc.lStructSize = c.size;
        cc.lpCustColors = c.noCustom ? nullptr : custom;
        cc.rgbResult = RGB(255, 128, 0);
        bool opened = false;
        EXPECT_FALSE(Run([&](HWND) {
            // Shows that a dialog came up after all; the Enter then closes it, so the row fails
            // without waiting for the last resort.
            opened = true;
            Press(VK_RETURN);
        })) << c.what;
        EXPECT_FALSE(opened) << c.what;
        EXPECT_EQ(cc.rgbResult, RGB(255, 128, 0)) << c.what;
        // An attempt that fails part way must not leave the owner disabled.
        EXPECT_TRUE(IsWindowEnabled(owner)) << c.what;
    }
    Fresh();
    EXPECT_TRUE(Run([&](HWND) { Press(VK_RETURN); })) << "the chooser opens after the faults";
}

// The look of the chooser, compared pixel for pixel with a checked-in picture: as the
// configuration dialog opens it on an orange sand, its start box chosen.
//
// After a deliberate change of the look, regenerate the picture with
//   ORV_REGENERATE_GOLDENS=1 build/tests/platform/commdlg/commdlg_tests --gtest_filter='*Golden*'
// and look at it before committing it.
TEST_F(ChooseColorTest, ChooserGolden) {
    Picture shown;
    Run([&](HWND d) {
        RECT r;
        GetWindowRect(d, &r);
        // Painting and presenting must both happen before the frame is read, so that the picture
        // holds the finished dialog.
        UpdateWindow(d);
        PresentScreen();
        const FrameBuffer& frame = ScreenFrame();
        shown.width = r.right - r.left;
        shown.height = r.bottom - r.top;
        // Copies the dialog's rectangle out of the whole screen row by row. Frame rows are stride
        // pixels apart, while the copy has no gaps, so its stride is its width.
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                shown.pixels.push_back(frame.pixels[(size_t)y * (size_t)frame.stride + (size_t)x]);
        Press(VK_ESCAPE);
    });
    std::string path = std::string(ORV_GOLDEN_DIR) + "/colour_chooser.png";
    std::string error;
    const char* regenerate = std::getenv("ORV_REGENERATE_GOLDENS");
    // Only the exact value "1" rewrites the picture. The test then goes on to read the new file,
    // so such a run compares the dialog with itself.
    if (regenerate != nullptr && std::strcmp(regenerate, "1") == 0) {
        ASSERT_TRUE(
            WritePng(path, shown.pixels.data(), shown.width, shown.height, shown.width, &error))
            << error;
    }
    Picture golden;
    ASSERT_TRUE(ReadPng(path, &golden, &error)) << error;
    // Equal sizes are required before the loop, which uses the same index in both pixel arrays.
    ASSERT_EQ(golden.width, shown.width);
    ASSERT_EQ(golden.height, shown.height);
    int differing = 0;
    for (size_t i = 0; i < shown.pixels.size(); ++i)
        differing += golden.pixels[i] != shown.pixels[i];
    EXPECT_EQ(differing, 0) << "pixels differ from " << path;
}
