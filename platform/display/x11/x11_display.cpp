// Placeholder until the backend lands: reports that the X11 display is not available yet.
#include "platform/display/x11/x11_display.h"

namespace platform {

std::unique_ptr<Display> CreateX11Display(const char* displayName, const X11Options& options,
                                          std::string* error) {
    (void)displayName;
    (void)options;
    if (error)
        *error = "the X11 display is not built yet";
    return nullptr;
}

std::unique_ptr<Display> CreateX11Display(const char* displayName, std::string* error) {
    return CreateX11Display(displayName, X11Options{}, error);
}

} // namespace platform
