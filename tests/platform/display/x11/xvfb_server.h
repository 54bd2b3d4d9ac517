// A private Xvfb for one test: started on a free display number (the server picks it and
// reports it through -displayfd), so tests can run side by side.
#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

// Xlib's own forward name for a connection; its header's macros would clash with gtest here.
struct _XDisplay;

namespace x11test {

class XvfbServer {
  public:
    XvfbServer() = default;
    ~XvfbServer() { Stop(); }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // False, with the reason in *error, when the server did not come up. `extra` are more of
    // the server's options (such as -dpi 192).
    bool Start(int width, int height, int depth, std::string* error,
               const std::vector<std::string>& extra = {});
    void Stop();
    const std::string& Name() const { return name_; } // ":N"

  private:
    pid_t pid_ = -1;
    std::string name_;
};

// Runs argv[0] with DISPLAY=display; returns the exit status (-1 when it could not run or was
// killed) and, when `out` is given, what it wrote to stdout.
int RunProgram(const std::vector<std::string>& argv, const std::string& display,
               std::string* out = nullptr);

// The X screen as xwd sees it, as 0x00RRGGBB pixels.
struct Screenshot {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Parses an XWD dump of a true-colour window with 16 or 32 bits per pixel (as `xwd -root`
// writes it). False, with the reason, when the data is not such a dump.
bool ParseXwd(const std::string& data, Screenshot* shot, std::string* error);

// Takes a screenshot of the whole screen of `display` with xwd.
bool TakeScreenshot(const std::string& display, Screenshot* shot, std::string* error);

// True when the cursor the server shows has at least one visible pixel (asked through XFixes
// on the connection `dpy`; true when the server cannot say).
bool CursorVisible(_XDisplay* dpy);

} // namespace x11test
