// Built only by the ProgramIncludes tests: a program file with the program's and the public
// API's headers, which must build against the program's targets.
#include "resources/module_exports.h"
#include "sand/sand_world.h"
#include "settings/settings_store.h"
#include "shell/saver_entry.h"

#include <win16.h>

WNDPROC IncludesProgramHeaders() {
    return SCREENSAVERPROC;
}
