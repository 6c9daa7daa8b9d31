#include "gamedata/iteminfo.h"

#include "gamedata/formatmsg.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/itemtable.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/playernamedictionary.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int kCraftedByName = 254;
constexpr int kCraftedByForge = 255;
constexpr std::size_t kReservedNameBytes = 150;

constexpr int kMsgCountWord2 = 446; // "double", "triple", "quadruple" follow
constexpr int kMsgPetEgg = 756;
constexpr int kMsgNameless = 581;
constexpr int kMsgSpouse = 2976;

// Services that put the crafter's name after the item's.
constexpr int kServiceNameLast = 12;
constexpr int kServiceStrengthFirst = 14;

constexpr std::uint32_t kEnchantColors[] = { 0, 0xADFF2F, 0x00BFFF, 0xFFA500, 0x9400D3 };

std::string NameOrBlank(const std::optional<std::string>& name)
{
    return name ? *name : std::string(" ");
}

bool IsPetEggId(int id)
{
    return (id >= 9001 && id <= 9499) || (id >= 10000 && id <= 10999);
}

// "double", "triple" or "quadruple" for a card named 2 to 4 times; null otherwise.
const char* CountWord(int count)
{
    return count >= 2 && count <= 4 ? GetMsgString(kMsgCountWord2 + count - 2) : nullptr;
}

// Walks the card slots once per card id, counting the later slots that repeat it, and
// writes each card's word (the prefix or the postfix of its record) through `write`.
template <class Write> std::string CardWords(const std::array<int, 4>& slots, bool prefix, Write write)
{
    std::array<int, 4> cards = slots;
    std::string text;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const int id = cards[i];
        if (id == 0) {
            continue;
        }
        const SCardNameInfo& card = GetCardNameEntry(id);
        const std::string& word = prefix ? card.m_prefix : card.m_postfix;
        if (word.empty()) {
            continue;
        }
        int count = 1;
        for (std::size_t later = i + 1; later < cards.size(); ++later) {
            if (cards[later] == id) {
                cards[later] = 0;
                ++count;
            }
        }
        write(text, word, CountWord(count));
    }
    return text;
}

} // namespace

std::string SItemInfo::GetBaseName() const
{
    return NameOrBlank(GetItemTableEntry(ItemIdNumber()).m_identifiedName);
}

std::string SItemInfo::GetUnidentifiedName() const
{
    return NameOrBlank(GetItemTableEntry(ItemIdNumber()).m_unidentifiedName);
}

std::string SItemInfo::GetResourceName() const
{
    const ITEM_DESC& entry = GetItemTableEntry(ItemIdNumber());
    return (m_isIdentified ? entry.m_identifiedResName : entry.m_unidentifiedResName).value_or("");
}

const std::vector<std::string>& SItemInfo::GetDescription() const
{
    const ITEM_DESC& entry = GetItemTableEntry(ItemIdNumber());
    return m_isIdentified ? entry.m_identifiedDesc : entry.m_unidentifiedDesc;
}

int SItemInfo::GetSlotCount() const
{
    return GetItemTableEntry(ItemIdNumber()).m_slotCount;
}

std::string SItemInfo::GetSlotCountSuffix() const
{
    const int slots = GetSlotCount();
    return slots != 0 ? " [" + std::to_string(slots) + "]" : std::string();
}

std::string SItemInfo::GetRefinePrefix() const
{
    return "+" + std::to_string(m_refineLevel) + " ";
}

std::string SItemInfo::GetPetPrefix() const
{
    // The message is data: it is not used as a printf format.
    return FormatMsgText(GetMsgString(kMsgPetEgg), {});
}

std::string SItemInfo::GetForgeElementPrefix() const
{
    switch (m_cards[1] & 0xFF) {
    case 0: return GetMsgString(ItemIdNumber() == 2634 || ItemIdNumber() == 2635 ? kMsgSpouse : 450);
    case 1: return GetMsgString(452);
    case 2: return GetMsgString(454);
    case 3: return GetMsgString(451);
    case 4: return GetMsgString(453);
    default: return {};
    }
}

std::string SItemInfo::GetForgeStrengthPrefix() const
{
    switch ((m_cards[1] >> 8) & 0xFF) {
    case 5: return GetMsgString(459);
    case 10: return GetMsgString(460);
    case 15: return GetMsgString(461);
    default: return {};
    }
}

