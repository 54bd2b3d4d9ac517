// COMBOBOX as a drop-down list: its list messages, the selection by keys while closed, and the
// drop-down list by mouse and keys.
#include "tests/platform/user/controls/controls_fixture.h"

#include "platform/kernel/faults.h"

#include <functional>

namespace {

// The tests below expect indices from this order: Random is 0 and Wide Sources is 4. The five
// first letters differ, so a search for one letter has at most one match.
const char* const kPatterns[] = {"Random", "Bands", "Streams", "Narrow Sources", "Wide Sources"};

class ComboBoxTest : public ControlsTest {
  protected:
    // The height covers the field and its list together, not the closed window. The default of 91
    // leaves room for all five entries, while 60 leaves room for fewer. The tests count
    // notifications under the id 6 given here.
    HWND MakeCombo(int height = 91) {
        HWND c = Control("COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 10, 10, 120,
                         height, 6);
        for (const char* p : kPatterns)
            SendMessage(c, CB_ADDSTRING, 0, (LPARAM)p);
        return c;
    }
    int Sel(HWND c) { return (int)SendMessage(c, CB_GETCURSEL, 0, 0); }
    bool Dropped(HWND c) { return SendMessage(c, CB_GETDROPPEDSTATE, 0, 0) != FALSE; }
    // The rectangle is in screen coordinates, so points taken from it go to ClickScreen() or
    // Mouse() without conversion.
    RECT ListRect(HWND c) {
        RECT r{};
        SendMessage(c, CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)&r);
        return r;
    }
    // A click at a screen point (the combo box holds the capture while its list is down).
    void ClickScreen(int x, int y) {
        Mouse(platform::InputKind::MouseMove, x, y);
        Mouse(platform::InputKind::ButtonDown, x, y);
        Mouse(platform::InputKind::ButtonUp, x, y);
        Drain();
    }
    // The screen point in the middle of entry i of the dropped list.
    POINT EntryPoint(HWND c, int i) {
        // Works only while the list is down, unscrolled and showing exactly `visible` rows. The 2
        // is the border above and below. A list 67 high gives h = 13, so entry 3 is at top + 1 +
        // 39 + 6, the middle of the fourth row.
        RECT r = ListRect(c);
        int h = (r.bottom - r.top - 2) / visible;
        return POINT{(int16_t)(r.left + 20), (int16_t)(r.top + 1 + i * h + h / 2)};
    }
    // Rows the list is taken to show. It fits MakeCombo() at its default height; a shorter list
    // needs its own row arithmetic.
    int visible = 5;
    std::string ItemText(HWND c, int i) {
        // CB_GETLBTEXT passes no buffer size, so an entry read here has to fit in 80 characters
        // with its terminator.
        char buffer[80] = {};
        SendMessage(c, CB_GETLBTEXT, (WPARAM)i, (LPARAM)buffer);
        return buffer;
    }
};

