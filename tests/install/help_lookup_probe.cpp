// Prints where the help engine finds a help file (default "tovrik.hlp") from where this program
// lies, after reading it as a help file; "not found" and exit code 1 when it finds none. The
// install test puts it beside an installed orvfal, where it looks exactly as orvfal's WinHelp
// does.
#include "platform/help/help_files.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    std::string name = argc > 1 ? argv[1] : "tovrik.hlp";
    std::string path = platform::help::FindHelpFile(name, platform::help::HelpSearchFolders());
    if (path.empty()) {
        std::puts("not found");
        return 1;
    }
    platform::help::Document document;
    std::string error;
    if (!platform::help::LoadHelpFile(path, &document, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    std::puts(path.c_str());
    return 0;
}
