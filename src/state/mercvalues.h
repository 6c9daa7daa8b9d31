#pragma once

#include <array>

// The own mercenary's id and the further values the replay snapshot carries; what its
// information packet gives beyond the id is in SMercInfo and SCompanionAiState.
struct SMercValues {
    int m_id = -1; // bytes 2-5 of the mercenary information packet; -1 while there is none
    int m_furtherValue = 0;
    std::array<int, 7> m_furtherValues {};
};
