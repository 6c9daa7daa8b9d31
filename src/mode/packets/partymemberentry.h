#pragma once

#include <cstdint>
#include <string>

// One member of a whole-party packet as the party member list step takes it: the fields of
// the newest 54-byte wire record, which the older layouts fill as far as they carry them (a
// layout without character ids leaves 0).
struct SPartyMemberEntry {
    std::uint32_t accountId = 0;
    std::uint32_t charId = 0;
    std::string name; // at most 24 bytes
    std::string mapName; // the map's file name, at most 16 bytes
    std::uint8_t role = 0; // 0 leader
    std::uint8_t state = 0; // 1 not online
    std::uint16_t job = 0;
    std::uint16_t level = 0;
};
