#include "shell/pen_registration.h"

namespace {

typedef void(WINAPI* RegisterPenAppProc)(WORD flags, BOOL registering);

// The pen extension's own name for its entry, not a text of this program.
const char RegisterPenAppName[] = "RegisterPenApp";
const WORD PenAppFlags = 1;

RegisterPenAppProc PenEntry;

} // namespace

void RegisterWithPen(void) {
    HMODULE penModule = (HMODULE)GetSystemMetrics(SM_PENWINDOWS);
    if (penModule == 0)
        return;
    PenEntry = (RegisterPenAppProc)GetProcAddress(penModule, RegisterPenAppName);
    if (PenEntry != 0)
        PenEntry(PenAppFlags, TRUE);
}

void WithdrawFromPen(void) {
    if (PenEntry == 0)
        return;
    PenEntry(PenAppFlags, FALSE);
    PenEntry = 0;
}

void ResetPenRegistration(void) {
    PenEntry = 0;
}
