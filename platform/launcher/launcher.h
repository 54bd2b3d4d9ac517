// The launcher: turns a process's argv into a run of a Win16 module on a display.
//
//   orvfal [host options] [module command line...]
//
// Host options come first; everything from the first argument that is not one of them (or
// after "--") is the module's command line, joined by single blanks, but for the placement
// options that screen-saver hosts append to it (platform/launcher/host_arguments.h).
#pragma once

#include <win16/types.h>

#include <cstdint>

namespace platform {

// An entry the module exports, reachable with GetProcAddress by name or ordinal.
struct ModuleExport {
    uint16_t ordinal;
    const char* name;
    FARPROC proc;
};

struct ModuleDefinition {
    const char* name; // module name, e.g. "ORVFAL"
    // The application entry: (instance, previousInstance, commandLine, showState) -> exit code.
    int16_t (*entry)(HINSTANCE, HINSTANCE, LPSTR, int16_t) = nullptr;
    const ModuleExport* exports = nullptr;
    int exportCount = 0;
    // Binds the module's compiled resources to its instance before the entry runs (for
    // example with platform::BindModuleResources); may be null.
    void (*bindResources)(HINSTANCE instance) = nullptr;
    // Printed by --version: "NAME VERSION", then the description, each when given.
    const char* version = nullptr;
    const char* description = nullptr; // the module definition's DESCRIPTION
    // The command line of a hosted run that gives none (a saver's run switch): nobody could
    // use what the module shows without one, such as a dialog, in a host's window. Null: none.
    const char* hostedCommandLine = nullptr;
};

// Parses the options, sets up the display, the window system and the module, runs the entry
// and tears everything down. Returns the process's exit code: the module's, 2 for a bad
// command line or no display, and the forced-end code documented in --help otherwise.
int RunLauncher(int argc, char** argv, const ModuleDefinition& module);

} // namespace platform
