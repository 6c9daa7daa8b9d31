/*
 * Builds the names, name colour and kind tests of an item from its table entry, card slots, refine
 * level and type. Most name pieces have an append helper that adds to a string; the single-piece
 * getters run it on an empty string, and GetFullName runs several on one buffer, so the wording
 * stays the same in both. GetFullName settles the special cases first and then picks an order of
 * pieces, which for named and crafted items depends on the service type. Table look-ups go through
 * the number read from the id text.
 */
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
constexpr int kNamelessItemMsg = 581;
constexpr int kMsgSpouse = 2976;

// Services that put the crafter's name after the item's.
constexpr int kServiceNameLast = 12;
constexpr int kServiceStrengthFirst = 14;

// Indexed by the number of cards beyond the item's own slots; four card positions allow 0 to 4,
// hence five entries.
constexpr std::uint32_t kEnchantColors[] = { 0, 0xADFF2F, 0x00BFFF, 0xFFA500, 0x9400D3 };

// A missing name gives a blank, but a name that is present and empty adds nothing.
void AppendNameOrBlank(std::string& out, const std::optional<std::string>& name)
{
    out.append(name ? *name : std::string_view(" "));
}

bool IsPetEggId(int id)
{
    return (id >= 9001 && id <= 9499) || (id >= 10000 && id <= 10999);
}

bool IsSlotted(int type)
{
    switch (type) {
    case 4: case 5: case 8: case 9: case 11: case 12: case 13: case 14: case 15: case 20: return true;
    default: return false;
    }
}

bool IsCraftedCard(int firstCard)
{
    return firstCard == kCraftedByName || firstCard == kCraftedByForge;
}

// Pet eggs, unslotted types and crafted items are judged by the first slot alone, since other
// slots may hold something other than cards, such as a crafter's id. The remaining items need a
// card in at least one slot.
bool ShowsCardNamesOf(int id, int type, const std::array<int, 4>& cards)
{
    if (IsPetEggId(id) || !IsSlotted(type) || IsCraftedCard(cards[0])) {
        return IsCardItem(cards[0]);
    }
    return std::any_of(cards.begin(), cards.end(), [](int card) { return IsCardItem(card); });
}

// "double", "triple" or "quadruple" for a card named 2 to 4 times; null otherwise.
const char* CountWord(int count)
{
    // Counts 2, 3 and 4 map to messages 446, 447 and 448; a single card gets no word.
    return count >= 2 && count <= 4 ? GetMsgString(kMsgCountWord2 + count - 2) : nullptr;
}

// Walks the card slots once per card id, counting the later slots that repeat it, and
// appends each card's word (its prefix, or its postfix) with the count word.
void AppendCardWords(std::string& out, const std::array<int, 4>& slots, bool prefix)
{
    // A copy, because repeats are zeroed below to keep them from being named twice.
    std::array<int, 4> cards = slots;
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
        // Slots A, A, B, 0 with words a and b give "double a b " before the base name and " a
        // double b" after it, so the separating blank sits on the side of the base name.
        const char* countWord = CountWord(count);
        if (prefix) {
            if (countWord) {
                out.append(countWord).append(" ");
            }
            out.append(word).append(" ");
        } else {
            out.append(" ").append(word);
            if (countWord) {
                out.append(" ").append(countWord);
            }
        }
    }
}

void AppendSlotCountSuffix(std::string& out, int slots)
{
    if (slots != 0) {
        out.append(" [").append(std::to_string(slots)).append("]");
    }
}

void AppendRefinePrefix(std::string& out, int level)
{
    out.append("+").append(std::to_string(level)).append(" ");
}

void AppendElementPrefix(std::string& out, int id, const std::array<int, 4>& cards)
{
    // Indexed by element 0 to 4. The message numbers do not rise with the element, so 450 plus the
    // element would pick wrong ones.
    static constexpr int kElementMessages[] = { 450, 452, 454, 451, 453 };
    // With cards[1] at 2563 (0x0A03), the low byte 3 picks message 451 here, and the second byte
    // 10 picks message 460 in AppendStrengthPrefix.
    const int element = cards[1] & 0xFF;
    if (element == 0 && (id == 2634 || id == 2635)) {
        out.append(GetMsgString(kMsgSpouse));
    } else if (element < 5) {
        out.append(GetMsgString(kElementMessages[element]));
    }
}

void AppendStrengthPrefix(std::string& out, const std::array<int, 4>& cards)
{
    switch ((cards[1] >> 8) & 0xFF) {
    case 5: out.append(GetMsgString(459)); break;
    case 10: out.append(GetMsgString(460)); break;
    case 15: out.append(GetMsgString(461)); break;
    default: break;
    }
}

void AppendCrafterName(std::string& out, const std::array<int, 4>& cards)
{
    // In 32 bits: the high slot times 65536 overflows an int.
    const std::uint32_t charId = static_cast<std::uint32_t>(cards[3]) * 65536u + static_cast<std::uint32_t>(cards[2]);
    // Slots 2 and 3 holding 5 and 2 make the id 131077 (2 x 65536 + 5).
    const std::string name = GetPlayerNameByCharId(charId);
    out.append(name.empty() ? std::string_view(GetMsgString(kNamelessItemMsg)) : std::string_view(name));
}

template <class Append> std::string Piece(Append append)
{
    std::string text;
    append(text);
    return text;
}

} // namespace

std::string SItemInfo::GetBaseName() const
{
    return Piece([&](std::string& out) { AppendNameOrBlank(out, GetItemTableEntry(ItemIdNumber()).m_identifiedName); });
}

