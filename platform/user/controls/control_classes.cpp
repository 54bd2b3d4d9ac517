// Registering the standard control classes.
#include "platform/user/controls/controls.h"

namespace platform {

void RegisterSystemControlClasses() {}

} // namespace platform
