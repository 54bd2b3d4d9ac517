// Configuration mode on a fresh headless platform: the module's entry runs with a configuration
// switch (so the F1 hook is in place as in a real run), while actions queued for given virtual
// times look at the dialog and drive it as a user would, from inside its modal loop.
#pragma once

#include "tests/shell/saver_test_platform.h"

#include "platform/display/headless/key_names.h"

#include <functional>
#include <string>

class ConfigureDialogTest : public SaverTestPlatform {
  protected:
    void SetUp() override;
    void TearDown() override;

    // `action` runs `ms` of virtual time after the entry starts (or after the action that queued
    // it), inside whichever modal loop is running then.
    void At(uint32_t ms, std::function<void()> action);

    // SaverEntry with `commandLine`; returns its exit code.
    int16_t RunEntry(const char* commandLine);

    // A key named as in scripts ("enter", "alt+k", "alt+f4") pressed and released; text typed
    // key by key.
    void Keys(uint32_t delay, const std::string& name);
    void TypeText(uint32_t delay, const std::string& text);
    // A left click at a point of the screen.
    void Click(uint32_t delay, int x, int y);

    // The configuration dialog while it runs (the first top-level dialog that came up).
    HWND Dialog() const { return dialog; }
    HWND Item(int16_t id) const { return GetDlgItem(dialog, id); }
    int16_t SpinValue(int16_t id) const;
    int16_t ListSelection(int16_t id) const;
    int16_t ListCount(int16_t id) const;
    std::string ListText(int16_t id, int16_t index) const;
    // The screen point at the centre of a control.
    POINT CentreOf(int16_t id) const;

    std::string ReadControlIni() const;
    // The screen as shown, to a PNG file (for looking at a case while working on it).
    void SaveScreenshot(const std::string& file) const;

    HWND dialog = 0;

  private:
    void Stroke(uint32_t delay, const platform::KeyStroke& k);
    void Watchdog();
};
