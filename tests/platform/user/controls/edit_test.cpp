// EDIT, single line: typing and editing keys, the selection by keys and mouse, the text limit,
// masked passwords, scrolling, and the notifications.
#include "tests/platform/user/controls/controls_fixture.h"

namespace {

// MakeEdit gives its edits id 5, the id under which the tests count notifications. Picture reads
// the screen, so it includes the caret and the selection.
class EditTest : public ControlsTest {
  protected:
    HWND MakeEdit(const char* text, DWORD style = WS_BORDER, int width = 150) {
        return Control("EDIT", text, style | WS_TABSTOP, 10, 10, width, 20, 5);
    }
    // The message packs the start into the low and the end into the high 16 bits, lower position
    // first, so the result does not tell at which end the caret is.
    std::pair<int, int> Sel(HWND e) {
        DWORD r = (DWORD)SendMessage(e, EM_GETSEL, 0, 0);
        return {LOWORD(r), HIWORD(r)};
    }
    // MAKELPARAM keeps 16 bits of each position, so -1 travels as 0xFFFF. The order of the two
    // matters: the caret goes to `end`.
    void SetSel(HWND e, int start, int end) {
        SendMessage(e, EM_SETSEL, 0, MAKELPARAM(start, end));
    }
    std::vector<uint32_t> Picture(HWND e) {
        RECT rc;
        GetClientRect(e, &rc);
        std::vector<uint32_t> out;
        for (int y = 0; y < rc.bottom; ++y)
            for (int x = 0; x < rc.right; ++x)
                out.push_back(At(e, x, y));
        return out;
    }
};

// `ch` is 0 for keys that type nothing. Backspace carries both its key and the character 8, and
// the case that expects one letter gone would fail if the edit acted on both.
struct KeyStroke {
    uint16_t vk;
    char ch;
    bool shift, control;
};
const KeyStroke kLeft{VK_LEFT, 0, false, false}, kRight{VK_RIGHT, 0, false, false},
    kShiftLeft{VK_LEFT, 0, true, false}, kShiftRight{VK_RIGHT, 0, true, false},
    kHome{VK_HOME, 0, false, false}, kEnd{VK_END, 0, false, false},
    kShiftHome{VK_HOME, 0, true, false}, kShiftEnd{VK_END, 0, true, false},
    kWordLeft{VK_LEFT, 0, false, true}, kWordRight{VK_RIGHT, 0, false, true},
    kBack{VK_BACK, 8, false, false}, kDelete{VK_DELETE, 0, false, false},
    kX{'X', 'x', false, false};

TEST_F(EditTest, EditingKeys) {
    struct Case {
        const char* name;
        int selStart, selEnd; // before the keys ("hello world")
        // Played in order on one edit. Shift+Left twice from 5 leaves the anchor at 5 and brings
        // the caret to 3, read as {3, 5}; Ctrl+Right from 0 passes the space and stops at 6.
        std::vector<KeyStroke> keys;
        const char* text;
        std::pair<int, int> sel;
    } cases[] = {
        {"home", 5, 5, {kHome}, "hello world", {0, 0}},
        {"end", 5, 5, {kEnd}, "hello world", {11, 11}},
        {"left", 5, 5, {kLeft}, "hello world", {4, 4}},
        {"left at the start", 0, 0, {kLeft}, "hello world", {0, 0}},
        {"right", 5, 5, {kRight}, "hello world", {6, 6}},
        {"right at the end", 11, 11, {kRight}, "hello world", {11, 11}},
        {"shift left twice", 5, 5, {kShiftLeft, kShiftLeft}, "hello world", {3, 5}},
        {"shift right past the end", 10, 10, {kShiftRight, kShiftRight}, "hello world", {10, 11}},
        {"shift home", 5, 5, {kShiftHome}, "hello world", {0, 5}},
        {"shift end", 5, 5, {kShiftEnd}, "hello world", {5, 11}},
        {"left collapses a selection to its start", 2, 7, {kLeft}, "hello world", {2, 2}},
        {"right collapses a selection to its end", 2, 7, {kRight}, "hello world", {7, 7}},
        {"ctrl right", 0, 0, {kWordRight}, "hello world", {6, 6}},
        {"ctrl left", 11, 11, {kWordLeft}, "hello world", {6, 6}},
        {"backspace", 5, 5, {kBack}, "hell world", {4, 4}},
        {"backspace at the start", 0, 0, {kBack}, "hello world", {0, 0}},
        {"delete", 5, 5, {kDelete}, "helloworld", {5, 5}},
        {"delete at the end", 11, 11, {kDelete}, "hello world", {11, 11}},
        {"backspace takes the selection", 3, 5, {kBack}, "hel world", {3, 3}},
        {"delete takes the selection", 0, 6, {kDelete}, "world", {0, 0}},
        {"typing replaces the selection", 0, 5, {kX}, "x world", {1, 1}},
        {"typing inserts at the caret", 5, 5, {kX, kX}, "helloxx world", {7, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND e = MakeEdit("hello world");
        SetFocus(e);
        SetSel(e, c.selStart, c.selEnd);
        // Comes after the focus and the selection are set, so that only notifications caused by
        // the keys are counted.
        Forget();
        for (const KeyStroke& k : c.keys)
            Stroke(k.vk, k.ch, k.shift, k.control);
        EXPECT_EQ(Text(e), c.text);
        EXPECT_EQ(Sel(e), c.sel);
        // Derived from the expected text, so a case that replaces text with the same text would
        // need a flag of its own.
        bool changed = std::string(c.text) != "hello world";
        EXPECT_EQ(CommandCount(5, EN_CHANGE) > 0, changed) << "EN_CHANGE exactly when it changed";
        DestroyWindow(e);
    }
}

TEST_F(EditTest, TypingNotifiesEachChange) {
    HWND e = MakeEdit("");
    SetFocus(e);
    Forget();
    Type("abc");
    EXPECT_EQ(Text(e), "abc");
    EXPECT_EQ(Sel(e), std::make_pair(3, 3));
    EXPECT_EQ(CommandCount(5, EN_UPDATE), 3);
    EXPECT_EQ(CommandCount(5, EN_CHANGE), 3);
    // Enter, Escape and Tab type nothing.
    Stroke(VK_RETURN, '\r');
    Stroke(VK_ESCAPE, 0x1B);
    Stroke(VK_TAB, '\t');
    EXPECT_EQ(Text(e), "abc");
    EXPECT_EQ(CommandCount(5, EN_CHANGE), 3);
}

TEST_F(EditTest, SetSelAndGetSel) {
    struct Case {
        int start, end;
        std::pair<int, int> sel;
    } cases[] = {
        {0, -1, {0, 11}}, // all, as the dialog manager selects when tabbing in
        {2, 5, {2, 5}},   {5, 2, {2, 5}},  {100, 200, {11, 11}},
        {3, 3, {3, 3}},   {-1, 0, {4, 4}}, // -1: no selection, the caret stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + "," + std::to_string(c.end));
        HWND e = MakeEdit("hello world");
        // Starting at 4 gives the -1 case its meaning: {4, 4} shows that the caret was left where
        // it was. Positions past the text, such as 100 and 200, are cut to its length, 11.
        SetSel(e, 4, 4);
        EXPECT_EQ(SendMessage(e, EM_SETSEL, 0, MAKELPARAM(c.start, c.end)), TRUE);
        EXPECT_EQ(Sel(e), c.sel);
        DestroyWindow(e);
    }
    // The caret is the end given last: Shift+Right after (5, 2) extends from 2.
    HWND e = MakeEdit("hello world");
    SetFocus(e);
    // The anchor is 5 and the caret 2, so Shift+Right moves the caret to 3 and leaves 3 to 5
    // selected. With the caret at 5 the result would be 2 to 6.
    SetSel(e, 5, 2);
    Stroke(VK_RIGHT, 0, true);
    EXPECT_EQ(Sel(e), std::make_pair(3, 5));
}

TEST_F(EditTest, ReplaceSelInsertsAtTheSelection) {
    HWND e = MakeEdit("hello world");
    SetSel(e, 0, 5);
    Forget();
    SendMessage(e, EM_REPLACESEL, 0, (LPARAM) "goodbye");
    EXPECT_EQ(Text(e), "goodbye world");
    EXPECT_EQ(Sel(e), std::make_pair(7, 7));
    EXPECT_EQ(CommandCount(5, EN_CHANGE), 1);
    // The first replacement left the caret at 7 with nothing selected, so this one neither removes
    // nor inserts and must stay silent.
    SendMessage(e, EM_REPLACESEL, 0, (LPARAM) "");
    EXPECT_EQ(CommandCount(5, EN_CHANGE), 1) << "an empty selection replaced by nothing";
}

TEST_F(EditTest, TheLimitStopsTypingAndSaysSo) {
    HWND e = MakeEdit("");
    SetFocus(e);
    PostMessage(e, EM_LIMITTEXT, 5, 0); // as the password dialogs post it
    Drain();
    Forget();
    // Seven keys against a limit of 5: a to e each give an EN_CHANGE, f and g are each refused
    // with an EN_MAXTEXT.
    Type("abcdefg");
    EXPECT_EQ(Text(e), "abcde");
    EXPECT_EQ(CommandCount(5, EN_MAXTEXT), 2);
    EXPECT_EQ(CommandCount(5, EN_CHANGE), 5);
    // At the limit a selection can still be typed over, and a paste is cut to fit.
    SetSel(e, 0, 2);
    Type("z");
    EXPECT_EQ(Text(e), "zcde");
    // The text has 4 characters and the caret is at 1, so only one of the three fits: "1" goes in
    // behind "z", and the cut brings the count of EN_MAXTEXT to 3.
    SendMessage(e, EM_REPLACESEL, 0, (LPARAM) "123");
    EXPECT_EQ(Text(e), "z1cde");
    EXPECT_EQ(CommandCount(5, EN_MAXTEXT), 3);
    // Setting the text is not typing: the limit does not cut it.
    SetWindowText(e, "a much longer text");
    EXPECT_EQ(Text(e), "a much longer text");
    // 0 is the largest limit there is.
    SendMessage(e, EM_LIMITTEXT, 0, 0);
    SetSel(e, 0, -1);
    Forget();
    // Replaces the whole selected text. With the limit of 5 still in force this would stop at
    // "anyth" and report EN_MAXTEXT.
    Type("anything goes");
    EXPECT_EQ(Text(e), "anything goes");
    EXPECT_EQ(CommandCount(5, EN_MAXTEXT), 0);
}

TEST_F(EditTest, SetTextAndGetText) {
    HWND e = MakeEdit("first");
    EXPECT_EQ(Text(e), "first");
    SetSel(e, 2, 4);
    Forget();
    SetWindowText(e, "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(CommandCount(5, EN_CHANGE), 1);
    EXPECT_EQ(Sel(e), std::make_pair(0, 0));
    EXPECT_EQ(GetWindowTextLength(e), 26);
    char buffer[21];
    EXPECT_EQ(GetWindowText(e, buffer, sizeof buffer), 20) << "a 21-byte buffer holds 20";
    EXPECT_STREQ(buffer, "abcdefghijklmnopqrst");
    EXPECT_EQ(SendMessage(e, EM_GETMODIFY, 0, 0), FALSE) << "set, not typed";
    SetFocus(e);
    Type("x");
    EXPECT_EQ(SendMessage(e, EM_GETMODIFY, 0, 0), TRUE);
}

TEST_F(EditTest, APasswordShowsMaskedAndReadsBackPlain) {
    // The three edits have the same size and border, no focus and so no caret, and lie 30 apart so
    // that none covers another. Equal pictures then mean that the password is drawn as three mask
    // characters.
    HWND masked = Control("EDIT", "abc", WS_BORDER | ES_PASSWORD, 10, 10, 100, 20, 1);
    HWND stars = Control("EDIT", "***", WS_BORDER, 10, 40, 100, 20, 2);
    HWND hashes = Control("EDIT", "###", WS_BORDER, 10, 70, 100, 20, 3);
    EXPECT_EQ(Text(masked), "abc");
    EXPECT_EQ(SendMessage(masked, EM_GETPASSWORDCHAR, 0, 0), '*');
    EXPECT_EQ(Picture(masked), Picture(stars));
    SendMessage(masked, EM_SETPASSWORDCHAR, '#', 0);
    EXPECT_EQ(Picture(masked), Picture(hashes));
    EXPECT_EQ(Text(masked), "abc");
}

TEST_F(EditTest, TheFocusShowsTheCaretAndTheSelectionAndIsNotified) {
    HWND e = MakeEdit("hello");
    HWND other = MakeEdit("");
    // Taken once both edits exist and before either has the focus, as the baseline for the
    // comparisons below.
    std::vector<uint32_t> unfocused = Picture(e);
    Forget();
    SetFocus(e);
    EXPECT_EQ(Commands(), (std::vector<std::pair<int, int>>{{5, EN_SETFOCUS}}));
    SetSel(e, 5, 5);
    EXPECT_NE(Picture(e), unfocused) << "the caret shows";
    SetSel(e, 0, -1);
    EXPECT_GT(CountColour(e, SysPixel(COLOR_HIGHLIGHT)), 20) << "the selection is highlighted";
    Forget();
    SetFocus(other);
    // Both edits have id 5, so the EN_SETFOCUS of the other one is recorded under 5 too; the
    // EN_KILLFOCUS can come only from `e`.
    EXPECT_EQ(CommandCount(5, EN_KILLFOCUS), 1);
    EXPECT_EQ(Picture(e), unfocused) << "without the focus no caret and no selection show";
    EXPECT_EQ(Sel(e), std::make_pair(0, 5)) << "the selection is kept";
}

TEST_F(EditTest, TheMousePlacesTheCaretAndSelects) {
    HWND e = MakeEdit("hello world");
    Click(e, 2, 10);
    EXPECT_EQ(GetFocus(), e);
    EXPECT_EQ(Sel(e), std::make_pair(0, 0));
    Click(e, 140, 10);
    EXPECT_EQ(Sel(e), std::make_pair(11, 11)) << "past the text: the end";
    // The press fixes the anchor at 0, the move carries the caret to 11, and the release must give
    // the mouse capture back.
    Press(e, 2, 10);
    MoveTo(e, 140, 10);
    Release(e, 140, 10);
    EXPECT_EQ(Sel(e), std::make_pair(0, 11)) << "a drag selects";
    EXPECT_EQ(GetCapture(), 0);
    // Shift+click extends from the anchor; a double click takes the word.
    Click(e, 2, 10);
    // Built by hand because Click has no parameter for Shift. The anchor is the 0 set by the click
    // just before.
    platform::InputEvent shiftClick;
    POINT p{140, 10};
    ClientToScreen(e, &p);
    shiftClick.x = p.x;
    shiftClick.y = p.y;
    shiftClick.shift = true;
    shiftClick.button = 1;
    shiftClick.kind = platform::InputKind::ButtonDown;
    Input(shiftClick);
    shiftClick.kind = platform::InputKind::ButtonUp;
    Input(shiftClick);
    Drain();
    EXPECT_EQ(Sel(e), std::make_pair(0, 11));
    POINT w{140, 10};
    ClientToScreen(e, &w);
    // Two presses at the same point make the double click. 140 - 100 is 40 in client coordinates,
    // which falls in "world", characters 6 to 11.
    for (int i = 0; i < 2; ++i) {
        Mouse(platform::InputKind::ButtonDown, w.x - 100, w.y);
        Mouse(platform::InputKind::ButtonUp, w.x - 100, w.y);
    }
    Drain();
    EXPECT_EQ(Sel(e), std::make_pair(6, 11)) << "the word under the double click";
}

TEST_F(EditTest, ClickPositionsFallOnTheNearestCharacterBoundary) {
    HWND e = MakeEdit("iiiiWWWW");
    // Clicks from left to right land on every boundary in turn, narrow letters and wide.
    SetFocus(e);
    std::vector<int> positions;
    for (int x = 0; x < 100; ++x) {
        // Sent rather than clicked, which would make double clicks of neighbouring presses.
        SendMessage(e, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 10));
        // Each press gets its release, or the following presses would come in the middle of a
        // drag.
        SendMessage(e, WM_LBUTTONUP, 0, MAKELPARAM(x, 10));
        positions.push_back(Sel(e).first);
    }
    for (size_t i = 1; i < positions.size(); ++i)
        EXPECT_GE(positions[i], positions[i - 1]) << "moving right never moves the caret back";
    // Order alone would allow skipped positions, so the ends are pinned to 0 and 8 and the last
    // loop looks for each boundary.
    EXPECT_EQ(positions.front(), 0);
    EXPECT_EQ(positions.back(), 8);
    for (int n = 0; n <= 8; ++n)
        EXPECT_NE(std::find(positions.begin(), positions.end(), n), positions.end()) << n;
}

TEST_F(EditTest, LongTextScrollsToKeepTheCaretInView) {
    HWND e = MakeEdit("", WS_BORDER, 60);
    SetFocus(e);
    SetWindowText(e, "abcdefghijklmnopqrstuvwxyz");
    // The caret is put at 0 because the picture includes it; Home later brings back the same
    // state, so the two pictures can be equal.
    SetSel(e, 0, 0);
    std::vector<uint32_t> start = Picture(e);
    Stroke(VK_END);
    std::vector<uint32_t> end = Picture(e);
    EXPECT_NE(end, start);
    Stroke(VK_HOME);
    EXPECT_EQ(Picture(e), start) << "back at the start, the first letters show again";
    // Typing at the end keeps what is typed in view.
    Stroke(VK_END);
    Type("z");
    EXPECT_NE(Picture(e), end);
}

TEST_F(EditTest, StylesThatShapeTyping) {
    struct Case {
        DWORD style;
        const char* typed;
        const char* text;
    } cases[] = {
        {ES_UPPERCASE, "abC", "ABC"}, {ES_LOWERCASE, "AbC", "abc"}, {ES_READONLY, "abc", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        HWND e = MakeEdit("", WS_BORDER | c.style);
        SetFocus(e);
        Type(c.typed);
        EXPECT_EQ(Text(e), c.text);
        DestroyWindow(e);
    }
}

TEST_F(EditTest, AParentMayDestroyTheEditFromItsChange) {
    HWND e = MakeEdit("");
    SetFocus(e);
    // EN_UPDATE arrives while the edit is still handling the typed character, before EN_CHANGE.
    // Once this handler returns, the edit must notice that it is gone and not touch its own state.
    // The notification code is in the high half of lParam.
    onMessage = [&](HWND, UINT m, WPARAM, LPARAM l) {
        if (m == WM_COMMAND && HIWORD(l) == EN_UPDATE)
            DestroyWindow(e);
    };
    Type("a");
    EXPECT_FALSE(IsWindow(e));
}

} // namespace
