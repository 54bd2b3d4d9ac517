// Loaded modules, their instances and exports; procedure instances.
#include "platform/kernel/modules.h"

#include "platform/host_text.h"
#include "platform/kernel/faults.h"
#include "platform/kernel/kernel_state.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>

namespace platform {
namespace {

ModuleState& State() {
    return Kernel().modules;
}

// "c:\\windows\\PENWIN.DLL" -> "PENWIN".
std::string BareModuleName(const std::string& text) {
    // A colon also ends the folder part, so "c:penwin.dll" gives "PENWIN". Only the last extension
    // goes: "a.b.dll" gives "A.B", and ".exe" gives the empty text.
    size_t slash = text.find_last_of("/\\:");
    std::string base = slash == std::string::npos ? text : text.substr(slash + 1);
    size_t dot = base.rfind('.');
    if (dot != std::string::npos)
        base = base.substr(0, dot);
    return UpperCase(base);
}

// The pointer stays good while further modules load, since the vector holds each Module through a
// unique_ptr; FreeModule ends its life.
Module* FindModule(HMODULE handle) {
    for (auto& m : State().modules)
        if (m->handle == handle)
            return m.get();
    return nullptr;
}

} // namespace

HMODULE LoadModule(const std::string& name, const std::vector<ExportedEntry>& exports,
                   const std::string& fileName) {
    std::string bare = BareModuleName(name);
    // Bare names are unique among loaded modules: with "PENWIN.DLL" loaded, "penwin.exe" is
    // refused as well.
    if (bare.empty() || GetModuleHandle(bare.c_str()) != 0)
        return 0;
    ModuleState& s = State();
    auto m = std::make_unique<Module>();
    // Handles count up instead of filling gaps, so a stale handle does not at once name the next
    // module loaded.
    m->handle = s.nextModule++;
    m->name = bare;
    m->fileName = fileName.empty() ? bare + ".EXE" : fileName;
    m->exports = exports;
    m->usage = 1;
    // Read out now, because the move into the vector leaves m null.
    HMODULE handle = m->handle;
    s.modules.push_back(std::move(m));
    return handle;
}

void FreeModule(HMODULE module) {
    ModuleState& s = State();
    // Instances go with their module, so ModuleOfInstance cannot lead to one that is gone. erase()
    // returns the next position, which keeps the loop valid.
    for (auto it = s.instances.begin(); it != s.instances.end();)
        it = it->second == module ? s.instances.erase(it) : std::next(it);
    s.modules.erase(std::remove_if(s.modules.begin(), s.modules.end(),
                                   [&](const auto& m) { return m->handle == module; }),
                    s.modules.end());
    // With the handle cleared, LoadPenModule can load the module again.
    if (s.pen == module)
        s.pen = 0;
}

HINSTANCE CreateInstance(HMODULE module) {
    Module* m = FindModule(module);
    if (!m)
        return 0;
    ModuleState& s = State();
    HINSTANCE instance = s.nextInstance++;
    s.instances[instance] = module;
    return instance;
}

// Instances are looked up first; a value that is none of them is returned unchanged if it is a
// module's own handle, else the result is 0.
HMODULE ModuleOfInstance(HINSTANCE instance) {
    ModuleState& s = State();
    auto it = s.instances.find(instance);
    if (it != s.instances.end())
        return it->second;
    return FindModule(instance) ? instance : 0;
}

// Gives 0, not the existing handle, when the pen module is already loaded; PenModuleHandle returns
// that one.
HMODULE LoadPenModule(FARPROC registerPenApp) {
    ModuleState& s = State();
    if (s.pen != 0)
        return 0;
    s.pen = LoadModule("PENWIN", {{1, "RegisterPenApp", registerPenApp}}, "PENWIN.DLL");
    return s.pen;
}

HMODULE PenModuleHandle() {
    return State().pen;
}

int LiveProcInstanceCount() {
    return (int)State().procInstances.size();
}

} // namespace platform

using platform::State;

// Procedures here need no data-segment thunk: the callable instance is the procedure itself.
// Each one made is counted until it is freed, so leaks show in tests. Any instance handle is
// accepted, as Windows 3.1 does not check it either.
FARPROC WINAPI MakeProcInstance(FARPROC proc, HINSTANCE hinst) {
    (void)hinst;
    // The fault check comes first, so a call with a null proc is counted too.
    if (platform::ShouldFail("MakeProcInstance") || proc == nullptr)
        return nullptr;
    // A multiset, so a procedure made twice counts as two and needs two frees.
    State().procInstances.insert((uintptr_t)proc);
    return proc;
}

void WINAPI FreeProcInstance(FARPROC proc) {
    auto& live = State().procInstances;
    // Erasing by position drops one entry; erasing by value would drop every instance of the same
    // procedure. An unknown address is ignored.
    auto it = live.find((uintptr_t)proc);
    if (it != live.end())
        live.erase(it);
}

HMODULE WINAPI GetModuleHandle(LPCSTR lpszModuleName) {
    if (lpszModuleName == nullptr)
        return 0;
    std::string bare = platform::BareModuleName(lpszModuleName);
    for (auto& m : State().modules)
        if (m->name == bare)
            return m->handle;
    return 0;
}

FARPROC WINAPI GetProcAddress(HINSTANCE hinst, LPCSTR lpszProcName) {
    platform::Module* m = platform::FindModule(platform::ModuleOfInstance(hinst));
    if (!m || lpszProcName == nullptr)
        return nullptr;
    if (IS_INTRESOURCE(lpszProcName)) {
        // The pointer's value is itself the ordinal here and must not be read as text. Exports
        // with ordinal 0 can be found by name only.
        uint16_t ordinal = (uint16_t)(uintptr_t)lpszProcName;
        for (const auto& e : m->exports)
            if (e.ordinal != 0 && e.ordinal == ordinal)
                return e.proc;
        return nullptr;
    }
    // Both sides are upper-cased, so letter case does not matter; exports without a name are
    // skipped, so "" matches nothing.
    std::string wanted = platform::UpperCase(lpszProcName);
    for (const auto& e : m->exports)
        if (!e.name.empty() && platform::UpperCase(e.name) == wanted)
            return e.proc;
    return nullptr;
}

int16_t WINAPI GetModuleFileName(HINSTANCE hinst, LPSTR lpszFilename, int16_t cbFileName) {
    platform::Module* m = platform::FindModule(platform::ModuleOfInstance(hinst));
    if (!m || lpszFilename == nullptr || cbFileName <= 0)
        return 0;
    // One byte is kept for the terminating zero: "PENWIN.DLL" with cbFileName 5 copies "PENW" and
    // returns 4.
    size_t n = std::min(m->fileName.size(), (size_t)cbFileName - 1);
    std::memcpy(lpszFilename, m->fileName.data(), n);
    lpszFilename[n] = 0;
    return (int16_t)n;
}

int16_t WINAPI GetModuleUsage(HINSTANCE hinst) {
    platform::Module* m = platform::FindModule(platform::ModuleOfInstance(hinst));
    if (!m)
        return 0;
    // The larger of the two counts wins: LoadModule sets usage to 1, so a module without instances
    // gives 1, and one with three gives 3.
    int n = 0;
    for (const auto& [inst, mod] : State().instances)
        if (mod == m->handle)
            ++n;
    return (int16_t)std::max(n, m->usage);
}
