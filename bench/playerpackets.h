#pragma once

#include "hexpacket.h"

#include <cstdint>
#include <string>

namespace bench {

// What the map server tells of another player walking into view.
struct SPlayerLook {
    std::uint32_t id = 0;
    std::uint32_t charId = 0;
    std::uint32_t job = 0;
    std::uint32_t sex = 0;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t walkMs = 150;
    // 0: no guild.
    std::uint32_t guild = 0;
    std::uint32_t emblemVersion = 0;
    // 0xFFFFFFFF in both: no gauge.
    std::uint32_t gaugeMax = 0xFFFFFFFF;
    std::uint32_t gaugeNow = 0xFFFFFFFF;
    std::string name;
};

// The player walking onto its cell, as the newest walking appearance (0x09FD) has it.
inline std::string WalkingAppearance(const SPlayerLook& look)
{
    CHexPacket packet;
    packet.U16(0x09FD).U16(std::uint32_t(90 + look.name.size())).U8(0);
    packet.U32(look.id).U32(look.charId);
    packet.U16(look.walkMs).U16(0).U16(0).U32(0); // speed, body state, ailments, option
    packet.U16(look.job).U16(1).U32(0).U32(0).U16(0); // job, hair, hands, gear
    packet.U32(0).U16(0).U16(0).U16(0).U16(0).U16(0).U16(0); // move start, gears, palettes, head, robe
    packet.U32(look.guild).U16(look.emblemVersion).U16(0).U32(0); // guild, emblem version, standing
    packet.U8(0).U8(look.sex).Move(look.x, look.y, look.x, look.y).U16(0);
    packet.U16(50).U16(0).U32(look.gaugeMax).U32(look.gaugeNow).U8(0).U16(0); // level, font, gauge, mark, look
    std::string hex = packet.Hex();
    for (const char c : look.name) {
        hex += CHexPacket().U8(std::uint32_t(static_cast<unsigned char>(c))).Hex();
    }
    return hex;
}

// The player gone out of sight (0x0080, reason 0).
inline std::string OutOfSight(std::uint32_t id)
{
    return CHexPacket().U16(0x0080).U32(id).U8(0).Hex();
}

} // namespace bench
