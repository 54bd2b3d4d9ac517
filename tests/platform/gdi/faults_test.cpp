// Every GDI call that can be made to fail, and what is left behind when it does.
#include "gdi_fixture.h"

#include <functional>

namespace platform {
namespace {

// Most tests arm a fault by the name of a GDI call, make that call and check both its result and
// what state it left. FailNthCall hits one call, FailFromCall that call and those after it, and
// CallCount tells how many calls a name has seen. The last test arms nothing and fills the handle
// table instead.
TEST_F(GdiTest, FaultPointsFailTheirNthCallOnly) {
    HDC screen = WholeScreenDC();
    HBITMAP spare = CreateCompatibleBitmap(screen, 2, 2);
    ResetFaults();
    struct Case {
        const char* point;
        std::function<bool()> call; // true when the call succeeded
    };
    std::vector<Case> cases = {
        {"CreateCompatibleDC", [&] { return CreateCompatibleDC(screen) != 0; }},
        {"CreateCompatibleBitmap", [&] { return CreateCompatibleBitmap(screen, 4, 4) != 0; }},
        {"CreateSolidBrush", [&] { return CreateSolidBrush(RGB(1, 2, 3)) != 0; }},
        {"SelectObject",
         [&] {
             // A new pair on each call keeps an earlier selection from affecting the result, so a
             // failure can only come from the armed fault.
             HDC dc = CreateCompatibleDC(screen);
             HBITMAP bitmap = CreateCompatibleBitmap(screen, 2, 2);
             return SelectObject(dc, bitmap) != 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        ResetFaults();
        // Failing the middle of three calls shows that the fault neither starts early nor lingers;
        // the failed call is counted too, hence 3.
        FailNthCall(c.point, 2);
        EXPECT_TRUE(c.call());
        EXPECT_FALSE(c.call());
        EXPECT_TRUE(c.call());
        EXPECT_EQ(CallCount(c.point), 3u);
    }
    (void)spare;
}

TEST_F(GdiTest, AFailedBitmapSelectionChangesNothing) {
    HDC screen = WholeScreenDC();
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 3, 3);
    FailNthCall("SelectObject", 1);
    EXPECT_EQ(SelectObject(dc, bitmap), 0);
    EXPECT_TRUE(DeleteObject(bitmap)) << "the bitmap was never selected";
    // Pixel (2, 2) lies inside the 3x3 bitmap but outside a 1x1 one, so the result tells which of
    // them is selected.
    EXPECT_EQ(SetPixel(dc, 2, 2, RGB(1, 1, 1)), (COLORREF)CLR_INVALID)
        << "the DC still holds only its 1x1 bitmap";
    EXPECT_TRUE(DeleteDC(dc));
}

TEST_F(GdiTest, OnlyBitmapSelectionCountsAsASelectObjectFault) {
    HDC dc = WholeScreenDC();
    // With every counted call set to fail, a brush or pen selection that was counted would return
    // 0 and not the displaced default.
    FailFromCall("SelectObject", 1);
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_PEN)), GetStockObject(BLACK_PEN));
    EXPECT_EQ(CallCount("SelectObject"), 0u);
}

TEST_F(GdiTest, TheHandleTableRunsOutCleanly) {
    std::vector<HBRUSH> brushes;
    for (;;) {
        HBRUSH b = CreateSolidBrush(RGB(1, 1, 1));
        if (b == 0)
            break;
        brushes.push_back(b);
        // Ends the test if the table never fills.
        ASSERT_LT(brushes.size(), 100000u);
    }
    // All kinds of object share the table, so brushes alone can use up the room for DCs.
    EXPECT_EQ(CreateCompatibleDC(0), 0);
    EXPECT_EQ(CreateScreenDC(0, 0, {}), 0);
    // The freed slot is in the middle, so the table has to look for a gap and not just step back
    // from its end. The new colour shows that the reused handle names the new brush.
    ASSERT_TRUE(DeleteObject(brushes[100]));
    HBRUSH reused = CreateSolidBrush(RGB(2, 2, 2));
    EXPECT_EQ(reused, brushes[100]) << "the freed slot is found again";
    COLORREF c = 0;
    EXPECT_TRUE(BrushColor(reused, &c));
    EXPECT_EQ(c, RGB(2, 2, 2));
}

} // namespace
} // namespace platform
