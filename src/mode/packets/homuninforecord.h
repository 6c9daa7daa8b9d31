#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class CPacketView;

// The own homunculus's information as its two packet layouts carry it, read whole before the
// handler applies it. 0x022E (the older one) has 16-bit hit points and a fourth state value at
// 33 that pushes the combat values to 37; 0x0B2F has 32-bit hit points and no fourth value.
struct SHomunInfoRecord {
    std::string name;
    std::uint8_t flags = 0; // bit 0: the information window shows the name
    std::int16_t level = 0;
    std::int16_t fullness = 0;
    std::int16_t intimacy = 0;
    std::optional<std::int32_t> fourthValue; // 0x022E only
    std::array<std::int16_t, 8> stats {};
    std::int32_t hp = 0;
    std::int32_t maxHp = 0;
    std::int16_t sp = 0;
    std::int16_t maxSp = 0;
    std::int32_t exp = 0;
    std::int32_t expNeeded = 0;
    std::int16_t skillPoints = 0;
    std::int16_t scriptValue = 0;

    // The two layouts, both 73 bytes.
    static SHomunInfoRecord ReadNarrow(const CPacketView& packet);
    static SHomunInfoRecord ReadWide(const CPacketView& packet);
};
