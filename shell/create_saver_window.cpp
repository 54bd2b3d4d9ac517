// CreateSaverWindow: the class and the full-screen topmost window of saver mode.
#include "resources/module_exports.h"
#include "resources/resource_ids.h"
#include "shell/saver_entry.h"
#include "shell/shell_state.h"

namespace {

// The platform recognises a running saver by this class name, so it is fixed.
const char SaverClassName[] = "WindowsScreenSaverClass";
const char NoTitle[] = "";

BOOL RegisterSaverClass(HINSTANCE instance) {
    WNDCLASS saverClass;
    saverClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_SAVEBITS;
    saverClass.lpfnWndProc = SCREENSAVERPROC;
    saverClass.cbClsExtra = 0;
    saverClass.cbWndExtra = 0;
    saverClass.hInstance = instance;
    saverClass.hIcon = LoadIcon(instance, MAKEINTRESOURCE(ID_SAVERICON));
    saverClass.hCursor = 0;
    saverClass.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    saverClass.lpszMenuName = 0;
    saverClass.lpszClassName = SaverClassName;
    return RegisterClass(&saverClass) != 0;
}

} // namespace

BOOL CreateSaverWindow(HINSTANCE instance, HINSTANCE previousInstance) {
    if (previousInstance != 0)
        return FALSE;
    if (!RegisterSaverClass(instance))
        return FALSE;
    // SCREENSAVERPROC sees WM_CREATE inside this call, while SaverWindow is still none.
    SaverWindow = CreateWindowEx(WS_EX_TOPMOST, SaverClassName, NoTitle, WS_POPUP | WS_VISIBLE, 0,
                                 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), 0,
                                 0, instance, 0);
    return SaverWindow != 0;
}
