#pragma once

#include "actor/item.h"
#include "gamedata/iteminfo.h"

#include <cstddef>
#include <cstdint>

class CPacketView;

// The item records of the map server's item packets, as layouts (offsets within a record, -1
// for a field the layout lacks) and the readers that fill an SItemInfo from them. The readers
// go through the packet view, so a record cut by the packet's end reads zeros there. Where the
// records put their fields:
//   flag 2 (for a pet egg: its pet is out) -> m_isDamaged, bind value -> m_stateA,
//   flag 3 -> m_stateB, look number -> m_viewKind, equip-location mask -> m_location,
//   worn location -> m_wearLocation.

// One equipment record. The three flags come either from bytes of their own or from the bits
// of one flag byte (bit 0 identified, bit 1 flag 2, bit 2 flag 3). Every record counts 1.
struct SEquipLayout {
    std::uint8_t size;
    std::int8_t identifiedAt; // -1: bit 0 of the flag byte
    std::uint8_t locationAt;
    std::uint8_t locationBytes; // 2 or 4
    std::uint8_t wornAt;
    std::uint8_t wornBytes; // 2 or 4
    std::int8_t flag2At; // -1: bit 1 of the flag byte
    std::uint8_t refineAt;
    std::uint8_t cardsAt;
    std::int8_t expireAt;
    std::int8_t bindAt;
    std::int8_t lookAt;
    std::int8_t optionsAt;
    std::int8_t flagByteAt; // -1: no flag byte (and no flag 3)
};

// The end of the layout's last field; each layout's size is pinned to it.
constexpr int EquipLayoutEnd(const SEquipLayout& l)
{
    int end = l.cardsAt + 16;
    const auto reach = [&end](int at, int bytes) {
        if (at >= 0 && at + bytes > end) {
            end = at + bytes;
        }
    };
    reach(l.identifiedAt, 1);
    reach(l.locationAt, l.locationBytes);
    reach(l.wornAt, l.wornBytes);
    reach(l.flag2At, 1);
    reach(l.refineAt, 1);
    reach(l.expireAt, 4);
    reach(l.bindAt, 2);
    reach(l.lookAt, 2);
    reach(l.optionsAt, 25);
    reach(l.flagByteAt, 1);
    return end;
}

// The six generations of the equipment record, named by their record size.
inline constexpr SEquipLayout kEquip30 { 30, 7, 8, 2, 10, 2, 12, 13, 14, -1, -1, -1, -1, -1 };
inline constexpr SEquipLayout kEquip34 { 34, 7, 8, 2, 10, 2, 12, 13, 14, 30, -1, -1, -1, -1 };
inline constexpr SEquipLayout kEquip38 { 38, 7, 8, 2, 10, 2, 12, 13, 14, 30, 34, 36, -1, -1 };
inline constexpr SEquipLayout kEquip37 { 37, -1, 7, 2, 9, 2, -1, 11, 12, 28, 32, 34, -1, 36 };
inline constexpr SEquipLayout kEquip41 { 41, -1, 7, 4, 11, 4, -1, 15, 16, 32, 36, 38, -1, 40 };
inline constexpr SEquipLayout kEquip67 { 67, -1, 7, 4, 11, 4, -1, 15, 16, 32, 36, 38, 41, 66 };
static_assert(EquipLayoutEnd(kEquip30) == kEquip30.size);
static_assert(EquipLayoutEnd(kEquip34) == kEquip34.size);
static_assert(EquipLayoutEnd(kEquip38) == kEquip38.size);
static_assert(EquipLayoutEnd(kEquip37) == kEquip37.size);
static_assert(EquipLayoutEnd(kEquip41) == kEquip41.size);
static_assert(EquipLayoutEnd(kEquip67) == kEquip67.size);

// One record of the other (not equipment) items: index (16-bit signed) at 0, item id at 2, type
// at 6, then the fields at these offsets; the count is 16-bit signed. The identified flag comes
// either from a byte of its own or from bit 0 of the flag byte, whose bit 1 is flag 3. Fields a
// layout lacks (-1) stay cleared.
struct SNormalLayout {
    std::uint8_t size;
    std::int8_t identifiedAt; // -1: bit 0 of the flag byte
    std::uint8_t countAt;
    std::uint8_t wornAt;
    std::uint8_t wornBytes; // 2 or 4
    std::int8_t cardsAt;
    std::int8_t expireAt;
    std::int8_t flagByteAt; // -1: no flag byte (and no flag 3)
};

