#pragma once

#include "nlib/mstimer.h"
#include "nlib/saturating.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One random option of an item: id, value and parameter.
struct SItemOption {
    std::uint16_t m_id = 0;
    std::uint16_t m_value = 0;
    std::uint8_t m_param = 0;

    bool operator==(const SItemOption&) const = default;
};

// The short item record of the shop packets, from which goods entries are built.
struct SItemListRecord {
    int m_index = -1; // -1 when the record carries no inventory index
    int m_itemId = 0;
    int m_price = 0;
    int m_salePrice = 0;
    int m_itemType = 0;
    std::uint8_t m_isIdentified = 0;
};

// The item record of the windows' slot lists.
struct SItemSlotRecord {
    int m_index = 0;
    int m_price = 0;
    int m_salePrice = 0;
    int m_count = 0;
    std::string m_itemId;
    int m_itemType = 0;
    std::uint8_t m_isIdentified = 0;
    int m_refineLevel = 0;
    std::array<int, 4> m_cards {};
    int m_optionCount = 0; // more than 5 counts as none
    std::array<SItemOption, 5> m_options {};
};

// The fields an assignment copies and Clear resets.
struct SItemFields {
    int m_itemType = 0;
    int m_location = 0; // the location bits where the item can be worn
    int m_index = 0; // inventory index
    int m_wearLocation = 0; // the location bits where it is worn; 0 when not worn
    int m_count = 0; // -1 in a shop's goods list means unlimited
    int m_price = 0;
    int m_salePrice = 0;
    // Card item ids. A crafted item holds 254 or 255 in the first, element (low byte) and
    // strength (second byte) in the second; crafted and named items hold the crafter's
    // character id in the last two (low and high 16 bits).
    std::array<int, 4> m_cards {};
    std::string m_itemId; // the item id as decimal text
    std::string m_listText; // the name a list window built; lists sort by it
    std::uint8_t m_isIdentified = 0;
    std::uint8_t m_isDamaged = 0;
    int m_refineLevel = 0;
    std::uint16_t m_viewKind = 0; // 2: the name is shown yellow
    int m_expireTime = 0; // Unix time at which a rental item expires, 0 for none
    int m_weight = 0;
    // The bind value, all 16 bits of it: 1 asks before the item is worn and becomes 2 once it is.
    std::uint16_t m_stateA = 0;
    std::uint8_t m_stateB = 0; // 1: listed on the inventory's favourite tab
    // 1 while a move of the item between the inventory, the cart and the storage waits for the
    // server's answer; such an item is not picked up.
    std::uint8_t m_isMovePending = 0;
    int m_isNewItem = 0; // 1 from its arrival until the inventory closes: drawn with the new mark
    int m_attributeG = 0;
    int m_optionCount = 0; // 0..5
    std::array<SItemOption, 5> m_options {};
    std::uint8_t m_hasIndex = 0; // 1 when built from a list record that carried an index
    // The cash shop's tab lists: the sale state (the tab; 8 while on timed sale, -1 once not),
    // the timed sale's end as a span of the millisecond clock, and its further value.
    std::int16_t m_saleState = 0;
    SMsTimer m_saleEnd;
    std::int32_t m_saleValue = 0;
};

// Fields that only copy construction carries; assignment and Clear leave them alone.
struct SItemReserve {
    int m_a = 0;
    int m_b = 0;
    int m_h = 0;
    int m_i = 0;
    std::uint8_t m_jFlag = 0;
    std::array<std::uint8_t, 48> m_j {};
};

// One item as the client holds it: inventory, cart, storage, equipment, shops, trade, mail
// and item links. A plain value copied between lists and windows. A cleared record (every
// number 0, both texts empty) is what a look-up that finds nothing answers. The names come
// from the item and card tables, the message table and, for crafted items, the player-name
// dictionary. Main thread only.
struct SItemInfo : SItemFields {
    SItemReserve m_reserve;

    SItemInfo() = default;
    SItemInfo(const SItemInfo&) = default;
    SItemInfo& operator=(const SItemInfo& other);

    void Clear();
    // Stores `id` as decimal text in m_itemId.
    void SetItemId(int id) { m_itemId = std::to_string(id); }
    // The number m_itemId reads as (atoi's reading, clamped to the int range).
    int ItemIdNumber() const;
    int GetItemId() const { return ItemIdNumber(); }
    // Sets the list text; whether it is not empty.
    bool SetAuxText(std::string_view text);
    const std::string& GetAuxText() const { return m_listText; }
    // Card slot n (0..3) and random option n (0..4); other n change nothing. The packed value
    // holds the option id in its low and the value in its high 16 bits.
    void SetCard(int cardId, int n);
    void SetRandomOption(std::uint32_t packed, std::uint8_t param, int n);
    // Fills the id text, prices, index, type and identified flag from a shop list record.
    void AssignFromListRecord(const SItemListRecord& record);
    // Fills what a slot record carries; the other fields stay.
    void AssignFromSlotRecord(const SItemSlotRecord& record);

    // Look-ups in the item table by the id text; an unknown id reads the default record.
    // The identified and unidentified names give one blank when the table has none.
    std::string GetBaseName() const;
    std::string GetUnidentifiedName() const;
    std::string GetResourceName() const; // of the identified or unidentified kind
    std::string GetResName() const { return GetResourceName(); }
    const std::vector<std::string>& GetDescription() const;
    int GetSlotCount() const;

    // The pieces of the display name.
    std::string GetSlotCountSuffix() const; // " [n]", or empty for no slots
    std::string GetRefinePrefix() const; // "+n "
    std::string GetPetPrefix() const;
    std::string GetForgeElementPrefix() const;
    std::string GetForgeStrengthPrefix() const;
    std::string GetCrafterName() const;
    std::string GetCardPrefixText() const;
    std::string GetCardSuffixText() const;
    // The display name every window shows.
    std::string GetFullName() const;
    // The colour of the name by the cards beyond the item's own slots (0x00RRGGBB), 0 for
    // none.
    std::uint32_t GetEnchantColor() const;

    bool IsSlottedType() const;
    bool IsCrafted() const; // first card slot 254 or 255
    bool IsPetItemId() const;
    bool ShowsCardNames() const;
    bool IsForgeMaterial() const;
    bool IsElementStone() const;
    bool IsForgeAdditive() const { return IsForgeMaterial(); }
    bool IsElementAdditive() const { return IsElementStone(); }
    bool IsIdIn501To599() const;
    // Byte-wise order of the list texts; a prefix comes first.
    bool LessByListText(const SItemInfo& other) const;

    // The tagged form: elements of a 16-bit tag, a 32-bit length and that many bytes,
    // little-endian, from tag 281 (start) to tag 282 (end).
    std::vector<std::uint8_t> WriteTagged() const;
    // Fills the fields the elements carry and returns the offset after the end element, or
    // where the walk stopped (a header or a length past the bytes); -1, with nothing changed,
    // when the bytes do not start with the start element. Elements of unknown tags or of a
    // length other than their field's are skipped; the list text keeps at most 259 bytes.
    int ReadTagged(std::span<const std::uint8_t> bytes);
};

// The sum of count x price over a list of items, `price` the sale price unless named; held to
// the int64 range, since both come from the server.
template <class Items> std::int64_t PriceTotal(const Items& items, int SItemFields::*price = &SItemFields::m_salePrice)
{
    std::int64_t total = 0;
    for (const SItemInfo& item : items) {
        total = AddLineTotal(total, item.m_count, item.*price);
    }
    return total;
}
