#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// Reads the fields of one framed packet (or record) at their offsets. A field that lies past
// the end reads as zeros and a text field cut by the end holds the bytes that are there, so a
// short packet never reads foreign memory and never shifts the fields behind it. Borrows the
// bytes.
class CPacketFields {
public:
    explicit CPacketFields(std::span<const std::uint8_t> bytes)
        : m_bytes(bytes)
    {
    }

    // The packet id at the front; 0 for fewer than two bytes.
    std::uint16_t Id() const { return U16(0); }
    std::uint8_t U8(std::size_t offset) const;
    std::uint16_t U16(std::size_t offset) const;
    std::uint32_t U32(std::size_t offset) const;
    std::int32_t I32(std::size_t offset) const { return static_cast<std::int32_t>(U32(offset)); }
    // A fixed text field: its bytes up to the first zero or the field's end.
    std::string Text(std::size_t offset, std::size_t fieldBytes) const;
    // The bytes from `offset` to the end (empty when the packet ends before).
    std::span<const std::uint8_t> Tail(std::size_t offset) const;
    // Up to `fieldBytes` bytes from `offset`, fewer when the packet ends before.
    std::span<const std::uint8_t> Field(std::size_t offset, std::size_t fieldBytes) const;
    std::size_t Size() const { return m_bytes.size(); }

private:
    std::span<const std::uint8_t> m_bytes;
};
