// Opening, grabbing, and every way a run ends: signals, a lost connection, closing.
#include "tests/platform/display/x11/x11_fixture.h"

#include "platform/display/terminate_signals.h"
#include "platform/kernel/faults.h"

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace x11test {
namespace {

using platform::InputEvent;
using platform::InputKind;

// What another client gets when it tries to grab the keyboard and the pointer now.
struct OthersGrab {
    // Status codes of the two grab requests: GrabSuccess where the device was free, AlreadyGrabbed
    // where another client holds it.
    int keyboard, pointer;
};
// Asks by really grabbing both devices on the root window, then lets go at once. Releasing a
// device that was refused does nothing, but a grab that dpy held before the call is lost as well.
OthersGrab TryGrab(::Display* dpy) {
    Window root = DefaultRootWindow(dpy);
    OthersGrab result;
    result.keyboard = XGrabKeyboard(dpy, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    result.pointer = XGrabPointer(dpy, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                                  None, None, CurrentTime);
    XUngrabKeyboard(dpy, CurrentTime);
    XUngrabPointer(dpy, CurrentTime);
    // Without this round trip the releases could still be in the output buffer, and the probe
    // itself would keep the display under test from grabbing.
    XSync(dpy, False);
    return result;
}

TEST(X11DisplayOpen, FailsWithTheDisplaysNameWhenThereIsNoServer) {
    std::string error;
    auto display = platform::CreateX11Display(":65000", &error);
    EXPECT_EQ(display, nullptr);
    EXPECT_EQ(error, "cannot open X display \":65000\"");
}

TEST(X11DisplayOpen, RefusesAScreenWithoutTrueColour) {
    XvfbServer server;
    std::string error;
    ASSERT_TRUE(server.Start(160, 120, 8, &error)) << error; // a colour-map visual
    auto display = platform::CreateX11Display(server.Name().c_str(), &error);
    EXPECT_EQ(display, nullptr);
    EXPECT_EQ(error, "the X display has no true-colour visual");
    // Nothing of the refused display stays behind: a true-colour server opens after it.
    XvfbServer good;
    ASSERT_TRUE(good.Start(160, 120, 24, &error)) << error;
    display = platform::CreateX11Display(good.Name().c_str(), &error);
    EXPECT_NE(display, nullptr) << error;
}

TEST(X11DisplayOpen, ParsesPresentationNames) {
    // Starts at a value other than the default, so the check after "changed" passes only if the
    // parser really wrote to it.
    platform::X11Present present = platform::X11Present::Whole;
    EXPECT_TRUE(platform::ParseX11Present("changed", &present));
    EXPECT_EQ(present, platform::X11Options{}.present) << "changed names the default";
    EXPECT_EQ(present, platform::X11Present::Points);
    EXPECT_TRUE(platform::ParseX11Present("whole", &present));
    EXPECT_EQ(present, platform::X11Present::Whole);
    EXPECT_TRUE(platform::ParseX11Present("points", &present));
    EXPECT_EQ(present, platform::X11Present::Points);
    EXPECT_FALSE(platform::ParseX11Present("tiles", &present)) << "no longer a method";
    EXPECT_FALSE(platform::ParseX11Present("Whole", &present));
    EXPECT_FALSE(platform::ParseX11Present("", &present));
    // Three refused names have gone by since "points" was accepted, and none may have touched the
    // output.
    EXPECT_EQ(present, platform::X11Present::Points) << "left as it was";
}

// Reads and drops events until a Terminate comes. Each wait gets a new limit of 2 s, and the first
// wait that brings no event ends the search with false.
bool Terminated(platform::Display& display) {
    InputEvent e;
    while (display.WaitForInput(display.Now() + 2000, &e))
        if (e.kind == InputKind::Terminate)
            return true;
    return false;
}

// Each platform of the process may show on X with a display of its own, up to a few. The signal
// handlers are the process's: they serve every display open and go back to the previous ones
// with the last.
TEST_F(X11DisplayTest, DisplaysShareTheSignalHandlersOfTheProcess) {
    std::string error;
    std::unique_ptr<platform::Display> second =
        platform::CreateX11Display(server_.Name().c_str(), &error);
    ASSERT_NE(second, nullptr) << error;
    {
        // The block closes these extra displays before the signal is raised, which leaves just
        // display_ and second to receive it.
        std::vector<std::unique_ptr<platform::Display>> more;
        // Counting starts at 2 because display_ and second already take two places. With a limit
        // of 4, for example, the loop would open two more, and the next open after it must be
        // refused.
        for (int i = 2; i < platform::TerminateSignals::kMaxInstances; ++i) {
            more.push_back(platform::CreateX11Display(server_.Name().c_str(), &error));
            ASSERT_NE(more.back(), nullptr) << error;
        }
        EXPECT_EQ(platform::CreateX11Display(server_.Name().c_str(), &error), nullptr);
        EXPECT_EQ(error, "too many X11 displays are open in this process");
    }
    // raise returns after the handler has run, so the signal is already noted when the waits
    // begin. One signal has to reach both displays.
    raise(SIGTERM);
    EXPECT_TRUE(Terminated(*display_));
    EXPECT_TRUE(Terminated(*second));
    display_.reset();
    // Had closing the first display put the default handling back, this would kill the test
    // process instead of giving an event.
    raise(SIGTERM);
    EXPECT_TRUE(Terminated(*second)) << "the handlers stay while a display is open";
    second.reset();
    struct sigaction current;
    // A null new action makes this a query only. The default handling is expected because the test
    // installs no handler of its own.
    sigaction(SIGTERM, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
}

TEST_F(X11DisplayTest, GrabsWhileTheSaverIsUpAndReleasesWhenItGoes) {
    // Shows that the server starts with the keyboard free, so the refusals below can be put down
    // to the saver.
    EXPECT_EQ(TryGrab(other_).keyboard, GrabSuccess) << "nothing grabbed before the saver";
    ShowSaver();
    OthersGrab during = TryGrab(other_);
    EXPECT_EQ(during.keyboard, AlreadyGrabbed);
    EXPECT_EQ(during.pointer, AlreadyGrabbed);

    // Id 0 names no window: the grabs are dropped, and the answer is false because nothing is held
    // afterwards.
    EXPECT_FALSE(display_->GrabInput(0));
    // Requests on two connections have no fixed order between them, so the test syncs before it
    // asks through other_.
    Sync();
    EXPECT_EQ(TryGrab(other_).keyboard, GrabSuccess) << "released on request";
    EXPECT_TRUE(display_->GrabInput(1));
    Sync();
    EXPECT_EQ(TryGrab(other_).keyboard, AlreadyGrabbed) << "taken again on request";

    // The grab asked for window 1 outlives hiding it. Hiding frees both devices, and showing the
    // window again takes them back with no further GrabInput call in the test.
    ShowHost(1, false);
    Sync();
    OthersGrab hidden = TryGrab(other_);
    EXPECT_EQ(hidden.keyboard, GrabSuccess);
    EXPECT_EQ(hidden.pointer, GrabSuccess);

    ShowHost(1, true);
    Sync();
    EXPECT_EQ(TryGrab(other_).keyboard, AlreadyGrabbed);
    DestroyHost(1);
    Sync();
    OthersGrab gone = TryGrab(other_);
    EXPECT_EQ(gone.keyboard, GrabSuccess);
    EXPECT_EQ(gone.pointer, GrabSuccess);
}

// Whether to grab is the window system's to say: the display grabs for the window it is told
// of, whatever kind it is, and never because of a window's kind.
TEST_F(X11DisplayTest, GrabsOnlyWhenToldAndForTheWindowNamed) {
    platform::HostWindowDesc saver;
    saver.id = 1;
    saver.width = kScreenWidth;
    saver.height = kScreenHeight;
    // Full-screen and topmost is the kind of window most likely to be taken for a saver, yet
    // showing it must not grab.
    saver.fullScreen = saver.topmost = true;
    platform::HostWindowDesc plain;
    plain.id = 2;
    plain.x = plain.y = 20;
    plain.width = plain.height = 40;
    ASSERT_TRUE(CreateHost(saver));
    ShowHost(1, true);
    ASSERT_TRUE(CreateHost(plain));
    ShowHost(2, true);
    Sync();
    EXPECT_EQ(TryGrab(other_).keyboard, GrabSuccess) << "a full-screen window alone grabs nothing";

    // The small ordinary window gets both grabs although the full-screen one is also up: the id
    // decides.
    EXPECT_TRUE(display_->GrabInput(2));
    Sync();
    OthersGrab during = TryGrab(other_);
    EXPECT_EQ(during.keyboard, AlreadyGrabbed);
    EXPECT_EQ(during.pointer, AlreadyGrabbed);

    // An unknown id does not leave things as they were. The grabs held for window 2 are given up,
    // as the next probe shows.
    EXPECT_FALSE(display_->GrabInput(3)) << "no such window";
    Sync();
    EXPECT_EQ(TryGrab(other_).keyboard, GrabSuccess);
}

TEST_F(X11DisplayTest, SaysWhetherItHoldsTheGrabs) {
    Window root = DefaultRootWindow(other_);
    ASSERT_EQ(XGrabKeyboard(other_, root, False, GrabModeAsync, GrabModeAsync, CurrentTime),
              GrabSuccess);
    XSync(other_, False);
    // Keeps what the refused grab may print out of the test's output. The captured text is thrown
    // away below, not checked.
    testing::internal::CaptureStderr();
    ShowSaver();
    // The pointer is still free here, so false means that the two grabs are not both held, not
    // that neither is.
    EXPECT_FALSE(display_->GrabInput(1)) << "the keyboard is another client's";
    XUngrabKeyboard(other_, CurrentTime);
    // The release must have reached the server before the display tries again on its own
    // connection.
    XSync(other_, False);
    EXPECT_TRUE(display_->GrabInput(1));
    testing::internal::GetCapturedStderr();
}

// A window that could not be made is not there: nothing is shown for it, and the next one is.
TEST_F(X11DisplayTest, AHostWindowThatCannotBeMadeLeavesNoXWindow) {
    // XQueryTree lists the children of the root whether they are mapped or not, so a window that
    // was created but never shown would be counted too.
    auto topLevels = [&] {
        Window rootOut, parent, *children = nullptr;
        unsigned count = 0;
        XQueryTree(other_, DefaultRootWindow(other_), &rootOut, &parent, &children, &count);
        if (children)
            XFree(children);
        return count;
    };
    Sync();
    // Counts are compared with this one and not with 0, since other top-level windows may already
    // exist.
    const unsigned before = topLevels();
    platform::ResetFaults();
    // Just the first creation is to fail. The second one further down uses the same id 5 and so
    // shows that the refused window left nothing in its way.
    platform::FailNthCall("CreateHostWindow", 1);
    platform::HostWindowDesc desc;
    desc.id = 5;
    desc.x = desc.y = 10;
    desc.width = desc.height = 20;
    EXPECT_FALSE(CreateHost(desc));
    // Showing the window that was refused must do no harm and must not create it after all.
    ShowHost(5, true);
    Sync();
    EXPECT_EQ(topLevels(), before);
    EXPECT_TRUE(CreateHost(desc));
    Sync();
    EXPECT_EQ(topLevels(), before + 1);
    platform::ResetFaults();
}

TEST_F(X11DisplayTest, WaitsForAnotherClientsGrabToEnd) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    std::string name = server_.Name();
    // The child opens a connection of its own, because two processes writing to one inherited X
    // connection would mix up its requests.
    pid_t child = fork();
    if (child == 0) {
        // Another client holds both grabs for a moment.
        ::Display* dpy = XOpenDisplay(name.c_str());
        Window root = DefaultRootWindow(dpy);
        bool ok = XGrabKeyboard(dpy, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) ==
                      GrabSuccess &&
                  XGrabPointer(dpy, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                               None, None, CurrentTime) == GrabSuccess;
        // Both grab calls wait for the server's reply, so the grabs are already in force when the
        // parent reads a 1.
        char byte = ok ? 1 : 0;
        ssize_t written = write(ready[1], &byte, 1);
        (void)written;
        // Held for 300 ms, well within the 800 ms the parent waits, which leaves about 500 ms for
        // a new try to succeed.
        usleep(300000);
        XUngrabKeyboard(dpy, CurrentTime);
        XUngrabPointer(dpy, CurrentTime);
        XSync(dpy, False);
        // _exit skips destructors and exit handlers, so the child does not tear down the fixture
        // it shares a copy of with the parent.
        _exit(0);
    }
    // With the parent's copy of the write end closed, a child that dies early makes the read
    // return 0 instead of blocking for good.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    ASSERT_EQ(byte, 1) << "the other client could not grab";
    EXPECT_EQ(TryGrab(other_).keyboard, AlreadyGrabbed);
    ShowSaver();
    // The grabs are tried again while the program waits, as long as the saver is up.
    InputEvent e;
    // The condition is never true, so this runs for the full 800 ms, and it is this waiting that
    // gives the display its chance to try again.
    WaitFor([](const InputEvent&) { return false; }, &e, 800);
    OthersGrab after = TryGrab(other_);
    EXPECT_EQ(after.keyboard, AlreadyGrabbed) << "the saver took the keyboard once it was free";
    EXPECT_EQ(after.pointer, AlreadyGrabbed);
    int status;
    waitpid(child, &status, 0);
}

TEST_F(X11DisplayTest, TerminatingSignalsBecomeTerminateEvents) {
    ShowSaver();
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        // Each of these signals would end the process by default, so getting past this line
        // already shows that a handler is in place.
        raise(sig);
        InputEvent e;
        ASSERT_TRUE(
            WaitFor([](const InputEvent& m) { return m.kind == InputKind::Terminate; }, &e, 2000));
    }
    // Closing the display gives the signals back to their previous handling.
    display_.reset();
    struct sigaction current;
    sigaction(SIGTERM, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
}

TEST_F(X11DisplayTest, ProgramEndsInOrderOnSigterm) {
    // Closed before the fork, so the child inherits neither this display's connection nor its
    // signal handlers.
    display_.reset(); // the child opens its own
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    std::string name = server_.Name();
    pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        std::string error;
        platform::HostWindowList hosts;
        auto display = platform::CreateX11Display(name.c_str(), &error);
        // Exit codes 3 and 4 mark a setup that failed in the child, so they cannot be mistaken for
        // the orderly 0.
        if (!display)
            _exit(3);
        platform::HostWindowDesc desc;
        desc.id = 1;
        desc.width = kScreenWidth;
        desc.height = kScreenHeight;
        desc.fullScreen = desc.topmost = desc.visible = true;
        // The display is given the list and afterwards just the id, so the description has to be
        // in the list before the window is created.
        hosts.Add(desc);
        display->UseHostWindows(&hosts);
        display->CreateHostWindow(1);
        display->ShowHostWindow(1);
        display->GrabInput(1);
        display->SetPointerVisible(false);
        int x, y;
        display->GetPointer(&x, &y);
        // Sent once the window is up and the grabs have been asked for. Without it the parent
        // could send the signal before the child's handlers exist.
        char byte = 1;
        if (write(ready[1], &byte, 1) != 1)
            _exit(4);
        InputEvent e;
        for (;;) {
            // There is no deadline, so a Terminate event is the way out of this loop. Other input
            // is read and dropped.
            if (display->WaitForInput(platform::Deadline::Never(), &e) &&
                e.kind == InputKind::Terminate)
                break;
        }
        // Window and display are closed by hand because _exit runs no destructors.
        display->DestroyHostWindow(1);
        display.reset();
        _exit(0);
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    EXPECT_EQ(TryGrab(other_).keyboard, AlreadyGrabbed);
    kill(child, SIGTERM);
    int status = 0;
    pid_t done = 0;
    // Polls for up to 500 x 10 ms, 5 s in all. WNOHANG gives 0 while the child still runs, so a
    // hang becomes a failure instead of stopping the test run.
    for (int i = 0; i < 500 && done == 0; ++i) {
        done = waitpid(child, &status, WNOHANG);
        if (done == 0)
            usleep(10000);
    }
    if (done == 0) {
        // A child left alive would go on holding its grabs. SIGKILL cannot be caught, so the wait
        // that follows is sure to end.
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the program did not end on SIGTERM";
    }
    // False if the signal itself killed the child, which is what the default handling of SIGTERM
    // would do.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    OthersGrab after = TryGrab(other_);
    EXPECT_EQ(after.keyboard, GrabSuccess);
    EXPECT_EQ(after.pointer, GrabSuccess);
}

TEST_F(X11DisplayTest, LostConnectionEndsTheRunInsteadOfHangingOrExiting) {
    ShowSaver();
    XCloseDisplay(other_); // the test's own connection would die with the server
    other_ = nullptr;
    server_.Stop();
    InputEvent e;
    ASSERT_TRUE(
        WaitFor([](const InputEvent& m) { return m.kind == InputKind::Terminate; }, &e, 5000))
        << "no hang";
    // Everything after that is harmless, and waiting keeps saying so.
    platform::HostWindowDesc desc;
    desc.id = 9;
    desc.width = desc.height = 10;
    EXPECT_FALSE(CreateHost(desc)) << "no window without a connection";
    ShowHost(9, true);
    // One 32-bit pixel for each place on the screen, with rows kScreenWidth apart, to match the
    // picture handed to Present.
    std::vector<uint32_t> pixels(size_t{kScreenWidth} * kScreenHeight);
    platform::Damage damage;
    damage.rects.push_back({0, 0, kScreenWidth, kScreenHeight});
    display_->Present({kScreenWidth, kScreenHeight, kScreenWidth, pixels.data()}, damage);
    display_->WarpPointer(1, 1);
    display_->SetPointerVisible(true);
    display_->GrabInput(0);
    int x, y;
    display_->GetPointer(&x, &y);
    // With no deadline this would block for ever if the loss were reported just once, so Terminate
    // has to be given again on later waits.
    ASSERT_TRUE(display_->WaitForInput(platform::Deadline::Never(), &e));
    EXPECT_EQ(e.kind, InputKind::Terminate);
    display_.reset();
}

} // namespace
} // namespace x11test
