#pragma once

#include "net/serveraddr.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Readers of the packets that hand the character from the character server to the map
// server. Each takes the framed packet (id first) and decodes it by offset; a short packet
// reads the missing fields as zeros and never reads past its end.

// The map name of an address packet without its ".gat" ending (ASCII case ignored). Nothing
// when the name does not end so, or when the rest is not a non-empty safe single file-name
// component: the name becomes "<name>.rsw" and "<name>.gat", and another name would load
// another world, so such a hand-off is refused rather than rewritten.
std::optional<std::string> MapNameFromServer(std::string_view wireName);

// 0x0071 (28 bytes) and 0x0AC5 (156 bytes): the map server for the chosen character: the
// character id at 2, the map name (16 bytes) at 6, the IPv4 address at 22 (first octet
// first), the port at 26 (read unsigned) and, for 0x0AC5, the address text (128 bytes) at 28.
struct SZoneServerAddress {
    std::uint32_t characterId = 0;
    std::string mapName; // without ".gat"
    SServerAddr address; // the address text is empty for 0x0071
};
// Nothing when the map name is refused (MapNameFromServer).
std::optional<SZoneServerAddress> ReadZoneServerAddress(std::span<const std::uint8_t> packet);

// The character's cell and facing as three packed bytes: x is 10 bits, y 10 bits, the
// direction 4 bits.
struct SPackedPosition {
    int x = 0;
    int y = 0;
    int direction = 0;
};
SPackedPosition DecodePackedPosition(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2);

// 0x0073 (11 bytes) and 0x02EB (13 bytes): the map server accepts the character: the server
// time at 2 and the packed position at 6; 0x02EB adds a byte at 11.
struct SMapServerAccepted {
    std::uint32_t serverTime = 0;
    SPackedPosition position;
    bool hasExtraByte = false; // 0x02EB
    std::uint8_t extraByte = 0;
};
SMapServerAccepted ReadMapServerAccepted(std::span<const std::uint8_t> packet);