// The end of the layout's last field; each layout's size is pinned to it.
constexpr int NormalLayoutEnd(const SNormalLayout& l)
{
    int end = l.wornAt + l.wornBytes;
    const auto reach = [&end](int at, int bytes) {
        if (at >= 0 && at + bytes > end) {
            end = at + bytes;
        }
    };
    reach(l.identifiedAt, 1);
    reach(l.countAt, 2);
    reach(l.cardsAt, 16);
    reach(l.expireAt, 4);
    reach(l.flagByteAt, 1);
    return end;
}

// The generations of the record, named by their size (F: with a flag byte). The 32-byte one is
// also the cart's record of the other items.
inline constexpr SNormalLayout kNormal12 { 12, 7, 8, 10, 2, -1, -1, -1 };
inline constexpr SNormalLayout kNormal28 { 28, 7, 8, 10, 2, 12, -1, -1 };
inline constexpr SNormalLayout kNormal32 { 32, 7, 8, 10, 2, 12, 28, -1 };
inline constexpr SNormalLayout kNormal32F { 32, -1, 7, 9, 2, 11, 27, 31 };
inline constexpr SNormalLayout kNormal34 { 34, -1, 7, 9, 4, 13, 29, 33 };
static_assert(NormalLayoutEnd(kNormal12) == kNormal12.size);
static_assert(NormalLayoutEnd(kNormal28) == kNormal28.size);
static_assert(NormalLayoutEnd(kNormal32) == kNormal32.size);
static_assert(NormalLayoutEnd(kNormal32F) == kNormal32F.size);
static_assert(NormalLayoutEnd(kNormal34) == kNormal34.size);
inline constexpr std::size_t kNormalRecordBytes = kNormal34.size;
inline constexpr std::size_t kCartRecordBytes = kNormal32.size;

// A single item added to the cart or the storage, at its offsets in the packet: index (16-bit
// signed) at 2, count (32-bit signed) at 4, item id at 8, then the type (not in the oldest),
// the identified flag, flag 2, the refine level, the cards and (the newest) the options.
struct SSingleItemLayout {
    std::uint8_t size;
    std::int8_t typeAt;
    std::uint8_t identifiedAt;
    std::int8_t optionsAt;
};
inline constexpr SSingleItemLayout kSingleItem31 { 31, -1, 12, -1 };
inline constexpr SSingleItemLayout kSingleItem32 { 32, 12, 13, -1 };
inline constexpr SSingleItemLayout kSingleItem57 { 57, 12, 13, 32 };
static_assert(kSingleItem31.identifiedAt + 3 + 16 == kSingleItem31.size);
static_assert(kSingleItem32.identifiedAt + 3 + 16 == kSingleItem32.size);
static_assert(kSingleItem57.optionsAt + 25 == kSingleItem57.size);

// One generation of the item-added packet. All share the head: index (16-bit) at 2, count
// (16-bit) at 4, item id at 6, identified flag, flag 2 and refine level at 10 to 12, the cards
// at 13. The older three follow with a 16-bit equip-location mask at 29, the newer three with
// a 32-bit one. Results above `maxResult` are ignored; `newMark` says which results mark the
// item new, `menuIcon` whether the inventory's menu icon gets its mark.
enum class ENewMark : std::uint8_t { Never, ResultZero, Always };
struct SItemAddedLayout {
    std::uint16_t id;
    std::uint8_t size;
    std::uint8_t locationBytes;
    std::uint8_t typeAt;
    std::uint8_t resultAt;
    std::int8_t expireAt;
    std::int8_t bindAt;
    std::int8_t optionsAt;
    std::int8_t flag3At;
    std::int8_t lookAt;
    std::uint8_t maxResult;
    ENewMark newMark;
    bool menuIcon;
};
inline constexpr SItemAddedLayout kItemAdded[] = {
    { 0x00A0, 33, 2, 31, 32, -1, -1, -1, -1, -1, 6, ENewMark::Never, false },
    { 0x029A, 37, 2, 31, 32, 33, -1, -1, -1, -1, 6, ENewMark::Never, false },
    { 0x02D4, 39, 2, 31, 32, 33, 37, -1, -1, -1, 7, ENewMark::ResultZero, true },
    { 0x0990, 41, 4, 33, 34, 35, 39, -1, -1, -1, 8, ENewMark::Always, true },
    { 0x0A0C, 66, 4, 33, 34, 35, 39, 41, -1, -1, 7, ENewMark::Always, true },
    { 0x0A37, 69, 4, 33, 34, 35, 39, 41, 66, 67, 8, ENewMark::Always, true },
};
static_assert(kItemAdded[0].resultAt + 1 == kItemAdded[0].size);
static_assert(kItemAdded[1].expireAt + 4 == kItemAdded[1].size);
static_assert(kItemAdded[2].bindAt + 2 == kItemAdded[2].size);
static_assert(kItemAdded[3].bindAt + 2 == kItemAdded[3].size);
static_assert(kItemAdded[4].optionsAt + 25 == kItemAdded[4].size);
static_assert(kItemAdded[5].lookAt + 2 == kItemAdded[5].size);

