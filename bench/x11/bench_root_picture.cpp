// Gives the X server's root window a desktop picture that is not flat (a colour gradient under
// a few hundred coloured rectangles, the same every run), so that a saver over the desktop
// measured by measure.sh captures and restores real, varied pixels.
//
//   bench_root_picture [--display NAME]
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

uint32_t Gradient(int x, int y, int width, int height) {
    return (static_cast<uint32_t>(x * 255 / width) << 16) |
           (static_cast<uint32_t>(y * 255 / height) << 8) |
           static_cast<uint32_t>(255 - (x + y) * 255 / (width + height));
}

void PaintRectangles(XImage* image, int width, int height) {
    uint32_t state = 12345;
    auto next = [&state] { return state = state * 1103515245u + 12345u, state >> 8; };
    for (int n = 0; n < 400; ++n) {
        const int w = 8 + static_cast<int>(next() % 200), h = 8 + static_cast<int>(next() % 120);
        const int left = static_cast<int>(next() % static_cast<uint32_t>(width));
        const int top = static_cast<int>(next() % static_cast<uint32_t>(height));
        const unsigned long colour = next() & 0xFFFFFF;
        for (int y = top; y < top + h && y < height; ++y)
            for (int x = left; x < left + w && x < width; ++x)
                XPutPixel(image, x, y, colour);
    }
}

} // namespace

int main(int argc, char** argv) {
    const char* name = argc == 3 && std::strcmp(argv[1], "--display") == 0 ? argv[2] : nullptr;
    if (argc != 1 && !name) {
        std::fprintf(stderr, "usage: bench_root_picture [--display NAME]\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(name);
    if (!dpy) {
        std::fprintf(stderr, "bench_root_picture: cannot open the display\n");
        return 1;
    }
    const int screen = DefaultScreen(dpy);
    const Window root = RootWindow(dpy, screen);
    const int width = DisplayWidth(dpy, screen), height = DisplayHeight(dpy, screen);
    const unsigned depth = static_cast<unsigned>(DefaultDepth(dpy, screen));
    XImage* image =
        XCreateImage(dpy, DefaultVisual(dpy, screen), depth, ZPixmap, 0, nullptr,
                     static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
    image->data =
        static_cast<char*>(std::malloc(static_cast<size_t>(image->bytes_per_line) * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            XPutPixel(image, x, y, Gradient(x, y, width, height));
    PaintRectangles(image, width, height);

    // The root keeps its background pixmap after this client has gone.
    const Pixmap pixmap = XCreatePixmap(dpy, root, static_cast<unsigned>(width),
                                        static_cast<unsigned>(height), depth);
    GC gc = XCreateGC(dpy, pixmap, 0, nullptr);
    XPutImage(dpy, pixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(width),
              static_cast<unsigned>(height));
    XSetWindowBackgroundPixmap(dpy, root, pixmap);
    XClearWindow(dpy, root);
    XFreePixmap(dpy, pixmap);
    XFreeGC(dpy, gc);
    XDestroyImage(image);
    XCloseDisplay(dpy);
    return 0;
}
