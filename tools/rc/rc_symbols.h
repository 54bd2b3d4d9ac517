// The platform's named constants that resource scripts use (window, dialog and control styles,
// dialog command ids, version-record flags), known to the compiler without any #include. Those
// that the public API headers (platform/include/win16) define are tested against the headers'
// values (tests/tools/rc/builtin_constants_test.cpp).
#pragma once

#include <cstdint>
#include <string>

namespace rc {

// The value of a built-in constant; false when `name` is none of them.
bool BuiltinConstant(const std::string& name, uint32_t* value);

} // namespace rc
