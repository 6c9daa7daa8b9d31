#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The item text tables of the data archives: names, descriptions, sprite names, card words,
// books, metal-process lists and move restrictions, loaded once at start-up into the item and
// card tables (itemtable.h) and the tables below. Every text is copied, so the file buffers
// may be freed as soon as the load returns. Main thread only.

// Where an item may not go (1 = restricted); all zero for an id the table does not list.
struct SItemMoveInfo {
    std::int32_t m_itemId = 0;
    std::uint8_t m_drop = 0;
    std::uint8_t m_trade = 0;
    std::uint8_t m_storage = 0;
    std::uint8_t m_cart = 0;
    std::uint8_t m_sellToNpc = 0;
    std::uint8_t m_mail = 0;
    std::uint8_t m_auction = 0;
    std::uint8_t m_guildStorage = 0;

    bool operator==(const SItemMoveInfo&) const = default;
};

// Empties and reloads the item table, the card table and the tables of this header. Without
// "item.txt" and "eventItem.txt" the event tables give the names and descriptions and the
// item information manager (when it exists) merges its script records in. A truncated record
// of either item file shows one error box and ends the reading of that file; a missing move
// table shows "Can't open file".
void LoadItemTables();

// Reads the records of one item file ("item.txt" form, fields split with block marks) into
// the item table. False when the fields end inside a record: the records before it are kept,
// nothing after it is read.
bool ReadItemTextRecords(std::span<const char* const> fields);

SItemMoveInfo GetItemMoveInfo(int itemId);
bool IsBookItem(int itemId);
// The texts the metal-process list names under the id; empty when it has none.
const std::vector<std::string>& GetMetalProcessList(int itemId);

// The ids, ascending and each once, whose identified name equals `text` (or contains it, with
// `substring`), or else whose card prefix or postfix does; ids without a name are skipped, and
// with `cardsOnly` so are ids that are no card.
std::vector<int> FindItemIdsByName(std::string_view text, bool cardsOnly, bool substring);

// Every '_' of the text as a blank, stepping over double-byte characters of the install's
// code page (whose second byte may be the code of '_').
std::string UnderscoreToBlank(std::string_view text);
