#pragma once

#include "mode/packets/appearlayout.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

// The newest eras of the appearance packets (walking 0x0914, 0x09DB, 0x09FD; spawned 0x090F,
// 0x09DC, 0x09FE; standing 0x0915, 0x09DD, 0x09FF). Every one is variable-length: the fields
// of the older eras, then the level, the name card's font, the gauge over a monster (maximum,
// then current hit points), a mark byte, in the last era a further look value, and the name
// up to the total length. The character id of the two newest eras follows the object id at
// offset 9 and moves every later field 4 bytes on.

// Where the eras differ, as data.
enum class ELateNameCard : std::uint8_t {
    WhenBytesFollow, // only when bytes follow the fixed part
    WhenNotEmpty,
    Always, // also with an empty name
};
enum class ELateGuildStep : std::uint8_t { None, MonsterGuild, Job722 };

struct SLateAppearEra {
    std::uint16_t id = 0;
    EAppearKind kind = EAppearKind::Standing;
    bool charId = false; // the character id at offset 9
    bool extraLook = false; // the look value after the mark byte
    bool commonBody = false; // a pair id: its body adds the name to the player name dictionary
    bool replayGuard = false; // ignored during playback when the name is empty
    ELateNameCard nameCard = ELateNameCard::WhenBytesFollow;
    std::array<std::uint8_t, 3> keptSexTypes {}; // new non-player objects keeping their sex; 0 ends
    ELateGuildStep guild = ELateGuildStep::None;
    std::uint16_t fixedBytes = 0; // the minimum length; the name starts here
};

// One packet of these eras, every field read (the packet's own length bounds each read; a
// field past it is 0). Fields are widened as the wire gives them: 2- and 4-byte fields signed
// except the character id and the move start time, 1-byte fields unsigned.
struct SLateAppearance {
    const SLateAppearEra* era = nullptr;
    std::uint8_t type = 0;
    std::uint32_t id = 0;
    std::uint32_t charId = 0;
    std::int32_t speed = 0;
    std::int32_t bodyCondition = 0;
    std::int32_t ailments = 0;
    std::int32_t option = 0;
    std::int32_t job = 0;
    std::int32_t head = 0;
    std::int32_t weapon = 0;
    std::int32_t shield = 0;
    std::int32_t accessory = 0;
    std::uint32_t moveStartTime = 0; // walking only
    std::int32_t accessory2 = 0;
    std::int32_t accessory3 = 0;
    std::int32_t headPalette = 0;
    std::int32_t bodyPalette = 0;
    std::int32_t headDir = 0;
    std::int32_t robe = 0;
    std::int32_t guildId = 0;
    std::int32_t emblemVersion = 0;
    std::int32_t conduct = 0;
    std::int32_t effectState = 0;
    std::uint8_t extraFlag = 0;
    std::uint8_t sexByte = 0;
    std::array<std::uint8_t, 6> position {}; // 6 bytes of move data, or 3 packed bytes
    std::uint8_t areaWidth = 0;
    std::uint8_t areaHeight = 0;
    std::uint8_t stance = 0;
    std::int16_t level = 0;
    std::int32_t font = 0; // unsigned 16-bit on the wire
    std::int32_t gaugeMax = 0;
    std::int32_t gaugeCurrent = 0;
    std::uint8_t markByte = 0;
    std::int32_t extraLook = 0; // sign-extended 16-bit
    bool bytesFollow = false; // the total length is above the fixed part
    std::string name; // the bytes after the fixed part, ended at the first zero
};

// The era of a packet id; null for an id outside these eras.
const SLateAppearEra* FindLateAppearEra(std::uint16_t id);
// Reads a framed packet of these eras (id first); nothing for another id.
std::optional<SLateAppearance> DecodeLateAppearance(std::span<const std::uint8_t> packet);
