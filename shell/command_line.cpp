#include "shell/command_line.h"

namespace {

// The switches are the control panel's protocol with every saver, not texts anyone reads, so
// they live here rather than in the string table.
struct ModeSwitch {
    const char* text;
    SaverModeKind mode;
};

const ModeSwitch ModeSwitches[] = {
    {"/s", SaverMode},          {"-s", SaverMode},          {"s", SaverMode},
    {"/c", ConfigureOwnedMode}, {"-c", ConfigureOwnedMode}, {"c", ConfigureOwnedMode},
};

} // namespace

SaverModeKind ModeOfCommandLine(LPCSTR commandLine) {
    for (const ModeSwitch& candidate : ModeSwitches) {
        if (lstrcmpi(commandLine, candidate.text) == 0)
            return candidate.mode;
    }
    return ConfigureUnownedMode;
}
