// WinHelp and the help window: which calls open, switch, close or refuse the window, and what
// the window does with keys and clicks.
#include "tests/platform/help/help_fixture.h"

#include "platform/help/help_viewer.h"
#include "platform/kernel/faults.h"
#include "platform/user/dialogs/dialog_box.h"

using platform::help::HelpWindow;
using platform::help::HelpWindowHistoryDepth;
using platform::help::HelpWindowScroll;
using platform::help::HelpWindowScrollMaximum;
using platform::help::HelpWindowTopic;

namespace {

// These tests compile a small help file into the fixture's Windows directory, call WinHelp as a
// program would, and read the outcome back through HelpWindow, HelpWindowTopic, HelpWindowScroll
// and the like. Where a click needs a position, it is worked out from the rectangles and text
// layout that TheViewer holds. A WinHelp call made while the window is open reuses that window and
// its history, so several table tests close it after each case. Opening is often followed by
// Drain, because the window becomes active only once the queued messages have run. This sample has
// two topics, the first linking to the second.
const char kSource[] = ".title Sample Help\n"
                       ".topic 10 First\n"
                       "The first topic. Go to [the second](20).\n"
                       ".topic 20 Second\n"
                       "The second topic.\n";

// Enough text for several pages of a help window.
std::string LongSource() {
    // The text ends with a line break after its last paragraph, so a caller can append a further
    // .topic line and have it start on a line of its own.
    std::string source = ".title Long Help\n.topic 5 A long topic\n";
    for (int i = 1; i <= 60; ++i)
        source += "Paragraph " + std::to_string(i) +
                  " has enough words in it to fill a line of the window or more.\n\n";
    return source;
}

} // namespace

TEST_F(HelpTest, ContextOpensTheWindowOnThatTopic) {
    WriteHelp("sample.hlp", kSource);
    ASSERT_TRUE(WinHelp(0, "sample.hlp", HELP_CONTEXT, 20));
    HWND help = HelpWindow();
    ASSERT_NE(help, 0);
    EXPECT_TRUE(IsWindowVisible(help));
    EXPECT_EQ(Caption(help), "Sample Help");
    EXPECT_EQ(HelpWindowTopic(), 20u);
    EXPECT_EQ(GetParent(help), 0);
    EXPECT_EQ(GetWindow(help, GW_OWNER), 0);
    Drain();
    EXPECT_EQ(GetActiveWindow(), help); // it comes forward once the caller's command is done
}

TEST_F(HelpTest, CallsThatOpenNothing) {
    WriteHelp("sample.hlp", kSource);
    std::string good = ReadBytes("sample.hlp");
    // Three bytes off the end leave the beginning of a valid file, so this case differs from the
    // garbage and empty files, which are wrong from the first byte.
    WriteBytes("truncated.hlp", good.substr(0, good.size() - 3));
    WriteBytes("garbage.hlp", "this is not a help file at all");
    WriteBytes("empty.hlp", "");
    const struct {
        const char* name;
        LPCSTR file;
        UINT command;
        DWORD data;
        // The function whose next call is made to fail, or null for a case that is refused without
        // any help from fault injection.
        const char* fault;
    } cases[] = {
        {"missing file", "absent.hlp", HELP_CONTEXT, 10, nullptr},
        {"no file name", nullptr, HELP_CONTEXT, 10, nullptr},
        {"unknown context", "sample.hlp", HELP_CONTEXT, 30, nullptr},
        {"truncated file", "truncated.hlp", HELP_CONTEXT, 10, nullptr},
        {"not a help file", "garbage.hlp", HELP_CONTEXT, 10, nullptr},
        {"empty file", "empty.hlp", HELP_CONTEXT, 10, nullptr},
        {"a folder", ".", HELP_CONTEXT, 10, nullptr},
        {"command left out", "sample.hlp", HELP_CONTEXTPOPUP, 10, nullptr},
        {"WinHelp fault", "sample.hlp", HELP_CONTEXT, 10, "WinHelp"},
        // (the first to reach the window class: later cases find it registered)
        {"class registration fails", "sample.hlp", HELP_CONTEXT, 10, "RegisterClass"},
        {"window creation fails", "sample.hlp", HELP_CONTEXT, 10, "CreateWindowEx"},
    };
    for (const auto& c : cases) {
        // Clears a fault the previous case may have left armed, so that each case fails for its
        // own reason only.
        platform::ResetFaults();
        if (c.fault)
            platform::FailNthCall(c.fault, 1);
        EXPECT_FALSE(WinHelp(0, c.file, c.command, c.data)) << c.name;
        EXPECT_EQ(HelpWindow(), 0) << c.name;
    }
    platform::ResetFaults();
    // This is the very call that failed in the last three cases, so a failed start must leave
    // nothing behind that blocks a later one.
    EXPECT_TRUE(WinHelp(0, "sample.hlp", HELP_CONTEXT, 10)) << "help starts after the faults";
}

