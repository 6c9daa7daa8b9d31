/*
 * Turns the command line into a fresh set of start-up values and picks the login mode's first
 * sub-state from service type and server kind.
 */
#include "appbase/startupvalues.h"

#include <cstdio>

SStartupValues g_startup;

SStartupValues ParseCommandLine(std::string_view commandLine)
{
    SStartupValues values;
    values.replay = commandLine.find("Replay") != std::string_view::npos;
    values.pcFlag = commandLine.find("pc") != std::string_view::npos;
    constexpr std::string_view kAccount = "/account:";
    if (const std::size_t at = commandLine.find(kAccount); at != std::string_view::npos) {
        const std::string_view rest = commandLine.substr(at + kAccount.size());
        // The name ends at the first blank or tab, or at the end of the line: "/account:a.xml
        // Replay" gives "a.xml". Its letters count for the flags too, so "/account:pc.xml" sets
        // pcFlag.
        const std::string_view name = rest.substr(0, rest.find_first_of("\t "));
        values.accountFile = true;
        if (name.size() > kMaxAccountFileBytes) {
            std::fprintf(stderr, "quenmark: the /account: file name is longer than %zu bytes and is not read\n",
                kMaxAccountFileBytes);
            values.configFile.clear();
        } else {
            values.configFile = name;
        }
    }
    return values;
}

int ChooseLoginFirstSubState(int serviceType, int serverKind, bool replay)
{
    if (replay) {
        return 29;
    }
    switch (serviceType) {
    case 4:
    case 8:
    case 9:
    case 12:
        return 1;
    case 0:
        return 0;
    default:
        break;
    }
    // Must precede the test below, where server kind 0 would give 2.
    if (serviceType == 6 && serverKind == 0) {
        return 1;
    }
    const bool second = serverKind == 0 || serverKind == 5 || serviceType == 2 || serviceType == 3 || serviceType == 19;
    return second ? 2 : 0;
}
