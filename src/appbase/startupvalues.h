#pragma once

#include <string>
#include <string_view>

// The process-wide values start-up takes from the command line and computes, read later by
// the start-up configuration reader and the login mode. Main thread only.
struct SStartupValues {
    bool replay = false; // "Replay" on the command line: play a recording, no network
    bool pcFlag = false; // the letters "pc" on the command line
    // The start-up configuration file: "clientinfo.xml", or the word after "/account:".
    std::string configFile = "clientinfo.xml";
    bool accountFile = false; // "/account:" was given
    int loginFirstSubState = 0;
    // Set by the graphic settings when a new display device or mode was applied: the
    // service's page is opened at the very end of the run.
    bool restartPage = false;
};

extern SStartupValues g_startup;

// The longest file name taken after "/account:"; a longer one counts as a missing file, so
// the configuration's defaults apply.
inline constexpr std::size_t kMaxAccountFileBytes = 255;

// Reads the flags and the configuration file name from the command line (its words joined by
// blanks). Substring tests, as the program always did: "Replay" and "pc" anywhere count.
SStartupValues ParseCommandLine(std::string_view commandLine);

// The login mode's first sub-state for service type S and server kind K: 29 in a replay,
// 1 for S in {4, 8, 9, 12} or S = 6 with K = 0, 0 for S = 0, and for any other S 2 when
// K = 0, K = 5 or S is 2, 3 or 19, else 0.
int ChooseLoginFirstSubState(int serviceType, int serverKind, bool replay);
