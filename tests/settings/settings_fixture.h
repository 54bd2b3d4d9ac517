// A fresh settings store bound to the module's compiled resources, with its own temporary
// Windows directory for control.ini.
#pragma once

#include "common/app_instance.h"
#include "common/shared_texts.h"
#include "platform/kernel/faults.h"
#include "platform/kernel/resources.h"
#include "platform/kernel/windows_directory.h"
#include "platform/session/platform.h"
#include "resources/orvfal_resources.h"
#include "resources/resource_ids.h"
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

// The base for tests that need the settings store on its own: it has no display and no window
// system, only a directory, a bound instance and a loaded section name.
class SettingsTest : public ::testing::Test {
  protected:
    static constexpr HINSTANCE kInstance = 0x0F10;

    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array.
        char pattern[] = "/tmp/orv-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        platform::SetWindowsDirectory(dir_);
        ResetSettingsStore();
        platform::BindModuleResources(kInstance, &OrvfalResources());
        // What the start-up code does before anything else runs.
        AppInstance = kInstance;
        // The resources must be bound first: LoadString on an unbound instance gives an empty
        // text.
        LoadString(AppInstance, IDS_SECTION_NAME, SectionName, sizeof SectionName);
    }
    void TearDown() override {
        ResetSettingsStore();
        std::string cmd = "rm -rf '" + dir_ + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }

    std::string ProfilePath() const { return dir_ + "/control.ini"; }
    void PutProfile(const std::string& text) const {
        std::ofstream(ProfilePath(), std::ios::binary) << text;
    }
    // Returns the bytes as stored; a profile that does not exist gives an empty string.
    std::string GetProfile() const {
        std::ifstream in(ProfilePath(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // A profile whose settings section holds `lines`.
    void PutSettings(const std::string& lines) const {
        // The header must equal the SectionName loaded in SetUp, or these lines land in a section
        // the store does not read.
        PutProfile("[ScreenSaver.Orv Grainfall]\n" + lines);
    }

    platform::Platform platform_;
    std::string dir_;
};
