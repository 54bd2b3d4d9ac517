// The mode switches of the command line.
#pragma once

#include <win16.h>

enum SaverModeKind : WORD {
    SaverMode,            // "/s", "-s", "s"
    ConfigureOwnedMode,   // "/c", "-c", "c": the dialog owned by the active window
    ConfigureUnownedMode, // anything else, the empty line included: the dialog without owner
};

// The whole text is compared, ignoring letter case; the first equal switch decides.
SaverModeKind ModeOfCommandLine(LPCSTR commandLine);
