// The launcher's command line.
#include "platform/launcher/display_drivers.h"
#include "platform/launcher/headless_driver.h"
#include "platform/launcher/launcher_options.h"
#ifdef ORV_DISPLAY_X11
#include "platform/launcher/x11_driver.h"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Runs the parser on a list of arguments as if they came from main. The list is taken by value
// because argv needs writable characters, and these live only until Parse returns, so the options
// must not keep pointers into them.
bool Parse(std::vector<std::string> args, platform::LauncherOptions* o, std::string* error) {
    // The first slot is the program name, so an empty list still gives a count of 1. No null
    // pointer follows the last argument, which means the parser has to go by the count.
    std::vector<char*> argv{(char*)"orvfal"};
    for (std::string& a : args)
        argv.push_back(a.data());
    return platform::ParseLauncherOptions((int)argv.size(), argv.data(), o, error);
}

TEST(LauncherOptionsTest, HostOptionsThenTheModulesCommandLine) {
    platform::LauncherOptions o;
    std::string error;
    // Values are given both as a separate argument and after an equals sign. The first argument
    // that is no option, "/s", starts the module's command line, which is why "--not-ours" behind
    // it is passed on instead of being refused as unknown.
    ASSERT_TRUE(Parse({"--headless", "--size",  "800x600",        "--clock-start=42",
                       "--script",   "s.txt",   "--fail",         "SetTimer",
                       "--fail",     "GetDC:3", "--windows-dir",  "/tmp/w",
                       "--max-time", "9000",    "--display-name", "desk",
                       "--network",  "/s",      "--not-ours",     "x"},
                      &o, &error))
        << error;
    const platform::HeadlessSettings h = platform::HeadlessSettingsOf(o);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(h.width, 800);
    EXPECT_EQ(h.height, 600);
    EXPECT_EQ(o.clockStart, 42u);
    EXPECT_EQ(h.scriptFile, "s.txt");
    // A fault without a number means the first call, so "SetTimer" is stored as "SetTimer:1".
    // Repeated --fail options add up in the order given.
    EXPECT_EQ(o.faults, (std::vector<std::string>{"SetTimer:1", "GetDC:3"}));
    EXPECT_EQ(o.windowsDir, "/tmp/w");
    EXPECT_EQ(h.maxTime, 9000u);
    EXPECT_EQ(o.displayName, "desk");
    EXPECT_TRUE(o.network);
    EXPECT_EQ(o.commandLine, "/s --not-ours x");

    platform::LauncherOptions o2;
    // The "--" ends the launcher's options and is itself dropped. Without it "--c" would be an
    // unknown option.
    ASSERT_TRUE(Parse({"--headless", "--", "--c"}, &o2, &error));
    EXPECT_EQ(o2.commandLine, "--c");
    platform::LauncherOptions o3;
    // With no arguments at all, parsing succeeds and leaves the defaults.
    ASSERT_TRUE(Parse({}, &o3, &error));
    EXPECT_EQ(o3.commandLine, "");
    EXPECT_FALSE(o3.network);
    EXPECT_EQ(o3.recordFile, "");
    EXPECT_EQ(o3.recordFps, 20);
    EXPECT_EQ(o3.recordScale, 1);

    platform::LauncherOptions o4;
    // 40 and 16 are the highest values accepted. The next ones up, 41 and 17, are among the
    // refused cases of the test below.
    ASSERT_TRUE(
        Parse({"--headless", "--record", "r.webp", "--record-fps=40", "--record-scale", "16", "/s"},
              &o4, &error))
        << error;
    EXPECT_EQ(o4.recordFile, "r.webp");
    EXPECT_EQ(o4.recordFps, 40);
    EXPECT_EQ(o4.recordScale, 16);
}

