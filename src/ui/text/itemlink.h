#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct SItemInfo;

// The body of an item link, the text between "<ITEML>" and "</ITEML>" that every client of
// the service writes and reads. Numbers are base-62 texts of at least two characters (see
// CTagMgr::EncodeBase62); fields in this order:
//   five characters   equip-location bits, left-padded with '0'
//   one character     1 when the item's type takes cards, else 0
//   number            item id
//   '%' number        refine level, only when it is not 0
//   '&' number        the 16-bit extra value
//   '(' number ...    one per card slot, 0 for an empty one; four when the item has no slots
//                     or holds any card
//   '*' id '+' param ',' value   one group per random option
// A reader turns a body into a table of numbers: slot 0 the equip bits, 1 the card-type flag,
// 2 the item id, 3 refine, 4 the extra value, 5 the card count n (-1 without a card group),
// 6 to 5 + n the cards, n + 7 the option count, from n + 8 the option triples. A number that
// follows one of the separators "!#$%&'()*+,-/" goes to the slot of its position in that list.

struct SItemLinkOption {
    std::int32_t id = 0;
    std::int32_t param = 0;
    std::int32_t value = 0;
    bool operator==(const SItemLinkOption&) const = default;
};

// What a link carries of one item.
struct SItemLinkFields {
    std::int32_t equipLocation = 0;
    bool cardType = false;
    std::int32_t itemId = 0;
    std::int32_t refineLevel = 0;
    std::int32_t extraValue = 0;
    std::vector<std::int32_t> cards;
    std::vector<SItemLinkOption> options;
    bool operator==(const SItemLinkFields&) const = default;
};

inline constexpr std::size_t kItemLinkTableSlots = 260;
// Longer bodies are no links; any body a client writes is far shorter.
inline constexpr std::size_t kMaxItemLinkBodyBytes = 1024;

// The fields of an item as the link writer takes them: the card list follows the item's
// card-slot count from the item tables.
SItemLinkFields ItemLinkFieldsFromItem(const SItemInfo& item);

// The body; nothing when the equip-location bits do not fit five base-62 characters (every
// reader takes exactly five). Negative numbers are written as their 32-bit two's-complement
// value, which the readers' wrapped sums give back.
std::optional<std::string> WriteItemLinkBody(const SItemLinkFields& fields);

// The number table of a body (kItemLinkTableSlots slots); empty for a body shorter than five
// characters, longer than kMaxItemLinkBodyBytes, or with more groups than the table holds.
std::vector<std::int32_t> ParseItemLinkBody(std::string_view body);

// The fields a number table describes, without asking the item tables. Nothing for an empty
// table.
std::optional<SItemLinkFields> ItemLinkFieldsFromNumbers(std::span<const std::int32_t> table);

// Fills `item` (cleared first) from a number table: the item table's name as its list text,
// the fields above, at most four cards and five options, identified. False for an empty
// table or an item id the item tables do not know (its name holds "unknown item").
bool ItemFromLinkNumbers(std::span<const std::int32_t> table, SItemInfo& item);

// The display form of a link body, nothing when the body names no known item.
using ItemLinkNamer = std::function<std::optional<std::string>(std::string_view body)>;

// One step through `whole` from `position`, with `rest` the text from there: false when no
// closing tag remains. A closing tag without an opening one before it gives an empty body and
// moves past it. Otherwise the body is the text between the closing tag and the last opening
// tag in front of it; a body the namer names leaves `position` at that opening tag and `rest`
// behind the link, any other moves both past the link.
bool FindNextItemLink(
    std::string& rest, std::string& body, std::size_t& position, std::string_view whole, const ItemLinkNamer& namer);

// The text with every link the namer names replaced by its display form; other links, and tags
// without their partner, stay as they are.
std::string ConvertItemLinks(std::string_view text, const ItemLinkNamer& namer);
