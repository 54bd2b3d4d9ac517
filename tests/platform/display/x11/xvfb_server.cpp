/*
 * Starts a private Xvfb and tools such as xwd as child processes and turns what they print into
 * values a test can check. Start learns the display number over a pipe, and Name gives it to the
 * caller, who passes it to RunProgram to become the child's DISPLAY. TakeScreenshot runs xwd this
 * way and hands its output to ParseXwd, which unpacks the pixels by the dump's own byte order and
 * channel masks. Stop and RunProgram both finish in WaitOrKill, which reaps the child. The display
 * name is of use only between a successful Start and Stop.
 */
#include "tests/platform/display/x11/xvfb_server.h"

#include <cstdio>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace x11test {
namespace {

// The pointers lead into the strings of args, so args must outlive the result and stay unchanged;
// execvp needs the null entry at the end.
std::vector<char*> ArgvOf(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

uint32_t ReadCard32(const std::string& data, size_t offset, bool bigEndian) {
    const auto* b = reinterpret_cast<const uint8_t*>(data.data() + offset);
    if (bigEndian)
        return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
    return (uint32_t{b[3]} << 24) | (uint32_t{b[2]} << 16) | (uint32_t{b[1]} << 8) | b[0];
}

// Scales one channel to 0..255, rounding to nearest. With mask 0xF800 the shift is 11 and max is
// 31, so a channel value of 16 gives (16 * 255 + 15) / 31 = 132, and 31 gives 255.
int Channel(uint32_t pixel, uint32_t mask) {
    if (mask == 0)
        return 0;
    int shift = __builtin_ctz(mask);
    uint32_t max = mask >> shift;
    return static_cast<int>((((pixel & mask) >> shift) * 255 + max / 2) / max);
}

// A child that does not end within timeoutMs is killed, so a stuck server or tool fails the
// test that runs it instead of stopping the whole suite at its time-out. Its wait status.
int WaitOrKill(pid_t pid, int timeoutMs) {
    int status = 0;
    // WNOHANG returns at once while the child runs, so this polls every 10 ms; waited adds up the
    // sleeps and does not read a clock.
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid || (r < 0 && errno != EINTR))
            return status;
        usleep(10000);
    }
    std::fprintf(stderr, "process %d did not end in %d ms: killed\n", (int)pid, timeoutMs);
    kill(pid, SIGKILL);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

} // namespace

bool XvfbServer::Start(int width, int height, int depth, std::string* error,
                       const std::vector<std::string>& extra) {
    int fds[2];
    if (pipe(fds) != 0) {
        *error = "pipe failed";
        return false;
    }
    std::string screen =
        std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
    // The child inherits the pipe's write end under the same descriptor number, so that number can
    // go on its command line.
    std::vector<std::string> args = {"Xvfb",      "-displayfd", std::to_string(fds[1]),
                                     "-screen",   "0",          screen,
                                     "-nolisten", "tcp",        "-noreset"};
    args.insert(args.end(), extra.begin(), extra.end());
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 2);
        std::vector<char*> argv = ArgvOf(args);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // The parent must drop its own copy of the write end: read reports end of file only once no
    // process holds it, which is how a server that dies early is noticed.
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        *error = "fork failed";
        return false;
    }
    std::string number;
    for (;;) {
        // The 20 seconds apply to each byte awaited, not to the whole number.
        pollfd p = {fds[0], POLLIN, 0};
        if (poll(&p, 1, 20000) <= 0)
            break;
        char c;
        ssize_t n = read(fds[0], &c, 1);
        if (n <= 0 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        *error = "Xvfb did not report a display number";
        Stop();
        return false;
    }
    name_ = ":" + number;
    return true;
}

void XvfbServer::Stop() {
    // Covers a server that was not started, failed to fork or is already stopped. It also keeps -1
    // away from kill, where it would mean every process the user may signal.
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    WaitOrKill(pid_, 5000);
    pid_ = -1;
}