TEST_F(HelpTest, ASecondCallShowsTheNewTopicInTheSameWindow) {
    WriteHelp("sample.hlp", kSource);
    ASSERT_TRUE(WinHelp(0, "sample.hlp", HELP_CONTEXT, 10));
    HWND help = HelpWindow();
    ASSERT_TRUE(WinHelp(0, "sample.hlp", HELP_CONTEXT, 20));
    EXPECT_EQ(HelpWindow(), help);
    EXPECT_EQ(HelpWindowTopic(), 20u);
    // Going from topic 10 to topic 20 put one entry, topic 10, on the history.
    EXPECT_EQ(HelpWindowHistoryDepth(), 1u);

    // A context the file lacks leaves the window as it was.
    EXPECT_FALSE(WinHelp(0, "sample.hlp", HELP_CONTEXT, 99));
    EXPECT_EQ(HelpWindow(), help);
    EXPECT_EQ(HelpWindowTopic(), 20u);

    // Another file: its title in the caption, and Back starts afresh.
    WriteHelp("other.hlp", ".title Other Help\n.topic 1 One\nText.\n");
    ASSERT_TRUE(WinHelp(0, "other.hlp", HELP_CONTEXT, 1));
    EXPECT_EQ(HelpWindow(), help);
    EXPECT_EQ(Caption(help), "Other Help");
    // The depth was 1 before the other file was opened, so 0 shows that the history was emptied
    // and not just left without a new entry.
    EXPECT_EQ(HelpWindowHistoryDepth(), 0u);
}

TEST_F(HelpTest, QuitClosesTheWindowAndEndsNothingElse) {
    WriteHelp("sample.hlp", kSource);
    EXPECT_TRUE(WinHelp(0, "sample.hlp", HELP_QUIT, 0)) << "nothing to close";
    ASSERT_TRUE(WinHelp(0, "sample.hlp", HELP_CONTEXT, 10));
    HWND help = HelpWindow();
    EXPECT_TRUE(WinHelp(0, "sample.hlp", HELP_QUIT, 0));
    EXPECT_FALSE(IsWindow(help));
    EXPECT_EQ(HelpWindow(), 0);
    // A window that posts a quit when destroyed would end the message loop of the program that
    // asked for help. Drain would then return true.
    EXPECT_FALSE(Drain()) << "closing help posted a quit";
    EXPECT_TRUE(WinHelp(0, "sample.hlp", HELP_CONTEXT, 10));
}

TEST_F(HelpTest, ContentsShowTheFirstTopic) {
    WriteHelp("sample.hlp", kSource);
    ASSERT_TRUE(WinHelp(0, "sample.hlp", HELP_CONTENTS, 0));
    // HELP_CONTENTS is given no topic number. Topic 10 is expected because it stands first in the
    // source.
    EXPECT_EQ(HelpWindowTopic(), 10u);
}

