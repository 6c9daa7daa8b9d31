#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// "00ff10" -> {0x00, 0xFF, 0x10}; for known-answer vectors written as in their sources.
inline std::vector<std::uint8_t> HexBytes(std::string_view hex)
{
    auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(nibble(hex[i]) << 4 | nibble(hex[i + 1])));
    }
    return bytes;
}
