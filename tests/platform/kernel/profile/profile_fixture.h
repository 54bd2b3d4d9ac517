// A fresh temporary Windows directory for each profile test.
#pragma once

#include "platform/kernel/faults.h"
#include "platform/kernel/profile_cache.h"
#include "platform/kernel/profile_file.h"
#include "platform/kernel/windows_directory.h"
#include "platform/session/platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// A byte string literal with its embedded zeros, without the terminating one.
template <size_t N> std::string Bytes(const char (&s)[N]) {
    return std::string(s, N - 1);
}

class ProfileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/orv-profile-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        platform::SetWindowsDirectory(dir_);
        platform::ForgetProfileDocument();
    }
    void TearDown() override {
        std::string cmd = "chmod -R u+rwx '" + dir_ + "' && rm -rf '" + dir_ + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }

    std::string Path(const std::string& name = "control.ini") const { return dir_ + "/" + name; }

    void Put(const std::string& text, const std::string& name = "control.ini") const {
        std::ofstream out(Path(name), std::ios::binary);
        out << text;
    }

    std::string Get(const std::string& name = "control.ini") const {
        std::ifstream in(Path(name), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    bool Exists(const std::string& name = "control.ini") const {
        struct stat st;
        return stat(Path(name).c_str(), &st) == 0;
    }

    // Names in the folder other than the profile itself (leftover temporary files).
    std::string OtherFiles() const {
        std::string names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            if (entry.path().filename() != "control.ini")
                names += entry.path().filename().string() + "\n";
        return names;
    }

    // Runs `body` in a child process without root's power to ignore permissions (as the user
    // "nobody", owning the test folder, when the tests run as root). True when body returned
    // true.
    bool AsUnprivileged(const std::function<bool()>& body) const {
        pid_t child = fork();
        if (child == 0) {
            if (geteuid() == 0) {
                const uid_t nobody = 65534;
                if (setgid(nobody) != 0 || setuid(nobody) != 0)
                    _exit(2);
            }
            _exit(body() ? 0 : 1);
        }
        int status = 0;
        return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0;
    }

    // Hands the folder and its files to the unprivileged user of AsUnprivileged.
    void GiveAwayFolder() const {
        if (geteuid() == 0) {
            std::string cmd = "chown -R 65534:65534 '" + dir_ + "'";
            ASSERT_EQ(std::system(cmd.c_str()), 0);
        }
    }

    platform::Platform platform_;
    std::string dir_;
};
