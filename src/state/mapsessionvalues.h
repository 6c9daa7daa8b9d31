#pragma once

#include <array>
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
    std::array<int, 3> mapSwitches {};
};
