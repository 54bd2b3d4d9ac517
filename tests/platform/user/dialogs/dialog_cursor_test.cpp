// A modal dialog is usable with the mouse: a cursor that a program hid (a full-screen saver
// does) shows while the dialog runs, and is hidden again when it ends.
#include "tests/platform/user/dialogs/dialog_fixture.h"

#include "platform/user/dialogs/dialog_box.h"

namespace {

const UINT LookMessage = WM_USER + 100;

TEST_F(DialogTest, AHiddenCursorShowsWhileAModalDialogRuns) {
    for (int hidden : {1, 3}) {
        SCOPED_TRACE(hidden);
        for (int i = 0; i < hidden; ++i)
            ShowCursor(FALSE);
        SetCursor(LoadCursor(0, IDC_ARROW));
        ASSERT_FALSE(display().PointerVisible());
        bool visibleInside = false;
        int16_t countInside = -100;
        handler = [&](HWND d, UINT m, WPARAM, LPARAM) {
            if (m == WM_INITDIALOG)
                PostMessage(d, LookMessage, 0, 0);
            if (m == LookMessage) {
                visibleInside = display().PointerVisible();
                countInside = ShowCursor(FALSE);
                ShowCursor(TRUE);
                EndDialog(d, 1);
                return 1;
            }
            return -1;
        };
        EXPECT_EQ(
            platform::DialogBoxFromTemplate(session->Instance(), Template(), 0, DialogProc, 0), 1);
        EXPECT_TRUE(visibleInside);
        EXPECT_EQ(countInside, -1) << "the count was raised to 0 for the dialog";
        EXPECT_FALSE(display().PointerVisible()) << "hidden again after the dialog";
        EXPECT_EQ(ShowCursor(TRUE), 1 - hidden) << "the program's own count is back";
        for (int i = 1; i < hidden; ++i)
            ShowCursor(TRUE);
    }
}

} // namespace
