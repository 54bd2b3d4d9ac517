/*
 * Sorts command-line words in one pass into placement options, rewritten in the launcher's
 * double-dash spelling, and words left for the module.
 */
#include "platform/launcher/host_arguments.h"

namespace platform {

bool PullHostOptions(const std::vector<std::string>& args, std::vector<std::string>* host,
                     std::vector<std::string>* module, std::string* error) {
    size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            ++i;
            break;
        }
        // "-root" and "--root" alike: the one dash more is the only difference.
        std::string name = arg.rfind("--", 0) == 0 ? arg.substr(1) : arg;
        if (name == "-root") {
            host->push_back("--root");
        } else if (name == "-window-id") {
            if (i + 1 >= args.size()) {
                *error = arg + " needs a value: ID";
                return false;
            }
            // Stepping i consumes the ID, so even a "--" here is taken as the value.
            host->insert(host->end(), {"--window-id", args[++i]});
        } else if (name.rfind("-window-id=", 0) == 0) {
            // The prefix is 11 characters long: "--window-id=0x400E22" yields "0x400E22".
            host->insert(host->end(), {"--window-id", name.substr(11)});
        } else {
            module->push_back(arg);
        }
    }
    // Without a "--", i equals args.size() and nothing is added.
    module->insert(module->end(), args.begin() + (long)i, args.end());
    return true;
}

} // namespace platform
