// Fault injection: make the Nth call of a named platform operation fail.
//
// Every platform call whose failure the program handles asks ShouldFail() with its own name
// ("GlobalAlloc", "SetTimer", "GetDC", ...). Tests arm faults directly; the launcher arms them
// from the command line ("--fail GlobalAlloc:3,SetTimer:1").
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The nth call (counting from 1, since the last reset) of `point` fails. Several may be armed.
void FailNthCall(std::string_view point, unsigned nth);

// Every call of `point` from the nth on fails.
void FailFromCall(std::string_view point, unsigned nth);

// Counts one call of `point`; true when this call must fail.
bool ShouldFail(std::string_view point);

// Calls of `point` counted since the last reset.
unsigned CallCount(std::string_view point);

// Forget every armed fault and every count of the current platform (a test's cases in turn; a
// new platform starts with none).
void ResetFaults();

// Arms "name:n[,name:n...]" ("name:n+" fails from the nth call on). False, with a message in
// *error, when the text is malformed or names no known fault point (the message lists them);
// nothing is armed then.
bool ArmFaultsFromSpec(std::string_view spec, std::string* error);

// Every fault point the platform checks, in alphabetical order (fault_points.cpp).
std::vector<std::string_view> KnownFaultPoints();
bool IsKnownFaultPoint(std::string_view name);

} // namespace platform
