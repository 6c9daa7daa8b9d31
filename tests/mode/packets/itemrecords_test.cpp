/*
 * Checks the readers that turn raw packet bytes into item records. Each test lays out
 * little-endian bytes by hand or with a ByteWriter, wraps them in a CPacketView and compares the
 * result with the values written. Equipment records are driven by a layout that gives the offset
 * of each field and a negative offset for a field it lacks, so one test body covers six layouts.
 * The rest covers the packing of item options, records that run past the packet's end, and ground
 * items, which are compared as whole memory blocks.
 */
#include "mode/packets/itemrecords.h"
#include "mode/packets/packetview.h"
#include "support/bytewriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Writes `value` of `bytes` bytes at `at` (a record is laid out field by field this way).
void PutAt(std::vector<std::uint8_t>& bytes, int at, std::uint32_t value, int width)
{
    // The low byte goes first, so 0xFFF9 with width 2 is stored as F9 FF. Nothing checks the
    // range: at + width must stay within the vector.
    for (int n = 0; n < width; ++n) {
        bytes[static_cast<std::size_t>(at + n)] = static_cast<std::uint8_t>(value >> (8 * n));
    }
}

struct SEquipCase {
    const char* name;
    SEquipLayout layout;
};

TEST(ItemRecordsTest, EachEquipmentLayoutReadsItsFieldsFromItsOffsets)
{
    // The name only labels a failure with its layout, through SCOPED_TRACE below.
    const SEquipCase cases[] = { { "30", kEquip30 }, { "34", kEquip34 }, { "38", kEquip38 }, { "37", kEquip37 },
        { "41", kEquip41 }, { "67", kEquip67 } };
    for (const auto& [name, l] : cases) {
        SCOPED_TRACE(name);
        // Two bytes of something else before the record, so offsets count from its start.
        std::vector<std::uint8_t> bytes(2 + l.size, 0);
        const int at = 2;
        // The index is a signed 16-bit field: 0xFFF9 is 65529, and 65529 - 65536 = -7.
        PutAt(bytes, at, 0xFFF9, 2); // index -7
        PutAt(bytes, at + 2, 2301, 4);
        PutAt(bytes, at + 6, 5, 1);
        // The two location fields differ in width between layouts, and their values differ from
        // each other, so swapped or misplaced offsets show up.
        PutAt(bytes, at + l.locationAt, 0x0102, l.locationBytes);
        PutAt(bytes, at + l.wornAt, 0x4000, l.wornBytes);
        PutAt(bytes, at + l.refineAt, 9, 1);
        for (int c = 0; c < 4; ++c) {
            PutAt(bytes, at + l.cardsAt + 4 * c, 4001 + c, 4);
        }
        // Layouts without a byte of their own for identified or damaged carry these as bits 1 and
        // 2 of a shared flag byte. The bits are collected here and written once both are known, so
        // that the expected values below are the same for each layout.
        std::uint8_t flags = 0;
        if (l.identifiedAt >= 0) {
            PutAt(bytes, at + l.identifiedAt, 1, 1);
        } else {
            flags |= 1;
        }
        if (l.flag2At >= 0) {
            PutAt(bytes, at + l.flag2At, 1, 1);
        } else {
            flags |= 2;
        }
        if (l.flagByteAt >= 0) {
            // Bit 4 is set wherever the flag byte exists and comes back as m_stateB. A layout with
            // neither separate byte thus stores 1 | 2 | 4 = 7.
            PutAt(bytes, at + l.flagByteAt, flags | 4, 1);
        }
        if (l.expireAt >= 0) {
            PutAt(bytes, at + l.expireAt, 1700000000, 4);
        }
        if (l.bindAt >= 0) {
            PutAt(bytes, at + l.bindAt, 1, 2);
        }
        if (l.lookAt >= 0) {
            PutAt(bytes, at + l.lookAt, 77, 2);
        }
        if (l.optionsAt >= 0) {
            // One option takes five bytes: id, value and a one-byte last field. The option bytes
            // after it stay zero, so the count must come out as 1.
            PutAt(bytes, at + l.optionsAt, 12, 2);
            PutAt(bytes, at + l.optionsAt + 2, 34, 2);
            PutAt(bytes, at + l.optionsAt + 4, 5, 1);
        }
        const SItemInfo item = ReadEquipRecord(CPacketView(bytes), at, l);
        EXPECT_EQ(item.m_index, -7);
        EXPECT_EQ(item.m_itemId, "2301");
        EXPECT_EQ(item.m_itemType, 5);
        EXPECT_EQ(item.m_isIdentified, 1);
        EXPECT_EQ(item.m_location, 0x0102);
        EXPECT_EQ(item.m_wearLocation, 0x4000);
        EXPECT_EQ(item.m_isDamaged, 1);
        EXPECT_EQ(item.m_refineLevel, 9);
        EXPECT_EQ(item.m_cards, (std::array<int, 4> { 4001, 4002, 4003, 4004 }));
        // No count was written; the reader itself gives a piece of equipment the count 1.
        EXPECT_EQ(item.m_count, 1);
        // From here on, a field the layout lacks must read as zero and not as bytes taken from a
        // neighbour.
        EXPECT_EQ(item.m_expireTime, l.expireAt >= 0 ? 1700000000 : 0);
        EXPECT_EQ(item.m_stateA, l.bindAt >= 0 ? 1 : 0);
        EXPECT_EQ(item.m_viewKind, l.lookAt >= 0 ? 77 : 0);
        EXPECT_EQ(item.m_stateB, l.flagByteAt >= 0 ? 1 : 0);
        EXPECT_EQ(item.m_optionCount, l.optionsAt >= 0 ? 1 : 0);
        if (l.optionsAt >= 0) {
            EXPECT_EQ(item.m_options[0], (SItemOption { 12, 34, 5 }));
        }
    }
}

