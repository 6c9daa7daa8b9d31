#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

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

// The record of one item as the client state's lists and slot sets keep it. A cleared record
// (every number 0, both texts empty) is what a look-up that finds nothing answers.
struct SItemInfo {
    int m_itemType = 0;
    int m_location = 0; // the location bits where the item can be worn
    int m_index = 0; // inventory index
    int m_wearLocation = 0; // the location bits where it is worn; 0 when not worn
    int m_count = 0; // -1 in a shop's goods list means unlimited
    int m_price = 0;
    int m_salePrice = 0;
    std::array<int, 4> m_cards {};
    std::string m_itemId; // the item id as decimal text
    std::string m_extraText;
    std::uint8_t m_isIdentified = 0;
    std::uint8_t m_isDamaged = 0;
    int m_refineLevel = 0;
    std::uint16_t m_viewKind = 0; // 2: the name is shown yellow
    std::uint16_t m_weight = 0;
    std::uint8_t m_stateA = 0;
    std::uint8_t m_stateB = 0;
    std::uint8_t m_isNewItem = 0;
    int m_optionCount = 0; // 0..5
    std::array<SItemOption, 5> m_options {};
    std::uint8_t m_hasIndex = 0; // 1 when built from a list record that carried an index

    void Clear() { *this = SItemInfo {}; }
    // Stores `id` as decimal text in m_itemId.
    void SetItemId(int id) { m_itemId = std::to_string(id); }
    // The number m_itemId reads as (see ReadItemIdNumber).
    int ItemIdNumber() const;
    // Fills the id text, prices, index, type and identified flag from a shop list record.
    void AssignFromListRecord(const SItemListRecord& record);
};

// Reads an item id text as a decimal number the way the lists compare ids: leading blanks and
// a sign are allowed, reading stops at the first non-digit, a text without digits reads as 0,
// and a value beyond the int range saturates.
int ReadItemIdNumber(std::string_view text);
