// The resource-script (.rc) parser: STRINGTABLE, DIALOG, ICON and VERSIONINFO resources.
#pragma once

#include "tools/rc/rc_model.h"

#include <string>
#include <vector>

namespace rc {

// Parses `text` (the contents of `file`) into *out. Icon files are read relative to the script's
// folder (then `includeDirs`) and must decode as icons. False with *error on the first failure.
bool ParseScript(const std::string& file, const std::string& text,
                 const std::vector<std::string>& includeDirs, Script* out, Diagnostic* error);

} // namespace rc
