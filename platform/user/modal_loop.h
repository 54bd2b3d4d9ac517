// The modal loop that dialog boxes and message boxes run inside a window's message handling.
#pragma once

#include <win16/user.h>

namespace platform {

struct ModalLoop {
    HWND owner = 0;                // gets WM_ENTERIDLE(code, dialog) when the queue runs dry
    HWND dialog = 0;               // the modal window; the loop ends when it is gone
    int16_t code = MSGF_DIALOGBOX; // the message-filter hook code of this loop
    // Called for each message the hooks left; true when it took the message itself (for a
    // dialog: its keyboard interface). May be null.
    bool (*preTranslate)(MSG* msg, void* context) = nullptr;
    // True once the loop should end (for a dialog: EndDialog was called). May be null.
    bool (*finished)(void* context) = nullptr;
    void* context = nullptr;
};

// Runs until `finished`, the dialog's destruction or WM_QUIT. Every message goes through the
// WH_MSGFILTER chain first (CallMsgFilter with the loop's code), then `preTranslate`, then
// TranslateMessage and DispatchMessage. A WM_QUIT ends the loop and is posted again, so that
// the loops outside end too. True unless it ended by WM_QUIT.
bool RunModalLoop(const ModalLoop& loop);

} // namespace platform
