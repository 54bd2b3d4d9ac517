// The process-wide values of common/app_instance.h. The start-up code sets them.
#include "common/app_instance.h"

HINSTANCE AppInstance;
char SectionName[SECTION_NAME_ROOM];
UINT HelpMessage;