std::string SItemInfo::GetCrafterName() const
{
    // In 32 bits: the high slot times 65536 overflows an int.
    const std::uint32_t charId
        = static_cast<std::uint32_t>(m_cards[3]) * 65536u + static_cast<std::uint32_t>(m_cards[2]);
    std::string name = GetPlayerNameByCharId(charId);
    return name.empty() ? std::string(GetMsgString(kMsgNameless)) : name;
}

std::string SItemInfo::GetCardPrefixText() const
{
    return CardWords(m_cards, true, [](std::string& text, const std::string& word, const char* countWord) {
        if (countWord) {
            text.append(countWord).append(" ");
        }
        text.append(word).append(" ");
    });
}

std::string SItemInfo::GetCardSuffixText() const
{
    return CardWords(m_cards, false, [](std::string& text, const std::string& word, const char* countWord) {
        text.append(" ").append(word);
        if (countWord) {
            text.append(" ").append(countWord);
        }
    });
}

std::string SItemInfo::GetFullName() const
{
    if (!m_isIdentified) {
        return GetUnidentifiedName();
    }
    std::string name;
    name.reserve(kReservedNameBytes);
    if (IsPetItemId() && m_cards[3] == 1) {
        return name.append(GetPetPrefix()).append(GetBaseName());
    }
    const bool named = m_cards[0] == kCraftedByName && m_cards[1] == 0;
    if (!named && !IsSlottedType()) {
        return GetBaseName();
    }
    if (m_refineLevel != 0) {
        name.append(GetRefinePrefix());
    }
    const int service = ServiceType();
    if (named) {
        if (service == kServiceNameLast || service == kServiceStrengthFirst) {
            return name.append(GetBaseName()).append(GetForgeElementPrefix()).append(GetCrafterName());
        }
        return name.append(GetCrafterName()).append(GetForgeElementPrefix()).append(GetBaseName());
    }
    if (ShowsCardNames()) {
        return name.append(GetCardPrefixText()).append(GetBaseName()).append(GetCardSuffixText()).append(
            GetSlotCountSuffix());
    }
    if (!IsCrafted()) {
        return name.append(GetBaseName()).append(GetSlotCountSuffix());
    }
    if (service == kServiceNameLast) {
        return name.append(GetBaseName())
            .append(GetForgeElementPrefix())
            .append(GetForgeStrengthPrefix())
            .append(GetCrafterName());
    }
    if (service == kServiceStrengthFirst) {
        return name.append(GetForgeStrengthPrefix())
            .append(GetBaseName())
            .append(GetForgeElementPrefix())
            .append(GetCrafterName());
    }
    return name.append(GetForgeStrengthPrefix())
        .append(GetCrafterName())
        .append(GetForgeElementPrefix())
        .append(GetBaseName());
}

std::uint32_t SItemInfo::GetEnchantColor() const
{
    if (!ShowsCardNames()) {
        return 0;
    }
    const int slots = GetSlotCount();
    int enchants = 0;
    for (int n = std::max(slots, 0); n < 4; ++n) {
        enchants += IsCardItem(m_cards[static_cast<std::size_t>(n)]) ? 1 : 0;
    }
    return kEnchantColors[enchants];
}

bool SItemInfo::IsSlottedType() const
{
    switch (m_itemType) {
    case 4: case 5: case 8: case 9: case 11: case 12: case 13: case 14: case 15: case 20: return true;
    default: return false;
    }
}

bool SItemInfo::IsCrafted() const
{
    return m_cards[0] == kCraftedByName || m_cards[0] == kCraftedByForge;
}

bool SItemInfo::IsPetItemId() const
{
    return IsPetEggId(ItemIdNumber());
}

bool SItemInfo::ShowsCardNames() const
{
    if (IsPetItemId() || !IsSlottedType() || IsCrafted()) {
        return IsCardItem(m_cards[0]);
    }
    return std::any_of(m_cards.begin(), m_cards.end(), [](int card) { return IsCardItem(card); });
}

bool SItemInfo::IsForgeMaterial() const
{
    const int id = ItemIdNumber();
    return id == 1000 || IsElementStone();
}

bool SItemInfo::IsElementStone() const
{
    const int id = ItemIdNumber();
    return id >= 994 && id <= 997;
}

bool SItemInfo::IsIdIn501To599() const
{
    const int id = ItemIdNumber();
    return id >= 501 && id <= 599;
}
