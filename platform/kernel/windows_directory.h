// The platform's Windows directory: where profile files named without a folder live.
//
// Chosen by the launcher (--windows-dir); otherwise $XDG_CONFIG_HOME/orvfal when that variable
// is set to an absolute path, else $HOME/.config/orvfal (the password database's home when HOME
// is unset). It is created, with its parents, on the first write into it.
#pragma once

#include <string>

namespace platform {

// Use `path` as the Windows directory from now on; an empty path returns to the default.
void SetWindowsDirectory(const std::string& path);

// The Windows directory as chosen, without a trailing '/'. Empty only when no home can be found.
std::string WindowsDirectory();

// Where a profile file name points: a name with a '/' in it as it stands, anything else inside
// the Windows directory. Empty for an empty name, or a plain name when there is no directory.
std::string ResolveProfilePath(const std::string& fileName);

// Creates the Windows directory and its missing parents (mode 0755 less the umask). True when it
// exists as a folder afterwards.
bool EnsureWindowsDirectory();

} // namespace platform
