#pragma once

#include "net/packetfields.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// One framed map-server packet as a game handler sees it: exactly the bytes of its framed
// length, id first, fields little-endian at fixed offsets; a field past the end reads as
// zeros, never as bytes of another packet. Adds to the field reader the signed and float
// fields, the shared name widths, trailing texts and record counts. A view borrows the pump's
// buffer and lives only for the handler call it is given to.
class CPacketView : public CPacketFields {
public:
    static constexpr std::size_t kNameBytes = 24;
    static constexpr std::size_t kMapNameBytes = 16;

    explicit CPacketView(std::span<const std::uint8_t> bytes) : CPacketFields(bytes) { }

    // The whole packet (a handler that keeps it copies it).
    std::span<const std::uint8_t> Bytes() const { return Tail(0); }
    std::int8_t I8(std::size_t offset) const { return static_cast<std::int8_t>(U8(offset)); }
    std::int16_t I16(std::size_t offset) const { return static_cast<std::int16_t>(U16(offset)); }
    // A 64-bit field: low word first.
    std::int64_t I64(std::size_t offset) const
    {
        return static_cast<std::int64_t>(U32(offset) | static_cast<std::uint64_t>(U32(offset + 4)) << 32);
    }
    float F32(std::size_t offset) const { return std::bit_cast<float>(U32(offset)); }
    // N bytes from the offset, zeros where the packet ends before.
    template <std::size_t N> std::array<std::uint8_t, N> Array(std::size_t offset) const
    {
        std::array<std::uint8_t, N> bytes {};
        const std::span<const std::uint8_t> field = Field(offset, N);
        std::copy(field.begin(), field.end(), bytes.begin());
        return bytes;
    }

    // A 24-byte name and a 16-byte map name: up to the first zero or the field's end.
    std::string Name(std::size_t offset) const { return Text(offset, kNameBytes); }
    std::string MapName(std::size_t offset) const { return Text(offset, kMapNameBytes); }
    // The text that fills the rest of the packet from the offset; cut at its first zero when
    // asked.
    std::string TrailingText(std::size_t offset, bool cutAtZero) const;
    // Records of `recordBytes` after a fixed part of `fixedBytes`: the whole records the
    // length holds (a remainder smaller than a record is ignored); 0 below the fixed part.
    std::size_t RecordCount(std::size_t fixedBytes, std::size_t recordBytes) const;
};