// The three ground-item packets: object id at 2 and item id at 6, then the fields at these
// offsets (the cells and the count 16-bit signed, the sub-cells 8-bit); `typeAt` -1 when the
// packet carries no item type.
struct SGroundItemLayout {
    std::uint8_t size;
    std::int8_t typeAt;
    std::uint8_t identifiedAt;
    std::uint8_t cellAt; // x, then y
    std::uint8_t subCellAt; // x, then y
    std::uint8_t countAt;
    bool falls;
};
inline constexpr SGroundItemLayout kGroundItemEntry { 19, -1, 10, 11, 17, 15, false };
inline constexpr SGroundItemLayout kGroundItemFall { 19, -1, 10, 11, 15, 17, true };
inline constexpr SGroundItemLayout kGroundItemFallTyped { 21, 10, 12, 13, 17, 19, true };
static_assert(kGroundItemEntry.subCellAt + 2 == kGroundItemEntry.size);
static_assert(kGroundItemFall.countAt + 2 == kGroundItemFall.size);
static_assert(kGroundItemFallTyped.countAt + 2 == kGroundItemFallTyped.size);

// The ground item's record: every byte zero but the packet's fields; the item id as signed
// decimal text.
SItemAppearRecord ReadGroundItem(const CPacketView& packet, const SGroundItemLayout& layout);
// The item of an item-added packet, as far as the packet gives it (not worn, not marked new).
SItemInfo ReadItemAdded(const CPacketView& packet, const SItemAddedLayout& layout);

// The records at `at`, filled into a cleared SItemInfo.
SItemInfo ReadEquipRecord(const CPacketView& packet, std::size_t at, const SEquipLayout& layout);
SItemInfo ReadNormalItem(const CPacketView& packet, std::size_t at, const SNormalLayout& layout);
// The 34-byte and the cart's 32-byte record.
SItemInfo ReadNormalRecord(const CPacketView& packet, std::size_t at);
SItemInfo ReadCartRecord(const CPacketView& packet, std::size_t at);
// The readers of one layout, as the list steps take them: (packet, offset) -> item.
inline auto EquipReader(const SEquipLayout& layout)
{
    return [&layout](const CPacketView& packet, std::size_t at) { return ReadEquipRecord(packet, at, layout); };
}
inline auto NormalReader(const SNormalLayout& layout)
{
    return [&layout](const CPacketView& packet, std::size_t at) { return ReadNormalItem(packet, at, layout); };
}
SItemInfo ReadSingleItem(const CPacketView& packet, const SSingleItemLayout& layout);

// The five 5-byte option records at `at` (16-bit id, 16-bit value, 8-bit parameter): the
// records whose id is not 0, in packet order, become the item's options and their count. A
// zero record between two others is skipped rather than copied as an empty option.
void ReadItemOptions(const CPacketView& packet, std::size_t at, SItemInfo& item);
// The four cards (32-bit each) at `at`.
void ReadItemCards(const CPacketView& packet, std::size_t at, SItemInfo& item);
// The two extra values that the newer shop, trade and mail records carry after the cards: a
// 32-bit expiry time and a 16-bit bind value, stored as the item lists store them.
void ReadItemExtraValues(const CPacketView& packet, std::size_t timeAt, std::size_t bindAt, SItemInfo& item);
// A shop or vending record: the price (both price fields) at 0, index and count at their
// offsets, then type, item id, identified flag, flag 2, refine level, the four cards and the
// five options.
SItemInfo ReadPricedItemRecord(const CPacketView& packet, std::size_t at, std::size_t indexAt, std::size_t countAt);
