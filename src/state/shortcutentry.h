#pragma once

#include <cstdint>

// One shortcut slot: its kind (0 empty, else a skill or an item kind), the skill or item id
// and the skill's level or the item's count.
struct SShortcutEntry {
    std::uint8_t kind = 0;
    std::uint32_t id = 0;
    std::uint16_t level = 0;

    void Clear() { *this = SShortcutEntry {}; }
    bool operator==(const SShortcutEntry&) const = default;
    // The shortcut windows pass an entry packed into 64 bits: the kind in the low byte, the
    // id in the next four bytes and the level in the two after them.
    static SShortcutEntry Unpack(std::uint64_t packed)
    {
        return { static_cast<std::uint8_t>(packed), static_cast<std::uint32_t>(packed >> 8),
            static_cast<std::uint16_t>(packed >> 40) };
    }
};
