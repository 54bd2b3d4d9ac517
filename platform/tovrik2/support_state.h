// The support library's share of the platform's state: the windows attached to it and what it
// keeps for them.
#pragma once

#include "platform/session/platform.h"

#include <win16.h>

#include <map>
#include <vector>

namespace platform {

// The failure display of the one window that shows it (failure_display.cpp).
struct FailureDisplay {
    HWND window = 0;
    int frames = 0;
    int x = 0, y = 0;   // the emblem's top-left, client coordinates
    int dx = 1, dy = 1; // the drift
    int drawnPhase = -1;
    int drawnX = -1, drawnY = -1;
};

struct SupportState {
    std::vector<HWND> attachments;       // in the order they attached
    std::map<HWND, int16_t> attachedFor; // who each attached as: 0 a saver window, 1 a dialog
    std::map<HWND, int16_t> dialogModes; // SupportDialogMode's last word for each dialog
    bool networkAvailable = false;
    int16_t attachAnswer = 0; // what SupportAttach answers a live window; 0 lets it go on
    FailureDisplay failure;
};

inline SupportState& Support() {
    return CurrentPlatform().Support();
}

} // namespace platform
