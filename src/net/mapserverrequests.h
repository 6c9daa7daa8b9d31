#pragma once

#include <cstdint>
#include <vector>

// 0x0436 (19 bytes): the login to the map server: the account id, the character id, login
// code 1 (a secret: wipe after sending), the client's millisecond clock and the character's
// sex. Written by offset into a zero-filled packet.
std::vector<std::uint8_t> BuildMapServerLogin(std::uint32_t accountId, std::uint32_t characterId,
    std::uint32_t loginCode1, std::uint32_t clientTimeMs, std::uint8_t sex);