TEST_F(HelpTest, TheUserClosesItWithoutEndingTheProgram) {
    WriteHelp("sample.hlp", kSource);
    const struct {
        const char* how;
        // Takes the handle as an argument because each case closes its window and the next one
        // works on a new window.
        std::function<void(HWND)> close;
    } cases[] = {
        {"Escape", [this](HWND) { Key(VK_ESCAPE); }},
        {"Alt+C", [this](HWND) { Key('C', true); }},
        {"Alt+F4", [this](HWND) { Key(VK_F4, true); }},
        {"the system menu's Close", [](HWND h) { PostMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"the Close button",
         [this](HWND h) {
             const RECT& r = platform::help::TheViewer().closeButton;
             Click(h, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
         }},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WinHelp(0, "sample.hlp", HELP_CONTEXT, 10)) << c.how;
        HWND help = HelpWindow();
        // Keys go to the active window, and help becomes active only when its queued messages have
        // been handled.
        Drain();
        c.close(help);
        // The system menu case has only posted its message so far. This Drain delivers it, so it
        // has to come before the checks that the window is gone.
        EXPECT_FALSE(Drain()) << c.how << " posted a quit";
        EXPECT_FALSE(IsWindow(help)) << c.how;
        EXPECT_EQ(HelpWindow(), 0) << c.how;
    }
}

TEST_F(HelpTest, TheWindowThatAskedStaysUsable) {
    WriteHelp("sample.hlp", kSource);
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = session->Instance();
    wc.lpszClassName = "Asker";
    ASSERT_TRUE(RegisterClass(&wc));
    HWND asker = CreateWindow("Asker", "Asker", WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 150,
                              100, 0, 0, session->Instance(), nullptr);
    SetActiveWindow(asker);
    ASSERT_TRUE(WinHelp(asker, "sample.hlp", HELP_CONTEXT, 10));
    Drain();
    HWND help = HelpWindow();
    EXPECT_EQ(GetActiveWindow(), help);
    // Help must not disable the window that asked for it, as a modal dialog would do with its
    // owner.
    EXPECT_TRUE(IsWindowEnabled(asker));
    // The point has to be one that the help window does not cover, or the click would land there
    // and leave help active.
    Click(asker, 20, 20);
    EXPECT_EQ(GetActiveWindow(), asker);
    EXPECT_TRUE(IsWindowVisible(help)) << "help stays open beside it";
}

TEST_F(HelpTest, KeysAndTheScrollBarScrollALongTopic) {
    WriteHelp("long.hlp", LongSource());
    ASSERT_TRUE(WinHelp(0, "long.hlp", HELP_CONTEXT, 5));
    Drain();
    HWND help = HelpWindow();
    platform::help::Viewer& viewer = platform::help::TheViewer();
    const int line = viewer.lineHeights[0];
    // A page is one line less than the visible height, so the last line seen before a page step is
    // still visible after it. With a view of 300 and lines of 15, a page is 285.
    const int page = viewer.scrollBar.View() - line;
    const int maximum = HelpWindowScrollMaximum();
    ASSERT_GT(line, 0);
    // The steps below expect exact sums such as line + page, which hold only if the end of the
    // topic does not cut them short.
    ASSERT_GT(maximum, 3 * page) << "the topic should be several pages long";
    const RECT bar = viewer.scrollBar.Bar();
    const int barX = (bar.left + bar.right) / 2;
    // The arrow buttons are taken to be square, so the width of the bar is also the height of each
    // arrow.
    const int arrow = bar.right - bar.left;

    // The steps build on each other: each expected position follows from where the step before it
    // left the topic. Page Up from one line down would give line - page, which is negative, so 0
    // is expected.
    const struct {
        const char* what;
        std::function<void()> act;
        int expected;
    } steps[] = {
        {"Down", [&] { Key(VK_DOWN); }, line},
        {"Down again", [&] { Key(VK_DOWN); }, 2 * line},
        {"Up", [&] { Key(VK_UP); }, line},
        {"Page Down", [&] { Key(VK_NEXT); }, line + page},
        {"Page Up", [&] { Key(VK_PRIOR); }, line},
        {"Page Up past the top", [&] { Key(VK_PRIOR); }, 0},
        {"Up at the top", [&] { Key(VK_UP); }, 0},
        {"End", [&] { Key(VK_END); }, maximum},
        {"Down at the bottom", [&] { Key(VK_DOWN); }, maximum},
        {"Home", [&] { Key(VK_HOME); }, 0},
        {"the down arrow", [&] { Click(help, barX, bar.bottom - arrow / 2); }, line},
        {"the up arrow", [&] { Click(help, barX, bar.top + arrow / 2); }, 0},
        {"the track below the thumb", [&] { Click(help, barX, bar.bottom - arrow - 2); }, page},
        {"the track above the thumb", [&] { Click(help, barX, bar.top + arrow + 1); }, 0},
    };
    // The order matters for the track clicks too. The thumb is at the top for the click below it,
    // and that click moves it down so that there is track above it for the next.
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(HelpWindowScroll(), step.expected) << step.what;
    }

    // Dragging the thumb to the bottom of the track shows the end of the topic.
    RECT thumb = viewer.scrollBar.Thumb();
    // The last step left the topic at the top, so the thumb is taken there, two pixels below its
    // upper edge. The target is the last pixel of the bar, inside the lower arrow and so beyond
    // the track, which means the drag overshoots and must stop at the maximum.
    POINT from{(int16_t)barX, (int16_t)(thumb.top + 2)},
        to{(int16_t)barX, (int16_t)(bar.bottom - 1)};
    ClientToScreen(help, &from);
    ClientToScreen(help, &to);
    // Click presses and releases at one point, so the drag is spelled out here with the release at
    // the other end.
    for (auto [kind, p] : {std::pair{platform::InputKind::MouseMove, from},
                           std::pair{platform::InputKind::ButtonDown, from},
                           std::pair{platform::InputKind::MouseMove, to},
                           std::pair{platform::InputKind::ButtonUp, to}}) {
        platform::InputEvent e;
        e.kind = kind;
        e.x = p.x;
        e.y = p.y;
        e.button = 1;
        Input(e);
    }
    EXPECT_EQ(HelpWindowScroll(), maximum);
}

