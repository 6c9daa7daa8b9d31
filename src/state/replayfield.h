#pragma once

#include "nlib/replayblock.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// How a value of a replay section is held:
// - Integer: its bytes as held in memory, at most `width` of them (a longer payload is not
//   meant for it and is skipped; a shorter one replaces the low bytes only);
// - Array: a fixed block of bytes, written whole; a longer payload is cut to the block;
// - Text: a string, written without a terminating zero and restored at the payload's length;
// - BufferedText: a string restored through a zeroed buffer of `width` bytes, so it keeps at
//   most width - 1 bytes and ends at the first zero;
// - FixedText: a string written as a field of exactly `width` bytes (cut, or filled with
//   zeros), as a packet carries it, and restored up to its first zero within them.
enum class EReplayFieldKind : std::uint8_t { Integer, Array, Text, BufferedText, FixedText };

// A value's storage, as the readers write it and the writers read it.
struct SReplayFieldRef {
    std::span<std::uint8_t> bytes; // Integer and Array
    std::string* text = nullptr; // Text and BufferedText
};
struct SReplayFieldView {
    std::span<const std::uint8_t> bytes;
    const std::string* text = nullptr;
};

// One row of a section's field table: the tag, the kind, the width (see above; 0 for the whole
// field) and where the value lives in the owner. The same row drives the writer and the
// reader, so a tag's place and width exist once.
template <class Owner>
struct SReplayField {
    std::uint16_t tag = 0;
    EReplayFieldKind kind = EReplayFieldKind::Integer;
    std::uint16_t width = 0;
    SReplayFieldRef (*ref)(Owner&) = nullptr;
    SReplayFieldView (*view)(const Owner&) = nullptr;
};

namespace replayfield_detail {

template <class T>
SReplayFieldRef RefOf(T& value)
{
    if constexpr (std::is_same_v<T, std::string>) {
        return { {}, &value };
    } else {
        static_assert(std::is_trivially_copyable_v<T>);
        return { std::span(reinterpret_cast<std::uint8_t*>(&value), sizeof(T)), nullptr };
    }
}

template <class T>
SReplayFieldView ViewOf(const T& value)
{
    if constexpr (std::is_same_v<T, std::string>) {
        return { {}, &value };
    } else {
        static_assert(std::is_trivially_copyable_v<T>);
        return { std::span(reinterpret_cast<const std::uint8_t*>(&value), sizeof(T)), nullptr };
    }
}

} // namespace replayfield_detail

// A table row for the value that `Get` (a capture-less lambda taking the owner, const or not,
// and returning a reference to the value) reaches.
template <class Owner, class Get>
constexpr SReplayField<Owner> MakeReplayField(std::uint16_t tag, EReplayFieldKind kind, Get, std::uint16_t width = 0)
{
    return { tag, kind, width, [](Owner& owner) { return replayfield_detail::RefOf(Get {}(owner)); },
        [](const Owner& owner) { return replayfield_detail::ViewOf(Get {}(owner)); } };
}

// Writes one value's block.
void WriteReplayField(
    std::vector<std::uint8_t>& out, std::uint16_t tag, EReplayFieldKind kind, std::uint16_t width, SReplayFieldView value);
// Restores one value from its payload (see EReplayFieldKind); false when the payload was
// skipped.
bool ApplyReplayField(EReplayFieldKind kind, std::uint16_t width, SReplayFieldRef value,
    std::span<const std::uint8_t> payload);

// Every row of the table in order.
template <class Owner>
void WriteReplayFields(std::vector<std::uint8_t>& out, std::span<const SReplayField<Owner>> table, const Owner& owner)
{
    for (const SReplayField<Owner>& field : table) {
        WriteReplayField(out, field.tag, field.kind, field.width, field.view(owner));
    }
}

// The row of that tag restores its value; false when the table has no such row.
template <class Owner>
bool ApplyReplayFields(
    std::span<const SReplayField<Owner>> table, Owner& owner, std::uint16_t tag, std::span<const std::uint8_t> payload)
{
    const auto field = std::ranges::find(table, tag, &SReplayField<Owner>::tag);
    if (field == table.end()) {
        return false;
    }
    ApplyReplayField(field->kind, field->width, field->ref(owner), payload);
    return true;
}

// A section reader's result as the readers give it: -1, or a position that fits an int.
inline int ReplayReadResult(std::int64_t position)
{
    return static_cast<int>(std::min<std::int64_t>(position, std::numeric_limits<int>::max()));
}

// Decodes the records of a list block from its front until the payload is used up, handing
// each to `take` (which answers false when it takes no more). A record that cannot be decoded
// is handed over as the empty record the decoder started from and ends the block; so does a
// decoder that consumes nothing, so a careless decoder cannot loop for ever.
template <class Record, class Decode, class Take>
void ReadReplayRecords(std::span<const std::uint8_t> payload, Decode decode, Take take)
{
    while (!payload.empty()) {
        Record record {};
        const int consumed = decode(payload, record);
        if (!take(std::move(record)) || consumed <= 0) {
            return;
        }
        payload = payload.subspan(std::min(payload.size(), static_cast<std::size_t>(consumed)));
    }
}

// The take step of ReadReplayRecords for a list held at `bound` records: appends the record
// while there is room, and asks for more while room is left.
template <class List, class Record> bool AppendBelowBound(List& list, Record&& record, std::size_t bound)
{
    if (list.size() >= bound) {
        return false;
    }
    list.push_back(std::forward<Record>(record));
    return list.size() < bound;
}

// A table row for element I of the array that `Get` reaches.
template <class Owner, std::size_t I, class Get>
constexpr SReplayField<Owner> MakeReplayElement(
    std::uint16_t tag, EReplayFieldKind kind, Get, std::uint16_t width = 0)
{
    return MakeReplayField<Owner>(tag, kind, [](auto& owner) -> auto& { return Get {}(owner)[I]; }, width);
}
