// SupportSetProtection: the protection mode as an integer key of the program's profile section
// in the platform's "control.ini", where the program's password gate reads it.
#include "platform/kernel/modules.h"
#include "platform/kernel/resources.h"
#include "platform/tovrik2/attachments.h"
#include "platform/tovrik2/stand_in.h"

#include <cstring>
#include <string>

namespace platform {

namespace {

const char ProfileFileName[] = "control.ini";
const char SaverDescriptionPrefix[] = "SCRNSAVE :";
const char SaverSectionPrefix[] = "ScreenSaver.";

const ModuleResources* ResourcesOfWindow(HWND window) {
    HINSTANCE instance = (HINSTANCE)GetWindowWord(window, GWW_HINSTANCE);
    if (const ModuleResources* resources = BoundResources(instance))
        return resources;
    return BoundResources((HINSTANCE)ModuleOfInstance(instance));
}

// The control panel lists a saver under what follows the prefix of its description, and the
// saver keeps its settings in the section of that name.
std::string SectionOfWindow(HWND window) {
    const ModuleResources* resources = ResourcesOfWindow(window);
    if (resources == nullptr || resources->module.description == nullptr)
        return std::string();
    const char* description = resources->module.description;
    size_t prefixLength = std::strlen(SaverDescriptionPrefix);
    if (std::strncmp(description, SaverDescriptionPrefix, prefixLength) != 0)
        return std::string();
    return std::string(SaverSectionPrefix) + (description + prefixLength);
}

std::string CurrentSection() {
    const std::vector<HWND>& windows = SupportAttachments();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (!IsWindow(*it))
            continue;
        std::string section = SectionOfWindow(*it);
        if (!section.empty())
            return section;
    }
    return std::string();
}

} // namespace

void SupportSectionName(char* into, int room) {
    if (room <= 0)
        return;
    std::string section = CurrentSection();
    std::strncpy(into, section.c_str(), (size_t)room - 1);
    into[room - 1] = 0;
}

} // namespace platform

void WINAPI SupportSetProtection(LPCSTR key, int16_t index) {
    if (index == -1 || key == nullptr)
        return; // nothing selected: the stored mode stays as it was
    std::string section = platform::CurrentSection();
    if (section.empty())
        return;
    char value[8];
    wsprintf(value, "%d", index);
    WritePrivateProfileString(section.c_str(), key, value, platform::ProfileFileName);
}
