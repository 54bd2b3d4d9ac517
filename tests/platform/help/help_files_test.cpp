// Where the help engine looks for a help file, in which order, and which files it reads.
#include "platform/help/help_file_format.h"
#include "platform/help/help_files.h"
#include "platform/kernel/windows_directory.h"
#include "platform/session/platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform::help;

namespace {

// Checks how help files are found and loaded, using real files in a temporary tree. SetUp gives
// each test its own root with the folders program, data and windows, Put drops one-byte files into
// them, and TearDown deletes the lot. The lookup tests pass Folders(), which lists the three in
// search order, so their results do not depend on what is installed on the machine. The search
// list and the loader are then tested on their own, the loader only with files it has to refuse.
class HelpFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters in place, so this has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/orv-help-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        for (const char* f : {"program", "data", "windows"})
            ASSERT_EQ(mkdir((root + "/" + f).c_str(), 0755), 0);
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    void Put(const std::string& path) { std::ofstream(root + "/" + path) << "x"; }
    std::vector<std::string> Folders() const {
        return {root + "/program", root + "/data", root + "/windows"};
    }
    std::string root;
    platform::Platform platform;
};

std::string ProgramFolder() {
    char path[4096];
    // readlink adds no terminating zero, so the string is built from the returned length. A
    // failure gives -1, which becomes an empty path.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string exe(path, n > 0 ? (size_t)n : 0);
    return exe.substr(0, exe.rfind('/'));
}

} // namespace

TEST_F(HelpFilesTest, TheFirstFolderThatHoldsTheFileWins) {
    const struct {
        std::vector<const char*> present;
        const char* found; // folder, "" for none
    } cases[] = {
        {{"program/a.hlp", "data/a.hlp", "windows/a.hlp"}, "program"},
        {{"data/a.hlp", "windows/a.hlp"}, "data"},
        {{"windows/a.hlp"}, "windows"},
        {{"windows/b.hlp"}, ""},
    };
    for (const auto& c : cases) {
        // Starts each case with empty folders. Without this the program/a.hlp of the first case
        // would still be there and win in all the later ones.
        TearDown();
        SetUp();
        for (const char* p : c.present)
            Put(p);
        std::string expected = *c.found ? root + "/" + c.found + "/a.hlp" : "";
        EXPECT_EQ(FindHelpFile("a.hlp", Folders()), expected) << c.found;
    }
}

TEST_F(HelpFilesTest, ANameWithAFolderIsUsedAsItStands) {
    Put("data/a.hlp");
    EXPECT_EQ(FindHelpFile(root + "/data/a.hlp", Folders()), root + "/data/a.hlp");
    EXPECT_EQ(FindHelpFile(root + "/windows/a.hlp", Folders()), "");
    // The file root/data/a.hlp exists at this point, so simply joining the folder and the name
    // would find it.
    EXPECT_EQ(FindHelpFile("data/a.hlp", {root}), "") << "a relative folder is not searched";
    EXPECT_EQ(FindHelpFile("", Folders()), "");
    EXPECT_EQ(FindHelpFile("data", {root}), "") << "a folder is no help file";
}

TEST_F(HelpFilesTest, FoldersRunFromTheProgramToTheWindowsDirectory) {
    platform::SetWindowsDirectory(root + "/windows");
    std::vector<std::string> folders = HelpSearchFolders();
    std::string program = ProgramFolder();
    ASSERT_GE(folders.size(), 3u);
    EXPECT_EQ(folders.front(), program);
    // For a program in /x/bin this expects /x/share/orvfal: the last path component is cut off
    // before the share folder is added.
    EXPECT_EQ(folders[1], program.substr(0, program.rfind('/')) + "/share/orvfal");
    EXPECT_EQ(folders.back(), root + "/windows");
}

TEST_F(HelpFilesTest, FilesThatCannotBeReadAreRefused) {
    std::string error;
    Document doc;
    EXPECT_FALSE(LoadHelpFile(root + "/absent.hlp", &doc, &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    // One byte over the limit is the smallest size to be refused. The temporary stream is closed
    // at the end of the statement, so the whole file is on disk before it is loaded.
    std::ofstream(root + "/huge.hlp") << std::string(kMaxHelpFileSize + 1, 'x');
    EXPECT_FALSE(LoadHelpFile(root + "/huge.hlp", &doc, &error));
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
    Put("data/bad.hlp");
    EXPECT_FALSE(LoadHelpFile(root + "/data/bad.hlp", &doc, &error));
    EXPECT_NE(error.find("bad.hlp: "), std::string::npos) << error;
}
