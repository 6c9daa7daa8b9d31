#pragma once

#include <cstdint>

// The values the map server's session packets set for the map the character is on: the
// arrival cell of a map-server move, the own speech-balloon style, the minimal-effect option
// and the three switches mirroring map properties 16, 17 and 18. Plain values; the map-change
// and map-property handlers write them.
struct SMapSessionValues {
    int arrivalX = 0;
    int arrivalY = 0;
    std::int8_t ownBalloonStyle = 0;
    // The minimal-effect option (the effect-style flag): 1 makes skill presentations use their
    // reduced second effect ids. The map packets reset it to the chat command's setting
    // (m_cmdMinEffect, its saved copy) and set it for map property 15 and some map kinds;
    // "/mineffect" gives it the command's new value at once.
    int alternateEffect = 0;
    // Each map-property packet sets the three switches to 1 or 0 from properties 16, 17 and 18.
    // The first shows the fight ranks on the map, as the world's player-fight flag does: the
    // own rank number packet and the rank counter read it.
    int rankDisplay = 0;
    int mapSwitch17 = 0;
    int mapSwitch18 = 0;
};
