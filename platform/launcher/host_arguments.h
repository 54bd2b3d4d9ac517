// The options by which screen-saver daemons and lockers place a saver's screen. They append them
// to the command a user gave them ("orvfal /s --window-id 0x400E22", "orvfal /s -root"), so
// they are taken wherever they stand in the module's part of the command line.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Splits `args` (the command line from the module's first word on) into the placement options
// found among them, written as the launcher's own ("--window-id", ID, "--root"), and the
// module's words, in order. Accepted are --window-id ID, --window-id=ID, --root and their
// single-dash forms; a "--" ends the search and is dropped, and what follows it is the
// module's. False, with the reason, when a --window-id has no value.
bool PullHostOptions(const std::vector<std::string>& args, std::vector<std::string>* host,
                     std::vector<std::string>* module, std::string* error);

} // namespace platform