TEST_F(ComboBoxTest, AddingInsertingAndDeletingEntries) {
    // Built directly rather than with MakeCombo(), because the test needs an empty list to start
    // from.
    HWND c = Control("COMBOBOX", "", CBS_DROPDOWNLIST, 10, 10, 120, 91, 6);
    EXPECT_EQ(SendMessage(c, CB_ADDSTRING, 0, (LPARAM) "Random"), 0);
    EXPECT_EQ(SendMessage(c, CB_ADDSTRING, 0, (LPARAM) "Bands"), 1) << "unsorted: in order added";
    EXPECT_EQ(SendMessage(c, CB_INSERTSTRING, 0, (LPARAM) "First"), 0);
    // Index -1 appends: First, Random and Bands are there already, so Last becomes entry 3. An
    // index past the end, such as 9, adds nothing, which the count of 4 confirms.
    EXPECT_EQ(SendMessage(c, CB_INSERTSTRING, (WPARAM)-1, (LPARAM) "Last"), 3);
    EXPECT_EQ(SendMessage(c, CB_INSERTSTRING, 9, (LPARAM) "Beyond"), CB_ERR);
    EXPECT_EQ(SendMessage(c, CB_GETCOUNT, 0, 0), 4);
    EXPECT_EQ(ItemText(c, 0), "First");
    EXPECT_EQ(ItemText(c, 2), "Bands");
    // The length leaves out the terminator: "Last" gives 4. Entry 3 is the last one, so index 4 is
    // the first to fail.
    EXPECT_EQ(SendMessage(c, CB_GETLBTEXTLEN, 3, 0), 4);
    EXPECT_EQ(SendMessage(c, CB_GETLBTEXTLEN, 4, 0), CB_ERR);
    EXPECT_EQ(SendMessage(c, CB_GETLBTEXT, 4, (LPARAM) "xx"), CB_ERR);

    // The selection stays on its entry as others come and go, and goes with its own.
    SendMessage(c, CB_SETCURSEL, 2, 0); // Bands
    // Inserting before Bands moves it from 2 to 3, and the selected index has to follow. Deleting
    // entry 0 brings it back to 2 and returns 4, one fewer than the five entries there were.
    SendMessage(c, CB_INSERTSTRING, 0, (LPARAM) "New");
    EXPECT_EQ(Sel(c), 3);
    EXPECT_EQ(SendMessage(c, CB_DELETESTRING, 0, 0), 4) << "the count left";
    EXPECT_EQ(Sel(c), 2);
    EXPECT_EQ(Text(c), "Bands") << "the window text is the selected entry";
    // The text has to match a whole entry, though case is ignored: "random" finds Random at 1.
    // "Rand" is only a beginning, so it is refused and the selection stays, unlike with
    // CB_SELECTSTRING.
    SetWindowText(c, "random");
    EXPECT_EQ(Sel(c), 1) << "setting the text selects the entry that reads so";
    EXPECT_EQ(SendMessage(c, WM_SETTEXT, 0, (LPARAM) "Rand"), CB_ERR);
    EXPECT_EQ(Sel(c), 1);
    SendMessage(c, CB_SETCURSEL, 2, 0);
    // Entry 2 is the selected one, so deleting it leaves three entries and no selection. The
    // selection does not pass to a neighbour.
    EXPECT_EQ(SendMessage(c, CB_DELETESTRING, 2, 0), 3);
    EXPECT_EQ(Sel(c), CB_ERR);
    EXPECT_EQ(SendMessage(c, CB_DELETESTRING, 7, 0), CB_ERR);
    EXPECT_EQ(SendMessage(c, CB_RESETCONTENT, 0, 0), CB_OKAY);
    EXPECT_EQ(SendMessage(c, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(CommandCount(6, CBN_SELCHANGE), 0) << "changes by message are not notified";
}

TEST_F(ComboBoxTest, SetCurSelOutsideTheListSelectsNothing) {
    HWND c = MakeCombo();
    // The rows run in order on one combo box. Index 5 follows a selection of 4, and -1 follows 3,
    // so both show that an existing selection is cleared and not just left unset. Clearing with -1
    // also returns CB_ERR.
    struct Case {
        int index;
        LRESULT result;
        int sel;
    } cases[] = {{2, 2, 2},           {0, 0, 0}, {4, 4, 4},
                 {5, CB_ERR, CB_ERR}, {3, 3, 3}, {-1, CB_ERR, CB_ERR}};
    Forget();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.index);
        EXPECT_EQ(SendMessage(c, CB_SETCURSEL, (WPARAM)k.index, 0), k.result);
        EXPECT_EQ(Sel(c), k.sel);
    }
    EXPECT_EQ(CommandCount(6, CBN_SELCHANGE), 0);
}

