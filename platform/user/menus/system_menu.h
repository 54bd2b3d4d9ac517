// The system menu: the window's own copy (GetSystemMenu) or the default one for its style, and
// the popup that shows it.
#pragma once

#include <win16.h>

#include <map>
#include <string>
#include <vector>

namespace platform::menus {

struct MenuItem {
    UINT id = 0;      // the command (SC_*); 0 for a separator
    std::string text; // "&Move", "&Close\tAlt+F4"; a tab starts the key's name
    UINT flags = 0;   // MF_GRAYED, MF_DISABLED, MF_SEPARATOR
};

// The menus made: each window's own copy of the system menu (the window system's state).
struct MenuState {
    std::map<HMENU, std::vector<MenuItem>> menus;
    std::map<HWND, HMENU> copies;
};

// What the window's system menu shows now.
std::vector<MenuItem> SystemMenuItems(HWND hwnd);

// The window is gone: its copy goes with it.
void ForgetSystemMenu(HWND hwnd);

// Opens the window's system menu below its system-menu box and runs it until an item is chosen
// (WM_SYSCOMMAND with its command goes to the window) or the menu is left. Its loop hands every
// message to the message-filter hooks with MSGF_MENU first.
void TrackSystemMenu(HWND hwnd);

} // namespace platform::menus
