#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Writes Lua 5.1 precompiled chunks by hand in the 32-bit layout (size_t of 4 bytes), the
// form the data archives carry.
class LuaChunkBuilder {
public:
    // A chunk whose main function runs `code` with `constants` (texts only) and holds
    // `nested` empty functions nested inside each other below it.
    static std::vector<std::uint8_t> Build32(
        const std::vector<std::uint32_t>& code, const std::vector<std::string>& constants, int nested = 0);
    // The instructions of "x = <text constant 0>" with "x" as constant 1.
    static std::vector<std::uint32_t> SetGlobalCode();
};
