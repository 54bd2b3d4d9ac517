// The table of every fault point the platform checks. Each new point that ShouldFail checks
// gets its name here: the launcher's --fail takes only names in this table, so that a name
// typed wrong is refused instead of arming a point that never fires (a test compares the
// table with the sources).
#include "platform/kernel/faults.h"

#include <algorithm>

namespace platform {
namespace {

constexpr std::string_view kFaultPoints[] = {
    // Kernel: memory, procedure instances, profiles.
    "GlobalAlloc",
    "GlobalReAlloc",
    "MakeProcInstance",
    "GetPrivateProfileInt",
    "GetPrivateProfileString",
    "WritePrivateProfileString",
    "ProfileRead",
    "ProfileTempWrite",
    "ProfileRename",
    "ProfileWriterCrash",
    // Window manager.
    "RegisterClass",
    "CreateWindowEx",
    "RegisterWindowMessage",
    "SetTimer",
    "GetDC",
    "DialogBox",
    "CreateDialog",
    "MessageBox",
    // GDI.
    "CreateCompatibleDC",
    "CreateCompatibleBitmap",
    "SelectObject",
    "CreateSolidBrush",
    "CreateFont",
    // Help, the common dialogs, the support library.
    "WinHelp",
    "ChooseColor",
    "SupportAttach",
    // The displays.
    "CreateHostWindow",
    "XShmAttach",
    "XCreateImage",
};

} // namespace

std::vector<std::string_view> KnownFaultPoints() {
    std::vector<std::string_view> names(std::begin(kFaultPoints), std::end(kFaultPoints));
    std::sort(names.begin(), names.end());
    return names;
}

bool IsKnownFaultPoint(std::string_view name) {
    return std::find(std::begin(kFaultPoints), std::end(kFaultPoints), name) !=
           std::end(kFaultPoints);
}

} // namespace platform
