// screen_sand OUT.png: the whole screen of the X display named by DISPLAY, written to OUT.png,
// and what it shows of red sand on black, as one line:
//   RED X Y WIDTH HEIGHT OTHER
// the number of pure red pixels, the box around them, and how many pixels in that box are
// neither red nor black. Exit code 2 when the screen cannot be read or the picture written.
#include "platform/display/headless/png_files.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: screen_sand OUT.png\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "screen_sand: cannot open the display\n");
        return 2;
    }
    Window root = DefaultRootWindow(dpy);
    XWindowAttributes a;
    XGetWindowAttributes(dpy, root, &a);
    XImage* image = XGetImage(dpy, root, 0, 0, static_cast<unsigned>(a.width),
                              static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (!image) {
        std::fprintf(stderr, "screen_sand: cannot read the screen\n");
        return 2;
    }
    const int w = a.width, h = a.height;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned long p = XGetPixel(image, x, y);
            auto channel = [&](unsigned long mask) {
                int shift = 0;
                while (mask && !(mask & 1)) {
                    mask >>= 1;
                    ++shift;
                }
                return mask ? static_cast<uint32_t>(((p >> shift) & mask) * 255 / mask) : 0u;
            };
            pixels[static_cast<size_t>(y * w + x)] = channel(image->red_mask) << 16 |
                                                     channel(image->green_mask) << 8 |
                                                     channel(image->blue_mask);
        }
    XDestroyImage(image);
    XCloseDisplay(dpy);

    constexpr uint32_t kRed = 0xFF0000;
    long red = 0;
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (pixels[static_cast<size_t>(y * w + x)] == kRed) {
                ++red;
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    long other = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            uint32_t p = pixels[static_cast<size_t>(y * w + x)];
            other += p != kRed && p != 0;
        }
    std::string error;
    if (!platform::WritePng(argv[1], pixels.data(), w, h, w, &error)) {
        std::fprintf(stderr, "screen_sand: %s\n", error.c_str());
        return 2;
    }
    if (red == 0)
        x0 = y0 = 0, x1 = y1 = -1;
    std::printf("%ld %d %d %d %d %ld\n", red, x0, y0, x1 - x0 + 1, y1 - y0 + 1, other);
    return 0;
}
