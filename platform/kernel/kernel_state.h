// The kernel's share of the platform's state: the clock, fault points, modules and instances,
// global memory, bound resources and the folders the platform works in.
#pragma once

#include "platform/kernel/modules.h"
#include "platform/kernel/profile_cache.h"
#include "platform/kernel/resources.h"
#include "platform/kernel/tick.h"
#include "platform/session/platform.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform {

uint32_t HostMilliseconds(void*);

struct TickState {
    TickSource source = HostMilliseconds;
    void* context = nullptr;
    uint32_t start = 0;
    uint32_t origin = 0; // source's value when the start was set
    bool relative = false;
};

struct FaultPoint {
    unsigned calls = 0;
    std::set<unsigned> failAt;
    unsigned failFrom = 0; // 0: none
};

struct Module {
    HMODULE handle = 0;
    std::string name; // upper case, no folder, no extension
    std::string fileName;
    std::vector<ExportedEntry> exports;
    int usage = 0;
};

// Module and instance handles come from separate ranges so that one can never be taken for
// the other; both stay clear of the window and GDI handle ranges only by convention (Win16
// handles of different kinds may coincide, and nothing here compares across kinds).
constexpr HMODULE kFirstModule = 0x1000;
constexpr HINSTANCE kFirstInstance = 0x2000;

struct ModuleState {
    std::vector<std::unique_ptr<Module>> modules;
    std::map<HINSTANCE, HMODULE> instances;
    HMODULE nextModule = kFirstModule;
    HINSTANCE nextInstance = kFirstInstance;
    HMODULE pen = 0;
    std::multiset<uintptr_t> procInstances;
};

// The flock that says "an instance runs"; the platform's end drops it.
struct InstanceLock {
    int fd = -1;
    InstanceLock() = default;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();
};

struct GlobalBlock {
    bool used = false;
    BYTE* data = nullptr; // null while discarded (size 0)
    DWORD size = 0;
    UINT flags = 0; // GMEM_MOVEABLE, GMEM_DISCARDABLE as given
    WORD locks = 0;
};

// Owns the blocks' memory: the platform's end frees every block still allocated.
struct GlobalBlocks {
    std::vector<GlobalBlock> blocks;
    GlobalBlocks() = default;
    GlobalBlocks(const GlobalBlocks&) = delete;
    GlobalBlocks& operator=(const GlobalBlocks&) = delete;
    ~GlobalBlocks();
};

struct ResourceState {
    std::map<HINSTANCE, const ModuleResources*> bindings;
    // Loaded icons: the same resource (module data and index, or stock id) keeps its handle.
    std::map<std::pair<const void*, uint32_t>, HICON> loaded;
    std::map<HICON, std::unique_ptr<IconPicture>> pictures;
};

struct KernelState {
    TickState tick;
    std::map<std::string, FaultPoint, std::less<>> faults;
    // The launcher's or a test's choice; empty for the default (windows_directory.h).
    std::string windowsDirectory;
    std::string runtimeDirectory; // likewise (modules.h)
    ModuleState modules;
    InstanceLock instanceLock;
    GlobalBlocks memory;
    ResourceState resources;
    KeptProfile profile;
};

inline KernelState& Kernel() {
    return CurrentPlatform().Kernel();
}

} // namespace platform
