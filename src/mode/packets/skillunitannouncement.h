#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// One announcement of a ground skill unit, read from any of its five packets:
//   0x011F (16 bytes): unit id 2, creator 6, cell x 10, cell y 12 (s16), kind 14 (u8);
//   0x01C9 (97 bytes): as 0x011F, then a graffiti marker 16 (1: graffiti) and an 80-byte text;
//   0x08C7 (at least 19), 0x099F (22), 0x09CA (23): a total length at 2, unit id 4, creator 8,
//   cell x 12, cell y 14, kind 16 (u8 in 0x08C7, s32 after), a signed range byte and the flag
//   byte after it, in 0x09CA one more byte; kind 176 is a graffiti whose text runs from the
//   end of that fixed part to the total length.
// The two fixed forms carry no usable flag: their units count as flagged.
struct SSkillUnitAnnouncement {
    std::uint16_t packetId = 0;
    bool graffiti = false;
    std::uint32_t unitId = 0;
    std::uint32_t creatorId = 0;
    std::int32_t kind = 0;
    std::int32_t cellX = 0;
    std::int32_t cellY = 0;
    std::uint8_t flag = 1;
    std::int32_t range = 0;
    std::int32_t extra = 0;
    std::string text; // a graffiti's text, ended at its first zero
};

// Reads an announcement; nothing for another id, and for a variable-length graffiti without a
// byte of text.
std::optional<SSkillUnitAnnouncement> DecodeSkillUnitAnnouncement(std::span<const std::uint8_t> packet);
// Whether a unit of this kind not yet in the world is made, by the announcing packet's era:
// from kind 45 on in the older ones, only the non-player job ranges (1000 refused) in 0x099F
// and 0x09CA.
bool IsMadeSkillUnitKind(std::uint16_t packetId, std::int32_t kind);
