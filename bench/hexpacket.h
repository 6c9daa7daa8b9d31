#pragma once

#include <cstdint>
#include <string>

// Little-endian packet bytes as the hex text of a test server scenario's injection.
class CHexPacket {
public:
    CHexPacket& U8(std::uint32_t value) { return Bytes(value, 1); }
    CHexPacket& U16(std::uint32_t value) { return Bytes(value, 2); }
    CHexPacket& U32(std::uint32_t value) { return Bytes(value, 4); }
    // A cell and a direction in three bytes: x and y in 10 bits each, then the direction in
    // 4, most significant bit first.
    CHexPacket& Position(std::uint32_t x, std::uint32_t y, std::uint32_t direction)
    {
        return U8(x >> 2).U8((x & 3) << 6 | y >> 4).U8((y & 0xF) << 4 | direction);
    }
    // A walk from one cell to another in six bytes: both cells in 10 bits per value, then the
    // start's place inside its cell (its centre), most significant bit first.
    CHexPacket& Move(std::uint32_t fromX, std::uint32_t fromY, std::uint32_t toX, std::uint32_t toY)
    {
        constexpr std::uint32_t kCellCentre = 0x88;
        return U8(fromX >> 2)
            .U8((fromX & 3) << 6 | fromY >> 4)
            .U8((fromY & 0xF) << 4 | toX >> 6)
            .U8((toX & 0x3F) << 2 | toY >> 8)
            .U8(toY & 0xFF)
            .U8(kCellCentre);
    }
    const std::string& Hex() const { return m_hex; }

private:
    CHexPacket& Bytes(std::uint32_t value, int count)
    {
        static constexpr char kDigits[] = "0123456789abcdef";
        for (int i = 0; i < count; ++i, value >>= 8) {
            m_hex += kDigits[value >> 4 & 0xF];
            m_hex += kDigits[value & 0xF];
        }
        return *this;
    }

    std::string m_hex;
};

// One entry of a test server scenario's injection list: the hex sent `afterMs` after the map
// loaded, `times` times in all, `everyMs` apart.
inline std::string MapLoadedInjection(
    const std::string& hex, std::uint32_t afterMs, std::uint32_t everyMs = 0, int times = 1)
{
    return "{\"stage\": \"map_loaded\", \"hex\": \"" + hex + "\", \"after_ms\": " + std::to_string(afterMs)
        + ", \"every_ms\": " + std::to_string(everyMs) + ", \"times\": " + std::to_string(times) + "}";
}
