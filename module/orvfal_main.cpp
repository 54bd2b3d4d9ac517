// The orvfal executable: the ORVFAL module's entry, exports and compiled resources, handed to
// the launcher.
#include "password/password_dialogs.h"
#include "platform/kernel/resources.h"
#include "platform/launcher/launcher.h"
#include "resources/module_exports.h"
#include "resources/orvfal_resources.h"
#include "settings/configure_dialog.h"
#include "shell/saver_entry.h"

#include <cstring>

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

void BindOrvfalResources(HINSTANCE instance) {
    platform::BindModuleResources(instance, &OrvfalResources());
}

// The product version the module's VERSIONINFO states; null without one.
const char* ProductVersion(const platform::ModuleResources& resources) {
    if (!resources.version)
        return nullptr;
    for (uint16_t i = 0; i < resources.version->stringCount; ++i)
        if (std::strcmp(resources.version->strings[i].key, "ProductVersion") == 0)
            return resources.version->strings[i].value;
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    platform::ModuleDefinition module;
    module.name = OrvfalResources().module.name;
    module.version = ProductVersion(OrvfalResources());
    module.description = OrvfalResources().module.description;
    module.entry = SaverEntry;
    module.exports = OrvfalExports;
    module.exportCount = (int)(sizeof OrvfalExports / sizeof OrvfalExports[0]);
    module.bindResources = BindOrvfalResources;
    return platform::RunLauncher(argc, argv, module);
}
