#pragma once

#include <cstdint>

// Reads a zero-run-coded palette stream (spriteimage.h) one index at a time; past the end of
// the stream every index is 0 and the decoder says it ran short, so a stream that lies about
// its image size can never be read beyond its bytes.
class CZeroRunDecoder {
public:
    CZeroRunDecoder(const std::uint8_t* data, std::uint32_t bytes)
        : m_data(data)
        , m_bytes(data ? bytes : 0)
    {
    }

    std::uint8_t Next()
    {
        if (m_pendingZeros > 0) {
            --m_pendingZeros;
            return 0;
        }
        if (m_position >= m_bytes) {
            m_short = true;
            return 0;
        }
        const std::uint8_t index = m_data[m_position++];
        if (index == 0) {
            const std::uint8_t count = m_position < m_bytes ? m_data[m_position++] : 1;
            m_pendingZeros = count > 0 ? count - 1u : 0u;
        }
        return index;
    }
    bool RanShort() const { return m_short; }

private:
    const std::uint8_t* m_data;
    std::uint32_t m_bytes;
    std::uint32_t m_position = 0;
    std::uint32_t m_pendingZeros = 0;
    bool m_short = false;
};
