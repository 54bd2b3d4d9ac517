// The Win16 API subset this program is written against: names, types and constant values as
// on the 16-bit platform. Program code includes this header and nothing else of the platform.
#pragma once

#include "win16/types.h"

#if __has_include("win16/memory.h")
#include "win16/memory.h" // GlobalAlloc family
#endif
#if __has_include("win16/strings.h")
#include "win16/strings.h" // lstrlen, lstrcmpi, AnsiUpper, wsprintf
#endif
#if __has_include("win16/profile.h")
#include "win16/profile.h" // GetPrivateProfileInt/String, WritePrivateProfileString
#endif
#if __has_include("win16/resources.h")
#include "win16/resources.h" // LoadString, LoadIcon, dialog templates
#endif
#if __has_include("win16/modules.h")
#include "win16/modules.h" // MakeProcInstance, GetProcAddress, GetModuleHandle, GetTickCount
#endif
#if __has_include("win16/user.h")
#include "win16/user.h" // windows, messages, timers, focus, cursor, hooks, painting
#endif
#if __has_include("win16/gdi.h")
#include "win16/gdi.h" // device contexts, bitmaps, brushes, pixels
#endif
#if __has_include("win16/dialogs.h")
#include "win16/dialogs.h" // dialog manager and controls
#endif
