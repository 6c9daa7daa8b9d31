#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <type_traits>
#include <vector>

// The block of a replay file's sections: a 16-bit tag, a 32-bit payload length and the
// payload, little-endian, no padding. A section begins with a block of its base tag and
// ends with one of its base tag + 1, both of length 0.
struct SReplayBlockHeader {
    static constexpr std::size_t kBytes = 6;

    std::uint16_t tag = 0;
    std::uint32_t length = 0;
};

// Appends one block to `out`.
void MakeReplayBlock(std::vector<std::uint8_t>& out, std::uint16_t tag, std::span<const std::uint8_t> payload);
// One block on its own (6 + payload bytes), for a caller that appends it to the record it
// builds.
std::vector<std::uint8_t> MakeReplayBlock(std::uint16_t tag, std::span<const std::uint8_t> payload);

// Appends a block holding a value's bytes as held in memory.
template <class T>
    requires std::is_trivially_copyable_v<T>
void MakeReplayValueBlock(std::vector<std::uint8_t>& out, std::uint16_t tag, const T& value)
{
    MakeReplayBlock(out, tag, std::span(reinterpret_cast<const std::uint8_t*>(&value), sizeof(T)));
}

using ReplayBlockApply = std::function<void(std::uint16_t tag, std::span<const std::uint8_t> payload)>;

// Where a section walk stopped: -1 when the data does not begin the section, the offset after
// the end block when one came (`ended`), else the data's length.
struct SReplaySectionRead {
    std::int64_t offset = -1;
    bool ended = false;
};

// Walks a section that must begin with a block of `baseTag`: every later block up to the end
// block (baseTag + 1) goes to `apply` with its payload. Replay files come from outside, so a
// block whose payload would run past the data ends the walk; the blocks before it stay
// applied. Nothing is applied for empty data or another first tag.
SReplaySectionRead WalkReplaySection(
    std::span<const std::uint8_t> data, std::uint16_t baseTag, const ReplayBlockApply& apply);
// The walk's offset alone, for readers that treat a missing end block like the data's end.
std::int64_t ReadReplaySection(std::span<const std::uint8_t> data, std::uint16_t baseTag, const ReplayBlockApply& apply);

// Whether the data begins with a block of `baseTag` (the readers' first check).
bool BeginsReplaySection(std::span<const std::uint8_t> data, std::uint16_t baseTag);

// Copies a payload into an integer field of at most its width (the low bytes when shorter);
// a longer payload is not meant for the field and is skipped: false.
template <class T>
    requires std::is_integral_v<T>
bool TakeReplayInteger(std::span<const std::uint8_t> payload, T& field)
{
    if (payload.size() > sizeof(T)) {
        return false;
    }
    std::uint64_t value = static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(field));
    for (std::size_t i = 0; i < payload.size(); ++i) {
        value &= ~(std::uint64_t { 0xFF } << (8 * i));
        value |= std::uint64_t { payload[i] } << (8 * i);
    }
    field = static_cast<T>(static_cast<std::make_unsigned_t<T>>(value));
    return true;
}
