/*
 * Pumps messages in a nested loop: each pass tests for the end, peeks to notice an empty queue,
 * then lets GetMessage wait and offers the message to the hooks, the caller and the window in
 * turn.
 */
#include "platform/user/modal_loop.h"

namespace platform {

bool RunModalLoop(const ModalLoop& loop) {
    bool idleSent = false;
    while (true) {
        if ((loop.finished && loop.finished(loop.context)) ||
            (loop.dialog && !IsWindow(loop.dialog)))
            return true;
        MSG msg;
        if (!PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE)) {
            // The queue ran dry: the owner hears of it once before the loop waits.
            if (!idleSent && loop.owner && IsWindow(loop.owner)) {
                idleSent = true;
                SendMessage(loop.owner, WM_ENTERIDLE, (WPARAM)loop.code, (LPARAM)loop.dialog);
                // The handler may have ended the dialog or posted something, so both tests run
                // again before waiting.
                continue;
            }
        }
        if (!GetMessage(&msg, 0, 0, 0)) {
            PostQuitMessage((int16_t)msg.wParam);
            return false;
        }
        idleSent = false;
        if (CallMsgFilter(&msg, loop.code))
            continue;
        if (loop.preTranslate && loop.preTranslate(&msg, loop.context))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

} // namespace platform