TEST_F(HelpTest, ResizingWrapsTheTextAgain) {
    WriteHelp("long.hlp", LongSource());
    ASSERT_TRUE(WinHelp(0, "long.hlp", HELP_CONTEXT, 5));
    HWND help = HelpWindow();
    // This is the scroll range at the original, narrower width, not a width itself. Narrower lines
    // wrap more often, which makes the topic longer and the range larger.
    int narrow = HelpWindowScrollMaximum();
    RECT r;
    GetWindowRect(help, &r);
    MoveWindow(help, 0, 0, 620, 470, TRUE);
    int wide = HelpWindowScrollMaximum();
    // The new size has fewer wrapped lines, so there is less to scroll.
    EXPECT_LT(wide, narrow);
    Key(VK_END);
    EXPECT_EQ(HelpWindowScroll(), wide);
    // Restores the size saved in r. The scroll position, the maximum of the wide layout, is
    // smaller than the narrow maximum, so nothing forces it to change.
    MoveWindow(help, 0, 0, (int16_t)(r.right - r.left), (int16_t)(r.bottom - r.top), TRUE);
    EXPECT_EQ(HelpWindowScrollMaximum(), narrow);
    EXPECT_EQ(HelpWindowScroll(), wide) << "the position stays where it was, in range";
}

