// System menus: GetSystemMenu, EnableMenuItem and GetMenuState on the window's own copy.
#include "platform/user/menus/system_menu.h"

#include "platform/user/user_state.h"

#include <map>

namespace platform::menus {
namespace {

// Menu handles come from this range, which has room for 0x800 = 2048 menus at once.
constexpr HMENU kFirstMenu = 0x5800;
constexpr HMENU kLastMenu = 0x5FFF;

MenuState& M() {
    return user::S().menus;
}

// Takes the lowest free handle, so a forgotten menu's handle is used again. Gives 0 when the range
// is full.
HMENU NewMenu(std::vector<MenuItem> items) {
    for (HMENU h = kFirstMenu; h <= kLastMenu; ++h)
        if (!M().menus.count(h)) {
            M().menus[h] = std::move(items);
            return h;
        }
    return 0;
}

// The platform's default: a window without sizing frame or minimise and maximise boxes (a
// dialog) has Move and Close only, besides the task list.
std::vector<MenuItem> DefaultItems(HWND hwnd) {
    DWORD style = (DWORD)GetWindowLong(hwnd, GWL_STYLE);
    // One of the three bits is enough for the long menu; commands whose own bit is missing are
    // then greyed, not left out.
    bool full = (style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) != 0;
    std::vector<MenuItem> items;
    auto add = [&](UINT id, const char* text, bool enabled) {
        items.push_back({id, text, (UINT)(enabled ? 0 : MF_GRAYED)});
    };
    auto separator = [&] { items.push_back({0, "", MF_SEPARATOR}); };
    if (full) {
        add(SC_RESTORE, "&Restore", false);
        add(SC_MOVE, "&Move", true);
        add(SC_SIZE, "&Size", (style & WS_THICKFRAME) != 0);
        add(SC_MINIMIZE, "Mi&nimize", (style & WS_MINIMIZEBOX) != 0);
        add(SC_MAXIMIZE, "Ma&ximize", (style & WS_MAXIMIZEBOX) != 0);
        separator();
    } else {
        add(SC_MOVE, "&Move", true);
    }
    add(SC_CLOSE, "&Close\tAlt+F4", true);
    separator();
    add(SC_TASKLIST, "S&witch To...\tCtrl+Esc", true);
    return items;
}

// A position counts separators, from 0; a command skips them, as their id is 0. The pointer leads
// into the stored menu, so it holds only until that menu is forgotten.
MenuItem* ItemOf(HMENU menu, UINT item, UINT flags) {
    auto it = M().menus.find(menu);
    if (it == M().menus.end())
        return nullptr;
    std::vector<MenuItem>& items = it->second;
    if (flags & MF_BYPOSITION)
        return item < items.size() ? &items[item] : nullptr;
    for (MenuItem& i : items)
        if (i.id == item && !(i.flags & MF_SEPARATOR))
            return &i;
    return nullptr;
}

} // namespace

std::vector<MenuItem> SystemMenuItems(HWND hwnd) {
    auto it = M().copies.find(hwnd);
    // A copy keeps the items from when it was made, plus later changes; without one the list
    // follows the window's current style.
    if (it != M().copies.end())
        return M().menus[it->second];
    return DefaultItems(hwnd);
}

void ForgetSystemMenu(HWND hwnd) {
    auto it = M().copies.find(hwnd);
    if (it == M().copies.end())
        return;
    // The menu goes first, since the entry in copies holds its handle.
    M().menus.erase(it->second);
    M().copies.erase(it);
}

} // namespace platform::menus

using namespace platform::menus;

HMENU WINAPI GetSystemMenu(HWND hwnd, BOOL fRevert) {
    if (!IsWindow(hwnd))
        return 0;
    // Reverting drops the copy and returns no handle; the next plain call builds a fresh one from
    // the style.
    if (fRevert) {
        ForgetSystemMenu(hwnd);
        return 0;
    }
    auto it = M().copies.find(hwnd);
    if (it != M().copies.end())
        return it->second;
    HMENU copy = NewMenu(DefaultItems(hwnd));
    // A failed copy is not recorded, so a later call tries again.
    if (copy)
        M().copies[hwnd] = copy;
    return copy;
}

// The item's previous MF_GRAYED and MF_DISABLED bits, or -1 when there is no such item.
BOOL WINAPI EnableMenuItem(HMENU hmenu, UINT idEnableItem, UINT uEnable) {
    MenuItem* item = ItemOf(hmenu, idEnableItem, uEnable);
    if (!item)
        return -1;
    UINT previous = item->flags & (MF_GRAYED | MF_DISABLED);
    // Both bits are replaced together: a greyed item given MF_DISABLED ends up disabled and no
    // longer greyed, and 0 enables it. MF_BYPOSITION in uEnable only steers the lookup and is not
    // stored.
    item->flags =
        (item->flags & ~(UINT)(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
    return (BOOL)previous;
}

UINT WINAPI GetMenuState(HMENU hmenu, UINT idItem, UINT fuFlags) {
    MenuItem* item = ItemOf(hmenu, idItem, fuFlags);
    // For a missing item every bit is set, so compare with (UINT)-1 before testing flags.
    return item ? item->flags : (UINT)-1;
}
