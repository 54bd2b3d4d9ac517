// RunLauncher: from argv to a run of the module on a display.
#include "platform/launcher/launcher.h"

#include "platform/display/record/screen_recorder.h"
#include "platform/kernel/faults.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/tick.h"
#include "platform/kernel/windows_directory.h"
#include "platform/launcher/dialog_preview.h"
#include "platform/launcher/display_drivers.h"
#include "platform/launcher/launcher_options.h"
#include "platform/session/platform.h"
#include "platform/tovrik2/stand_in.h"
#include "platform/user/window_system.h"

#include <win16/user.h>

#include <cstdio>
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

// The name a control panel lists the module by: its description after the screen savers'
// "SCRNSAVE :" tag.
std::string ListedName(const ModuleDefinition& module) {
    std::string text = module.description ? module.description : "";
    const std::string tag = "SCRNSAVE :";
    if (text.rfind(tag, 0) == 0)
        text = text.substr(tag.size());
    if (text.empty())
        text = module.name ? module.name : "module";
    return text;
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
        std::printf("%s%s%s\n", module.name ? module.name : "module", module.version ? " " : "",
                    module.version ? module.version : "");
        if (module.description && *module.description)
            std::printf("%s\n", ListedName(module).c_str());
        return 0;
    }
    // Everything from here on, the options given and the faults armed included, is the run's
    // platform, and goes with it.
    Platform platform;
    for (const std::string& spec : o.faults)
        if (!ArmFaultsFromSpec(spec, &error))
            return Fail("--fail: " + error);

    o.previewTitle = ListedName(module);
    const DisplayDriver* driver = ChooseDisplayDriver(o, &error);
    if (!driver)
        return Fail(error);

    std::unique_ptr<Display> display = driver->create(o, &error);
    if (!display)
        return Fail(error);

    std::unique_ptr<ScreenRecorder> recorder;
    if (!o.recordFile.empty()) {
        recorder = ScreenRecorder::Open({o.recordFile, o.recordFps, o.recordScale, !o.headless},
                                        display->ScreenWidth(), display->ScreenHeight(), &error);
        if (!recorder)
            return Fail(error);
    }

    if (o.windowsDirGiven)
        SetWindowsDirectory(o.windowsDir);

    // The tick count starts where the display's clock is (0 on the virtual screen) unless a
    // start is given.
    uint32_t start = o.clockStartGiven ? o.clockStart : display->Now();
    SetTickSource(DisplayClock, display.get(), start);

    StartWindowSystem(display.get());
    WatchScreen(recorder.get());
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
    HINSTANCE previous =
        ClaimInstanceLock(module.name ? module.name : "MODULE",
                          std::string(driver->name) + ":" + driver->screenName(o), instance);
    if (module.bindResources) {
        module.bindResources(instance);
        module.bindResources(moduleHandle);
    }

    if (o.commandLine.empty() && display->Hosted() && module.hostedCommandLine)
        o.commandLine = module.hostedCommandLine;
    std::vector<char> commandLine(o.commandLine.begin(), o.commandLine.end());
    commandLine.push_back(0);
    int16_t code = 0;
    bool previewFailed = false;
    if (!o.showDialog.empty()) {
        // The templates name the support library's spin control, which its attach would
        // register; the preview attaches nothing.
        RegisterSpinControlClass();
        previewFailed = !RunDialogPreview(instance, o.showDialog, &error);
    } else if (module.entry)
        code = module.entry(instance, previous, commandLine.data(), SW_SHOWNORMAL);

    // A preview the user closed ends as an ordinary run, with 0.
    const bool closed = display->ClosedByUser();
    const bool forced = TerminateRequested() && !closed;
    // The recording ends with the screen as the run left it, before its windows are torn down.
    if (recorder) {
        WatchScreen(nullptr);
        if (!recorder->Finish(display->Now(), &error))
            std::fprintf(stderr, "orvfal: --record: %s\n", error.c_str());
    }
    StopWindowSystem();
    display.reset();
    if (previewFailed)
        return Fail(error);
    return closed ? 0 : forced ? kForcedEndExitCode : (int)code;
}

} // namespace platform