TEST_F(HelpTest, LinksLeadToTopicsAndBackReturns) {
    WriteHelp("sample.hlp", kSource);
    ASSERT_TRUE(WinHelp(0, "sample.hlp", HELP_CONTEXT, 10));
    Drain();
    HWND help = HelpWindow();
    platform::help::Viewer& viewer = platform::help::TheViewer();
    // Points into the viewer's layout, which belongs to the topic on show. The click position is
    // therefore computed into plain numbers before any click changes the topic.
    const platform::help::LayoutRun* link = nullptr;
    int linkY = 0;
    for (const auto& l : viewer.layout.lines)
        for (const auto& run : l.runs)
            if (run.style == platform::help::TextStyle::Link) {
                link = &run;
                linkY = l.y + l.height / 2;
            }
    ASSERT_NE(link, nullptr);
    // Run and line positions count from the corner of the text area, so its left and top are added
    // to get client coordinates. The topic has not been scrolled, so no scroll offset comes in.
    int x = viewer.text.left + link->x + link->width / 2, y = viewer.text.top + linkY;

    // Since x is the middle of the link, one full width to the left is half a width outside it. A
    // link at 100 with width 60 has its middle at 130, and the click falls at 70.
    Click(help, x - link->width, y); // beside the link: nothing happens
    EXPECT_EQ(HelpWindowTopic(), 10u);
    Click(help, x, y);
    EXPECT_EQ(HelpWindowTopic(), 20u);
    Key(VK_BACK);
    EXPECT_EQ(HelpWindowTopic(), 10u);
    Key(VK_BACK); // nothing further back
    EXPECT_EQ(HelpWindowTopic(), 10u);

    // The Back key has used up the history, so topic 20 is opened again to give the Back button
    // something to return to. The same is done below for Alt+B.
    ASSERT_TRUE(WinHelp(0, "sample.hlp", HELP_CONTEXT, 20));
    const RECT& back = viewer.backButton;
    Click(help, (back.left + back.right) / 2, (back.top + back.bottom) / 2);
    EXPECT_EQ(HelpWindowTopic(), 10u);
    ASSERT_TRUE(WinHelp(0, "sample.hlp", HELP_CONTEXT, 20));
    Key('B', true);
    EXPECT_EQ(HelpWindowTopic(), 10u);
}

// Contents shows the file's first topic, as a link would: Back returns from it, and on the first
// topic itself it leaves nothing to go back to.
TEST_F(HelpTest, ContentsShowsTheFirstTopicAndBackReturnsFromIt) {
    WriteHelp("sample.hlp", kSource);
    ASSERT_TRUE(WinHelp(0, "sample.hlp", HELP_CONTEXT, 20));
    Drain();
    HWND help = HelpWindow();
    ASSERT_NE(help, 0);
    const platform::help::Viewer& viewer = platform::help::TheViewer();
    const RECT& contents = viewer.contentsButton;
    Click(help, (contents.left + contents.right) / 2, (contents.top + contents.bottom) / 2);
    EXPECT_EQ(HelpWindowTopic(), 10u);
    Key(VK_BACK);
    EXPECT_EQ(HelpWindowTopic(), 20u);
    Key('N', true);
    EXPECT_EQ(HelpWindowTopic(), 10u);
    // The first Alt+N recorded topic 20. If this second one recorded topic 10 as well, the single
    // Back that follows would stay on topic 10.
    Key('N', true);
    Key(VK_BACK);
    EXPECT_EQ(HelpWindowTopic(), 20u) << "Contents on the first topic is no step to go back over";
}

