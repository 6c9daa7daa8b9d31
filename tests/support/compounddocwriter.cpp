/*
 * Builds a small compound document in one ByteWriter buffer. The sector counts are settled first,
 * because the header, the allocation table and the directory entries depend on them. Header,
 * table, directory and stream are then appended in sector order. Sector 0 is the first table
 * sector, right after the padded header, so no offset has to be patched later.
 */
#include "support/compounddocwriter.h"

#include "support/bytewriter.h"

#include <algorithm>
#include <cassert>
#include <string_view>

namespace {

constexpr std::uint32_t kFree = 0xFFFFFFFF;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kTableSector = 0xFFFFFFFD;
constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;
constexpr std::size_t kHeaderBytes = 512;
constexpr std::size_t kEntryBytes = 128;
constexpr std::size_t kHeaderTableSlots = 109;
constexpr std::size_t kSmallStreamLimit = 4096;

enum EEntryType : std::uint8_t { kStream = 2, kRoot = 5 };

// One 128-byte directory entry: UTF-16 name, its byte count with the terminator, type, colour
// (black), left and right siblings, child, class id, state, two times, first sector, size.
void PutEntry(ByteWriter& out, std::string_view name, EEntryType type, std::uint32_t right, std::uint32_t child,
    std::uint32_t firstSector, std::uint64_t size)
{
    for (const char c : name) {
        out.U16(static_cast<std::uint8_t>(c));
    }
    // The subtraction is unsigned and would wrap for a name over 32 characters; the terminator
    // counted below leaves room for 31.
    out.Zeros(64 - 2 * name.size());
    out.U16(static_cast<std::uint16_t>(2 * name.size() + 2)).U8(type).U8(1);
    out.U32(kNoEntry).U32(right).U32(child).Zeros(16 + 4 + 16).U32(firstSector).U64(size);
}

std::size_t SectorsFor(std::size_t bytes, std::size_t sectorBytes)
{
    return (bytes + sectorBytes - 1) / sectorBytes;
}

} // namespace

std::vector<std::uint8_t> HandLaidCompoundDocument(
    std::uint16_t sectorShift, std::span<const std::uint8_t> workbookStream, bool rootSibling)
{
    assert(sectorShift >= 6 && sectorShift <= 12);
    const std::size_t sectorBytes = std::size_t { 1 } << sectorShift;
    const std::size_t streamBytes = std::max(workbookStream.size(), kSmallStreamLimit);
    const std::size_t entries = rootSibling ? 3 : 2;
    const std::size_t directorySectors = SectorsFor(entries * kEntryBytes, sectorBytes);
    const std::size_t streamSectors = SectorsFor(streamBytes, sectorBytes);
    std::size_t tableSectors = 1;
    // The table needs slots for its own sectors too, so it grows until it covers everything. With
    // 64-byte sectors (16 slots each), 4 directory and 64 stream sectors, 4 table sectors give 64
    // slots for 72 sectors, while 5 give 80 for 73.
    while (tableSectors * sectorBytes / 4 < tableSectors + directorySectors + streamSectors) {
        ++tableSectors;
    }
    // The header lists the table sectors itself and points to no further list, so its slots are
    // the ceiling.
    assert(tableSectors <= kHeaderTableSlots);
    const auto firstDirectory = static_cast<std::uint32_t>(tableSectors);
    const auto firstStream = static_cast<std::uint32_t>(tableSectors + directorySectors);

    ByteWriter out;
    out.Bytes(std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)).Zeros(16);
    out.U16(0x003E).U16(sectorShift == 12 ? 4 : 3).U16(0xFFFE).U16(sectorShift).U16(6).Zeros(6);
    // Only the version 4 header counts directory sectors; version 3 keeps this field zero.
    out.U32(sectorShift == 12 ? static_cast<std::uint32_t>(directorySectors) : 0);
    out.U32(static_cast<std::uint32_t>(tableSectors)).U32(firstDirectory).U32(0);
    out.U32(kSmallStreamLimit).U32(kEndOfChain).U32(0).U32(kEndOfChain).U32(0);
    for (std::size_t slot = 0; slot < kHeaderTableSlots; ++slot) {
        out.U32(slot < tableSectors ? static_cast<std::uint32_t>(slot) : kFree);
    }
    out.Zeros(std::max(kHeaderBytes, sectorBytes) - out.Size());

    std::vector<std::uint32_t> table(tableSectors * sectorBytes / 4, kFree);
    std::fill_n(table.begin(), tableSectors, kTableSector);
    // Links consecutive sectors: chain(5, 4) sets slots 5, 6 and 7 to 6, 7 and 8, and slot 8 to
    // the end mark.
    const auto chain = [&table](std::uint32_t first, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            table[first + i] = i + 1 < count ? static_cast<std::uint32_t>(first + i + 1) : kEndOfChain;
        }
    };
    chain(firstDirectory, directorySectors);
    chain(firstStream, streamSectors);
    for (const std::uint32_t next : table) {
        out.U32(next);
    }

    const std::size_t directoryAt = out.Size();
    // Sibling and child links are entry positions, so the order of these calls matters: 1 is
    // Workbook, 2 is Sibling.
    PutEntry(out, "Root Entry", kRoot, rootSibling ? 2 : kNoEntry, 1, kEndOfChain, 0);
    // The size recorded is the padded one: a 10-byte stream reads back as 4096 bytes.
    PutEntry(out, "Workbook", kStream, kNoEntry, kNoEntry, firstStream, streamBytes);
    if (rootSibling) {
        PutEntry(out, "Sibling", kStream, kNoEntry, kNoEntry, kEndOfChain, 0);
    }
    out.Zeros(directoryAt + directorySectors * sectorBytes - out.Size());
    out.Bytes(std::string_view(reinterpret_cast<const char*>(workbookStream.data()), workbookStream.size()));
    out.Zeros(streamSectors * sectorBytes - workbookStream.size());
    return out.Data();
}
