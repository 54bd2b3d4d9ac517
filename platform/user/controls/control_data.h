// What the standard controls keep per window, and how they tell their parent things.
#pragma once

#include "platform/user/user_state.h"

#include <win16/dialogs.h>
#include <win16/user.h>

#include <map>
#include <memory>

namespace platform::controls {

// The state of each window of one class of the platform, made at WM_NCCREATE (or
// WM_INITDIALOG) and dropped at WM_NCDESTROY, kept with the window system's state. A procedure
// holds the state it works on for the whole message, so that a parent that destroys the control
// from inside a notification leaves it nothing freed.
template <typename T> class PerWindow {
  public:
    std::shared_ptr<T> Create(HWND hwnd) const {
        auto state = std::make_shared<T>();
        user::S().classData[hwnd] = {Kind(), state};
        return state;
    }
    // Null unless the window's data is this class's.
    std::shared_ptr<T> Get(HWND hwnd) const {
        const auto& all = user::S().classData;
        auto it = all.find(hwnd);
        if (it == all.end() || it->second.kind != Kind())
            return nullptr;
        return std::static_pointer_cast<T>(it->second.data);
    }
    void Drop(HWND hwnd) const { user::S().classData.erase(hwnd); }

  private:
    static const void* Kind() {
        static const char kind = 0; // one address per class of data
        return &kind;
    }
};

// WM_COMMAND to the parent: the control's id, and the control with the code in lParam.
inline void NotifyParent(HWND control, WORD code) {
    HWND parent = GetParent(control);
    if (parent && (GetWindowLong(control, GWL_STYLE) & WS_CHILD))
        SendMessage(parent, WM_COMMAND, (WPARAM)GetDlgCtrlID(control), MAKELPARAM(control, code));
}

inline bool Enabled(HWND hwnd) {
    return IsWindowEnabled(hwnd) != FALSE;
}

} // namespace platform::controls
