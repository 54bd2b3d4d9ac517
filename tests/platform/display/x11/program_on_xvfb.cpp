#include "tests/platform/display/x11/program_on_xvfb.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace x11test {
namespace {

XErrorHandler gDefaultErrorHandler = nullptr;

// The program may destroy a window between the test's listing of the windows and its look at
// one (a dialog's host window is made anew as it becomes system-modal): that look fails with
// BadWindow and finds nothing, which must not end the test process. Other errors still do.
int IgnoreVanishedWindows(::Display* dpy, XErrorEvent* error) {
    return error->error_code == BadWindow ? 0 : gDefaultErrorHandler(dpy, error);
}

} // namespace

void ProgramOnXvfb::TearDown() {
    StopAll();
    if (!work_.empty()) {
        EXPECT_EQ(std::system(("rm -rf '" + work_ + "'").c_str()), 0);
    }
}

void ProgramOnXvfb::MakeScratch(const char* name) {
    std::string pattern = std::string("/tmp/orv-x11-") + name + "-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    work_ = pattern;
    mkdir((work_ + "/windows").c_str(), 0700);
}

void ProgramOnXvfb::StartServer(int width, int height, const std::vector<std::string>& extra) {
    std::string error;
    ASSERT_TRUE(server_.Start(width, height, 24, &error, extra)) << error;
    dpy_ = XOpenDisplay(server_.Name().c_str());
    ASSERT_NE(dpy_, nullptr);
    XErrorHandler previous = XSetErrorHandler(IgnoreVanishedWindows);
    if (previous != IgnoreVanishedWindows)
        gDefaultErrorHandler = previous;
}

void ProgramOnXvfb::Launch(const std::vector<std::string>& argv, const std::string& env) {
    pid_ = fork();
    if (pid_ != 0)
        return;
    setenv("DISPLAY", server_.Name().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", work_.c_str(), 1);
    unsetenv("XSCREENSAVER_WINDOW");
    unsetenv("WAYLAND_DISPLAY"); // the X server started here, not a compositor
    if (!env.empty())
        putenv(const_cast<char*>(env.c_str()));
    if (!std::freopen((work_ + "/stdout").c_str(), "w", stdout) ||
        !std::freopen((work_ + "/stderr").c_str(), "w", stderr))
        _exit(126);
    std::vector<std::string> all = argv;
    std::vector<char*> args;
    for (std::string& a : all)
        args.push_back(a.data());
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
}

int ProgramOnXvfb::WaitForExit(int timeoutMs) {
    for (int waited = 0; waited <= timeoutMs; waited += 20) {
        int status;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        usleep(20000);
    }
    return -1;
}

void ProgramOnXvfb::StopAll() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    if (dpy_)
        XCloseDisplay(dpy_);
    dpy_ = nullptr;
    server_.Stop();
}

std::string ProgramOnXvfb::Read(const std::string& name) const {
    std::ifstream in(work_ + "/" + name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

Screenshot ProgramOnXvfb::Shot() {
    Screenshot shot;
    std::string error;
    EXPECT_TRUE(TakeScreenshot(server_.Name(), &shot, &error)) << error;
    return shot;
}

} // namespace x11test
