#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// The item table and the card table: what the client knows of every item id and of the
// words cards add to item names. Filled at start-up by the item text loader and the item
// information script, read afterwards by everything that names or describes an item. Texts
// are owned copies, so they stay valid whatever happens to the files they came from. Main
// thread only.

// One item id's record. A text the tables never set is empty-optional (shown as one blank
// where a name is asked for), which is not the same as a text set to "".
struct ITEM_DESC {
    std::optional<std::string> m_identifiedName;
    std::optional<std::string> m_identifiedResName;
    std::vector<std::string> m_identifiedDesc;
    std::optional<std::string> m_unidentifiedName;
    std::optional<std::string> m_unidentifiedResName;
    std::vector<std::string> m_unidentifiedDesc;
    int m_equipLocation = 0; // the equipment positions the item can occupy, a bit mask
    int m_slotCount = 0; // card slots
    std::vector<int> m_params; // two values per row of the parameter table, in file order
    int m_viewClass = 0;
};

// The words a card puts before or after an item's name, and the picture of the card.
struct SCardNameInfo {
    std::string m_illustName;
    std::string m_prefix;
    std::string m_postfix;
};

// Hashed: every item name and description looks an id up, and a list of items does so for
// each row it draws. Walks over a table see the ids in no particular order.
using ItemTable = std::unordered_map<int, ITEM_DESC>;
using CardTable = std::unordered_map<int, SCardNameInfo>;

// The tables themselves, for their loaders.
ItemTable& GetItemTable();
CardTable& GetCardTable();
// Empties both tables; the default records go back to their empty state too.
void ClearItemTables();
// Gives the default records their texts ("Unknown Item", "사과" and one description line;
// the card's picture "sorry") and makes ids -1 copies of them, as the loader does last.
void SetDefaultItemRecords();

// The record of an id, or the default record (id 0's when the table has one); never creates
// an entry.
const ITEM_DESC& GetItemTableEntry(int itemId);
const SCardNameInfo& GetCardNameEntry(int cardId);
// Whether the card table has a record of the id.
bool IsCardItem(int itemId);
// Whether the id has a card record with a picture name.
bool HasCardIllustName(int itemId);
