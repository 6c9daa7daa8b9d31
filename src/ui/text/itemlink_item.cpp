// The item-link fields of an item record and back, with the item tables.
#include "gamedata/iteminfo.h"
#include "gamedata/itemtable.h"
#include "resource/textutil.h"
#include "ui/text/itemlink.h"

#include <algorithm>

namespace {
constexpr std::size_t kItemCardSlots = 4;
constexpr std::size_t kItemOptionSlots = 5;
constexpr std::string_view kUnknownItem = "unknown item";
} // namespace

SItemLinkFields ItemLinkFieldsFromItem(const SItemInfo& item)
{
    SItemLinkFields fields;
    fields.equipLocation = item.m_location;
    fields.cardType = item.IsSlottedType();
    fields.itemId = item.ItemIdNumber();
    fields.refineLevel = item.m_refineLevel;
    fields.extraValue = item.m_viewKind;
    const int slots = item.GetSlotCount();
    const bool holdsCard = std::any_of(item.m_cards.begin(), item.m_cards.end(), [](int card) { return card != 0; });
    // An item with two slots and no cards writes two zeros; once it holds any card, or has no
    // slots, four numbers are written.
    const std::size_t cardCount = slots <= 0 || holdsCard ? kItemCardSlots : std::size_t(slots);
    for (std::size_t i = 0; i < cardCount; ++i) {
        fields.cards.push_back(i < item.m_cards.size() ? item.m_cards[i] : 0);
    }
    // Keeps a count outside 0 to 5 from being used as an index.
    const int optionCount = std::clamp(item.m_optionCount, 0, int(kItemOptionSlots));
    for (int k = 0; k < optionCount; ++k) {
        const SItemOption& option = item.m_options[std::size_t(k)];
        fields.options.push_back({ option.m_id, option.m_param, option.m_value });
    }
    return fields;
}

// An empty table leaves the item untouched, but an unknown id returns false after the item was
// cleared and given its name text.
bool ItemFromLinkNumbers(std::span<const std::int32_t> table, SItemInfo& item)
{
    const std::optional<SItemLinkFields> fields = ItemLinkFieldsFromNumbers(table);
    if (!fields) {
        return false;
    }
    item.Clear();
    const ITEM_DESC& entry = GetItemTableEntry(fields->itemId);
    std::string name = entry.m_identifiedName.value_or(" ");
    item.SetAuxText(name);
    // The text searched for is in lower case, so the name is lowered for the comparison, after the
    // item has received it.
    MakeLowerMbcs(name);
    if (name.find(kUnknownItem) != std::string::npos) {
        return false;
    }
    item.m_location = fields->equipLocation;
    item.SetItemId(fields->itemId);
    // A link tells only whether the type takes cards, not the type itself, so type 4 is set for
    // those that do.
    if (fields->cardType) {
        item.m_itemType = 4;
    }
    item.m_refineLevel = fields->refineLevel;
    item.m_viewKind = std::uint16_t(fields->extraValue);
    for (std::size_t i = 0; i < fields->cards.size() && i < kItemCardSlots; ++i) {
        item.SetCard(fields->cards[i], int(i));
    }
    item.m_optionCount = int(std::min(fields->options.size(), kItemOptionSlots));
    for (int k = 0; k < item.m_optionCount; ++k) {
        const SItemLinkOption& option = fields->options[std::size_t(k)];
        // The id fills the low 16 bits and the value the high 16: id 5 with value 10 gives 10 *
        // 65536 + 5 = 655365. Cutting both to 16 bits first keeps a negative id out of the value's
        // half.
        const std::uint32_t packed
            = std::uint32_t(std::uint16_t(option.id)) | std::uint32_t(std::uint16_t(option.value)) << 16;
        item.SetRandomOption(packed, std::uint8_t(option.param), k);
    }
    item.m_isIdentified = 1;
    return true;
}

