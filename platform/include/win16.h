// The Win16 API subset this program is written against: names, types and constant values as
// on the 16-bit platform. Program code includes this header and nothing else of the platform.
#pragma once

#include "win16/types.h"

#include "win16/commdlg.h"   // ChooseColor
#include "win16/dialogs.h"   // dialog manager, controls, message boxes, system menu, WinHelp
#include "win16/gdi.h"       // device contexts, bitmaps, brushes, pixels, fonts and text
#include "win16/memory.h"    // GlobalAlloc family
#include "win16/modules.h"   // MakeProcInstance, GetProcAddress, GetModuleHandle, GetTickCount
#include "win16/profile.h"   // GetPrivateProfileInt/String, WritePrivateProfileString
#include "win16/resources.h" // LoadString, LoadIcon, dialog templates
#include "win16/strings.h"   // lstrlen, lstrcmpi, AnsiUpper, wsprintf
#include "win16/user.h"      // windows, messages, timers, focus, cursor, hooks, painting
