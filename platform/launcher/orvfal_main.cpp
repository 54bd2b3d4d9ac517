// The orvfal executable: the ORVFAL module's entry, exports and compiled resources, handed to
// the launcher.
#include "password/password_dialogs.h"
#include "platform/kernel/resources.h"
#include "platform/launcher/launcher.h"
#include "resources/module_exports.h"
#include "resources/orvfal_resources.h"
#include "settings/configure_dialog.h"
#include "shell/saver_entry.h"

namespace {

// The module definition's exports by ordinal.
const platform::ModuleExport OrvfalExports[] = {
    {1, "SCREENSAVERPROC", (FARPROC)SCREENSAVERPROC},
    {2, "SCREENSAVERCONFIGUREDIALOG", (FARPROC)SCREENSAVERCONFIGUREDIALOG},
    {3, "DLGCHANGEPASSWORD", (FARPROC)DLGCHANGEPASSWORD},
    {4, "DLGGETPASSWORD", (FARPROC)DLGGETPASSWORD},
    {5, "DLGINVALIDPASSWORD", (FARPROC)DLGINVALIDPASSWORD},
    {6, "HELPMESSAGEFILTERHOOKFUNCTION", (FARPROC)HELPMESSAGEFILTERHOOKFUNCTION},
};

// Wraps BindModuleResources in the one-argument form that ModuleDefinition::bindResources takes,
// adding this module's resource table.
void BindOrvfalResources(HINSTANCE instance) {
    platform::BindModuleResources(instance, &OrvfalResources());
}

} // namespace

int main(int argc, char** argv) {
    platform::ModuleDefinition module;
    // ModuleDefinition gives name no default value, so it has to be set before the record is
    // handed to RunLauncher.
    module.name = OrvfalResources().module.name;
    module.entry = SaverEntry;
    module.exports = OrvfalExports;
    // Counted from the array, so a row added to OrvfalExports is included without a change here;
    // the present rows give 6.
    module.exportCount = (int)(sizeof OrvfalExports / sizeof OrvfalExports[0]);
    module.bindResources = BindOrvfalResources;
    return platform::RunLauncher(argc, argv, module);
}
