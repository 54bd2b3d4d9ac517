// The system's stock icons (IDI_*): the platform's own .ico files (icons/), compiled in.
#include "platform/kernel/resources.h"
#include "platform/kernel/resources_data.h"
#include "platform/kernel/resources_ico.h"

const platform::ModuleResources& StockIconResources();

namespace platform {
namespace {

const IconResourceData* StockIconData(uint16_t id) {
    const ModuleResources& r = StockIconResources();
    // Entries identified by name are passed over whatever their ordinal holds.
    for (uint16_t i = 0; i < r.iconCount; ++i)
        if (r.icons[i].id.name == nullptr && r.icons[i].id.ordinal == id)
            return &r.icons[i];
    return nullptr;
}

} // namespace

bool IsStockIcon(uint16_t id) {
    return StockIconData(id) != nullptr;
}

// An unknown id and an icon that fails to decode both give a picture without images; IsStockIcon
// tells the two apart.
IconPicture StockIcon(uint16_t id) {
    IconPicture picture;
    std::string error;
    const IconResourceData* data = StockIconData(id);
    // After a failed decode the picture is replaced by an empty one, so no partly decoded images
    // get out.
    if (data && !DecodeIcoFile(data->bytes, data->size, &picture, &error))
        picture = IconPicture();
    return picture;
}

} // namespace platform
