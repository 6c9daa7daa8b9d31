#pragma once

#include <array>

// The own homunculus's values beyond those its information window shows (SHomunInfo) and its
// script reads (SCompanionAiState): its id, the state packet's kind byte, the fourth state
// value, the skill points, the last fullness the chat warned of, and the further values the
// replay snapshot carries.
struct SHomunValues {
    int m_id = -1; // bytes 4-7 of the homunculus state packet; -1 while there is none
    int m_state = 0; // byte 3 of the state packet
    int m_fourthValue = 0;
    int m_furtherValue = 0;
    std::array<int, 8> m_furtherValues {};
    int m_lastWarnedFullness = 0;
    int m_skillPoints = 0;
};