TEST_F(HelpTest, BackReturnsToWhereTheTopicWasScrolled) {
    std::string source = LongSource() + ".topic 6 Short\nShort.\n";
    // Puts the link in a paragraph of its own ahead of the numbered ones, at the top of topic 5.
    source.insert(source.find("Paragraph 1 "), "See [the short one](6).\n\n");
    WriteHelp("long.hlp", source);
    ASSERT_TRUE(WinHelp(0, "long.hlp", HELP_CONTEXT, 5));
    Key(VK_NEXT);
    int scrolled = HelpWindowScroll();
    ASSERT_GT(scrolled, 0);
    ASSERT_TRUE(WinHelp(0, "long.hlp", HELP_CONTEXT, 6));
    // A topic opened anew starts at the top and does not take over the position of the one before
    // it.
    EXPECT_EQ(HelpWindowScroll(), 0);
    Key(VK_BACK);
    EXPECT_EQ(HelpWindowTopic(), 5u);
    // A history entry has to hold the scroll position along with the topic, or Back would show
    // topic 5 from its top.
    EXPECT_EQ(HelpWindowScroll(), scrolled);
}

TEST_F(HelpTest, TheSizingFrameResizesTheWindow) {
    WriteHelp("long.hlp", LongSource());
    const struct {
        const char* where;
        // Right and bottom of a window rectangle lie just outside the window, so -2 is the second
        // pixel in from that edge. The value -100 keeps the point well away from the corner, so
        // that only one edge is gripped.
        int dx, dy;       // where on the frame, from the corner it names
        bool fromLeftTop; // the top-left corner rather than the bottom-right one
        int moveX, moveY;
        bool escape;
        // An edge follows the mouse in its own direction only: the right edge is dragged by (-50,
        // 20) and moves by -50, with the 20 ignored.
        int dLeft, dTop, dRight, dBottom; // expected change of the window rectangle
    } cases[] = {
        {"bottom-right corner", -2, -2, false, 40, 30, false, 0, 0, 40, 30},
        {"right edge", -2, -100, false, -50, 20, false, 0, 0, -50, 0},
        {"bottom edge", -100, -2, false, 25, 35, false, 0, 0, 0, 35},
        {"top-left corner", 1, 1, true, -20, -10, false, -20, -10, 0, 0},
        {"Escape puts it back", -2, -2, false, 40, 30, true, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WinHelp(0, "long.hlp", HELP_CONTEXT, 5));
        Drain();
        HWND help = HelpWindow();
        RECT before;
        GetWindowRect(help, &before);
        int maximum = HelpWindowScrollMaximum();
        int x = c.fromLeftTop ? before.left + c.dx : before.right + c.dx;
        int y = c.fromLeftTop ? before.top + c.dy : before.bottom + c.dy;
        // Only queues the event, unlike Input. Windows sizes a frame in a loop of its own that
        // reads input until the button is released, so the moves and the release must be waiting
        // before the press is dispatched.
        auto mouse = [&](platform::InputKind kind, int px, int py) {
            platform::InputEvent e;
            e.kind = kind;
            e.x = px;
            e.y = py;
            e.button = 1;
            session->Display().QueueInput(session->Display().Now(), e);
        };
        mouse(platform::InputKind::MouseMove, x, y);
        mouse(platform::InputKind::ButtonDown, x, y);
        mouse(platform::InputKind::MouseMove, x + c.moveX, y + c.moveY);
        // Escape is queued after the move and before the release, so it arrives while the drag is
        // still going on and cancels a change already under way.
        if (c.escape) {
            platform::InputEvent e;
            e.kind = platform::InputKind::KeyDown;
            e.vk = VK_ESCAPE;
            session->Display().QueueInput(session->Display().Now(), e);
        }
        mouse(platform::InputKind::ButtonUp, x + c.moveX, y + c.moveY);
        platform::TakeDisplayInput();
        Drain();
        RECT after;
        GetWindowRect(help, &after);
        EXPECT_EQ(after.left - before.left, c.dLeft) << c.where;
        EXPECT_EQ(after.top - before.top, c.dTop) << c.where;
        EXPECT_EQ(after.right - before.right, c.dRight) << c.where;
        EXPECT_EQ(after.bottom - before.bottom, c.dBottom) << c.where;
        // The difference is the change in width. The bottom-right corner gives 40 and the top-left
        // corner 0 - (-20) = 20, so both are checked; the other cases give 0 or -50 and are not.
        if (c.dRight - c.dLeft > 0) {
            EXPECT_LT(HelpWindowScrollMaximum(), maximum) << c.where << ": wider, so shorter";
        }
        // Makes the next case open a new window, so a size changed here is not carried into it by
        // the open window.
        WinHelp(0, "long.hlp", HELP_QUIT, 0);
    }
}