TEST(LauncherOptionsTest, BadOptionsSayWhatIsWrong) {
    // The expected message is a std::string because some entries insert the list of display names,
    // which depends on the displays built in.
    struct Case {
        std::vector<std::string> args;
        // The messages are compared whole, so a change of wording in the parser has to be repeated
        // here. Numeric limits are tried with values just outside the range, such as 0 and 41 for
        // a range of 1 to 40. An option that needs a value takes the next argument even if it
        // begins with a dash: "--clock-start -1" complains about the value "-1", not about an
        // unknown option.
        std::string error;
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus (see --help)"},
        {{"--headless", "--size", "0x10"},
         "--size: expected WxH between 1x1 and 8192x8192, such as 640x480, not \"0x10\""},
        {{"--headless", "--size"}, "--size needs a value: WxH"},
        {{"--headless", "--clock-start", "-1"},
         "--clock-start: expected milliseconds from 0 to 4294967295, not \"-1\""},
        {{"--headless", "--fail", "SetTimer:0"},
         "--fail: expected API or API:N with N 1 or more, such as SetTimer:2, not \"SetTimer:0\""},
        {{"--headless", "--max-time", "0"},
         "--max-time: expected milliseconds from 1 to 4294967295, not \"0\""},
        {{"--script", "s.txt"}, "--script needs --headless"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--record="}, "--record: the file name is empty"},
        {{"--record", "a.webp", "--record-fps", "0"},
         "--record-fps: expected a whole number from 1 to 40, not \"0\""},
        {{"--record", "a.webp", "--record-fps", "41"},
         "--record-fps: expected a whole number from 1 to 40, not \"41\""},
        {{"--record", "a.webp", "--record-scale", "17"},
         "--record-scale: expected a whole number from 1 to 16, not \"17\""},
        {{"--record-fps", "10"}, "--record-fps and --record-scale need --record"},
        {{"--headless", "--record-scale=2", "/s"}, "--record-fps and --record-scale need --record"},
#ifdef ORV_DISPLAY_X11
        {{"--display", "vga"},
         "--display: no display \"vga\" in this build (" + platform::DisplayDriverNames() + ")"},
        {{"--headless", "--display", "x11"}, "--headless and --display x11 contradict each other"},
        {{"--display", "x11", "--size", "8x8"}, "--size needs --headless"},
        {{"--window-id", "0"},
         "--window-id: expected an X window id, decimal or 0x hexadecimal, not \"0\""},
        {{"--window-id", "0x12g"},
         "--window-id: expected an X window id, decimal or 0x hexadecimal, not \"0x12g\""},
        {{"--window-id", "0x123456789"},
         "--window-id: expected an X window id, decimal or 0x hexadecimal, not \"0x123456789\""},
        {{"--preview", "200"},
         "--preview: expected WxH between 1x1 and 8192x8192, such as 320x240, not \"200\""},
        {{"--root=1"}, "--root takes no value"},
        {{"--preview", "9x9", "--root"}, "--preview and --root contradict each other"},
        {{"--window-id", "5", "--preview", "9x9"},
         "--preview and --window-id contradict each other"},
        {{"/s", "-window-id"}, "-window-id needs a value: ID"},
        {{"/s", "--window-id", "zz"},
         "--window-id: expected an X window id, decimal or 0x hexadecimal, not \"zz\""},
        {{"--preview", "9x9", "/s", "-root"}, "--preview and --root contradict each other"},
        {{"--headless", "--window-id", "5"}, "--window-id needs the X11 display"},
        {{"--display", "headless", "--preview", "9x9"}, "--preview needs the X11 display"},
        {{"--pixel-size", "0"}, "--pixel-size: expected a whole number from 1 to 64, not \"0\""},
        {{"--pixel-size", "65"}, "--pixel-size: expected a whole number from 1 to 64, not \"65\""},
        {{"--headless", "--pixel-size", "2"}, "--pixel-size needs the X11 display"},
        {{"--scale", "0"}, "--scale: expected a whole number from 1 to 8, not \"0\""},
        {{"--scale", "9"}, "--scale: expected a whole number from 1 to 8, not \"9\""},
        {{"--scale", "2x"}, "--scale: expected a whole number from 1 to 8, not \"2x\""},
        {{"--scale"}, "--scale needs a value: N"},
        {{"--headless", "--scale", "2"}, "--scale needs the X11 display"},
        {{"--present", "all"}, "--present: expected changed, points or whole, not \"all\""},
        {{"--display", "headless", "--present", "whole"},
         "--present applies to the X11 display only"},
#else
        {{"--display", "vga"},
         "--display: no display \"vga\" in this build (" + platform::DisplayDriverNames() + ")"},
        {{"--display", "x11"},
         "--display: no display \"x11\" in this build (" + platform::DisplayDriverNames() + ")"},
#ifndef ORV_DISPLAY_WAYLAND
        {{"--scale", "2"}, "unknown option --scale (see --help)"},
#endif
#endif
#ifdef ORV_DISPLAY_WAYLAND
        {{"--output", ""}, "--output: expected an output's name, not \"\""},
        {{"--headless", "--output", "DP-1"}, "--output needs the Wayland display"},
        {{"--display", "wayland", "--window-id", "5"}, "--window-id needs the X11 display"},
#endif
    };
    for (const Case& c : cases) {
        // New options and a new error string for each case, so nothing set by one case can satisfy
        // or upset the next.
        platform::LauncherOptions o;
        std::string error;
        EXPECT_FALSE(Parse(c.args, &o, &error));
        EXPECT_EQ(error, c.error);
    }
}

// The tables of options: no name is in two of them (the parser would take the first), and
// --help shows each option with its argument and its help in lines that fit.
TEST(LauncherOptionsTest, EveryOptionOnceAndInTheHelp) {
    // The addresses are used after the loops that collect them, so the tables must lie in storage
    // that outlasts the calls returning them.
    std::vector<const platform::LauncherOption*> all;
    std::vector<std::string> names;
    for (const platform::LauncherOption& option : platform::LauncherOwnOptions())
        all.push_back(&option);
    for (const platform::DisplayDriver& d : platform::DisplayDrivers())
        for (const platform::LauncherOption& option : d.options)
            all.push_back(&option);
    const std::string usage = platform::LauncherUsage("orvfal");
    for (const platform::LauncherOption* option : all) {
        // Builds the start of an option's line in the help, such as a line break, two spaces and
        // "--max-time MS ". The closing space keeps "--record" from being found in the line of
        // "--record-fps", and the line break keeps a mention inside another option's help from
        // counting.
        std::string head = std::string("\n  ") + option->name +
                           (option->argument ? std::string(" ") + option->argument : "") + " ";
        EXPECT_NE(usage.find(head), std::string::npos) << head;
        std::string help = option->help;
        // Walks the help line by line. For "ab\ncd" the pairs of start and end are 0 and 2, then 3
        // and 5, and the next start, 6, is past the size and ends the loop. The last line has no
        // line break, so find returns npos and min brings it back to the size. An empty help
        // counts as one line of length 0.
        for (size_t start = 0, end; start <= help.size(); start = end + 1) {
            end = std::min(help.find('\n', start), help.size());
            EXPECT_LE(end - start, 72u) << option->name << ": a line of its help is too long";
        }
        names.push_back(option->name);
    }
    // Sorting puts equal names side by side, which is what adjacent_find needs to see a duplicate.
    // The names are held as strings, so their text is compared and not their addresses.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

// --display names the driver; --headless is the same as --display headless.
TEST(LauncherOptionsTest, DisplayChoice) {
    struct Case {
        std::vector<std::string> args;
        // Empty when no display was asked for, which leaves the choice open at this stage.
        const char* display;
        bool headless;
    } cases[] = {
        {{}, "", false},
#ifdef ORV_DISPLAY_X11
        {{"--display", "x11"}, "x11", false},
#endif
        {{"--display=headless", "--size", "8x8"}, "headless", true},
        {{"--headless"}, "headless", true},
        {{"--headless", "--display", "headless"}, "headless", true},
    };
    for (const Case& c : cases) {
        platform::LauncherOptions o;
        std::string error;
        ASSERT_TRUE(Parse(c.args, &o, &error)) << error;
        // Both fields must agree whichever spelling was used: --headless fills in the display
        // name, and --display headless sets the flag. Giving both is accepted, since they ask for
        // the same thing.
        EXPECT_EQ(o.display, c.display);
        EXPECT_EQ(o.headless, c.headless);
    }
}

#ifdef ORV_DISPLAY_X11
// Where an X11 run is hosted: an X window id in decimal or hexadecimal, the root window, or a
// preview of a given size.
TEST(LauncherOptionsTest, HostedModes) {
    // One object for each run of the parser, so a host chosen by one command line cannot show up
    // in the next.
    platform::LauncherOptions byId, byHex, root, preview;
    std::string error;
    ASSERT_TRUE(Parse({"--window-id", "4194305", "/s"}, &byId, &error)) << error;
    using platform::X11Host;
    using platform::X11SettingsOf;
    EXPECT_EQ(X11SettingsOf(byId).display.host, X11Host::Window);
    // The same kind of id is read in decimal here and in hexadecimal below; 4194305 is 0x400001.
    EXPECT_EQ(X11SettingsOf(byId).display.window, 4194305ul);
    EXPECT_EQ(byId.commandLine, "/s");
    ASSERT_TRUE(Parse({"--window-id=0x40000A"}, &byHex, &error)) << error;
    EXPECT_EQ(X11SettingsOf(byHex).display.window, 0x40000Aul);
    ASSERT_TRUE(Parse({"--root"}, &root, &error)) << error;
    EXPECT_EQ(X11SettingsOf(root).display.host, X11Host::Root);
    // The size is split at the "x" into a width of 320 and a height of 200.
    ASSERT_TRUE(Parse({"--display", "x11", "--preview", "320x200"}, &preview, &error)) << error;
    EXPECT_EQ(X11SettingsOf(preview).display.host, X11Host::Preview);
    EXPECT_EQ(X11SettingsOf(preview).display.previewWidth, 320);
    EXPECT_EQ(X11SettingsOf(preview).display.previewHeight, 200);
}

// Screen-saver daemons and lockers append --window-id or --root, or their single-dash forms, to
// the command they were given: those are the launcher's wherever they stand, until a "--".
TEST(LauncherOptionsTest, PlacementOptionsAHostAppends) {
    using platform::X11Host;
    // The cases cover three rules. Placement options are taken out of the module's arguments
    // wherever they stand, so "/s --window-id=9 x" leaves "/s x". A window id wins over the root
    // window in either order, because a host may append one to a command that already has the
    // other. Only the whole name counts, so "-rooted" stays with the module, and after "--"
    // everything does.
    struct Case {
        std::vector<std::string> args;
        X11Host host;
        // 0 in the cases that name no window.
        unsigned long windowId;
        const char* commandLine;
    } cases[] = {
        {{"/s", "--window-id", "0x400E22"}, X11Host::Window, 0x400E22, "/s"},
        {{"/s", "-window-id", "0x400E22"}, X11Host::Window, 0x400E22, "/s"},
        {{"--pixel-size", "2", "/s", "--window-id=9", "x"}, X11Host::Window, 9, "/s x"},
        {{"/s", "-root"}, X11Host::Root, 0, "/s"},
        {{"-root", "/s"}, X11Host::Root, 0, "/s"},
        {{"/s", "--root"}, X11Host::Root, 0, "/s"},
        // A command written with --root, to which the settings tool's preview appends its window.
        {{"--root", "/s", "--window-id", "7"}, X11Host::Window, 7, "/s"},
        {{"/s", "-window-id", "7", "-root"}, X11Host::Window, 7, "/s"},
        {{"--", "/s", "--window-id", "5"}, X11Host::Desktop, 0, "/s --window-id 5"},
        {{"/s", "--", "-root"}, X11Host::Desktop, 0, "/s -root"},
        {{"/s", "--not-ours", "-rooted"}, X11Host::Desktop, 0, "/s --not-ours -rooted"},
    };
    for (const Case& c : cases) {
        // The trace shows the expected command line, which several cases share, so it narrows a
        // failure down but may not single out one case.
        SCOPED_TRACE(c.commandLine);
        platform::LauncherOptions o;
        std::string error;
        ASSERT_TRUE(Parse(c.args, &o, &error)) << error;
        EXPECT_EQ(platform::X11SettingsOf(o).display.host, c.host);
        EXPECT_EQ(platform::X11SettingsOf(o).display.window, c.windowId);
        // The arguments that remain are joined by single spaces in their old order, without the
        // placement options, their values or the "--".
        EXPECT_EQ(o.commandLine, c.commandLine);
    }
}

// --scale: 0 (from the X server's resolution) unless given; 1 changes nothing, so headless
// takes it.
TEST(LauncherOptionsTest, ScaleFactor) {
    const struct {
        std::vector<std::string> args;
        // The option accepts 1 to 8, so 0 can only mean that it was not given.
        int scale;
    } cases[] = {
        {{}, 0}, {{"--scale", "2"}, 2}, {{"--scale=8"}, 8}, {{"--headless", "--scale", "1"}, 1}};
    for (const auto& c : cases) {
        platform::LauncherOptions o;
        std::string error;
        ASSERT_TRUE(Parse(c.args, &o, &error)) << error;
        // The X11 settings are derived from the options alone, so they can be read for the
        // headless case too, without a display being opened.
        EXPECT_EQ(platform::X11SettingsOf(o).display.scale, c.scale);
    }
}
#endif

} // namespace