TEST(ItemRecordsTest, OptionsKeepTheRecordsWithAnIdInPacketOrder)
{
    struct SCase {
        std::array<std::uint16_t, 5> ids;
        std::vector<std::uint16_t> kept;
    };
    const SCase cases[] = {
        { { 5, 0, 7, 0, 0 }, { 5, 7 } },
        { { 0, 0, 0, 0, 9 }, { 9 } },
        { { 0, 0, 0, 0, 0 }, {} },
        { { 1, 2, 3, 4, 5 }, { 1, 2, 3, 4, 5 } },
    };
    for (const SCase& c : cases) {
        ByteWriter bytes;
        for (const std::uint16_t id : c.ids) {
            // Value and last field are derived from the id, so an option whose parts came from
            // different records would not match. Id 7 gives { 7, 70, 7 }.
            bytes.U16(id).U16(static_cast<std::uint16_t>(id * 10)).U8(static_cast<std::uint8_t>(id));
        }
        SItemInfo item;
        item.m_options[4] = SItemOption { 99, 99, 99 }; // an option from before does not survive
        ReadItemOptions(CPacketView(bytes.Data()), 0, item);
        ASSERT_EQ(item.m_optionCount, static_cast<int>(c.kept.size()));
        // Options with id 0 are skipped and the others close up: ids 5, 0, 7, 0, 0 fill slots 0
        // and 1, and slots 2 to 4 must be cleared.
        for (std::size_t n = 0; n < 5; ++n) {
            const SItemOption expected = n < c.kept.size()
                ? SItemOption { c.kept[n], static_cast<std::uint16_t>(c.kept[n] * 10), static_cast<std::uint8_t>(c.kept[n]) }
                : SItemOption {};
            EXPECT_EQ(item.m_options[n], expected) << n;
        }
    }
}

TEST(ItemRecordsTest, RecordsCutByThePacketsEndReadZerosThere)
{
    ByteWriter bytes;
    // These are 2 + 4 + 1 + 1 = 8 bytes. The fields before the cut must keep their values while
    // the later ones read as zero.
    bytes.I16(3).U32(512).U8(2).U8(1); // index, item id, type, identified; the count is cut
    const SItemInfo cart = ReadCartRecord(CPacketView(bytes.Data()), 0);
    EXPECT_EQ(cart.m_index, 3);
    EXPECT_EQ(cart.m_itemId, "512");
    EXPECT_EQ(cart.m_isIdentified, 1);
    EXPECT_EQ(cart.m_count, 0);
    EXPECT_EQ(cart.m_cards, (std::array<int, 4> {}));
    // A record that starts past the end is all zeros.
    const SItemInfo past = ReadEquipRecord(CPacketView(bytes.Data()), 100, kEquip67);
    // The item id is kept as text, so a zero id reads "0" and not an empty string.
    EXPECT_EQ(past.m_itemId, "0");
    EXPECT_EQ(past.m_optionCount, 0);
}

TEST(ItemRecordsTest, GroundItemRecordsHoldThePacketsFieldsAndZerosElsewhere)
{
    // 0x009E: object 4242, item -5, identified, cell (-3, 7), sub-cells (200, 8), count 12.
    ByteWriter fall;
    // Sub-cell 200 needs an unsigned read, as a signed byte would give -56, while the item id and
    // the cells must keep their sign.
    fall.U16(0x009E).U32(4242).I32(-5).U8(1).I16(-3).I16(7).U8(200).U8(8).I16(12);
    const SItemAppearRecord record = ReadGroundItem(CPacketView(fall.Data()), kGroundItemFall);
    SItemAppearRecord expected;
    std::memcpy(expected.idText.data(), "-5", 2);
    expected.objectId = 4242;
    expected.cellX = -3;
    expected.cellY = 7;
    expected.subX = 200;
    expected.subY = 8;
    expected.dropFlag = 1;
    expected.amount = 12;
    expected.identified = 1;
    // memcmp covers the fields the test does not name as well, so anything the reader leaves
    // behind in them fails.
    EXPECT_EQ(std::memcmp(&record, &expected, sizeof record), 0);

    // 0x009D puts the count before the sub-cells and lies still.
    ByteWriter entry;
    entry.U16(0x009D).U32(4242).I32(-5).U8(1).I16(-3).I16(7).I16(12).U8(200).U8(8);
    const SItemAppearRecord lying = ReadGroundItem(CPacketView(entry.Data()), kGroundItemEntry);
    // The expected record is reused, so only what differs between the packets is changed: the
    // values are the same and just the drop flag goes to 0.
    expected.dropFlag = 0;
    EXPECT_EQ(std::memcmp(&lying, &expected, sizeof lying), 0);

    // Only 0x084B carries the item type, into the record's bytes 62 and 63.
    ByteWriter typed;
    // The two-byte type sits between the item id and the identified byte and moves the later
    // fields by two.
    typed.U16(0x084B).U32(4242).I32(-5).U16(6).U8(1).I16(-3).I16(7).U8(200).U8(8).I16(12);
    const SItemAppearRecord withType = ReadGroundItem(CPacketView(typed.Data()), kGroundItemFallTyped);
    expected.dropFlag = 1;
    expected.itemValue = 6;
    EXPECT_EQ(std::memcmp(&withType, &expected, sizeof withType), 0);
    // The low byte of the 16-bit type is at offset 62, which pins the field's place in the record
    // and not only its value.
    EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(&withType)[62], 6);
}

} // namespace
