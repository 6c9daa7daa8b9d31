#pragma once

#include "net/serveraddr.h"
#include "state/characterrecord.h"

#include <cstdint>
#include <string>

// What the login keeps for the rest of the run, beyond the login mode's own lifetime: the
// selected character record (the character windows set its slot byte and fill it for a
// creation), the character server chosen from the server list (the game mode returns to it),
// and the map server and map name of the character entering the world (the game mode's
// cross-server map change uses them again). One process-wide record; main thread only.
struct SLoginSession {
    SCharacterRecord selectedCharacter;
    SServerAddr charServer;
    std::uint32_t charServerIp = 0; // network order
    SServerAddr mapServer;
    std::string mapName; // without ".gat", at most 15 bytes
    // Set when the login goes to the character server: its first answer is 4 raw bytes without
    // a header, which whichever mode pumps the link then takes before anything else.
    bool rawAccountIdPending = false;
};

SLoginSession& LoginSession();
