// The ORVFAL module's compiled resources (orvfal.rc and orvfal.def), for the launcher to bind to
// the program's instance: platform::BindModuleResources(instance, &OrvfalResources()).
#pragma once

#include "platform/kernel/resources_data.h"

const platform::ModuleResources& OrvfalResources();
