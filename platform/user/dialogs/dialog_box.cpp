// Modal dialog boxes.
#include "platform/user/dialogs/dialog_box.h"

namespace platform {

// First publish: the dialog manager is not built yet, so no dialog can be created.
int16_t DialogBoxFromTemplate(HINSTANCE instance, const DialogTemplateData& tmpl, HWND owner,
                              DLGPROC proc, LPARAM init) {
    (void)instance, (void)tmpl, (void)owner, (void)proc, (void)init;
    return -1;
}

} // namespace platform
