/*
 * Decodes one barter item-list packet into entries in packet order, leaving each entry's
 * reserveLow at 0.
 */
#include "gamedata/barteritemlist.h"

#include "nlib/bytereader.h"

#include <algorithm>

namespace {

constexpr std::size_t kPacketHeaderBytes = 4;
constexpr std::size_t kElementBytes = 25;

} // namespace

std::vector<SBarterMarketEntry> ParseBarterItemList(std::span<const std::uint8_t> bytes)
{
    NByteReader reader(bytes);
    reader.ReadU16();
    const std::size_t declared = reader.ReadU16();
    const std::size_t length = std::min(declared, bytes.size());
    std::vector<SBarterMarketEntry> entries;
    // The lengths are unsigned, so without this exit the subtraction below would wrap round to a
    // huge count.
    if (length < kPacketHeaderBytes) {
        return entries;
    }
    // With 60 bytes declared and 54 present, (54 - 4) / 25 gives 2 elements.
    const std::size_t count = (length - kPacketHeaderBytes) / kElementBytes;
    entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        SBarterMarketEntry entry;
        entry.itemIdText = std::to_string(reader.ReadU32());
        entry.itemType = reader.ReadU8();
        entry.stock = reader.ReadI32();
        entry.priceItemId = reader.ReadI32();
        entry.priceAmount = reader.ReadI32();
        // Integer division drops the last digit: 125 becomes 12.
        entry.unitWeight = reader.ReadI32() / 10;
        entry.index = reader.ReadI32();
        entries.push_back(std::move(entry));
    }
    return entries;
}