TEST_F(ComboBoxTest, SelectStringAndFindStringMatchTheStartIgnoringCase) {
    // The search begins after `after` and wraps round. From 2, "s" tries 3, 4, 0 and 1 before it
    // comes back to Streams at 2; from 3, "B" tries 4 and 0, then finds 1. "Sources" is inside two
    // entries but starts none. An empty text matches the first entry tried, and a start of 9, past
    // the end, still finds entry 4.
    struct Case {
        int after;
        const char* text;
        LRESULT found;
    } cases[] = {
        {-1, "Streams", 2}, {-1, "streams", 2}, {-1, "s", 2},   {-1, "NARROW", 3},
        {2, "s", 2},        {1, "r", 0},        {3, "B", 1},    {-1, "Sources", CB_ERR},
        {-1, "x", CB_ERR},  {-1, "", 0},        {9, "Wide", 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.text) + " after " + std::to_string(k.after));
        // Each row gets a new combo box with Bands selected, so a selection made by an earlier
        // CB_SELECTSTRING cannot hide a wrong result.
        HWND c = MakeCombo();
        SendMessage(c, CB_SETCURSEL, 1, 0);
        EXPECT_EQ(SendMessage(c, CB_FINDSTRING, (WPARAM)k.after, (LPARAM)k.text), k.found);
        EXPECT_EQ(Sel(c), 1) << "finding selects nothing";
        EXPECT_EQ(SendMessage(c, CB_SELECTSTRING, (WPARAM)k.after, (LPARAM)k.text), k.found);
        EXPECT_EQ(Sel(c), k.found == CB_ERR ? 1 : (int)k.found) << "no match keeps the selection";
        DestroyWindow(c);
    }
}

