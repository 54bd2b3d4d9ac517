// The module-definition (.def) parser: NAME, DESCRIPTION, EXETYPE, PROTMODE, STUB, CODE, DATA,
// HEAPSIZE, STACKSIZE, EXPORTS and IMPORTS.
#pragma once

#include "tools/rc/rc_model.h"

#include <string>

namespace rc {

bool ParseModuleDefinition(const std::string& file, const std::string& text, ModuleDefinition* out,
                           Diagnostic* error);

} // namespace rc
