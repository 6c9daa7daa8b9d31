/*
 * Holds the item and card tables and answers lookups by id. A lookup tries the id itself, then id
 * 0's record, then a static fallback, so it has a record to return in each case and never inserts
 * one. The loaders fill the tables through the two getters and call SetDefaultItemRecords last,
 * because it writes to whichever record serves as the default at that moment.
 */
#include "gamedata/itemtable.h"

namespace {

ItemTable s_itemTable;
CardTable s_cardTable;
ITEM_DESC s_defaultItem;
SCardNameInfo s_defaultCard;

template <class Table, class Record> Record& DefaultOf(Table& table, Record& fallback)
{
    const auto zero = table.find(0);
    return zero != table.end() ? zero->second : fallback;
}

template <class Table, class Record> const Record& EntryOf(Table& table, Record& fallback, int id)
{
    const auto found = table.find(id);
    return found != table.end() ? found->second : DefaultOf(table, fallback);
}

} // namespace

ItemTable& GetItemTable()
{
    return s_itemTable;
}

CardTable& GetCardTable()
{
    return s_cardTable;
}

void ClearItemTables()
{
    s_itemTable.clear();
    s_cardTable.clear();
    // The fallbacks live outside the tables, so clearing the maps alone would leave their old
    // texts.
    s_defaultItem = {};
    s_defaultCard = {};
}

void SetDefaultItemRecords()
{
    constexpr const char* kUnknownName = "Unknown Item";
    constexpr const char* kUnknownResName = "사과";
    // When the table has id 0, its texts are overwritten, while its slot count and other numbers
    // stay.
    ITEM_DESC& item = DefaultOf(s_itemTable, s_defaultItem);
    item.m_identifiedName = item.m_unidentifiedName = kUnknownName;
    item.m_identifiedResName = item.m_unidentifiedResName = kUnknownResName;
    item.m_identifiedDesc.assign(1, kUnknownName);
    item.m_unidentifiedDesc.assign(1, kUnknownName);
    // Only an existing -1 entry becomes a copy; without one, the lookup of -1 reaches the default
    // anyway.
    if (const auto minusOne = s_itemTable.find(-1); minusOne != s_itemTable.end()) {
        minusOne->second = item;
    }
    SCardNameInfo& card = DefaultOf(s_cardTable, s_defaultCard);
    card = { "sorry", "", "" };
    if (const auto minusOne = s_cardTable.find(-1); minusOne != s_cardTable.end()) {
        minusOne->second = card;
    }
}

const ITEM_DESC& GetItemTableEntry(int itemId)
{
    return EntryOf(s_itemTable, s_defaultItem, itemId);
}

const SCardNameInfo& GetCardNameEntry(int cardId)
{
    return EntryOf(s_cardTable, s_defaultCard, cardId);
}

bool IsCardItem(int itemId)
{
    return s_cardTable.contains(itemId);
}

bool HasCardIllustName(int itemId)
{
    const auto found = s_cardTable.find(itemId);
    return found != s_cardTable.end() && !found->second.m_illustName.empty();
}