TEST_F(ComboBoxTest, KeysChangeTheSelectionWhileClosed) {
    // `from` and `to` are indices, with -1 for no selection. Arrows stop at the ends, while
    // letters wrap: from 4, 'B' tries 0 and then finds 1. 'N' at 3 goes all the way round to the
    // same entry, which counts as no change.
    struct Case {
        const char* name;
        int from;
        uint16_t vk;
        char ch;
        int to;
    } cases[] = {
        {"down", 1, VK_DOWN, 0, 2},
        {"up", 1, VK_UP, 0, 0},
        {"right", 1, VK_RIGHT, 0, 2},
        {"left", 1, VK_LEFT, 0, 0},
        {"down at the end", 4, VK_DOWN, 0, 4},
        {"up at the top", 0, VK_UP, 0, 0},
        {"down from none", -1, VK_DOWN, 0, 0},
        {"home", 3, VK_HOME, 0, 0},
        {"end", 1, VK_END, 0, 4},
        {"a letter", 0, 'N', 'n', 3},
        {"the same letter again", 3, 'N', 'n', 3},
        {"a letter going round", 4, 'B', 'b', 1},
        {"a letter nothing starts with", 2, 'Q', 'q', 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        HWND c = MakeCombo();
        SendMessage(c, CB_SETCURSEL, (WPARAM)k.from, 0);
        // Keys go to the window with the focus, so the combo box needs it before Stroke().
        SetFocus(c);
        Forget();
        Stroke(k.vk, k.ch);
        EXPECT_EQ(Sel(c), k.to);
        EXPECT_FALSE(Dropped(c));
        // A key that leaves the selection where it was, such as Down at entry 4, must not notify
        // the parent.
        EXPECT_EQ(CommandCount(6, CBN_SELCHANGE), k.to != k.from ? 1 : 0);
        DestroyWindow(c);
    }
}

TEST_F(ComboBoxTest, TheListDropsAndCloses) {
    // Each row pairs a way to open the list with a way to close it, and the loop makes the same
    // checks on all of them. selAfter separates the ways that take the highlighted entry from
    // those that drop it.
    struct Case {
        const char* name;
        std::function<void(HWND)> drop, close;
        int selAfter; // the selection was 1 (Bands) before
    } cases[] = {
        {"F4 and F4 again", [this](HWND) { Stroke(VK_F4); }, [this](HWND) { Stroke(VK_F4); }, 1},
        {"Alt+Down, Down, Enter", [this](HWND) { Stroke(VK_DOWN, 0, false, false, true); },
         [this](HWND) {
             Stroke(VK_DOWN);
             Stroke(VK_RETURN, '\r');
         },
         2},
        {"a click, Escape", [this](HWND c) { Click(c, 60, 8); },
         [this](HWND) {
             // Down moves the highlight to entry 2, but Escape discards it, so the selection
             // remains 1. The row before makes the same move and keeps it with Enter.
             Stroke(VK_DOWN);
             Stroke(VK_ESCAPE, 0x1B);
         },
         1},
        {"a click, a click on an entry", [this](HWND c) { Click(c, 60, 8); },
         [this](HWND c) {
             // The point is worked out here and not in `drop`, because the list has to be down
             // before its rectangle can be used.
             POINT p = EntryPoint(c, 3);
             ClickScreen(p.x, p.y);
         },
         3},
        {"a click, a click elsewhere", [this](HWND c) { Click(c, 60, 8); },
         [this](HWND) { ClickScreen(300, 250); }, 1},
        {"a click, a click on the field", [this](HWND c) { Click(c, 60, 8); },
         [this](HWND c) { Click(c, 30, 8); }, 1},
        {"pressed, dragged to an entry, released", [this](HWND c) { Press(c, 60, 8); },
         [this](HWND c) {
             // Press() left the button down, so these events continue one drag from the field to
             // the list. The release over entry 4 makes the choice.
             POINT p = EntryPoint(c, 4);
             Mouse(platform::InputKind::MouseMove, p.x, p.y);
             Mouse(platform::InputKind::ButtonUp, p.x, p.y);
             Drain();
         },
         4},
        {"by message", [](HWND c) { SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0); },
         [](HWND c) { SendMessage(c, CB_SHOWDROPDOWN, FALSE, 0); }, 1},
        {"losing the focus", [this](HWND) { Stroke(VK_F4); }, [this](HWND) { SetFocus(parent); },
         1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        HWND c = MakeCombo();
        SendMessage(c, CB_SETCURSEL, 1, 0);
        SetFocus(c);
        Forget();
        k.drop(c);
        ASSERT_TRUE(Dropped(c));
        EXPECT_EQ(CommandCount(6, CBN_DROPDOWN), 1);
        EXPECT_EQ(Sel(c), 1) << "dropping changes nothing";
        // Only this bit is tested, as others may be set with it. Once the list is closed, the
        // whole code is compared, so a leftover DLGC_WANTMESSAGE would fail there.
        EXPECT_EQ(SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_WANTMESSAGE, DLGC_WANTMESSAGE)
            << "Enter and Escape are the list's while it is down";
        k.close(c);
        EXPECT_FALSE(Dropped(c));
        EXPECT_EQ(Sel(c), k.selAfter);
        EXPECT_EQ(CommandCount(6, CBN_SELCHANGE), k.selAfter != 1 ? 1 : 0);
        // A capture kept after closing would go on sending the mouse to the combo box.
        EXPECT_EQ(GetCapture(), 0);
        EXPECT_EQ(SendMessage(c, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
        DestroyWindow(c);
    }
}

TEST_F(ComboBoxTest, TheListIsAPopupBelowTheFieldAsHighAsTheCreationHeightLeaves) {
    HWND tall = MakeCombo(91);
    RECT field;
    GetWindowRect(tall, &field);
    EXPECT_LT(field.bottom - field.top, 91) << "the window is as high as its field";
    EXPECT_GT(field.bottom - field.top, 12);
    SendMessage(tall, CB_SHOWDROPDOWN, TRUE, 0);
    RECT list = ListRect(tall);
    EXPECT_EQ(list.top, field.bottom);
    EXPECT_EQ(list.left, field.left);
    EXPECT_EQ(list.right, field.right);
    // Five pixels in from the corner is past the border, so the point hits the list itself.
    HWND under = WindowFromPoint(POINT{(int16_t)(list.left + 5), (int16_t)(list.top + 5)});
    EXPECT_NE(under, tall);
    EXPECT_NE(under, parent);
    EXPECT_EQ(GetWindow(under, GW_OWNER), parent) << "a popup owned by the combo box's window";
    EXPECT_FALSE(GetWindowLong(under, GWL_STYLE) & WS_CHILD);
    EXPECT_EQ(GetActiveWindow(), parent) << "the list does not take the activation";
    // Saved while the list is down, for comparison with the shorter one. Closing destroys the list
    // window instead of hiding it, as the IsWindow() check shows.
    int tallHeight = list.bottom - list.top;
    SendMessage(tall, CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_FALSE(IsWindow(under));

    HWND shorter = MakeCombo(60);
    SendMessage(shorter, CB_SHOWDROPDOWN, TRUE, 0);
    RECT small = ListRect(shorter);
    int shortHeight = small.bottom - small.top;
    EXPECT_LT(shortHeight, tallHeight);
    // Whole entries of the font's line height, inside a one-pixel border.
    HDC dc = GetDC(parent);
    // Text metrics describe the font selected in the DC, so the controls' font goes in first, and
    // the old one is put back before the DC is released.
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(parent, dc);
    // With a line height of 13 this would be 5 * 13 + 2 = 67.
    EXPECT_EQ(tallHeight, 5 * tm.tmHeight + 2) << "the five patterns fit, as in the dialog";
    EXPECT_EQ((shortHeight - 2) % tm.tmHeight, 0);
    int fieldHeight = field.bottom - field.top;
    // The two checks together say that the list holds as many whole entries as fit. With a field
    // of 22 and lines of 13, two entries make 22 + 28 = 50, which fits in 60, and a third would
    // make 63. The first combo box's field height serves here because both use the same font.
    EXPECT_LE(fieldHeight + shortHeight, 60);
    EXPECT_GT(fieldHeight + shortHeight + tm.tmHeight, 60);
}

TEST_F(ComboBoxTest, TheListShowsAboveASystemModalTopmostWindow) {
    // The list has to rise above a topmost window and also be let through by the system-modal
    // state. The parent is given both, so a failure of either shows.
    SetWindowPos(parent, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetSysModalWindow(parent);
    HWND c = MakeCombo();
    SetFocus(c);
    Stroke(VK_F4);
    ASSERT_TRUE(Dropped(c));
    POINT p = EntryPoint(c, 2);
    HWND under = WindowFromPoint(p);
    EXPECT_NE(under, parent);
    EXPECT_NE(under, c);
    ClickScreen(p.x, p.y);
    EXPECT_EQ(Sel(c), 2) << "and takes clicks while the system-modal window holds the input";
}

TEST_F(ComboBoxTest, WhileDownTheKeysMoveTheHighlightNotTheSelection) {
    HWND c = MakeCombo();
    SendMessage(c, CB_SETCURSEL, 0, 0);
    SetFocus(c);
    Stroke(VK_F4);
    // Comes after F4 so that the drop-down notification is gone and the command list can be
    // compared with an empty one.
    Forget();
    Stroke(VK_DOWN);
    Stroke(VK_DOWN);
    // The two Downs take the highlight from 0 to 2, and 'w' takes it on to Wide Sources at 4. Only
    // Enter turns that into a selection.
    Stroke('W', 'w');
    EXPECT_EQ(Sel(c), 0);
    EXPECT_TRUE(Commands().empty());
    Stroke(VK_RETURN, '\r');
    EXPECT_EQ(Sel(c), 4);
    // Comparing the whole list proves that three moves give a single change notification and that
    // closing adds no other.
    EXPECT_EQ(Commands(), (std::vector<std::pair<int, int>>{{6, CBN_SELCHANGE}}));
}

TEST_F(ComboBoxTest, FocusNotifications) {
    HWND c = MakeCombo();
    Forget();
    SetFocus(c);
    SetFocus(parent);
    // The comparison covers order as well as content: gaining the focus is notified before losing
    // it.
    EXPECT_EQ(Commands(),
              (std::vector<std::pair<int, int>>{{6, CBN_SETFOCUS}, {6, CBN_KILLFOCUS}}));
}

} // namespace

namespace {

// Adds nothing to the fixture; it gives the tests below a suite name of their own.
class ComboBoxMoreTest : public ComboBoxTest {};

TEST_F(ComboBoxMoreTest, AShortListScrollsToTheHighlightedEntry) {
    HWND c = MakeCombo(60); // room for fewer entries than the five
    SetFocus(c);
    Stroke(VK_F4);
    RECT list = ListRect(c);
    HDC dc = GetDC(parent);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(parent, dc);
    // Counted from the font's line height, since EntryPoint() assumes five rows and would miss
    // here.
    int shown = (list.bottom - list.top - 2) / tm.tmHeight;
    ASSERT_LT(shown, 5);
    Stroke(VK_END);
    // The last row of the list now holds the last entry: a click there chooses it.
    POINT last{(int16_t)(list.left + 20), (int16_t)(list.top + 1 + (shown - 1) * tm.tmHeight + 3)};
    ClickScreen(last.x, last.y);
    EXPECT_EQ(Sel(c), 4);
    // Dropped again, the list starts where the selection shows; Home brings back the top.
    Stroke(VK_F4);
    Stroke(VK_HOME);
    // Four pixels down is past the border and inside the first row. The old rectangle still
    // applies because the list reopens in the same place.
    POINT first{(int16_t)(list.left + 20), (int16_t)(list.top + 4)};
    ClickScreen(first.x, first.y);
    EXPECT_EQ(Sel(c), 0);
}

TEST_F(ComboBoxMoreTest, SortedListsAndItemData) {
    // By character code "bands" would come after the capitalised words, so finding it at 0 shows
    // that sorting ignores case.
    HWND c = Control("COMBOBOX", "", CBS_DROPDOWNLIST | CBS_SORT, 10, 10, 120, 91, 6);
    for (const char* s : {"Streams", "bands", "Random", "Wide"})
        SendMessage(c, CB_ADDSTRING, 0, (LPARAM)s);
    EXPECT_EQ(ItemText(c, 0), "bands") << "sorted, case ignored";
    EXPECT_EQ(ItemText(c, 1), "Random");
    EXPECT_EQ(ItemText(c, 3), "Wide");
    EXPECT_EQ(SendMessage(c, CB_INSERTSTRING, 0, (LPARAM) "Zebra"), 0) << "insert keeps its place";
    // With Zebra inserted at 0, entry 2 is Random. The value needs more than 16 bits, so a control
    // that kept only a word would fail.
    EXPECT_EQ(SendMessage(c, CB_SETITEMDATA, 2, 0x12345678), CB_OKAY);
    EXPECT_EQ(SendMessage(c, CB_GETITEMDATA, 2, 0), 0x12345678);
    EXPECT_EQ(SendMessage(c, CB_GETITEMDATA, 9, 0), CB_ERR);
}

} // namespace

namespace {

TEST_F(ComboBoxMoreTest, AListThatCannotBeMadeLeavesTheComboBoxClosedAndWorking) {
    HWND c = MakeCombo();
    SendMessage(c, CB_SETCURSEL, 1, 0);
    SetFocus(c);
    // Set after the combo box exists and counted from the calls made so far, so the call that
    // fails is the one for the list. Later calls succeed, which the second F4 relies on.
    platform::FailNthCall("CreateWindowEx", platform::CallCount("CreateWindowEx") + 1);
    Stroke(VK_F4);
    EXPECT_FALSE(Dropped(c));
    EXPECT_EQ(GetCapture(), 0);
    // The failed drop must leave no half-open state: a remaining DLGC_WANTMESSAGE would keep Enter
    // and Escape from the dialog.
    EXPECT_EQ(SendMessage(c, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
    Stroke(VK_DOWN);
    EXPECT_EQ(Sel(c), 2) << "the keys still work the closed combo box";
    Stroke(VK_F4);
    EXPECT_TRUE(Dropped(c)) << "the next drop makes its list";
}

} // namespace
