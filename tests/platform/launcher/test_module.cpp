// A small module for the launcher's end-to-end tests, written as a Win16 program: it
// registers a class, creates a window, draws in WM_PAINT and quits on a key.
//
// Command line: "" normal; "tick" prints GetTickCount() at the start; "hold" sleeps 2 s of
// real time first (to keep the instance lock); it exits 9 at once when it sees a previous
// instance. Escape quits with 0, Q with 5; WM_DESTROY prints "destroyed".
#include "platform/launcher/launcher.h"

#include <win16.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r{0, 0, 200, 150};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &r, red);
    DeleteObject(red);
    // A diagonal of blue pixels and a black square.
    for (int16_t i = 0; i < 100; ++i)
        SetPixel(dc, i, i, RGB(0, 0, 255));
    PatBlt(dc, 150, 100, 20, 20, BLACKNESS);
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK TestWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) {
            DestroyWindow(hwnd);
            return 0;
        }
        if (wParam == 'Q') {
            PostQuitMessage(5);
            return 0;
        }
        return 0;
    case WM_DESTROY:
        std::printf("destroyed\n");
        std::fflush(stdout);
        PostQuitMessage(0);
        return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

int16_t TestEntry(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int16_t) {
    if (std::strcmp(commandLine, "tick") == 0)
        std::printf("tick %lu\n", (unsigned long)GetTickCount());
    if (std::strcmp(commandLine, "hold") == 0)
        sleep(2);
    if (previous != 0)
        return 9;
    WNDCLASS wc{};
    wc.lpfnWndProc = TestWindowProc;
    wc.hInstance = instance;
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = "LauncherTestWindow";
    if (!RegisterClass(&wc))
        return 4;
    HWND hwnd = CreateWindowEx(0, "LauncherTestWindow", "Test", WS_POPUP | WS_VISIBLE, 100, 100,
                               200, 150, 0, 0, instance, nullptr);
    if (!hwnd)
        return 4;
    SetFocus(hwnd);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return (int16_t)msg.wParam;
}

} // namespace

int main(int argc, char** argv) {
    platform::ModuleDefinition module;
    module.name = "TESTWIN";
    module.entry = TestEntry;
    module.version = "1.0";
    module.description = "A module for the launcher's tests";
    return platform::RunLauncher(argc, argv, module);
}
