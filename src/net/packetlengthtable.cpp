/*
 * Answers questions about packet ids from constant rows that the compiler turns into a flat index.
 * The id queries all go through FindRow, which gives null for a negative, too large or absent id,
 * and each method turns that null into its own default.
 */
#include "net/packetlengthtable.h"

#include <array>
#include <cstddef>

namespace {

constexpr EPacketKind Fixed = EPacketKind::Fixed;
constexpr EPacketKind Variable = EPacketKind::Variable;
constexpr EPacketKind NotDescribed = EPacketKind::NotDescribed;

constexpr SPacketLengthRow kRows[] = {
#include "net/packetlengths.inc"
};

// Index into kRows + 1 for every id up to the largest; 0 marks an id that is not in the table.
using IdIndex = std::array<std::uint16_t, CPacketLengthTable::kMaxPacketId + 1>;

constexpr IdIndex MakeIdIndex()
{
    IdIndex index {};
    for (std::size_t row = 0; row < std::size(kRows); ++row) {
        // Storing row + 1 keeps 0 free for "absent", so the first row is stored as 1 and FindRow
        // subtracts 1 again. An id above kMaxPacketId would index past the array and stop the
        // compilation; of two rows with one id, the later wins.
        index[kRows[row].id] = static_cast<std::uint16_t>(row + 1);
    }
    return index;
}

constexpr IdIndex kIdIndex = MakeIdIndex();

const SPacketLengthRow* FindRow(int id)
{
    if (id < 0 || id > CPacketLengthTable::kMaxPacketId || kIdIndex[static_cast<std::size_t>(id)] == 0) {
        return nullptr;
    }
    return &kRows[kIdIndex[static_cast<std::size_t>(id)] - 1];
}

} // namespace

SPacketInfo CPacketLengthTable::GetInfo(int id)
{
    const SPacketLengthRow* row = FindRow(id);
    if (!row || row->kind == EPacketKind::NotDescribed) {
        return { -1, kUnknownLength };
    }
    return { row->kind == EPacketKind::Fixed ? 1 : 0, row->length };
}

int CPacketLengthTable::IsRecorded(int id)
{
    const SPacketLengthRow* row = FindRow(id);
    return row ? row->replayFlag : 0;
}

bool CPacketLengthTable::IsDescribed(int id)
{
    const SPacketLengthRow* row = FindRow(id);
    return row && row->kind != EPacketKind::NotDescribed;
}

bool CPacketLengthTable::IsInTable(int id)
{
    return FindRow(id) != nullptr;
}

std::span<const SPacketLengthRow> CPacketLengthTable::Rows()
{
    return kRows;
}
