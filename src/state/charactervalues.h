#pragma once

#include <array>
#include <cstdint>

// The values of the chosen character's record that no other part of the client state holds:
// the status and look values whose roles belong to the windows that show them. The record's
// experience, job level, points and state words are the own values the map server changes
// later (SOwnStatusValues). Written when the player chooses a character (ApplyCharacterRecord);
// looks[n - 1] is look value n of the record. Plain values, no invariants.
struct SCharacterValues {
    // Status values C, D, E and F of the record.
    std::array<int, 4> status {};
    std::array<int, 9> looks {};
    int optionBits = 0;
    // Cleared whenever a character is chosen.
    std::int64_t clearedValue = 0;
};
