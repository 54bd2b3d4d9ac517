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

} // namespace rc
