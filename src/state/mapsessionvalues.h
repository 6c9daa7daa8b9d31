#pragma once

#include <array>
#include <cstdint>

// The values the map server's session packets set for the map the character is on: the
// arrival cell of a map-server move, the own speech-balloon style, the alternate-effect switch
// (1 makes skill presentations use their second effect ids: the chat command's setting, or'ed
// with map property 15) and the three switches mirroring map properties 16, 17 and 18. Plain
// values; the map-change and map-property handlers write them.
struct SMapSessionValues {
    int arrivalX = 0;
    int arrivalY = 0;
    std::int8_t ownBalloonStyle = 0;
    int alternateEffect = 0;
    std::array<int, 3> mapSwitches {};
};
