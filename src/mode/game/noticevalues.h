#pragma once

#include <cstdint>
#include <string>

// The words the map server's small notices set, which the game mode's handlers and the item
// windows read. Plain record kept by the game mode; main thread only.
struct SNoticeValues {
    // The server's state word.
    std::uint8_t state = 0;
    // The fifth experience value (kind 20 of the experience packet).
    std::int64_t expValue20 = 0;
    // Set once the server names maps in 16-byte fields (the newer map-move packets).
    std::uint8_t sixteenByteMapNames = 0;
    // A text several windows show; the record-time lines name it as their unit.
    std::string unitText;
};
