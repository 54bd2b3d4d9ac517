// The non-client area: the caption bar and its text in the active and inactive colours, the
// modal frame in the caption colour, the system-menu box where a click opens the menu.
#include "tests/platform/user/dialogs/dialog_fixture.h"

#include "platform/gdi/gdi_internal.h"

namespace {

uint32_t Colour(int index) {
    return platform::ColorRefToPixel(GetSysColor((int16_t)index));
}

class FramePaintingTest : public DialogTest {
  protected:
    // How many pixels of the caption bar (beside the system-menu box) have the colour.
    int InCaption(HWND w, uint32_t rgb) {
        session->Present();
        RECT r;
        GetWindowRect(w, &r);
        int n = 0;
        for (int y = r.top + 4; y < r.top + 4 + 18; ++y)
            for (int x = r.left + 4 + 19; x < r.right - 4; ++x)
                n += Pixel(x, y) == rgb;
        return n;
    }
};

TEST_F(FramePaintingTest, CaptionsShowTheirTextInTheActiveAndInactiveColours) {
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    HWND first = Make(style, 20, 20, 300, 120, 0, WS_EX_DLGMODALFRAME);
    SetWindowText(first, "First Window");
    HWND second = Make(style, 340, 20, 280, 120, 0, WS_EX_DLGMODALFRAME);
    SetWindowText(second, "Second");
    SetActiveWindow(first);
    Drain();
    EXPECT_GT(InCaption(first, Colour(COLOR_ACTIVECAPTION)), 1000);
    int activeText = InCaption(first, Colour(COLOR_CAPTIONTEXT));
    EXPECT_GT(activeText, 20) << "the caption's text";
    EXPECT_GT(InCaption(second, Colour(COLOR_INACTIVECAPTION)), 1000);
    EXPECT_GT(InCaption(second, Colour(COLOR_INACTIVECAPTIONTEXT)), 20);

    SetActiveWindow(second);
    Drain();
    EXPECT_GT(InCaption(first, Colour(COLOR_INACTIVECAPTION)), 1000) << "repainted inactive";
    EXPECT_EQ(InCaption(first, Colour(COLOR_ACTIVECAPTION)), 0);
    EXPECT_GT(InCaption(second, Colour(COLOR_ACTIVECAPTION)), 1000);

    // The modal frame's band takes the caption colour of the window's state.
    RECT r;
    GetWindowRect(second, &r);
    EXPECT_EQ(Pixel(r.left + 2, r.top + 60), Colour(COLOR_ACTIVECAPTION));
    EXPECT_EQ(Pixel(r.left, r.top + 60), Colour(COLOR_WINDOWFRAME)) << "the outline";
    GetWindowRect(first, &r);
    EXPECT_EQ(Pixel(r.left + 2, r.top + 60), Colour(COLOR_INACTIVECAPTION));

    // A longer text has more of the caption in its colour.
    SetWindowText(second, "Second Window With A Longer Caption");
    Drain();
    EXPECT_GT(InCaption(second, Colour(COLOR_CAPTIONTEXT)), activeText);
}

TEST_F(FramePaintingTest, TheSystemMenuBoxAnswersItsHitTest) {
    HWND w = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 20, 20, 300, 120, 0,
                  WS_EX_DLGMODALFRAME);
    HWND bare = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, 20, 200, 300, 120, 0, WS_EX_DLGMODALFRAME);
    struct Case {
        HWND hwnd;
        int dx, dy;
        LRESULT hit;
    } cases[] = {
        {w, 8, 8, HTSYSMENU},  {w, 60, 8, HTCAPTION},   {w, 1, 60, HTBORDER},
        {w, 60, 60, HTCLIENT}, {bare, 8, 8, HTCAPTION},
    };
    for (const Case& c : cases) {
        RECT r;
        GetWindowRect(c.hwnd, &r);
        EXPECT_EQ(SendMessage(c.hwnd, WM_NCHITTEST, 0, MAKELPARAM(r.left + c.dx, r.top + c.dy)),
                  c.hit)
            << c.dx << "," << c.dy;
    }
}

} // namespace