TEST_F(HelpTest, TabReachesTheLinksAndEnterFollowsThem) {
    WriteHelp("links.hlp", ".title Links\n"
                           ".topic 1 Start\n"
                           "To [two](2), to [three](3).\n"
                           ".topic 2 Two\nTwo.\n"
                           ".topic 3 Three\nThree.\n");
    // Topic 1 has two links, to topics 2 and 3 in that order. Three Tabs go to the first, the
    // second and round to the first again, so Enter then opens topic 2.
    const struct {
        const char* keys;
        std::vector<std::pair<uint16_t, bool>> presses; // key, with Shift
        uint32_t topic;
    } cases[] = {
        {"Enter without a link reached", {{VK_RETURN, false}}, 1},
        {"Tab, Enter", {{VK_TAB, false}, {VK_RETURN, false}}, 2},
        {"Tab, Tab, Enter", {{VK_TAB, false}, {VK_TAB, false}, {VK_RETURN, false}}, 3},
        {"Tab three times wraps",
         {{VK_TAB, false}, {VK_TAB, false}, {VK_TAB, false}, {VK_RETURN, false}},
         2},
        {"Shift+Tab starts at the last", {{VK_TAB, true}, {VK_RETURN, false}}, 3},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WinHelp(0, "links.hlp", HELP_CONTEXT, 1));
        Drain();
        for (auto [key, shift] : c.presses)
            Key(key, false, shift);
        EXPECT_EQ(HelpWindowTopic(), c.topic) << c.keys;
        // Closes the window so that a link reached with Tab in this case cannot still be selected
        // in the next.
        WinHelp(0, "links.hlp", HELP_QUIT, 0);
    }
}

namespace {

// A dialog whose Help button opens help, as the program's dialogs do.
constexpr int16_t kHelpButtonId = 9;
// Set inside the dialog procedure, whose return value goes to the dialog manager, so the test
// reads the result of WinHelp from here.
BOOL helpStarted = FALSE;

// Returning TRUE for WM_INITDIALOG lets the dialog manager set the first focus. FALSE for other
// messages leaves them to the default handling, which turns Enter and Escape into the IDOK and
// IDCANCEL commands handled here.
BOOL CALLBACK AskingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: return TRUE;
    case WM_COMMAND:
        if (wParam == kHelpButtonId)
            helpStarted = WinHelp(dialog, "sample.hlp", HELP_CONTEXT, 20);
        else if (wParam == IDOK || wParam == IDCANCEL)
            EndDialog(dialog, (int16_t)wParam);
        return TRUE;
    }
    return FALSE;
}

} // namespace

