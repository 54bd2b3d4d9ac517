// A fixture for tests that run the real program on a private Xvfb: the server and a connection
// to it, a scratch folder with a Windows directory, and the program started in the background.
#pragma once

#include "tests/platform/display/x11/xvfb_server.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <string>
#include <sys/types.h>
#include <vector>

namespace x11test {

class ProgramOnXvfb : public ::testing::Test {
  protected:
    void TearDown() override;

    // /tmp/orv-x11-NAME-XXXXXX with an empty windows/ folder in it.
    void MakeScratch(const char* name);
    // A server of width x height (24 bits) with the options `extra`, and dpy_ on it.
    void StartServer(int width, int height, const std::vector<std::string>& extra = {});
    // Runs argv (argv[0] the program) on the server in the background, its standard output and
    // error into the scratch files "stdout" and "stderr"; `env` is NAME=VALUE or empty.
    void Launch(const std::vector<std::string>& argv, const std::string& env = "");
    // The program's exit status (128 + the signal when killed), or -1 while it still runs
    // after timeoutMs.
    int WaitForExit(int timeoutMs);
    // Kills the program, then closes the connection and stops the server.
    void StopAll();

    std::string Read(const std::string& name) const; // a scratch file's contents
    std::string Said() const { return Read("stderr"); }
    Screenshot Shot();

    XvfbServer server_;
    ::Display* dpy_ = nullptr;
    std::string work_;
    pid_t pid_ = -1;
};

} // namespace x11test
