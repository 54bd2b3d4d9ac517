// The launcher's --show-dialog: a dialog template of the module run with a default dialog
// procedure, so that a developer sees a template without its procedure (and a script can take
// its screenshot).
#pragma once

#include <win16/types.h>

#include <string>

namespace platform {

// `name` is the template's number ("2003") or its name. Runs it modally until OK or Cancel (or
// the end of the run). False, with the reason, when the template is missing or the dialog
// cannot be created.
bool RunDialogPreview(HINSTANCE instance, const std::string& name, std::string* error);

} // namespace platform
