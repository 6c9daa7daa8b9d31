#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The executable's self-update at start-up: a new copy of the program downloaded beside it
// replaces it and is started in its place. The copy is only taken when it is a regular file
// of the user's own, not writable by group or others, executable, and carries a valid
// detached Ed25519 signature ("<copy>.sig", 64 bytes) for the public key in the settings
// store (machine root, the program's key, value kUpdateKeyValue: 64 hex digits). Without
// that key the copy is ignored with a line on stderr. The swap is one atomic rename, so the
// executable is never missing.
struct SSelfUpdate {
    std::filesystem::path executable; // the running program
    std::filesystem::path updateCopy; // the downloaded new copy
    std::vector<std::string> restartArgv; // how to start the program again (argv[0] first)
    int serviceType = 0; // the prompt's language
};

inline constexpr const char* kUpdateKeyValue = "UpdatePublicKey";

enum class EUpdateResult {
    NoUpdate, // no copy, or it was refused, declined or could not be swapped in: start-up goes on
    Restarted, // the new program was started: this one ends with exit code 0
};

// Asks the player ("Alert", OK and Cancel) before the swap.
EUpdateResult ApplySelfUpdate(const SSelfUpdate& update);
