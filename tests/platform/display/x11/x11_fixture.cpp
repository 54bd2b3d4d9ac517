/*
 * Gives each test a private X server, the display under test and a second, independent connection
 * that plays another program. Host windows live in hosts_, which the display is pointed at; the
 * helpers keep that list and the display in step, since most display calls pass only an id. Input
 * comes back through WaitFor, and the picture through Shot.
 */
#include "tests/platform/display/x11/x11_fixture.h"

#include "platform/kernel/faults.h"

namespace x11test {

void X11DisplayTest::SetUp() {
    std::string error;
    ASSERT_TRUE(server_.Start(kScreenWidth, kScreenHeight, Depth(), &error)) << error;
    other_ = XOpenDisplay(server_.Name().c_str());
    ASSERT_NE(other_, nullptr);
    Open(platform::X11Options{});
}

// Also runs when SetUp failed halfway, so other_ may still be null. Both connections are closed
// before the server they talk to stops.
void X11DisplayTest::TearDown() {
    display_.reset();
    if (other_)
        XCloseDisplay(other_);
    other_ = nullptr;
    server_.Stop();
}

// Can be called again within a test to change the options. The old display goes first, and hosts_
// starts empty, so host windows made earlier must be created anew.
void X11DisplayTest::Open(const platform::X11Options& options) {
    display_.reset();
    std::string error;
    platform::X11Options armed = options;
    if (!armed.faults)
        armed.faults = platform::ShouldFail; // the faults a test arms reach the display
    display_ = platform::CreateX11Display(server_.Name().c_str(), armed, &error);
    ASSERT_NE(display_, nullptr) << error;
    hosts_ = platform::HostWindowList();
    display_->UseHostWindows(&hosts_);
}

void X11DisplayTest::ShowSaver(uint16_t id) {
    platform::HostWindowDesc desc;
    desc.id = id;
    desc.width = kScreenWidth;
    desc.height = kScreenHeight;
    desc.fullScreen = true;
    desc.topmost = true;
    desc.title = "saver";
    CreateHost(desc);
    ShowHost(id, true);
    display_->GrabInput(id);
    Sync();
}

bool X11DisplayTest::CreateHost(const platform::HostWindowDesc& desc) {
    // The description is listed before the display is called, which gets only the id, and is taken
    // out again if creation fails. It starts hidden whatever desc says, until ShowHost.
    hosts_.Add(desc).visible = false;
    if (display_->CreateHostWindow(desc.id))
        return true;
    hosts_.Remove(desc.id);
    return false;
}

void X11DisplayTest::ShowHost(uint16_t id, bool visible) {
    if (platform::HostWindowDesc* d = hosts_.Find(id))
        d->visible = visible;
    display_->ShowHostWindow(id);
}

void X11DisplayTest::MoveHost(uint16_t id, int x, int y, int width, int height) {
    platform::HostWindowDesc* d = hosts_.Find(id);
    ASSERT_NE(d, nullptr);
    // Taken before the description is overwritten, as the list then holds only the new place.
    // Right and bottom are exclusive: x 10 with width 20 gives 10 to 30.
    platform::DamageRect was{d->x, d->y, d->x + d->width, d->y + d->height};
    d->x = x;
    d->y = y;
    d->width = width;
    d->height = height;
    display_->MoveHostWindow(id, was);
}

void X11DisplayTest::RaiseHost(uint16_t id) {
    hosts_.Raise(id);
    display_->RaiseHostWindow(id);
}

void X11DisplayTest::DestroyHost(uint16_t id) {
    // The reverse of CreateHost: the description stays listed until the display has let go of the
    // window.
    display_->DestroyHostWindow(id);
    hosts_.Remove(id);
}

void X11DisplayTest::Sync() {
    int x, y;
    display_->GetPointer(&x, &y); // a round trip: everything sent before has been handled
}

bool X11DisplayTest::WaitFor(const std::function<bool(const platform::InputEvent&)>& match,
                             platform::InputEvent* found, int timeoutMs,
                             std::vector<platform::InputEvent>* skipped) {
    // The deadline is fixed once, so events that do not match cannot prolong the wait. They are
    // consumed all the same; a test that needs them later must pass `skipped`, which receives them
    // in order.
    uint32_t deadline = display_->Now() + static_cast<uint32_t>(timeoutMs);
    platform::InputEvent event;
    while (display_->WaitForInput(deadline, &event)) {
        if (match(event)) {
            *found = event;
            return true;
        }
        if (skipped)
            skipped->push_back(event);
    }
    return false;
}

bool X11DisplayTest::Xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, server_.Name()) == 0;
}

Window X11DisplayTest::OtherWindow(int x, int y, int width, int height, uint32_t rgb,
                                   bool overrideRedirect) {
    XSetWindowAttributes a = {};
    a.background_pixel = rgb; // the default visual of a depth-24 Xvfb is 0x00RRGGBB
    a.override_redirect = overrideRedirect ? True : False;
    Window w = XCreateWindow(other_, DefaultRootWindow(other_), x, y, static_cast<unsigned>(width),
                             static_cast<unsigned>(height), 0, CopyFromParent, InputOutput,
                             CopyFromParent, CWBackPixel | CWOverrideRedirect, &a);
    // The window belongs to the second connection, so to the display under test it is a
    // stranger's. XSync returns once the server has processed the requests.
    XMapRaised(other_, w);
    XSync(other_, False);
    return w;
}

Screenshot X11DisplayTest::Shot() {
    // Each connection has its own queue of requests, so both are brought up to date before the
    // screenshot is taken.
    Sync();
    XSync(other_, False);
    Screenshot shot;
    std::string error;
    EXPECT_TRUE(TakeScreenshot(server_.Name(), &shot, &error)) << error;
    return shot;
}

} // namespace x11test
