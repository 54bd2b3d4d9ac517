// RunLauncher: from argv to a run of the module on a display.
#include "platform/launcher/launcher.h"

#include "platform/display/headless/headless_display.h"
#include "platform/kernel/faults.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/tick.h"
#include "platform/launcher/dialog_preview.h"
#include "platform/launcher/launcher_options.h"
#include "platform/tovrik2/tovrik2.h"
#include "platform/user/window_system.h"

#if __has_include("platform/kernel/windows_directory.h")
#include "platform/kernel/windows_directory.h"
#define ORV_HAVE_WINDOWS_DIRECTORY 1
#endif
#ifdef ORV_HAVE_TOVRIK2
#include "platform/tovrik2/tovrik2.h"
#endif
#if defined(ORV_HAVE_X11) && __has_include("platform/display/x11/x11_display.h")
#include "platform/display/x11/x11_display.h"
#define ORV_USE_X11 1
#endif

#include <win16/user.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

uint32_t DisplayClock(void* context) {
    return static_cast<Display*>(context)->Now();
}

int Fail(const std::string& line) {
    std::fprintf(stderr, "orvfal: %s\n", line.c_str());
    return 2;
}

std::unique_ptr<Display> OpenHeadless(const LauncherOptions& o, std::string* error) {
    HeadlessOptions h;
    h.width = o.width;
    h.height = o.height;
    h.desktopPng = o.desktopPng;
    h.maxTime = o.maxTime;
    // Without a script the run lasts until --max-time; with neither it ends at the program's
    // first wait, as a run that nothing will ever end must not spin on in virtual time.
    h.endWhenScriptDone = !o.scriptFile.empty() || o.maxTime == 0;
    if (!o.scriptFile.empty()) {
        std::string text;
        if (!ReadScriptFile(o.scriptFile, &text, error) ||
            !ParseScript(text, o.scriptFile, o.width, o.height, &h.script, error))
            return nullptr;
    }
    return HeadlessDisplay::Create(h, error);
}

std::unique_ptr<Display> OpenHost(const LauncherOptions& o, std::string* error) {
    if (o.headless)
        return OpenHeadless(o, error);
    const char* name = o.displayName.empty() ? std::getenv("DISPLAY") : o.displayName.c_str();
    if (!name || !*name) {
        *error = "no display found (DISPLAY is not set); run with --headless for the virtual "
                 "screen";
        return nullptr;
    }
#ifdef ORV_USE_X11
    X11Options x;
    if (!o.present.empty() && !ParseX11Present(o.present, &x.present)) {
        *error = "--present: expected changed, tiles, points or whole, not \"" + o.present + "\"";
        return nullptr;
    }
    return CreateX11Display(name, x, error);
#else
    *error = "this build has no X11 display; run with --headless for the virtual screen";
    return nullptr;
#endif
}

} // namespace

int RunLauncher(int argc, char** argv, const ModuleDefinition& module) {
    LauncherOptions o;
    std::string error;
    if (!ParseLauncherOptions(argc, argv, &o, &error))
        return Fail(error);
    if (o.help) {
        std::fputs(LauncherUsage(argc > 0 ? argv[0] : nullptr).c_str(), stdout);
        return 0;
    }
    if (o.version) {
        if (module.version)
            std::printf("%s %s\n", module.name ? module.name : "module", module.version);
        else
            std::printf("%s\n", module.name ? module.name : "module");
        return 0;
    }
    if (!o.present.empty() && o.headless)
        return Fail("--present applies to the X11 display only");

    ResetFaults();
    for (const std::string& spec : o.faults)
        if (!ArmFaultsFromSpec(spec, &error))
            return Fail("--fail: " + error);

    std::unique_ptr<Display> display = OpenHost(o, &error);
    if (!display)
        return Fail(error);

#ifdef ORV_HAVE_WINDOWS_DIRECTORY
    if (o.windowsDirGiven)
        SetWindowsDirectory(o.windowsDir);
#else
    if (o.windowsDirGiven)
        return Fail("this build cannot choose the Windows directory");
#endif

    // Headless runs start their clock at --clock-start (0 by default); on a real display the
    // host's clock counts on unless a start is given.
    uint32_t start = o.clockStartGiven || o.headless ? o.clockStart : display->Now();
    SetTickSource(DisplayClock, display.get(), start);

    StartWindowSystem(display.get());
    // The support library comes up with the program: its spin class must exist before any
    // dialog names it.
    SetSupportNetworkAvailable(o.network);
    RegisterSpinControlClass();

    std::vector<ExportedEntry> exports;
    for (int i = 0; i < module.exportCount; ++i)
        exports.push_back({module.exports[i].ordinal,
                           module.exports[i].name ? module.exports[i].name : "",
                           module.exports[i].proc});
    HMODULE moduleHandle = LoadModule(module.name ? module.name : "MODULE", exports);
    HINSTANCE instance = CreateInstance(moduleHandle);
    if (!moduleHandle || !instance) {
        StopWindowSystem();
        return Fail("the module cannot be loaded");
    }
    std::string displayKey = o.displayName;
    if (displayKey.empty())
        displayKey = o.headless ? "headless-" + std::to_string((long)getpid())
                                : std::string(std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
    HINSTANCE previous =
        ClaimInstanceLock(module.name ? module.name : "MODULE",
                          (o.headless ? "headless:" : "x11:") + displayKey, instance);
    if (module.bindResources) {
        module.bindResources(instance);
        module.bindResources(moduleHandle);
    }

    std::vector<char> commandLine(o.commandLine.begin(), o.commandLine.end());
    commandLine.push_back(0);
    int16_t code = 0;
    bool previewFailed = false;
    if (!o.showDialog.empty()) {
#ifdef ORV_HAVE_TOVRIK2
        // The templates name the support library's spin control, which its attach would
        // register; the preview attaches nothing.
        RegisterSpinControlClass();
#endif
        previewFailed = !RunDialogPreview(instance, o.showDialog, &error);
    } else if (module.entry)
        code = module.entry(instance, previous, commandLine.data(), SW_SHOWNORMAL);

    bool forced = TerminateRequested();
    StopWindowSystem();
    ReleaseInstanceLock();
    SetTickSource(nullptr, nullptr, GetTickCount());
    display.reset();
    if (previewFailed)
        return Fail(error);
    return forced ? kForcedEndExitCode : (int)code;
}

} // namespace platform
