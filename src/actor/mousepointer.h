#pragma once

#include "actor/renderobject.h"

#include <cstdint>

// The marker of the ground spot the player clicked: the game mode makes one at world entry
// and moves it with two messages. It loops one action on the clock from its construction,
// hides itself after a countdown of steps, is never picked and never leaves the world's list
// on its own. Owned by the world; main thread only.
class CMousePointer : public CRenderObject {
public:
    CMousePointer();

    // Always true: the marker stays.
    bool OnProcess() override;
    // AMSG_POINTER_SET_POS and AMSG_POINTER_SET; every other message does nothing.
    std::intptr_t SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Steps left before the marker hides; 0 for no countdown.
    std::int32_t m_markFrames = 0;
};
