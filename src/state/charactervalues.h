#pragma once

#include <array>
#include <cstdint>

// The values of the chosen character's record that no other part of the client state holds:
// the experience, levels, points and the status and look values whose roles belong to the
// windows that show them. Written when the player chooses a character (ApplyCharacterRecord);
// looks[n - 1] is look value n of the record. Plain values, no invariants.
struct SCharacterValues {
    std::int64_t baseExp = 0;
    std::int64_t jobExp = 0;
    int jobLevel = 0;
    int skillPoints = 0;
    int statusPoints = 0;
    // Status values A to F of the record.
    std::array<int, 6> status {};
    std::array<int, 9> looks {};
    int optionBits = 0;
    // Cleared whenever a character is chosen.
    std::int64_t clearedValue = 0;
};
