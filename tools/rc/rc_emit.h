// Emits a parsed script and module definition as C++ source: constant data of the types in
// platform/kernel/resources_data.h and one accessor function returning the module's record.
#pragma once

#include "tools/rc/rc_model.h"

#include <string>

namespace rc {

// `function` is the accessor's name, e.g. "OrvfalResources"; `sources` names the inputs in the
// generated file's header comment.
std::string EmitModule(const Script& script, const ModuleDefinition& def,
                       const std::string& function, const std::string& sources);

// The module's export table for the launcher (platform::ModuleExport, platform/launcher/
// launcher.h): each export of the .def by ordinal and name, with the address of the procedure of
// that name, which `header` declares. `array` names the table; `<array>Count` its length.
std::string EmitExportTable(const ModuleDefinition& def, const std::string& header,
                            const std::string& array, const std::string& sources);

} // namespace rc
