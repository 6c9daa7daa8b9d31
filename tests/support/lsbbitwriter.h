#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

// Packs values into bytes least significant bit first, the order of GIF's LZW codes and of
// the game's video clips.
class LsbBitWriter {
public:
    // The `width` low bits of `value` (0 to 32 bits; the value must fit).
    void Put(std::uint32_t value, int width)
    {
        assert(width >= 0 && width <= 32 && (width == 32 || value >> width == 0));
        m_bits |= std::uint64_t(value) << m_count;
        m_count += width;
        while (m_count >= 8) {
            m_out.push_back(std::uint8_t(m_bits));
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    std::size_t BitCount() const { return m_out.size() * 8 + std::size_t(m_count); }
    // Zero bits up to the next multiple of `bits` counted from the start.
    void PadTo(std::size_t bits)
    {
        for (std::size_t pad = (bits - BitCount() % bits) % bits; pad > 0; pad -= pad > 32 ? 32 : pad) {
            Put(0, pad > 32 ? 32 : int(pad));
        }
    }
    // The bytes, the last one padded with zero bits.
    std::vector<std::uint8_t> Finish()
    {
        PadTo(8);
        return m_out;
    }

private:
    std::vector<std::uint8_t> m_out;
    std::uint64_t m_bits = 0;
    int m_count = 0;
};
