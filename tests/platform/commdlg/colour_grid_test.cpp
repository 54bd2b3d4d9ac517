// The colour grid control on its own, in a plain window: which box the keys and the mouse
// reach, what they choose and what the parent hears.
#include "harness/headless_session.h"
#include "platform/commdlg/colour_grid.h"
#include "platform/user/window_system.h"

#include <gtest/gtest.h>
#include <win16.h>

#include <memory>
#include <vector>

using namespace platform;

namespace {

// Runs one colour grid of 8 by 2 boxes in a plain parent window and checks how keys and clicks
// move its focus, change its choice and notify the parent. Input feeds an event through the
// display and handles the resulting messages before it returns, so a test can query the grid right
// after a key or click. ParentProc records each WM_COMMAND in this list, which is global because a
// window procedure has no access to the fixture. SetUp empties it for each test.
std::vector<std::pair<WPARAM, UINT>> commands; // (control id, notification) the parent got

LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // In 16-bit Windows the control id is in wParam and the notification code in the high word of
    // lParam.
    if (message == WM_COMMAND)
        commands.push_back({wParam, HIWORD(lParam)});
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class ColourGridTest : public ::testing::Test {
  protected:
    void SetUp() override {
        session = std::make_unique<HeadlessSession>();
        commands.clear();
        // The grid's window class must exist before CreateWindow can name it below.
        ASSERT_TRUE(RegisterColourGridClass());
        WNDCLASS wc{};
        wc.lpfnWndProc = ParentProc;
        wc.hInstance = session->Instance();
        wc.lpszClassName = "GridParent";
        ASSERT_TRUE(RegisterClass(&wc));
        parent = CreateWindow("GridParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, 0, 0,
                              session->Instance(), nullptr);
        // 8 x 2 boxes of 20 x 15 pixels.
        grid = CreateWindow(kColourGridClass, "", WS_CHILD | WS_VISIBLE, 10, 10, 160, 30, parent,
                            (HMENU)77, session->Instance(), nullptr);
        ASSERT_NE(grid, 0);
        // Sixteen different reds, so that a colour identifies one box: box 9 is RGB(90, 0, 0).
        for (int i = 0; i < 16; ++i)
            colours.push_back(RGB(i * 10, 0, 0));
        SendMessage(grid, CGM_SETCOLORS, (WPARAM)colours.size(), (LPARAM)colours.data());
        // Keyboard messages go to the window with the focus, so without this Key would not reach
        // the grid.
        SetFocus(grid);
    }
    void TearDown() override { session.reset(); }

    void Input(InputEvent e) {
        // Due at the current time, so TakeDisplayInput can pick it up without the clock moving.
        // The loop then empties the message queue, including messages that handling the event
        // posted.
        session->Display().QueueInput(session->Display().Now(), e);
        TakeDisplayInput();
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    void Key(uint16_t vk) {
        for (InputKind kind : {InputKind::KeyDown, InputKind::KeyUp}) {
            InputEvent e;
            e.kind = kind;
            e.vk = vk;
            e.ch = vk == VK_SPACE ? ' ' : 0;
            Input(e);
        }
    }
    void Click(int box, bool twice = false) {
        // The middle of the box in the grid's coordinates, from its 20 by 15 pixel boxes. Box 12
        // is column 4, row 1, so the point is (90, 22).
        POINT p{(int16_t)(box % 8 * 20 + 10), (int16_t)(box / 8 * 15 + 7)};
        ClientToScreen(grid, &p);
        InputEvent e;
        e.x = p.x;
        e.y = p.y;
        e.button = 1;
        // Both clicks hit the same point without any wait between them, so the second press counts
        // as a double click.
        for (int i = 0; i < (twice ? 2 : 1); ++i)
            for (InputKind kind :
                 {InputKind::MouseMove, InputKind::ButtonDown, InputKind::ButtonUp}) {
                e.kind = kind;
                Input(e);
            }
    }
    int Focus() { return (int)SendMessage(grid, CGM_GETFOCUSBOX, 0, 0); }
    // The cast makes the 16-bit "none" compare as -1.
    int Selection() { return (int16_t)SendMessage(grid, CGM_GETSELECTION, 0, 0); }

    std::unique_ptr<HeadlessSession> session;
    HWND parent = 0, grid = 0;
    std::vector<COLORREF> colours;
};

} // namespace

TEST_F(ColourGridTest, ArrowsMoveTheFocusAndStopAtTheEdges) {
    // The steps build on each other from box 0. Left and Up stay there at the corner, Right and
    // Down lead to 9, a second Down stays in the last row, and Right, Up, Left pass 10 and 2 to
    // end on 1.
    const struct {
        uint16_t key;
        int focus;
    } steps[] = {
        {VK_LEFT, 0}, {VK_UP, 0},     {VK_RIGHT, 1}, {VK_DOWN, 9},
        {VK_DOWN, 9}, {VK_RIGHT, 10}, {VK_UP, 2},    {VK_LEFT, 1},
    };
    for (const auto& s : steps) {
        Key(s.key);
        EXPECT_EQ(Focus(), s.focus) << s.key;
    }
    // Six steps would reach box 7 from box 1; the other four must not wrap to box 8 in the next
    // row.
    for (int i = 0; i < 10; ++i)
        Key(VK_RIGHT);
    EXPECT_EQ(Focus(), 7) << "the row ends at its eighth box";
    EXPECT_EQ(Selection(), -1) << "moving the focus chooses nothing";
    EXPECT_TRUE(commands.empty());
    // Without this answer a dialog would take the arrows itself to move between controls, and the
    // grid would not see them.
    EXPECT_EQ(SendMessage(grid, WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS, DLGC_WANTARROWS);
}

TEST_F(ColourGridTest, SpaceAClickAndADoubleClickChoose) {
    Key(VK_RIGHT);
    Key(VK_SPACE);
    EXPECT_EQ(Selection(), 1);
    // A click moves the focus along with the choice, where the arrows move the focus alone.
    Click(12);
    EXPECT_EQ(Selection(), 12);
    EXPECT_EQ(Focus(), 12);
    Click(5, true);
    EXPECT_EQ(Selection(), 5);
    // Guards back() and the end() - 1 below, which need at least one entry.
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back(), (std::pair<WPARAM, UINT>{77, CGN_CONFIRMED}));
    std::vector<std::pair<WPARAM, UINT>> chosen(commands.begin(), commands.end() - 1);
    for (const auto& c : chosen)
        EXPECT_EQ(c, (std::pair<WPARAM, UINT>{77, CGN_CHOSEN}));
    // One for Space, one for the click on 12 and one for the first click on 5. More are allowed,
    // but the confirmation must come once and last.
    EXPECT_GE(chosen.size(), 3u);
    EXPECT_EQ(SendMessage(grid, CGM_GETCOLOR, 5, 0), (LRESULT)colours[5]);
}

TEST_F(ColourGridTest, FindsAColourAndShowsEachBoxInItsColour) {
    EXPECT_EQ(SendMessage(grid, CGM_FINDCOLOR, 0, (LPARAM)colours[9]), 9);
    EXPECT_EQ(SendMessage(grid, CGM_FINDCOLOR, 0, (LPARAM)RGB(1, 2, 3)), -1);
    // Box 3 is chosen and box 0 has the focus, so the pixel check also covers boxes that carry a
    // mark: the middle must still show the plain colour.
    SendMessage(grid, CGM_SETSELECTION, 3, 0);
    UpdateWindow(grid);
    for (int box = 0; box < 16; ++box) {
        POINT p{(int16_t)(box % 8 * 20 + 10), (int16_t)(box / 8 * 15 + 7)};
        HDC dc = GetDC(grid);
        EXPECT_EQ(GetPixel(dc, p.x, p.y), colours[(size_t)box]) << box;
        ReleaseDC(grid, dc);
    }
}
