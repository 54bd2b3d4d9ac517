/*
 * Keeps the table of built-in displays and picks one for a run. A display named in the options is
 * looked up and then asked whether it can run; without a name the first available driver in table
 * order wins. Both ways yield a pointer into the table, or null with a reason.
 */
#include "platform/launcher/display_drivers.h"

namespace platform {

// The table is static, so driver pointers taken from it stay valid after the call.
std::span<const DisplayDriver> DisplayDrivers() {
    static const DisplayDriver drivers[] = {
#ifdef ORV_DISPLAY_WAYLAND
        WaylandDriver(),
#endif
#ifdef ORV_DISPLAY_X11
        X11Driver(),
#endif
        HeadlessDriver(),
    };
    return drivers;
}

const DisplayDriver* FindDisplayDriver(const std::string& name) {
    for (const DisplayDriver& d : DisplayDrivers())
        if (name == d.name)
            return &d;
    return nullptr;
}

std::string DisplayDriverNames() {
    std::string names;
    for (const DisplayDriver& d : DisplayDrivers())
        names += std::string(names.empty() ? "" : ", ") + d.name;
    return names;
}

const DisplayDriver* ChooseDisplayDriver(const LauncherOptions& o, std::string* error) {
    if (!o.display.empty()) {
        const DisplayDriver* d = FindDisplayDriver(o.display);
        std::string why;
        if (d && !d->available(o, &why)) {
            *error = why + "; run with --headless for the virtual screen";
            return nullptr;
        }
        if (!d)
            *error = "--display: no display \"" + o.display + "\" in this build (" +
                     DisplayDriverNames() + ")";
        return d;
    }
    std::string reasons;
    for (const DisplayDriver& d : DisplayDrivers()) {
        std::string why;
        if (d.onlyWhenNamed)
            continue;
        if (d.available(o, &why))
            return &d;
        // Each refusal is kept, joined by "; ", so a failure explains every driver that was tried.
        reasons += (reasons.empty() ? "" : "; ") + why;
    }
    *error = (reasons.empty() ? "no display can be opened here" : reasons) +
             "; run with --headless for the virtual screen";
    return nullptr;
}

} // namespace platform
