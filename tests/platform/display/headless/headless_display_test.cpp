// The headless display: virtual time, scripted input, screenshots, the end of a run.
#include "platform/display/headless/headless_display.h"
#include "platform/display/headless/png_files.h"

#include <gtest/gtest.h>
#include <win16/user.h>

#include <cstdlib>
#include <unistd.h>

namespace {

using platform::HeadlessDisplay;
using platform::HeadlessOptions;
using platform::InputEvent;
using platform::InputKind;

// Drives the headless display directly, without a window system. Make parses an optional script
// against the screen size in the options and creates the display; the tests then wait for input,
// present frames or take screenshots and check the clock, the events and the pixels. Time is
// virtual and moves when a wait needs it to, so the tests can demand exact times. Tests that write
// files work in a folder from TempDir and remove it at their end.
std::unique_ptr<HeadlessDisplay> Make(const std::string& script, HeadlessOptions o = {}) {
    std::string error;
    if (!script.empty()) {
        EXPECT_TRUE(platform::ParseScript(script, "t", o.width, o.height, &o.script, &error))
            << error;
    }
    auto d = HeadlessDisplay::Create(o, &error);
    EXPECT_NE(d, nullptr) << error;
    return d;
}

std::string TempDir() {
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal. Returning it copies the finished name into a string.
    char pattern[] = "/tmp/orv-headless-XXXXXX";
    EXPECT_NE(mkdtemp(pattern), nullptr);
    return pattern;
}

TEST(HeadlessDisplayTest, TheClockMovesOnlyWhileWaiting) {
    auto d = Make("");
    EXPECT_EQ(d->Now(), 0u);
    InputEvent e;
    EXPECT_FALSE(d->PollInput(&e));
    EXPECT_EQ(d->Now(), 0u);
    // The argument is a point in time, not a length: the wait ends with the clock at 25. The later
    // wait until 20 returns at once and does not turn the clock back.
    EXPECT_FALSE(d->WaitForInput(25, &e));
    EXPECT_EQ(d->Now(), 25u);
    EXPECT_FALSE(d->WaitForInput(20, &e)) << "a deadline passed already";
    EXPECT_EQ(d->Now(), 25u);
    // The last tick of the clock is a deadline like any other, not "never".
    EXPECT_FALSE(d->WaitForInput(0xFFFFFFFFu, &e));
    EXPECT_EQ(d->Now(), 0xFFFFFFFFu);
}

TEST(HeadlessDisplayTest, ScriptedInputArrivesAtItsTimeInOrder) {
    // One script line becomes several events: alt+f4 presses Alt, then F4, and releases them in
    // reverse, and the click moves the pointer before it presses. All seven are due at 100.
    auto d = Make("at 100 key alt+f4\nat 100 click right 3 4\n");
    InputEvent e;
    EXPECT_FALSE(d->WaitForInput(50, &e)) << "nothing before 100";
    std::vector<std::pair<InputKind, uint16_t>> got;
    ASSERT_TRUE(d->WaitForInput(platform::Deadline::Never(), &e));
    EXPECT_EQ(d->Now(), 100u);
    got.push_back({e.kind, e.vk});
    // PollInput does not move the clock, so this collects just the events already due at 100.
    while (d->PollInput(&e))
        got.push_back({e.kind, e.vk});
    using P = std::pair<InputKind, uint16_t>;
    EXPECT_EQ(got, (std::vector<P>{{InputKind::KeyDown, VK_MENU},
                                   {InputKind::KeyDown, VK_F4},
                                   {InputKind::KeyUp, VK_F4},
                                   {InputKind::KeyUp, VK_MENU},
                                   {InputKind::MouseMove, 0},
                                   {InputKind::ButtonDown, 0},
                                   {InputKind::ButtonUp, 0}}));
    int x, y;
    d->GetPointer(&x, &y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
}

TEST(HeadlessDisplayTest, TheRunEnds) {
    struct Case {
        const char* what;
        std::string script;
        uint32_t maxTime;
        bool endWhenDone;
        platform::Deadline deadline;
        uint32_t endsAt;
    } cases[] = {
        {"quit", "at 70 quit\n", 0, false, platform::Deadline::Never(), 70},
        {"script end", "at 70 move 1 1\n", 0, true, 1000, 70},
        {"max time", "", 500, false, 1000, 500},
        {"nothing left to wait for", "", 0, false, platform::Deadline::Never(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessOptions o;
        o.maxTime = c.maxTime;
        o.endWhenScriptDone = c.endWhenDone;
        auto d = Make(c.script, o);
        InputEvent e;
        // Skips ordinary events, such as the move in the "script end" row, and stops at Terminate
        // or at a wait that runs into its deadline.
        while (d->WaitForInput(c.deadline, &e) && e.kind != InputKind::Terminate) {
        }
        EXPECT_EQ(e.kind, InputKind::Terminate);
        EXPECT_EQ(d->Now(), c.endsAt);
        // Every later wait ends at once too.
        EXPECT_TRUE(d->WaitForInput(c.deadline, &e));
        EXPECT_EQ(e.kind, InputKind::Terminate);
    }
}

TEST(HeadlessDisplayTest, PresentShowsTheDamageAndScreenshotsWriteIt) {
    HeadlessOptions o;
    o.width = 8;
    o.height = 4;
    auto d = Make("", o);
    std::vector<uint32_t> pixels(32, 0x00112233);
    // Width, height and stride, the stride counted in pixels: 8 by 4 gives the 32 values above.
    platform::FrameBuffer f{8, 4, 8, pixels.data()};
    platform::Damage damage;
    damage.rects.push_back({0, 0, 2, 2});
    damage.rewritten.push_back({7, 3});
    // Taken before Present, because this pixel lies outside the damage and must keep its old
    // colour even though the frame holds a new one there.
    uint32_t untouched = d->ShownPixel(4, 1);
    d->Present(f, damage);
    EXPECT_EQ(d->ShownPixel(0, 0), 0x00112233u);
    EXPECT_EQ(d->ShownPixel(1, 1), 0x00112233u);
    EXPECT_EQ(d->ShownPixel(7, 3), 0x00112233u);
    EXPECT_EQ(d->ShownPixel(4, 1), untouched);

    std::string dir = TempDir();
    std::string error;
    ASSERT_TRUE(d->WriteScreenshot(dir + "/shot.png", &error)) << error;
    platform::Picture back;
    ASSERT_TRUE(platform::ReadPng(dir + "/shot.png", &back, &error)) << error;
    EXPECT_EQ(back.width, 8);
    EXPECT_EQ(back.height, 4);
    EXPECT_EQ(back.pixels, d->Shown());
    // A folder that does not exist makes the call return false; it is not created.
    EXPECT_FALSE(d->WriteScreenshot(dir + "/no/such/folder/shot.png", &error));
    EXPECT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
}

// Scattered pixels show in the colours the damage recorded for them, in its order, as the X11
// display sends them: a wrong recorded colour shows, where reading the screen back would have
// hidden it.
TEST(HeadlessDisplayTest, PointsShowTheirRecordedColoursLayerByLayer) {
    HeadlessOptions o;
    o.width = 8;
    o.height = 4;
    auto d = Make("", o);
    std::vector<uint32_t> pixels(32, 0x00112233);
    platform::FrameBuffer f{8, 4, 8, pixels.data()};
    platform::Damage damage;
    // The points overlap on purpose. (2, 1) is in both layers, with the over group listed first,
    // so the layer and not the list order must decide. (5, 2) is also in the third group, and (6,
    // 0) is also rewritten.
    damage.groups = {{0x000000CC, platform::PointLayer::Over, {{2, 1}, {5, 2}}},
                     {0x0000BB00, platform::PointLayer::Under, {{2, 1}, {6, 0}}},
                     {0x00AA0000, platform::PointLayer::Under, {{5, 2}}}};
    // The count decides which groups apply, not the length of the vector, so entries past it may
    // hold old content.
    damage.groupCount = 2; // the third group is not in use
    damage.rewritten = {{6, 0}};
    d->Present(f, damage);
    EXPECT_EQ(d->ShownPixel(2, 1), 0x000000CCu) << "the over layer after the under one";
    EXPECT_EQ(d->ShownPixel(5, 2), 0x000000CCu) << "a group not in use shows nothing";
    EXPECT_EQ(d->ShownPixel(6, 0), 0x00112233u) << "rewritten points last, from the screen";
    // With an area in the same Present its pixels come from the screen.
    damage.rects.push_back({0, 0, 8, 4});
    d->Present(f, damage);
    EXPECT_EQ(d->ShownPixel(2, 1), 0x00112233u);
}

TEST(HeadlessDisplayTest, AScreenshotWaitsForTheInputBeforeIt) {
    std::string dir = TempDir();
    auto d = Make("at 10 key a\nat 10 screenshot " + dir + "/s.png\n");
    InputEvent e;
    ASSERT_TRUE(d->WaitForInput(platform::Deadline::Never(), &e));
    EXPECT_EQ(e.kind, InputKind::KeyDown);
    // The screenshot has the same time as the key but stands after it in the script, so taking the
    // key-down must not write the file yet.
    EXPECT_NE(access((dir + "/s.png").c_str(), F_OK), 0) << "not before the key was taken";
    ASSERT_TRUE(d->WaitForInput(platform::Deadline::Never(), &e));
    EXPECT_EQ(e.kind, InputKind::KeyUp);
    // The wait after the key-up gets past the screenshot line. It reports no event, since a
    // screenshot is not input, and the file exists afterwards.
    EXPECT_FALSE(d->WaitForInput(20, &e));
    EXPECT_EQ(access((dir + "/s.png").c_str(), F_OK), 0);
    EXPECT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
}

TEST(HeadlessDisplayTest, ADesktopPictureShowsAtTheTopLeft) {
    std::string dir = TempDir();
    // Four pixels wide and two high, smaller than the 16 by 8 screen, so both the picture and its
    // surroundings can be checked.
    std::vector<uint32_t> red(4 * 2, 0x00FF0000);
    std::string error;
    ASSERT_TRUE(platform::WritePng(dir + "/d.png", red.data(), 4, 2, 4, &error)) << error;
    HeadlessOptions o;
    o.width = 16;
    o.height = 8;
    o.desktopPng = dir + "/d.png";
    auto d = Make("", o);
    std::vector<uint32_t> screen(16 * 8);
    platform::FrameBuffer f{16, 8, 16, screen.data()};
    d->CaptureDesktop(f);
    EXPECT_EQ(screen[0], 0x00FF0000u);
    // Index y * 16 + x: this is (3, 1), the picture's last pixel, and the next check is (0, 2),
    // just below it.
    EXPECT_EQ(screen[1 * 16 + 3], 0x00FF0000u);
    EXPECT_NE(screen[2 * 16 + 0], 0x00FF0000u) << "the built-in picture around it";
    o.desktopPng = dir + "/missing.png";
    // A missing picture makes Create fail with a message that names the file, rather than fall
    // back to the built-in one.
    EXPECT_EQ(HeadlessDisplay::Create(o, &error), nullptr);
    EXPECT_NE(error.find("missing.png"), std::string::npos);
    EXPECT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
}

} // namespace
