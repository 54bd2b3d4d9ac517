// The mode switches: the whole command line, compared without regard to letter case.
#include "shell/command_line.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* commandLine;
    SaverModeKind mode;
};

const Case Cases[] = {
    {"/s", SaverMode},
    {"-s", SaverMode},
    {"s", SaverMode},
    {"/S", SaverMode},
    {"-S", SaverMode},
    {"S", SaverMode},
    {"/c", ConfigureOwnedMode},
    {"-C", ConfigureOwnedMode},
    {"c", ConfigureOwnedMode},
    {"C", ConfigureOwnedMode},
    {"", ConfigureUnownedMode},
    {"/s ", ConfigureUnownedMode},
    {" /s", ConfigureUnownedMode},
    {"/s x", ConfigureUnownedMode},
    {"/ss", ConfigureUnownedMode},
    {"/c 1234", ConfigureUnownedMode},
    {"/p", ConfigureUnownedMode},
    {"-a", ConfigureUnownedMode},
    {"/", ConfigureUnownedMode},
};

// The command line matches only as a single letter, bare or after one slash or hyphen. A trailing
// blank, a second letter or an argument makes it something else, so both /s with a blank and /c
// 1234 fall to the unowned configuration, as the empty line does.
TEST(CommandLine, ModeOfEveryFormOfSwitch) {
    for (const Case& c : Cases)
        EXPECT_EQ(ModeOfCommandLine(c.commandLine), c.mode) << '"' << c.commandLine << '"';
}

} // namespace
