// The help window's Search and History: each opens a list to pick a topic from, by keys or by
// the mouse; the topic picked shows as a link would show it, and Cancel or Escape leaves the
// window where it was.
#include "tests/platform/help/help_fixture.h"

#include "platform/help/help_viewer.h"

#include <vector>

namespace {

using platform::help::HelpWindow;
using platform::help::HelpWindowTopic;
using platform::help::TheViewer;

// Three topics; the second has two headings, which Search offers as its keywords.
const char kSource[] = ".title Sample Help\n"
                       ".topic 10 Contents\n"
                       "Go to [sands](20) or [passwords](30).\n"
                       ".topic 20 Sands\n"
                       ".heading Density\n"
                       "How much sand.\n"
                       ".heading speed\n"
                       "How fast.\n"
                       ".topic 30 Passwords\n"
                       "Keep it secret.\n";

class HelpBarTest : public HelpTest {
  protected:
    void SetUp() override {
        HelpTest::SetUp();
        WriteHelp("sample.hlp", kSource);
        ASSERT_TRUE(WinHelp(0, "sample.hlp", HELP_CONTEXT, 10));
        Drain();
        help = HelpWindow();
        ASSERT_NE(help, 0);
    }
    // Keys for the list dialog, pressed one after another once it is up, and an Escape long
    // after them that closes a dialog the keys left open.
    void Then(const std::vector<uint16_t>& keys) {
        uint32_t now = session->Display().Now(), at = now + 100;
        auto queue = [&](uint16_t vk, uint32_t when) {
            for (bool down : {true, false}) {
                platform::InputEvent e;
                e.kind = down ? platform::InputKind::KeyDown : platform::InputKind::KeyUp;
                e.vk = vk;
                e.ch = vk == VK_RETURN ? '\r' : vk == VK_ESCAPE ? 0x1B : 0;
                session->Display().QueueInput(when + (down ? 0 : 5), e);
            }
        };
        for (uint16_t vk : keys) {
            queue(vk, at);
            at += 10;
        }
        queue(VK_ESCAPE, now + 60000);
    }

  public:
    // A click (or a double click) at screen point p, queued to come once the one before it.
    void ClickAt(POINT p, bool twice) {
        for (int n = twice ? 2 : 1; n > 0; --n)
            for (auto kind : {platform::InputKind::MouseMove, platform::InputKind::ButtonDown,
                              platform::InputKind::ButtonUp}) {
                platform::InputEvent e;
                e.kind = kind;
                e.x = p.x;
                e.y = p.y;
                e.button = 1;
                clicks += 10;
                session->Display().QueueInput(session->Display().Now() + clicks, e);
            }
    }
    void Press(const RECT& button) {
        Click(help, (button.left + button.right) / 2, (button.top + button.bottom) / 2);
    }
    HWND help = 0;
    uint32_t clicks = 0; // how far ahead the next click goes
};

TEST(HelpSearchEntries, AreTitlesAndHeadingsInAlphabeticalOrderEachWithItsTopic) {
    platform::help::Document doc;
    platform::help::SourceError error;
    ASSERT_TRUE(platform::help::ParseHelpSource(kSource, &doc, &error)) << error.message;
    std::vector<std::pair<std::string, uint32_t>> got;
    for (const auto& e : platform::help::SearchEntries(doc))
        got.emplace_back(e.text, e.topic);
    std::vector<std::pair<std::string, uint32_t>> expected = {
        {"Contents", 10}, {"Density", 20}, {"Passwords", 30}, {"Sands", 20}, {"speed", 20}};
    EXPECT_EQ(got, expected);
}

TEST_F(HelpBarTest, SearchGoesToThePickedEntrysTopicAndBackReturns) {
    Then({VK_DOWN, VK_DOWN, VK_RETURN}); // Contents, Density, Passwords
    Key('S', true);
    EXPECT_EQ(HelpWindowTopic(), 30u);
    Key(VK_BACK);
    EXPECT_EQ(HelpWindowTopic(), 10u);

    Then({VK_END, VK_RETURN}); // speed, a heading of Sands
    Press(TheViewer().searchButton);
    EXPECT_EQ(HelpWindowTopic(), 20u);

    Then({VK_HOME, VK_ESCAPE});
    Key('S', true);
    EXPECT_EQ(HelpWindowTopic(), 20u) << "Escape goes nowhere";
}

TEST_F(HelpBarTest, HistoryListsTheTopicsSeenNewestFirstAndGoesToThePickedOne) {
    ASSERT_TRUE(WinHelp(0, "sample.hlp", HELP_CONTEXT, 20));
    ASSERT_TRUE(WinHelp(0, "sample.hlp", HELP_CONTEXT, 30));
    ASSERT_TRUE(WinHelp(0, "sample.hlp", HELP_CONTEXT, 20));
    Drain();
    // Seen: Contents, Sands, Passwords, Sands; listed once each, newest first: Sands, Passwords,
    // Contents.
    Then({VK_END, VK_RETURN});
    Key('T', true);
    EXPECT_EQ(HelpWindowTopic(), 10u);
    Then({VK_DOWN, VK_RETURN}); // now Contents, Sands, Passwords
    Press(TheViewer().historyButton);
    EXPECT_EQ(HelpWindowTopic(), 20u);
    Key(VK_BACK);
    EXPECT_EQ(HelpWindowTopic(), 10u) << "History's topic is one Back returns from";
}

// The mouse in the list: a click on a line chooses it and Go To goes there; a double click on a
// line goes there at once. The clicks are aimed once the dialog is up, from a timer that runs in
// its modal loop.
HelpBarTest* current = nullptr;
struct Aim {
    int line;
    bool twice;
};
Aim aim{};

void CALLBACK ClickInTheList(HWND, UINT, UINT id, DWORD) {
    HWND dialog = GetActiveWindow();
    HWND list = GetDlgItem(dialog, 100);
    if (!list)
        return;
    KillTimer(0, id);
    HDC dc = GetDC(list);
    TEXTMETRIC tm{};
    SelectObject(dc, (HFONT)SendMessage(dialog, WM_GETFONT, 0, 0));
    GetTextMetrics(dc, &tm);
    ReleaseDC(list, dc);
    POINT p{20, (int16_t)(1 + tm.tmHeight * aim.line + tm.tmHeight / 2)};
    ClientToScreen(list, &p);
    current->ClickAt(p, aim.twice);
    if (!aim.twice) {
        RECT go;
        GetWindowRect(GetDlgItem(dialog, IDOK), &go);
        current->ClickAt(
            POINT{(int16_t)((go.left + go.right) / 2), (int16_t)((go.top + go.bottom) / 2)}, false);
    }
}

TEST_F(HelpBarTest, AClickChoosesALineAndADoubleClickGoesToIt) {
    current = this;
    for (Aim a : {Aim{2, false}, Aim{1, true}}) { // Passwords, then Density
        aim = a;
        Then({});
        ASSERT_NE(SetTimer(0, 0, 50, ClickInTheList), 0u);
        Key('S', true);
        EXPECT_EQ(HelpWindowTopic(), a.line == 2 ? 30u : 20u) << (a.twice ? "twice" : "once");
    }
    current = nullptr;
}

} // namespace