int RunProgram(const std::vector<std::string>& args, const std::string& display, std::string* out) {
    int fds[2] = {-1, -1};
    if (out && pipe(fds) != 0)
        return -1;
    pid_t pid = fork();
    if (pid == 0) {
        if (out) {
            close(fds[0]);
            dup2(fds[1], 1);
        }
        setenv("DISPLAY", display.c_str(), 1);
        std::vector<char*> argv = ArgvOf(args);
        execvp(argv[0], argv.data());
        // Reached only if execvp fails; the caller then sees 127 as an ordinary exit status. _exit
        // skips the exit handlers and stdio buffers copied from the parent.
        _exit(127);
    }
    // The output is read to its end before the wait, because a child with more to write than the
    // pipe holds would block and not exit. After a failed fork this block still closes both ends.
    if (out) {
        close(fds[1]);
        out->clear();
        char buffer[65536];
        for (;;) {
            ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n > 0)
                out->append(buffer, static_cast<size_t>(n));
            else if (n < 0 && errno == EINTR)
                continue;
            else
                break;
        }
        close(fds[0]);
    }
    if (pid < 0)
        return -1;
    int status = WaitOrKill(pid, 30000);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ParseXwd(const std::string& data, Screenshot* shot, std::string* error) {
    // 100 bytes are 25 fields of 4 bytes; the highest field read below is 19, which ends at byte
    // 80.
    if (data.size() < 100) {
        *error = "XWD data shorter than its header";
        return false;
    }
    // The header is written in the byte order of the machine that made it; its version
    // field (7) tells which.
    bool bigEndian = ReadCard32(data, 4, true) == 7;
    if (!bigEndian && ReadCard32(data, 4, false) != 7) {
        *error = "not an XWD version 7 dump";
        return false;
    }
    auto field = [&](int i) { return ReadCard32(data, static_cast<size_t>(i) * 4, bigEndian); };
    uint32_t headerSize = field(0), format = field(2), width = field(4), height = field(5);
    uint32_t byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12);
    uint32_t visualClass = field(13), redMask = field(14), greenMask = field(15),
             blueMask = field(16), ncolors = field(19);
    // Visual classes 4 and 5 are TrueColor and DirectColor, whose pixels hold their channels under
    // the three masks.
    if (format != 2 /* ZPixmap */ || (bitsPerPixel != 32 && bitsPerPixel != 16) ||
        (visualClass != 4 && visualClass != 5)) {
        *error = "only 16- and 32-bit true-colour ZPixmap dumps are read";
        return false;
    }
    // The colour map lies between the header and the image, 12 bytes an entry: a 108-byte header
    // with 256 entries puts the first pixel at 108 + 3072 = 3180.
    size_t offset = headerSize + static_cast<size_t>(ncolors) * 12;
    if (data.size() < offset + static_cast<size_t>(bytesPerLine) * height) {
        *error = "XWD image data is cut short";
        return false;
    }
    shot->width = static_cast<int>(width);
    shot->height = static_cast<int>(height);
    shot->pixels.resize(static_cast<size_t>(width) * height);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t p;
            if (bitsPerPixel == 32) {
                // The image has a byte order of its own (1 is most significant byte first),
                // independent of the header's. Rows are bytesPerLine apart, which may include
                // padding after the last pixel.
                p = ReadCard32(data, offset + y * bytesPerLine + x * 4, byteOrder == 1);
            } else {
                const auto* b = reinterpret_cast<const uint8_t*>(data.data() + offset +
                                                                 y * bytesPerLine + x * 2);
                p = byteOrder == 1 ? (uint32_t{b[0]} << 8 | b[1]) : (uint32_t{b[1]} << 8 | b[0]);
            }
            shot->pixels[static_cast<size_t>(y) * width + x] =
                (static_cast<uint32_t>(Channel(p, redMask)) << 16) |
                (static_cast<uint32_t>(Channel(p, greenMask)) << 8) |
                static_cast<uint32_t>(Channel(p, blueMask));
        }
    }
    return true;
}

bool TakeScreenshot(const std::string& display, Screenshot* shot, std::string* error) {
    std::string data;
    int status = RunProgram({"xwd", "-root", "-silent"}, display, &data);
    if (status != 0) {
        *error = "xwd failed with status " + std::to_string(status);
        return false;
    }
    return ParseXwd(data, shot, error);
}

bool CursorVisible(::Display* dpy) {
    XFixesCursorImage* image = XFixesGetCursorImage(dpy);
    if (!image)
        return true;
    bool visible = false;
    // The top byte of each 32-bit ARGB pixel is its alpha, so a fully transparent cursor image
    // counts as hidden.
    for (int i = 0; i < image->width * image->height; ++i)
        visible = visible || (image->pixels[i] >> 24) != 0;
    XFree(image);
    return visible;
}

} // namespace x11test
