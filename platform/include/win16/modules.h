// Modules and instances: callable procedure instances, exported entries, module handles, and
// the system clock.
#pragma once

#include "win16/types.h"

// A callable instance of `proc` bound to `hinst`'s data; 0 when none can be made.
FARPROC WINAPI MakeProcInstance(FARPROC proc, HINSTANCE hinst);
void WINAPI FreeProcInstance(FARPROC proc);

// The module loaded under `name` (upper or lower case, with or without ".EXE"/".DLL"), or 0.
HMODULE WINAPI GetModuleHandle(LPCSTR lpszModuleName);
// An entry the module exports, by name or by ordinal (MAKEINTRESOURCE(n)); 0 when it has none.
// hinst may be the module's handle or any of its instances'.
FARPROC WINAPI GetProcAddress(HINSTANCE hinst, LPCSTR lpszProcName);
int16_t WINAPI GetModuleFileName(HINSTANCE hinst, LPSTR lpszFilename, int16_t cbFileName);
int16_t WINAPI GetModuleUsage(HINSTANCE hinst);

// Milliseconds since the system started (wraps after 49.7 days).
DWORD WINAPI GetTickCount(void);
DWORD WINAPI GetCurrentTime(void);
