/*
 * Finds a help file by name and reads it into a Document, keeping no state between calls.
 * HelpSearchFolders derives its list from the running program's own path and the Windows
 * directory, in the form FindHelpFile takes. A path found there can go to LoadHelpFile, which
 * reads under a size limit and leaves the checking of the format to DecodeHelpFile. A failed
 * search gives an empty string, a failed load gives false and a message that names the path.
 */
#include "platform/help/help_files.h"

#include "platform/help/help_file_format.h"
#include "platform/kernel/windows_directory.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::help {
namespace {

bool IsRegularFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string ProgramFolder() {
    char path[4096];
    // readlink writes no terminating zero, so the string is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return std::string();
    std::string exe(path, (size_t)n);
    size_t slash = exe.rfind('/');
    // A program directly in the root keeps its "/" as folder, since an empty string here means the
    // folder is unknown.
    return slash == std::string::npos ? std::string() : exe.substr(0, slash == 0 ? 1 : slash);
}

// "/opt/app/bin" gives "/opt/app"; "/bin" and "/" both give "/".
std::string Parent(const std::string& folder) {
    size_t slash = folder.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : folder.substr(0, slash);
}

std::string Join(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

} // namespace

std::vector<std::string> HelpSearchFolders() {
    std::vector<std::string> folders;
    auto add = [&](const std::string& folder) {
        // An empty folder must stay out, because Join would turn it into a path in the root.
        if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    };
    std::string program = ProgramFolder();
    add(program);
    if (!program.empty())
        add(Join(Parent(program), "share/orvfal"));
    add(WindowsDirectory());
    return folders;
}

std::string FindHelpFile(const std::string& name, const std::vector<std::string>& folders) {
    if (name.empty())
        return std::string();
    if (name.find('/') != std::string::npos)
        return IsRegularFile(name) ? name : std::string();
    for (const std::string& folder : folders) {
        std::string path = Join(folder, name);
        if (IsRegularFile(path))
            return path;
    }
    return std::string();
}

bool LoadHelpFile(const std::string& path, Document* document, std::string* error) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        *error = "cannot open " + path;
        return false;
    }
    std::string bytes;
    char chunk[16384];
    size_t n;
    // Stops soon after passing the limit, so an oversized file costs at most one extra chunk. A
    // file of exactly kMaxHelpFileSize still passes the check below.
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0 && bytes.size() <= kMaxHelpFileSize)
        bytes.append(chunk, n);
    // The error flag must be read before fclose ends the stream.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        *error = "cannot read " + path;
        return false;
    }
    if (bytes.size() > kMaxHelpFileSize) {
        *error = path + " is too large for a help file";
        return false;
    }
    if (!DecodeHelpFile(bytes, document, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}

} // namespace platform::help
