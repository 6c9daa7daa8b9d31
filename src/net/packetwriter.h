#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// A packet of a known length, zero-filled when made, whose fields the request builders write
// at their offsets (little-endian). Bytes that no field covers stay zero, so nothing left over
// in memory ever goes to a server. Offsets are the builders' own constants.
class CPacketWriter {
public:
    CPacketWriter(std::uint16_t id, std::size_t length)
        : m_bytes(length, 0)
    {
        U16(0, id);
    }

    void U8(std::size_t offset, std::uint8_t value) { Little(offset, value, 1); }
    void U16(std::size_t offset, std::uint16_t value) { Little(offset, value, 2); }
    void U32(std::size_t offset, std::uint32_t value) { Little(offset, value, 4); }
    // The first bytes of `bytes` that fit the field; the rest of the field stays zero.
    void Bytes(std::size_t offset, std::span<const std::uint8_t> bytes, std::size_t fieldBytes)
    {
        assert(offset + fieldBytes <= m_bytes.size());
        std::copy_n(bytes.begin(), std::min(bytes.size(), fieldBytes), m_bytes.begin() + offset);
    }
    // A text up to its first zero byte, cut to the field; the rest of the field stays zero.
    void Text(std::size_t offset, std::string_view text, std::size_t fieldBytes)
    {
        text = text.substr(0, text.find('\0'));
        Bytes(offset, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), fieldBytes);
    }

    std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

private:
    void Little(std::size_t offset, std::uint32_t value, std::size_t bytes)
    {
        assert(offset + bytes <= m_bytes.size());
        for (std::size_t i = 0; i < bytes; ++i) {
            m_bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    }

    std::vector<std::uint8_t> m_bytes;
};