std::string SItemInfo::GetUnidentifiedName() const
{
    return Piece(
        [&](std::string& out) { AppendNameOrBlank(out, GetItemTableEntry(ItemIdNumber()).m_unidentifiedName); });
}

std::string SItemInfo::GetResourceName() const
{
    const ITEM_DESC& entry = GetItemTableEntry(ItemIdNumber());
    // Unlike the display names, a missing resource name becomes an empty string, not a blank.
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
    return Piece([&](std::string& out) { AppendSlotCountSuffix(out, GetSlotCount()); });
}

std::string SItemInfo::GetRefinePrefix() const
{
    return Piece([&](std::string& out) { AppendRefinePrefix(out, m_refineLevel); });
}

std::string SItemInfo::GetPetPrefix() const
{
    // The message is data: it is not used as a printf format.
    return FormatMsgText(GetMsgString(kMsgPetEgg), {});
}

std::string SItemInfo::GetForgeElementPrefix() const
{
    return Piece([&](std::string& out) { AppendElementPrefix(out, ItemIdNumber(), m_cards); });
}

std::string SItemInfo::GetForgeStrengthPrefix() const
{
    return Piece([&](std::string& out) { AppendStrengthPrefix(out, m_cards); });
}

std::string SItemInfo::GetCrafterName() const
{
    return Piece([&](std::string& out) { AppendCrafterName(out, m_cards); });
}

std::string SItemInfo::GetCardPrefixText() const
{
    return Piece([&](std::string& out) { AppendCardWords(out, m_cards, true); });
}

std::string SItemInfo::GetCardSuffixText() const
{
    return Piece([&](std::string& out) { AppendCardWords(out, m_cards, false); });
}

std::string SItemInfo::GetFullName() const
{
    const int id = ItemIdNumber();
    const ITEM_DESC& entry = GetItemTableEntry(id);
    std::string name;
    name.reserve(kReservedNameBytes);
    // Unidentified items stop here, so neither refine level nor cards show through the name.
    if (!m_isIdentified) {
        AppendNameOrBlank(name, entry.m_unidentifiedName);
        return name;
    }
    // Of the pet eggs, just those with 1 in the last slot get the prefix; the others go on to the
    // type check.
    if (IsPetEggId(id) && m_cards[3] == 1) {
        name.append(GetPetPrefix());
        AppendNameOrBlank(name, entry.m_identifiedName);
        return name;
    }
    // A named item goes on even when its type is unslotted. Its second slot is 0, so the element
    // step gives message 450, or the spouse message for ids 2634 and 2635, and there is no
    // strength to add.
    const bool named = m_cards[0] == kCraftedByName && m_cards[1] == 0;
    // Returns before the refine step, so unslotted types that are not named show no "+n".
    if (!named && !IsSlotted(m_itemType)) {
        AppendNameOrBlank(name, entry.m_identifiedName);
        return name;
    }
    if (m_refineLevel != 0) {
        AppendRefinePrefix(name, m_refineLevel);
    }
    const auto base = [&] { AppendNameOrBlank(name, entry.m_identifiedName); };
    const auto element = [&] { AppendElementPrefix(name, id, m_cards); };
    const auto strength = [&] { AppendStrengthPrefix(name, m_cards); };
    const auto crafter = [&] { AppendCrafterName(name, m_cards); };
    const int service = ServiceType();
    if (named) {
        if (service == kServiceNameLast || service == kServiceStrengthFirst) {
            base();
            element();
            crafter();
        } else {
            crafter();
            element();
            base();
        }
    } else if (ShowsCardNamesOf(id, m_itemType, m_cards)) {
        AppendCardWords(name, m_cards, true);
        base();
        AppendCardWords(name, m_cards, false);
        AppendSlotCountSuffix(name, entry.m_slotCount);
    } else if (!IsCraftedCard(m_cards[0])) {
        base();
        AppendSlotCountSuffix(name, entry.m_slotCount);
    } else if (service == kServiceNameLast) {
        // What is left by now is crafted: 255 in the first slot, or 254 with a second slot that is
        // not 0.
        base();
        element();
        strength();
        crafter();
    } else if (service == kServiceStrengthFirst) {
        strength();
        base();
        element();
        crafter();
    } else {
        strength();
        crafter();
        element();
        base();
    }
    return name;
}

std::uint32_t SItemInfo::GetEnchantColor() const
{
    if (!ShowsCardNames()) {
        return 0;
    }
    const int slots = GetSlotCount();
    int enchants = 0;
    // Starts at the first position past the item's own slots: with 2 slots and cards in positions
    // 2 and 3, two enchants pick 0x00BFFF. Raising a negative slot count to 0 keeps the index
    // inside m_cards, and with 4 or more slots the loop does not run, which gives colour 0.
    for (int n = std::max(slots, 0); n < 4; ++n) {
        enchants += IsCardItem(m_cards[static_cast<std::size_t>(n)]) ? 1 : 0;
    }
    return kEnchantColors[enchants];
}

bool SItemInfo::IsSlottedType() const
{
    return IsSlotted(m_itemType);
}

bool SItemInfo::IsCrafted() const
{
    return IsCraftedCard(m_cards[0]);
}

bool SItemInfo::IsPetItemId() const
{
    return IsPetEggId(ItemIdNumber());
}

bool SItemInfo::ShowsCardNames() const
{
    return ShowsCardNamesOf(ItemIdNumber(), m_itemType, m_cards);
}

bool SItemInfo::IsForgeMaterial() const
{
    const int id = ItemIdNumber();
    // Element stones count as forge materials too, so test IsElementStone first where the two must
    // be told apart.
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
