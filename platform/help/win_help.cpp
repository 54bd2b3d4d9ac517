// WinHelp: the help engine's entry. It reads the named help file afresh on every call, so a
// file that changed or went away since the last call is noticed at once.
#include "platform/help/help_files.h"
#include "platform/help/help_window.h"
#include "platform/kernel/faults.h"

#include <win16/dialogs.h>

using namespace platform::help;

namespace {

// The topic `context` of the file, in the help window.
BOOL ShowContext(LPCSTR fileName, uint32_t context, bool firstTopic) {
    if (!fileName)
        return FALSE;
    std::string path = FindHelpFile(fileName, HelpSearchFolders());
    if (path.empty())
        return FALSE;
    Document document;
    std::string error;
    if (!LoadHelpFile(path, &document, &error))
        return FALSE;
    if (firstTopic)
        context = document.topics.front().context;
    return ShowHelpTopic(path, document, context) ? TRUE : FALSE;
}

} // namespace

BOOL WINAPI WinHelp(HWND hwnd, LPCSTR lpszHelpFile, UINT fuCommand, DWORD dwData) {
    (void)hwnd; // one help window serves the whole program, whichever window asks
    if (platform::ShouldFail("WinHelp"))
        return FALSE;
    switch (fuCommand) {
    case HELP_CONTEXT: return ShowContext(lpszHelpFile, dwData, false);
    case HELP_CONTENTS: return ShowContext(lpszHelpFile, 0, true);
    case HELP_QUIT: CloseHelpWindow(); return TRUE;
    default: return FALSE;
    }
}
