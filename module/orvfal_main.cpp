// The orvfal executable: the ORVFAL module's entry, exports and compiled resources, handed to
// the launcher.
#include "platform/kernel/resources.h"
#include "platform/launcher/launcher.h"
#include "resources/orvfal_resources.h"
#include "shell/saver_entry.h"

#include <cstring>

// The module definition's exports by ordinal, written from resources/orvfal.def at build time.
extern const platform::ModuleExport OrvfalExports[];
extern const int OrvfalExportsCount;

namespace {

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
    module.hostedCommandLine = "/s"; // "orvfal --root", as a daemon's own entries are written
    module.entry = SaverEntry;
    module.exports = OrvfalExports;
    module.exportCount = OrvfalExportsCount;
    module.bindResources = BindOrvfalResources;
    return platform::RunLauncher(argc, argv, module);
}
