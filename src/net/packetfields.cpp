/*
 * Reads numbers and text from a packet by first clipping the wanted field to the bytes that are
 * there. The reads go through Field, and Field goes through Tail, so the bounds checks sit in
 * these two.
 */
#include "net/packetfields.h"

#include "nlib/bytereader.h"

#include <algorithm>

std::uint8_t CPacketFields::U8(std::size_t offset) const
{
    NByteReader reader(Field(offset, 1));
    return reader.ReadU8();
}

std::uint16_t CPacketFields::U16(std::size_t offset) const
{
    NByteReader reader(Field(offset, 2));
    return reader.ReadU16();
}

std::uint32_t CPacketFields::U32(std::size_t offset) const
{
    NByteReader reader(Field(offset, 4));
    return reader.ReadU32();
}

std::string CPacketFields::Text(std::size_t offset, std::size_t fieldBytes) const
{
    const std::span<const std::uint8_t> field = Field(offset, fieldBytes);
    NByteReader reader(field);
    // Passes the clipped size and not fieldBytes, so the reader is not asked for more bytes than
    // it was given.
    return reader.ReadFixedString(field.size());
}

std::span<const std::uint8_t> CPacketFields::Tail(std::size_t offset) const
{
    // The test must come first, since subspan with an offset beyond the size is undefined.
    return offset < m_bytes.size() ? m_bytes.subspan(offset) : std::span<const std::uint8_t>();
}

// In a 10-byte packet, 4 bytes wanted at offset 8 give 2, and at offset 12 give none.
std::span<const std::uint8_t> CPacketFields::Field(std::size_t offset, std::size_t fieldBytes) const
{
    const std::span<const std::uint8_t> tail = Tail(offset);
    return tail.first(std::min(tail.size(), fieldBytes));
}
