// A fresh headless platform with a Windows directory of its own, where tests put help files
// compiled from a source text, and helpers that drive the help window as a user would.
#pragma once

#include "harness/headless_session.h"
#include "platform/help/help_file_format.h"
#include "platform/help/help_source.h"
#include "platform/help/help_window.h"
#include "platform/kernel/windows_directory.h"
#include "platform/user/window_system.h"

#include <gtest/gtest.h>
#include <win16.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

// Gives each test a new headless session and a temporary folder that serves as the Windows
// directory, so a help file written there can be opened by its bare name. WriteHelp runs a source
// text through the parser and the encoder and stores the result, while WriteBytes stores any
// content, broken files included. Key and Click build input events and pass them to Input, which
// queues each one, hands it to the platform and dispatches the messages that follow. A test can
// therefore check the window's state as soon as one of these helpers returns.
class HelpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/orv-help-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        session = std::make_unique<platform::HeadlessSession>();
        platform::SetWindowsDirectory(folder);
    }
    void TearDown() override {
        // The session ends before the folder goes, so the platform is not left running with a
        // Windows directory that has been deleted.
        session.reset();
        std::filesystem::remove_all(folder);
    }

    // Compiles `source` into the Windows directory as `name`.
    void WriteHelp(const std::string& name, const std::string& source) {
        platform::help::Document doc;
        platform::help::SourceError error;
        // A fatal assertion in a helper leaves only the helper. After a parse error the test
        // itself runs on, without the file.
        ASSERT_TRUE(platform::help::ParseHelpSource(source, &doc, &error))
            << error.line << ": " << error.message;
        std::vector<uint8_t> bytes = platform::help::EncodeHelpFile(doc);
        WriteBytes(name, std::string(bytes.begin(), bytes.end()));
    }
    void WriteBytes(const std::string& name, const std::string& bytes) {
        std::ofstream out(folder + "/" + name, std::ios::binary);
        out << bytes;
    }
    std::string ReadBytes(const std::string& name) {
        std::ifstream in(folder + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    void Input(platform::InputEvent e) {
        // The event is stamped with the display's present time, so it is already due when the
        // display input is taken on the next line.
        session->Display().QueueInput(session->Display().Now(), e);
        platform::TakeDisplayInput();
        Drain();
    }
    void Key(uint16_t vk, bool alt = false, bool shift = false) {
        // Press and release are each processed fully before the next starts. Alt and Shift travel
        // as flags on the key's own events; no separate events are sent for them.
        for (bool down : {true, false}) {
            platform::InputEvent e;
            e.kind = down ? platform::InputKind::KeyDown : platform::InputKind::KeyUp;
            e.vk = vk;
            e.alt = alt;
            e.shift = shift;
            Input(e);
        }
    }
    // A click at client point (x, y) of `hwnd`.
    void Click(HWND hwnd, int x, int y) {
        POINT p{(int16_t)x, (int16_t)y};
        // Input events carry screen coordinates, while callers think in client coordinates of the
        // window.
        ClientToScreen(hwnd, &p);
        for (auto kind : {platform::InputKind::MouseMove, platform::InputKind::ButtonDown,
                          platform::InputKind::ButtonUp}) {
            platform::InputEvent e;
            e.kind = kind;
            e.x = p.x;
            e.y = p.y;
            e.button = 1;
            Input(e);
        }
    }
    // Dispatches everything retrievable now; true when a WM_QUIT came.
    bool Drain() {
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            // The quit message is taken off the queue but not dispatched, and the loop stops there
            // without fetching anything more.
            if (msg.message == WM_QUIT)
                return true;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        return false;
    }
    std::string Caption(HWND hwnd) {
        char text[128];
        GetWindowText(hwnd, text, sizeof text);
        return text;
    }

    std::string folder;
    std::unique_ptr<platform::HeadlessSession> session;
};
