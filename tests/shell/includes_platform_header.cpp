// Built only by the ProgramIncludes tests: a program file that reaches for a platform-internal
// header, which must not build against the program's targets.
#include "platform/kernel/faults.h"

int IncludesPlatformHeader() {
    return 0;
}
