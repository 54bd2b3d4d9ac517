// Module and instance bookkeeping behind win16/modules.h, for the launcher and tests.
#pragma once

#include <win16/modules.h>

#include <string>
#include <vector>

namespace platform {

struct ExportedEntry {
    uint16_t ordinal; // 0: by name only
    std::string name; // upper case as exported; empty: by ordinal only
    FARPROC proc;
};

// Loads a module: a new module handle that GetModuleHandle(name) and GetProcAddress find.
// Returns 0 when a module of that name is loaded already.
HMODULE LoadModule(const std::string& name, const std::vector<ExportedEntry>& exports,
                   const std::string& fileName = std::string());
void FreeModule(HMODULE module);

// A new instance of a loaded module (its own handle, distinct from the module's).
HINSTANCE CreateInstance(HMODULE module);
HMODULE ModuleOfInstance(HINSTANCE instance); // 0 when unknown
bool IsInstance(HINSTANCE instance);

// The pen extension: a module named "PENWIN" exporting "RegisterPenApp" (ordinal 1) that calls
// `registerPenApp`. GetSystemMetrics(SM_PENWINDOWS) reports its handle while it is loaded.
HMODULE LoadPenModule(FARPROC registerPenApp);
HMODULE PenModuleHandle();

// Procedure instances made by MakeProcInstance and not yet freed (for leak checks).
int LiveProcInstanceCount();

// The previous instance across processes. Takes a lock keyed by the user, `moduleName` and
// `displayName`; the lock lives as long as the process (a crash releases it). Returns 0 when no
// other process holds it (this process now does), otherwise a non-zero instance handle that
// stands for the running instance. `instance` is recorded for later runs to see.
HINSTANCE ClaimInstanceLock(const std::string& moduleName, const std::string& displayName,
                            HINSTANCE instance);
void ReleaseInstanceLock();

// The folder for the platform's per-user runtime files: $XDG_RUNTIME_DIR/orvfal when that is
// set, else /tmp/orvfal-<uid>. Created (mode 0700) on first use; empty when that failed.
std::string RuntimeDirectory();

// Forget every module, instance and procedure instance; release the instance lock (tests).
void ResetModules();

} // namespace platform
