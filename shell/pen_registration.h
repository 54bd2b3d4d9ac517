// Registration with the platform's pen extension, when one is loaded and offers it.
#pragma once

#include <win16.h>

// Looks up "RegisterPenApp" in the pen extension's module and calls it with (1, TRUE); keeps
// the entry for WithdrawFromPen. Calls nothing without a pen extension or without the entry.
void RegisterWithPen(void);
// Calls the kept entry with (1, FALSE) and forgets it; nothing when none was found.
void WithdrawFromPen(void);
// Forgets the kept entry (tests).
void ResetPenRegistration(void);
