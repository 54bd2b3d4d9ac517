// The resource compiler:
//   orv_rc --rc FILE.rc --def FILE.def --function NAME --out FILE.cpp [-I DIR]...
//   orv_rc --def FILE.def --exports HEADER --array NAME --out FILE.cpp
// Reads the module's resource script and module definition and writes them as C++ data; or
// writes the module's export table from the definition's EXPORTS, for procedures that HEADER
// declares. On the first error it prints "file:line: message" and exits with 1, writing nothing.
#include "tools/rc/def_parser.h"
#include "tools/rc/rc_emit.h"
#include "tools/rc/rc_parser.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    std::string rcFile, defFile, function, outFile, exportsHeader, array;
    std::vector<std::string> includeDirs;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string* out) {
            if (i + 1 >= argc)
                return false;
            *out = argv[++i];
            return true;
        };
        std::string dir;
        bool ok = (a == "--rc" && value(&rcFile)) || (a == "--def" && value(&defFile)) ||
                  (a == "--function" && value(&function)) || (a == "--out" && value(&outFile)) ||
                  (a == "--exports" && value(&exportsHeader)) ||
                  (a == "--array" && value(&array)) || (a == "-I" && value(&dir));
        if (!ok) {
            std::fprintf(stderr, "orv_rc: bad argument '%s'\n", a.c_str());
            return 2;
        }
        if (!dir.empty())
            includeDirs.push_back(dir);
    }
    const bool exportTable = !exportsHeader.empty();
    if (exportTable ? defFile.empty() || array.empty() || outFile.empty() || !rcFile.empty()
                    : rcFile.empty() || defFile.empty() || function.empty() || outFile.empty()) {
        std::fprintf(stderr, "usage: orv_rc --rc FILE.rc --def FILE.def --function NAME --out "
                             "FILE.cpp [-I DIR]...\n"
                             "       orv_rc --def FILE.def --exports HEADER --array NAME --out "
                             "FILE.cpp\n");
        return 2;
    }
    std::string rcText, defText;
    if (!exportTable && !rc::ReadFile(rcFile, &rcText)) {
        std::fprintf(stderr, "%s:1: cannot read the file\n", rcFile.c_str());
        return 1;
    }
    if (!rc::ReadFile(defFile, &defText)) {
        std::fprintf(stderr, "%s:1: cannot read the file\n", defFile.c_str());
        return 1;
    }
    rc::Script script;
    rc::ModuleDefinition def;
    rc::Diagnostic error;
    if ((!exportTable && !rc::ParseScript(rcFile, rcText, includeDirs, &script, &error)) ||
        !rc::ParseModuleDefinition(defFile, defText, &def, &error)) {
        std::fprintf(stderr, "%s\n", error.Format().c_str());
        return 1;
    }
    std::string out = exportTable
                          ? rc::EmitExportTable(def, exportsHeader, array, defFile)
                          : rc::EmitModule(script, def, function, rcFile + " and " + defFile);
    std::string temp = outFile + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size() || std::fclose(f) != 0 ||
        std::rename(temp.c_str(), outFile.c_str()) != 0) {
        std::fprintf(stderr, "orv_rc: cannot write %s\n", outFile.c_str());
        return 1;
    }
    return 0;
}
