/*
 * Turns packet bytes into SItemInfo values, and ground items into SItemAppearRecord, by following
 * layouts that say where each field lies. Record readers add the layout's offsets to `at`, so a
 * list can be read record by record; the single-item, item-added and ground-item readers count
 * from the packet's start. Readers that return a result start from a fresh one and skip expiry,
 * bind, look and option fields whose offset is -1. Cards and options go through shared helpers.
 */
#include "mode/packets/itemrecords.h"

#include "mode/packets/packetview.h"

#include <algorithm>
#include <string>

namespace {

// Five records of 5 bytes make the 25 bytes that the layout size checks reckon for options; the
// two must change together.
constexpr std::size_t kOptionRecords = 5;
constexpr std::size_t kOptionBytes = 5;

// The 2-byte form is zero-extended, so a mask of 0x8000 becomes 32768 and not a negative number.
// Any width other than 4 is read as 2 bytes.
int ReadWidth(const CPacketView& packet, std::size_t at, std::uint8_t bytes)
{
    return bytes == 4 ? packet.I32(at) : packet.U16(at);
}

} // namespace

SItemInfo ReadEquipRecord(const CPacketView& packet, std::size_t at, const SEquipLayout& layout)
{
    SItemInfo item;
    // Read once up front because up to three fields come from it. With kEquip37 a flag byte of
    // 0x05 gives identified 1, flag 2 0 and flag 3 1.
    const std::uint8_t flags = layout.flagByteAt >= 0 ? packet.U8(at + layout.flagByteAt) : 0;
    item.m_index = packet.I16(at);
    item.SetItemId(packet.I32(at + 2));
    item.m_itemType = packet.U8(at + 6);
    item.m_isIdentified = layout.identifiedAt >= 0 ? packet.U8(at + layout.identifiedAt) : (flags & 1);
    item.m_location = ReadWidth(packet, at + layout.locationAt, layout.locationBytes);
    item.m_wearLocation = ReadWidth(packet, at + layout.wornAt, layout.wornBytes);
    item.m_isDamaged = layout.flag2At >= 0 ? packet.U8(at + layout.flag2At) : (flags >> 1) & 1;
    item.m_refineLevel = packet.U8(at + layout.refineAt);
    ReadItemCards(packet, at + layout.cardsAt, item);
    if (layout.expireAt >= 0) {
        item.m_expireTime = packet.I32(at + layout.expireAt);
    }
    if (layout.bindAt >= 0) {
        item.m_stateA = packet.U16(at + layout.bindAt);
    }
    if (layout.lookAt >= 0) {
        item.m_viewKind = packet.U16(at + layout.lookAt);
    }
    if (layout.optionsAt >= 0) {
        ReadItemOptions(packet, at + layout.optionsAt, item);
    }
    if (layout.flagByteAt >= 0) {
        item.m_stateB = (flags >> 2) & 1;
    }
    item.m_count = 1;
    return item;
}

SItemInfo ReadNormalItem(const CPacketView& packet, std::size_t at, const SNormalLayout& layout)
{
    SItemInfo item;
    const std::uint8_t flags = layout.flagByteAt >= 0 ? packet.U8(at + layout.flagByteAt) : 0;
    item.m_index = packet.I16(at);
    item.SetItemId(packet.I32(at + 2));
    item.m_itemType = packet.U8(at + 6);
    // The flag byte differs from the equipment one: here bit 1 is flag 3, there bit 2. A value of
    // 0x02 therefore means not identified with flag 3 set.
    item.m_isIdentified = layout.identifiedAt >= 0 ? packet.U8(at + layout.identifiedAt) : (flags & 1);
    item.m_count = packet.I16(at + layout.countAt);
    item.m_wearLocation = ReadWidth(packet, at + layout.wornAt, layout.wornBytes);
    if (layout.cardsAt >= 0) {
        ReadItemCards(packet, at + layout.cardsAt, item);
    }
    if (layout.expireAt >= 0) {
        item.m_expireTime = packet.I32(at + layout.expireAt);
    }
    if (layout.flagByteAt >= 0) {
        item.m_stateB = (flags >> 1) & 1;
    }
    return item;
}

SItemInfo ReadNormalRecord(const CPacketView& packet, std::size_t at)
{
    return ReadNormalItem(packet, at, kNormal34);
}

SItemInfo ReadCartRecord(const CPacketView& packet, std::size_t at)
{
    // kNormal32F has the same size but other offsets (count at 7, not 8), so the two cannot be
    // exchanged.
    return ReadNormalItem(packet, at, kNormal32);
}

SItemInfo ReadSingleItem(const CPacketView& packet, const SSingleItemLayout& layout)
{
    SItemInfo item;
    item.m_index = packet.I16(2);
    item.m_count = packet.I32(4);
    item.SetItemId(packet.I32(8));
    if (layout.typeAt >= 0) {
        item.m_itemType = packet.U8(static_cast<std::size_t>(layout.typeAt));
    }
    // Flag 2, refine level and cards follow the identified flag without gaps, so one offset places
    // them all: with 12 they lie at 13, 14 and 15 to 30, which fills the 31-byte packet.
    item.m_isIdentified = packet.U8(layout.identifiedAt);
    item.m_isDamaged = packet.U8(layout.identifiedAt + 1u);
    item.m_refineLevel = packet.U8(layout.identifiedAt + 2u);
    ReadItemCards(packet, layout.identifiedAt + 3u, item);
    if (layout.optionsAt >= 0) {
        ReadItemOptions(packet, static_cast<std::size_t>(layout.optionsAt), item);
    }
    return item;
}

