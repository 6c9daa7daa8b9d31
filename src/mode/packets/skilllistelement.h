#pragma once

#include <cstdint>

// One record of a whole skill list (own, homunculus or mercenary) as the dispatcher copies it
// out of its packet; the level is carried twice, as the list's element holds it.
struct SSkillListElement {
    std::uint16_t skillId = 0;
    std::uint32_t targetKind = 0;
    std::int16_t level = 0;
    std::int16_t spCost = 0;
    std::int16_t range = 0;
    std::uint8_t upgradable = 0;
    std::int16_t levelCopy = 0;
};
