// The colour chooser's dialog template, held in memory: the short form of the "Color" dialog.
#pragma once

#include "platform/kernel/resources_data.h"

namespace platform {

// Control ids, as the common-dialog templates of Windows 3.1 number them.
constexpr int16_t kDefineCustomColoursId = 719;
constexpr int16_t kBasicColoursId = 720;
constexpr int16_t kCustomColoursId = 721;

extern const DialogTemplateData kColourChooserTemplate;

} // namespace platform
