// Registering the standard control classes as the system's own global classes.
#include "platform/user/controls/control_procs.h"
#include "platform/user/controls/controls.h"
#include "platform/user/user_state.h"

namespace platform {
namespace {

// Straight into the class table: these are the system's classes, not a module's, so they
// neither count as the program's RegisterClass calls nor fail with them.
void AddSystemClass(const char* name, WNDPROC proc, UINT style, LPCSTR cursor) {
    auto cls = std::make_unique<user::WindowClass>();
    cls->name = name;
    cls->wc.style = style | CS_GLOBALCLASS;
    cls->wc.lpfnWndProc = proc;
    cls->wc.hCursor = LoadCursor(0, cursor);
    user::S().classes.push_back(std::move(cls));
}

} // namespace

void RegisterSystemControlClasses() {
    AddSystemClass("STATIC", controls::StaticProc, 0, IDC_ARROW);
    AddSystemClass("BUTTON", controls::ButtonProc, 0, IDC_ARROW);
    AddSystemClass("EDIT", controls::EditProc, CS_DBLCLKS, IDC_IBEAM);
    AddSystemClass("COMBOBOX", controls::ComboBoxProc, 0, IDC_ARROW);
    AddSystemClass(controls::kComboListClass, controls::ComboListProc, CS_SAVEBITS, IDC_ARROW);
}

} // namespace platform
