// Times a protected saver's Enter Password dialog on a real X server: from the key press that
// wakes the saver (sent through XTest, as a keyboard would) to the dialog's face on the screen,
// over several rounds; and the saver's CPU while the dialog is up against while it animates.
// password_dialog.sh starts the server and the saver and runs this.
//
//   bench_password_dialog PID [ROUNDS]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const unsigned long DialogFace = 0xC0C0C0;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// utime + stime of a process, in clock ticks.
long CpuTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14)
            utime = std::atol(field.c_str());
        if (i == 15) {
            stime = std::atol(field.c_str());
            break;
        }
    }
    return utime + stime;
}

// How many pixels of the screen's middle row have the dialogs' face colour.
int FaceOnMiddleRow(Display* dpy) {
    Window root = DefaultRootWindow(dpy);
    int width = DisplayWidth(dpy, DefaultScreen(dpy));
    int height = DisplayHeight(dpy, DefaultScreen(dpy));
    XImage* row = XGetImage(dpy, root, 0, height / 2, (unsigned)width, 1, AllPlanes, ZPixmap);
    if (!row)
        return 0;
    int n = 0;
    for (int x = 0; x < width; ++x)
        n += (XGetPixel(row, x, 0) & 0xFFFFFF) == DialogFace ? 1 : 0;
    XDestroyImage(row);
    return n;
}

void Press(Display* dpy, KeySym key) {
    KeyCode code = XKeysymToKeycode(dpy, key);
    XTestFakeKeyEvent(dpy, code, True, 0);
    XTestFakeKeyEvent(dpy, code, False, 0);
    XFlush(dpy);
}

// Waits until the dialog is on the screen (shown) or gone; false after two seconds.
bool WaitForDialog(Display* dpy, bool shown) {
    Clock::time_point start = Clock::now();
    while (MillisecondsSince(start) < 2000) {
        if ((FaceOnMiddleRow(dpy) > 50) == shown)
            return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

// The saver's share of one core over `seconds`.
double CpuShare(pid_t pid, int seconds) {
    long before = CpuTicks(pid);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    return 100.0 * (double)(CpuTicks(pid) - before) / (double)(sysconf(_SC_CLK_TCK) * seconds);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PID [ROUNDS]\n", argv[0]);
        return 2;
    }
    pid_t pid = (pid_t)std::atoi(argv[1]);
    int rounds = argc > 2 ? std::atoi(argv[2]) : 20;
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "bench_password_dialog: no X display\n");
        return 2;
    }
    std::this_thread::sleep_for(std::chrono::seconds(2)); // the saver comes up and animates

    double animating = CpuShare(pid, 5);
    std::vector<double> latencies;
    for (int round = 0; round < rounds; ++round) {
        Clock::time_point start = Clock::now();
        Press(dpy, XK_space);
        if (!WaitForDialog(dpy, true)) {
            std::fprintf(stderr, "bench_password_dialog: no dialog in round %d\n", round + 1);
            return 1;
        }
        latencies.push_back(MillisecondsSince(start));
        if (round + 1 == rounds)
            break;
        Press(dpy, XK_Escape); // Cancel: the saver animates again
        if (!WaitForDialog(dpy, false))
            return 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    double asking = CpuShare(pid, 5);
    Press(dpy, XK_Escape);

    std::sort(latencies.begin(), latencies.end());
    std::printf("key to Enter Password dialog on screen, %zu rounds: min %.1f ms, median %.1f ms, "
                "max %.1f ms\n",
                latencies.size(), latencies.front(), latencies[latencies.size() / 2],
                latencies.back());
    std::printf("saver CPU (share of one core): animating %.1f %%, dialog up %.1f %%\n", animating,
                asking);
    XCloseDisplay(dpy);
    return 0;
}