void ReadItemOptions(const CPacketView& packet, std::size_t at, SItemInfo& item)
{
    // Clears earlier options first, so slots past the new count hold nothing stale.
    item.m_options = {};
    std::size_t count = 0;
    for (std::size_t n = 0; n < kOptionRecords; ++n) {
        const std::size_t record = at + n * kOptionBytes;
        const std::uint16_t id = packet.U16(record);
        if (id == 0) {
            continue;
        }
        // `count` advances only for kept records, which closes gaps: ids 5, 0, 7 land in slots 0
        // and 1 with a count of 2.
        item.m_options[count++] = SItemOption { id, packet.U16(record + 2), packet.U8(record + 4) };
    }
    item.m_optionCount = static_cast<int>(count);
}

SItemAppearRecord ReadGroundItem(const CPacketView& packet, const SGroundItemLayout& layout)
{
    SItemAppearRecord record;
    const std::string idText = std::to_string(packet.I32(6));
    // Copies the digits without a terminator or a bounds check. The text's end relies on the
    // record's bytes being zero already, and idText needs room for 11 characters, the length of
    // -2147483648.
    std::copy(idText.begin(), idText.end(), record.idText.begin());
    record.objectId = packet.I32(2);
    record.cellX = packet.I16(layout.cellAt);
    record.cellY = packet.I16(layout.cellAt + 2u);
    record.subX = packet.U8(layout.subCellAt);
    record.subY = packet.U8(layout.subCellAt + 1u);
    record.dropFlag = layout.falls ? 1 : 0;
    record.amount = packet.I16(layout.countAt);
    record.identified = packet.U8(layout.identifiedAt);
    if (layout.typeAt >= 0) {
        record.itemValue = packet.I16(static_cast<std::size_t>(layout.typeAt));
    }
    return record;
}

SItemInfo ReadItemAdded(const CPacketView& packet, const SItemAddedLayout& layout)
{
    SItemInfo item;
    // Index and count are unsigned here, while the list records read theirs as signed 16-bit. The
    // result byte is not read; it is left to the caller.
    item.m_index = packet.U16(2);
    item.m_count = packet.U16(4);
    item.SetItemId(packet.I32(6));
    item.m_isIdentified = packet.U8(10);
    item.m_isDamaged = packet.U8(11);
    item.m_refineLevel = packet.U8(12);
    ReadItemCards(packet, 13, item);
    // The cards end at byte 28, so the mask starts at 29 in each generation. Its wider form moves
    // what follows by 2, as with the type at 33 instead of 31.
    item.m_location = layout.locationBytes == 4 ? packet.I32(29) : packet.U16(29);
    item.m_itemType = packet.U8(layout.typeAt);
    if (layout.expireAt >= 0) {
        item.m_expireTime = packet.I32(static_cast<std::size_t>(layout.expireAt));
    }
    if (layout.bindAt >= 0) {
        item.m_stateA = packet.U16(static_cast<std::size_t>(layout.bindAt));
    }
    if (layout.optionsAt >= 0) {
        ReadItemOptions(packet, static_cast<std::size_t>(layout.optionsAt), item);
    }
    if (layout.flag3At >= 0) {
        item.m_stateB = packet.U8(static_cast<std::size_t>(layout.flag3At));
    }
    if (layout.lookAt >= 0) {
        item.m_viewKind = packet.U16(static_cast<std::size_t>(layout.lookAt));
    }
    return item;
}

void ReadItemCards(const CPacketView& packet, std::size_t at, SItemInfo& item)
{
    // The loop runs over the item's own card array, while the layouts reckon 16 bytes for cards,
    // so both have to agree on four.
    for (std::size_t n = 0; n < item.m_cards.size(); ++n) {
        item.m_cards[n] = packet.I32(at + 4 * n);
    }
}

void ReadItemExtraValues(const CPacketView& packet, std::size_t timeAt, std::size_t bindAt, SItemInfo& item)
{
    item.m_expireTime = packet.I32(timeAt);
    item.m_stateA = packet.U16(bindAt);
}

SItemInfo ReadPricedItemRecord(const CPacketView& packet, std::size_t at, std::size_t indexAt, std::size_t countAt)
{
    SItemInfo item;
    item.m_price = packet.I32(at);
    item.m_salePrice = item.m_price;
    item.m_index = packet.I16(at + indexAt);
    item.m_count = packet.I16(at + countAt);
    item.m_itemType = packet.U8(at + 8);
    item.SetItemId(packet.I32(at + 9));
    item.m_isIdentified = packet.U8(at + 13);
    item.m_isDamaged = packet.U8(at + 14);
    item.m_refineLevel = packet.U8(at + 15);
    ReadItemCards(packet, at + 16, item);
    // The cards take bytes 16 to 31, so the options start at 32 and the record is read up to byte
    // 56.
    ReadItemOptions(packet, at + 32, item);
    return item;
}
