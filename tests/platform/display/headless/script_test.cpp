// The scripted user's file format and key names.
#include "platform/display/headless/headless_display.h"
#include "platform/display/headless/key_names.h"

#include <gtest/gtest.h>
#include <win16/user.h>

namespace {

using platform::ParseScript;
using platform::ScriptAction;
using K = platform::ScriptAction::Kind;

// Checks the two parsers behind scripted input: ParseScript, which turns a text into a list of
// timed actions, and ParseKeyName, which turns a name such as alt+f4 into a key code, a character
// and modifier flags. Scripts are parsed for a 640 by 480 screen, because points are checked
// against its size. Good input is compared field by field, and bad scripts by their exact message,
// so a change of wording there must be made here too.
TEST(ScriptTest, EachActionParses) {
    const char* text = "# a comment\n"
                       "\n"
                       "at 0 key a\n"
                       "at 10 keydown alt+f4   # trailing comment\n"
                       "at 10 keyup alt+f4\n"
                       "at 20 type Hello, world #1\n"
                       "at 30 move 5 6\n"
                       "at 40 click 7 8\n"
                       "at 40 click right 9 10\n"
                       "at 50 dblclick middle 1 2\n"
                       "at 60 deactivate\n"
                       "at 65 hotkey\n"
                       "at 70 screenshot out/shot.png\n"
                       "at 4294967295 quit\n";
    std::vector<ScriptAction> a;
    std::string error;
    ASSERT_TRUE(ParseScript(text, "s", 640, 480, &a, &error)) << error;
    // Fourteen lines give twelve actions: the comment line and the empty line add none.
    ASSERT_EQ(a.size(), 12u);
    EXPECT_EQ(a[0].kind, K::Key);
    EXPECT_EQ(a[0].vk, 'A');
    EXPECT_EQ(a[0].ch, 'a');
    EXPECT_EQ(a[1].kind, K::KeyDown);
    EXPECT_EQ(a[1].vk, VK_F4);
    // The modifier becomes a flag on the one action; the trailing comment on that line is dropped
    // before the key name is read.
    EXPECT_TRUE(a[1].alt);
    EXPECT_EQ(a[1].at, 10u);
    EXPECT_EQ(a[2].kind, K::KeyUp);
    EXPECT_EQ(a[3].kind, K::Type);
    // The # here belongs to the text, unlike after the key name above, so a line with type cannot
    // carry a trailing comment.
    EXPECT_EQ(a[3].text, "Hello, world #1") << "type takes the rest of the line";
    EXPECT_EQ(a[4].kind, K::Move);
    EXPECT_EQ(a[4].x, 5);
    EXPECT_EQ(a[4].y, 6);
    EXPECT_EQ(a[5].kind, K::Click);
    // A click without a button name means button 1; middle is 2 and right is 3.
    EXPECT_EQ(a[5].button, 1);
    EXPECT_EQ(a[6].button, 3);
    EXPECT_EQ(a[7].kind, K::DoubleClick);
    EXPECT_EQ(a[7].button, 2);
    EXPECT_EQ(a[8].kind, K::Deactivate);
    EXPECT_EQ(a[9].kind, K::HotKey);
    EXPECT_EQ(a[10].kind, K::Screenshot);
    EXPECT_EQ(a[10].text, "out/shot.png");
    EXPECT_EQ(a[11].kind, K::Quit);
    // The largest 32-bit time is still accepted; the next test refuses the number one above it.
    EXPECT_EQ(a[11].at, 4294967295u);
    EXPECT_EQ(a[11].line, 14);
}

TEST(ScriptTest, MalformedLinesNameTheFileTheLineAndTheReason) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"at 10 key\n", "s.txt:1: \"key\" takes one key name"},
        {"at 10 key nosuchkey\n", "s.txt:1: unknown key \"nosuchkey\""},
        {"\nat x key a\n", "s.txt:2: \"x\" is not a time in milliseconds"},
        {"at 4294967296 quit\n", "s.txt:1: \"4294967296\" is not a time in milliseconds"},
        {"key a\n", "s.txt:1: expected \"at MS ACTION\""},
        {"at 5 jump\n", "s.txt:1: unknown action \"jump\""},
        {"at 5 move 1\n", "s.txt:1: expected the point as two numbers X Y"},
        {"at 5 click 640 10\n", "s.txt:1: the point 640 10 is outside the 640x480 screen"},
        {"at 5 quit now\n", "s.txt:1: \"quit\" takes no arguments"},
        {"at 5 type\n", "s.txt:1: \"type\" needs a text"},
        {"at 5 screenshot\n", "s.txt:1: \"screenshot\" takes one file name"},
        {"at 20 quit\nat 10 key a\n", "s.txt:2: time 10 is earlier than the line before (20)"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptAction> a;
        std::string error;
        EXPECT_FALSE(ParseScript(c.text, "s.txt", 640, 480, &a, &error)) << c.text;
        EXPECT_EQ(error, c.error);
        // A failed parse hands back no actions, not even those before the bad line: "at 20 quit"
        // is valid, yet nothing of it remains.
        EXPECT_TRUE(a.empty());
    }
}

TEST(ScriptTest, KeyNames) {
    struct Case {
        const char* name;
        uint16_t vk;
        char ch;
        bool alt, shift, control;
    } cases[] = {
        {"a", 'A', 'a', false, false, false},
        {"7", '7', '7', false, false, false},
        {"space", VK_SPACE, ' ', false, false, false},
        {"Enter", VK_RETURN, '\r', false, false, false},
        {"escape", VK_ESCAPE, 0x1B, false, false, false},
        {"tab", VK_TAB, '\t', false, false, false},
        {"f1", VK_F1, 0, false, false, false},
        {"F12", VK_F12, 0, false, false, false},
        {"alt+f4", VK_F4, 0, true, false, false},
        {"shift+a", 'A', 'A', false, true, false},
        {"shift+1", '1', '!', false, true, false},
        {"ctrl+c", 'C', 3, false, false, true},
        {"alt", VK_MENU, 0, false, false, false},
        {"alt+x", 'X', 'x', true, false, false},
        {".", 0xBE, '.', false, false, false},
    };
    for (const Case& c : cases) {
        platform::KeyStroke k;
        ASSERT_TRUE(platform::ParseKeyName(c.name, &k)) << c.name;
        EXPECT_EQ(k.vk, c.vk) << c.name;
        EXPECT_EQ(k.ch, c.ch) << c.name;
        EXPECT_EQ(k.alt, c.alt) << c.name;
        EXPECT_EQ(k.shift, c.shift) << c.name;
        EXPECT_EQ(k.control, c.control) << c.name;
    }
    platform::KeyStroke k;
    // f0 and f13 lie just outside f1 to f12, meta is no known modifier, "alt+" lacks its key, and
    // "ab" is neither one character nor a name.
    for (const char* bad : {"f13", "f0", "meta+a", "alt+", "ab", ""})
        EXPECT_FALSE(platform::ParseKeyName(bad, &k)) << bad;
}

} // namespace
