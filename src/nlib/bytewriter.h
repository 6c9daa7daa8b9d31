/*
 * Appends values and text to one growing byte vector, which Data shows and Take hands over. The
 * wider integers go through Little, and the text methods end in Bytes.
 */
#pragma once

#include <algorithm>
#include <utility>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// Builds little-endian records and packets byte by byte; the counterpart of NByteReader.
class NByteWriter {
public:
    void U8(std::uint8_t value) { m_bytes.push_back(value); }
    void U16(std::uint16_t value) { Little(value, 2); }
    void U32(std::uint32_t value) { Little(value, 4); }
    void Bytes(std::span<const std::uint8_t> bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }
    void Text(std::string_view text)
    {
        Bytes(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }
    // The text cut to the field and zero-padded.
    void FixedText(std::string_view text, std::size_t fieldBytes)
    {
        // For a 4-byte field, "ab" gives two letters and two zeros, while "abcdef" gives "abcd"
        // with no terminator.
        const std::size_t used = std::min(text.size(), fieldBytes);
        Text(text.substr(0, used));
        m_bytes.insert(m_bytes.end(), fieldBytes - used, 0);
    }

    const std::vector<std::uint8_t>& Data() const { return m_bytes; }
    std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

private:
    void Little(std::uint32_t value, int bytes)
    {
        // The lowest byte goes first: U16 of 0x1234 appends 0x34, then 0x12.
        for (int i = 0; i < bytes; ++i) {
            m_bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    }

    std::vector<std::uint8_t> m_bytes;
};
