/*
 * Works out the folder for profile files and creates it on request. The choice is made afresh at
 * each call, from the directory held in the kernel state, then the environment, then the password
 * database, so a later change to any of them takes effect at once. An empty string travels up
 * through the functions as the sign that no folder was found. Resolving a path creates nothing;
 * that is left to EnsureWindowsDirectory.
 */
#include "platform/kernel/windows_directory.h"

#include "platform/kernel/kernel_state.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::string& ChosenDirectory() {
    return Kernel().windowsDirectory;
}

std::string WithoutTrailingSlashes(std::string path) {
    // Stopping at one character keeps the root "/" from becoming empty, which would read as no
    // directory.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string HomeDirectory() {
    const char* home = std::getenv("HOME");
    // An empty or relative HOME is passed over like an unset one.
    if (home && home[0] == '/')
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && entry->pw_dir[0])
        return entry->pw_dir;
    return std::string();
}

bool IsDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

void SetWindowsDirectory(const std::string& path) {
    ChosenDirectory() = path;
}

std::string WindowsDirectory() {
    if (!ChosenDirectory().empty())
        return WithoutTrailingSlashes(ChosenDirectory());
    // XDG: a relative value is invalid and ignored.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') {
        std::string base = WithoutTrailingSlashes(config);
        // The root already ends in a slash, so it is dropped here to give "/orvfal" rather than
        // "//orvfal".
        return (base == "/" ? "" : base) + "/orvfal";
    }
    std::string home = HomeDirectory();
    if (home.empty())
        return std::string();
    home = WithoutTrailingSlashes(home);
    return (home == "/" ? "" : home) + "/.config/orvfal";
}

std::string ResolveProfilePath(const std::string& fileName) {
    if (fileName.empty())
        return std::string();
    if (fileName.find('/') != std::string::npos)
        return fileName;
    std::string dir = WindowsDirectory();
    if (dir.empty())
        return std::string();
    return dir == "/" ? "/" + fileName : dir + "/" + fileName;
}

bool EnsureWindowsDirectory() {
    std::string dir = WindowsDirectory();
    if (dir.empty())
        return false;
    // Create each missing folder from the top down.
    for (size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
        // For "/a/b" the passes make "/a", then the whole path once no slash is left.
        std::string part = slash == std::string::npos ? dir : dir.substr(0, slash);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    // EEXIST also comes back for a plain file of that name, so the result is checked to be a
    // folder.
    return IsDirectory(dir);
}

} // namespace platform
