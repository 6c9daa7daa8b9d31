#pragma once

#include <array>

// The own companions' values that their AI scripts read and that no window shows: kept in the
// client state (m_companionAi), set by the companion packets and the chat commands. Index 0 is
// the homunculus, 1 the mercenary. Plain record.
struct SCompanionAiState {
    // The homunculus action the server asked for and the AI host plays first (29: the rest
    // motion); 0 for none. The host clears it when the action ends.
    int homunPendingAction = 0;
    std::array<int, 2> attackRange {}; // in cells
    // The trace switch of the AI scripts (chat command 160): "TraceAI" writes only while set.
    int traceOn = 0;
};