TEST_F(HelpTest, TheModalDialogThatOpenedItGoesOnAfterItCloses) {
    WriteHelp("sample.hlp", kSource);
    const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    // The default button style makes Enter press OK, and the ampersand makes Alt+H press Help. The
    // key sequence below relies on both.
    const platform::DialogControlData controls[] = {
        {IDOK, "BUTTON", "OK", 0, 6, 6, 40, 14, child | BS_DEFPUSHBUTTON, 0},
        {kHelpButtonId, "BUTTON", "&Help", 0, 6, 24, 40, 14, child | BS_PUSHBUTTON, 0},
    };
    platform::DialogTemplateData tmpl{};
    tmpl.id = {0, "ASKING"};
    tmpl.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    tmpl.x = 10;
    tmpl.y = 10;
    tmpl.cx = 60;
    tmpl.cy = 46;
    tmpl.caption = "Asking";
    tmpl.menu = "";
    tmpl.className = "";
    tmpl.pointSize = 8;
    tmpl.faceName = "MS Sans Serif";
    tmpl.controls = controls;
    tmpl.controlCount = 2;

    // Alt+H presses Help; Escape goes to the help window, which has come forward; Enter then
    // presses OK in the dialog, which has the activation back.
    uint32_t at = 20;
    for (auto [vk, alt] :
         {std::pair<uint16_t, bool>{'H', true}, {VK_ESCAPE, false}, {VK_RETURN, false}}) {
        for (auto kind : {platform::InputKind::KeyDown, platform::InputKind::KeyUp}) {
            platform::InputEvent e;
            e.kind = kind;
            e.vk = vk;
            e.alt = alt;
            e.ch = vk == VK_RETURN ? '\r' : vk == VK_ESCAPE ? 0x1B : 'h';
            session->Display().QueueInput(at, e);
            at += 10;
        }
    }
    helpStarted = FALSE;
    int16_t ended =
        platform::DialogBoxFromTemplate(session->Instance(), tmpl, 0, AskingDialogProc, 0);
    EXPECT_TRUE(helpStarted);
    // Had Escape reached the dialog and not the help window, the result would be IDCANCEL.
    EXPECT_EQ(ended, IDOK) << "the dialog ended by its OK, not by a quit or Escape";
    EXPECT_EQ(HelpWindow(), 0) << "Escape closed the help window";
    EXPECT_FALSE(Drain()) << "no quit was posted";
}

TEST_F(HelpTest, HoldingAScrollArrowScrollsOnUntilLetGo) {
    WriteHelp("long.hlp", LongSource());
    ASSERT_TRUE(WinHelp(0, "long.hlp", HELP_CONTEXT, 5));
    Drain();
    HWND help = HelpWindow();
    platform::help::Viewer& viewer = platform::help::TheViewer();
    const int line = viewer.lineHeights[0];
    const RECT bar = viewer.scrollBar.Bar();
    // Three pixels up from the bottom of the bar is inside the lower arrow.
    POINT arrow{(int16_t)((bar.left + bar.right) / 2), (int16_t)(bar.bottom - 3)};
    ClientToScreen(help, &arrow);
    uint32_t start = session->Display().Now();
    // The press at 20 scrolls one line. The pause of 400 ms ends at 420 with the next step, and
    // ten more follow from 470 to 920. The release at 945 falls halfway before the step that would
    // come at 970, so a small shift in timing does not change the count of 12.
    const struct {
        platform::InputKind kind;
        uint32_t at;
    } events[] = {{platform::InputKind::MouseMove, 10},
                  {platform::InputKind::ButtonDown, 20},
                  {platform::InputKind::ButtonUp, 20 + 400 + 10 * 50 + 25}};
    for (const auto& ev : events) {
        platform::InputEvent e;
        e.kind = ev.kind;
        e.x = arrow.x;
        e.y = arrow.y;
        e.button = 1;
        session->Display().QueueInput(start + ev.at, e);
    }
    // Run the clock a while past the release, as a message loop would.
    MSG msg;
    // Runs about a second beyond the release, so that scrolling which failed to stop would show up
    // as extra lines.
    while (session->Display().Now() < start + 2000) {
        // GetMessage waits until there is a message. This timer makes sure one comes within about
        // 100 ms, so the loop gets to check the clock again even when nothing else is happening.
        UINT keepAwake = SetTimer(0, 0, 100, nullptr);
        BOOL got = GetMessage(&msg, 0, 0, 0);
        // Each pass sets a new timer, so the old one is removed first to keep them from piling up.
        KillTimer(0, keepAwake);
        if (!got)
            break;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // The press, then one step when the pause ends and one every 50 ms until the release.
    EXPECT_EQ(HelpWindowScroll(), (1 + 1 + 10) * line);
}
