// Running a dialog from a template held in memory: the colour chooser, the message box and the
// launcher's preview build or borrow a DialogTemplateData and run it through here, as DialogBox
// does with the module's compiled templates.
#pragma once

#include "platform/kernel/resources_data.h"

#include <win16/dialogs.h>

namespace platform {

// Runs `tmpl` modally for `instance` (whose resources name the icons of ICON controls), owned by
// `owner`, with `proc` as the dialog procedure and `init` as WM_INITDIALOG's lParam. Returns what
// EndDialog was given; -1 when the dialog could not be created.
int16_t DialogBoxFromTemplate(HINSTANCE instance, const DialogTemplateData& tmpl, HWND owner,
                              DLGPROC proc, LPARAM init);

} // namespace platform
