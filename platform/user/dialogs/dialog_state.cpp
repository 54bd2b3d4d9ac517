// The records of the live dialogs, by window.
#include "platform/user/dialogs/dialog_internal.h"
#include "platform/user/user_state.h"

#include <map>
#include <memory>

namespace platform::dialogs {
namespace {

std::map<HWND, std::unique_ptr<DialogInfo>>& Dialogs() {
    return user::S().dialogs;
}

} // namespace

DialogInfo* FindDialog(HWND hwnd) {
    auto it = Dialogs().find(hwnd);
    if (it == Dialogs().end())
        return nullptr;
    // A handle that died without its WM_NCDESTROY reaching DefDlgProc (a dialog class whose
    // procedure kept it) may have been given to another window since.
    if (!user::Find(hwnd)) {
        Dialogs().erase(it);
        return nullptr;
    }
    return it->second.get();
}

DialogInfo& AddDialog(HWND hwnd) {
    auto& slot = Dialogs()[hwnd];
    slot = std::make_unique<DialogInfo>();
    slot->hwnd = hwnd;
    return *slot;
}

void RemoveDialog(HWND hwnd) {
    auto it = Dialogs().find(hwnd);
    if (it == Dialogs().end())
        return;
    if (it->second->ownsFont && it->second->font)
        DeleteObject(it->second->font);
    Dialogs().erase(it);
}

} // namespace platform::dialogs
