// A fresh headless platform with the ORVFAL module's resources and a scratch control.ini, on
// which a password dialog runs modally while a scripted user types into it. Probes look at the
// dialog at chosen moments of virtual time, from inside its modal loop.
#pragma once

#include "harness/headless_session.h"

#include <win16.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

class PasswordDialogTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the platform; `script` is the scripted user, in the script format (times in
    // virtual ms from now). Loads the shared texts as the program does before any dialog.
    void Start(const std::string& script = "");

    // control.ini holds the encoded form of `plain` as the stored password (after Start).
    void StorePassword(const char* plain);
    // The stored password as control.ini holds it; "<none>" when there is no key.
    std::string StoredValue() const;
    // The encoded form of `plain`.
    static std::string Encoded(const char* plain);

    // Runs dialog `id` with `proc` as the program does: through a callable instance made for
    // the module's instance, owned by `owner`. DialogBox's result.
    int16_t RunDialog(int id, DLGPROC proc, HWND owner = 0);

    // `probe` runs at virtual time `at` (ms from the start), inside whatever modal loop runs.
    void ProbeAt(uint32_t at, std::function<void()> probe);

    // A plain visible top-level window of the module, for owners and for other windows.
    HWND MakeWindow(int x, int y, int width, int height, DWORD exStyle = 0);

    HINSTANCE Instance() const { return session->Instance(); }
    platform::HeadlessDisplay& Display() { return session->Display(); }

    std::unique_ptr<platform::HeadlessSession> session;
    std::string windowsDir;

  private:
    HWND probeWindow_ = 0;
};

// The control's state in a dialog.
struct ControlState {
    bool enabled;
    bool visible;
};
ControlState StateOf(HWND dialog, int id);
// DM_GETDEFID's id: the dialog's default push button, 0 when none.
int DefaultButtonOf(HWND dialog);
// The id of the control with the focus, 0 when the focus is not on a control of `dialog`.
int FocusIdIn(HWND dialog);
std::string TextOf(HWND window);
