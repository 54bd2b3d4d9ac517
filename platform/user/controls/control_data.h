// What the standard controls keep per window, and how they tell their parent things.
#pragma once

#include <win16/dialogs.h>
#include <win16/user.h>

#include <map>
#include <memory>

namespace platform::controls {

// The state of each window of one control class, made at WM_NCCREATE and dropped at
// WM_NCDESTROY. A procedure holds the state it works on for the whole message, so that a
// parent that destroys the control from inside a notification leaves it nothing freed.
template <typename T> class PerWindow {
  public:
    std::shared_ptr<T> Create(HWND hwnd) {
        auto state = std::make_shared<T>();
        states_[hwnd] = state; // a handle reused after a reset starts afresh
        return state;
    }
    std::shared_ptr<T> Get(HWND hwnd) const {
        auto it = states_.find(hwnd);
        return it == states_.end() ? nullptr : it->second;
    }
    void Drop(HWND hwnd) { states_.erase(hwnd); }

  private:
    std::map<HWND, std::shared_ptr<T>> states_;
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
