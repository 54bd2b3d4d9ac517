// The platform side of module resources: binding a module's compiled resources to an instance,
// the parsed dialog templates for the dialog manager, and the decoded icon pictures for GDI.
#pragma once

#include "platform/kernel/resources_data.h"

#include <win16/resources.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// From now on LoadString, LoadIcon, FindResource and FindDialogTemplate for `instance` serve
// `resources` (which must outlive the binding). Binding again replaces; null unbinds. Bind the
// module handle too if the program passes it where an instance is expected.
void BindModuleResources(HINSTANCE instance, const ModuleResources* resources);
const ModuleResources* BoundResources(HINSTANCE instance); // null when none is bound

// The dialog template `name` (MAKEINTRESOURCE(id), or a name, case ignored) of the instance;
// null when there is none. The template lives as long as the binding's data.
const DialogTemplateData* FindDialogTemplate(HINSTANCE instance, LPCSTR name);

// One image of an icon, decoded: pixels top row first, left to right.
struct IconImage {
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t bitCount = 0;        // bits per pixel of the source image: 1, 4, 8, 24 or 32
    std::vector<uint32_t> colors; // 0x00RRGGBB for each pixel
    std::vector<uint8_t> mask;    // for each pixel: 1 where the screen shows through (AND mask)
};

struct IconPicture {
    std::vector<IconImage> images; // in the order of the icon file's directory
    // The image to draw on a display of `bitsPerPixel`: the one nearest 32 x 32 among those with
    // at most that many colours (a monochrome display takes the 1-bit image when there is one).
    const IconImage* Best(uint16_t bitsPerPixel) const;
};

// The picture behind a handle that LoadIcon returned; null for anything else.
const IconPicture* IconFromHandle(HICON icon);

} // namespace platform
