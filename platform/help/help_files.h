// Finding and reading help files.
//
// A help file named with a '/' in it is used as it stands. A plain name is looked for, in this
// order: next to the program, in the installed data folder (share/orvfal beside the program's
// bin folder, wherever the tree was installed or moved to: the build knows no prefix), and in
// the Windows directory (platform/kernel/windows_directory.h).
#pragma once

#include "platform/help/help_document.h"

#include <string>
#include <vector>

namespace platform::help {

// The folders a plain name is looked for in, in order, without duplicates.
std::vector<std::string> HelpSearchFolders();

// The path of the first file called `name` in `folders` (or `name` itself when it has a '/' and
// exists); empty when there is none.
std::string FindHelpFile(const std::string& name, const std::vector<std::string>& folders);

// Reads and decodes the file at `path`. False, with the reason in *error, when it cannot be
// read, is larger than kMaxHelpFileSize or is not a well-formed help file.
bool LoadHelpFile(const std::string& path, Document* document, std::string* error);

} // namespace platform::help
