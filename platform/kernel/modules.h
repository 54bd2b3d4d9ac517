// Module and instance bookkeeping behind win16/modules.h, for the launcher and tests.
#pragma once

#include <win16/modules.h>

#include <string>
#include <vector>

namespace platform {

struct ExportedEntry {
    uint16_t ordinal; // 0: by name only
    std::string name; // as exported; empty: by ordinal only
    FARPROC proc;
};

// Loads a module: a new module handle that GetModuleHandle(name) and GetProcAddress find.
// Returns 0 when a module of that name is loaded already or the name is empty.
HMODULE LoadModule(const std::string& name, const std::vector<ExportedEntry>& exports,
                   const std::string& fileName = std::string());
void FreeModule(HMODULE module);

// A new instance of a loaded module (its own handle, distinct from the module's); 0 when
// `module` is not loaded.
HINSTANCE CreateInstance(HMODULE module);
HMODULE ModuleOfInstance(HINSTANCE instance); // the module of an instance or module handle; 0

// The pen extension: a module named "PENWIN" exporting "RegisterPenApp" (ordinal 1) as
// `registerPenApp`. GetSystemMetrics(SM_PENWINDOWS) reports its handle while it is loaded.
HMODULE LoadPenModule(FARPROC registerPenApp);
HMODULE PenModuleHandle();

// Procedure instances made by MakeProcInstance and not yet freed (for leak checks).
int LiveProcInstanceCount();

// The previous instance across processes. Takes a lock keyed by the user, `moduleName` and
// `displayName`; the lock lives until ReleaseInstanceLock or the process's end (a crash
// releases it). Returns 0 when no other process holds it (this process now does), otherwise a
// non-zero instance handle that stands for the running instance.
HINSTANCE ClaimInstanceLock(const std::string& moduleName, const std::string& displayName,
                            HINSTANCE instance);
void ReleaseInstanceLock();

// The folder for the platform's per-user runtime files (instance locks, registered messages):
// $XDG_RUNTIME_DIR/orvfal when that is set, else /tmp/orvfal-<uid>. Created (mode 0700) on
// first use; empty when that failed. SetRuntimeDirectory overrides it (tests; "" restores).
std::string RuntimeDirectory();
void SetRuntimeDirectory(const std::string& path);

} // namespace platform
