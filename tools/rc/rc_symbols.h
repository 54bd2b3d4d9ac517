// The platform's named constants that resource scripts use (window, dialog and control styles,
// dialog command ids, version-record flags), known to the compiler without any #include.
#pragma once

#include <cstdint>
#include <string>

namespace rc {

// The value of a built-in constant; false when `name` is none of them.
bool BuiltinConstant(const std::string& name, uint32_t* value);

} // namespace rc
