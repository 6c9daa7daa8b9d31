#pragma once

#include <cstdint>

// One shortcut slot: a skill or an item, its id and its count or level (seven bytes where
// the saved forms store it).
struct SShortcutEntry {
    std::uint8_t isSkill = 0;
    std::uint32_t id = 0;
    std::uint16_t count = 0;

    void Clear() { *this = SShortcutEntry {}; }
};
