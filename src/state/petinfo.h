#pragma once

#include "state/companionname.h"

#include <cstdint>

// The pet as its information window shows it, filled by the pet packets. Plain record; the
// automatic-feeding flag is the client state's m_petAutoFeed.
struct SPetInfo {
    std::int32_t nameChanged = 0; // not 0: the window draws the name as text
    SCompanionName name;
    std::int32_t accessory = 0;
    std::int32_t job = -1; // -1: the player has no pet
    std::int32_t level = 0;
    std::int32_t hunger = 0;
    std::int32_t previousHunger = 0; // the hunger before its last change
    std::int32_t intimacy = 0;
    std::int32_t eggItemIndex = 0; // inventory index of the pet's egg
};
