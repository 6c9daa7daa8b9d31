/*
 * Converts item links between fields, body text and a fixed-size number table, and replaces links
 * inside longer texts. Writing goes straight from the fields to the body, while reading goes
 * through the table, where the place of the options depends on the card count. Replacement
 * searches for closing tags and asks the caller's namer what to show, so no item data is needed
 * here.
 */
#include "ui/text/itemlink.h"

#include "ui/text/tagmgr.h"
#include "ui/window/uitags.h"

#include <algorithm>

namespace {

constexpr std::size_t kEquipDigits = 5;
constexpr std::size_t kMinBodyBytes = 5;
// The index of a separator is the slot its number goes to, so the order must not change: '%' is at
// 3 for refine, '&' at 4 for the extra value. '(' and '*' open groups instead.
constexpr std::string_view kSeparators = "!#$%&'()*+,-/";
constexpr std::size_t kEndSeparator = kSeparators.size();
constexpr std::size_t kSlotItemId = 2;
constexpr std::size_t kSlotRefine = 3;
constexpr std::size_t kSlotCardCount = 5;
constexpr std::size_t kSlotFirstCard = 6;
constexpr std::size_t kSlotOptions = 8;

// Bytes from '0' up to 0x7F make up numbers; anything else ends one.
bool IsNumberByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= '0' && byte < 0x80;
}

// The numbers of a card or option group starting at `pos`: each runs to the next byte that
// is no number byte; a byte from `joiners` starts the next number, any other ends the group
// at that byte, which is left for the caller.
std::size_t ReadGroup(std::string_view body, std::size_t pos, std::string_view joiners, std::vector<std::int32_t>& out)
{
    while (true) {
        const std::size_t start = pos;
        while (pos < body.size() && IsNumberByte(body[pos])) {
            ++pos;
        }
        // Pushed even when no number byte was read, so the numbers after it keep their positions
        // in the group.
        out.push_back(CTagMgr::DecodeBase62(body.substr(start, pos - start)));
        if (pos >= body.size() || joiners.find(body[pos]) == std::string_view::npos) {
            return pos;
        }
        ++pos;
    }
}

void AppendField(std::string& body, char separator, std::int32_t value)
{
    body += separator;
    body += CTagMgr::EncodeBase62(value);
}

} // namespace

std::optional<std::string> WriteItemLinkBody(const SItemLinkFields& fields)
{
    std::string body = CTagMgr::EncodeBase62(fields.equipLocation);
    // Readers cut off exactly five characters, so a shorter number is padded, "1a" becoming
    // "0001a", and a longer one cannot be written.
    if (body.size() > kEquipDigits) {
        return std::nullopt;
    }
    body.insert(0, kEquipDigits - body.size(), '0');
    // The flag is one bare character and the item id follows without a separator; the parser
    // starts the id at offset 6.
    body += fields.cardType ? '1' : '0';
    body += CTagMgr::EncodeBase62(fields.itemId);
    if (fields.refineLevel != 0) {
        AppendField(body, '%', fields.refineLevel);
    }
    AppendField(body, '&', fields.extraValue);
    for (const std::int32_t card : fields.cards) {
        AppendField(body, '(', card);
    }
    for (const SItemLinkOption& option : fields.options) {
        AppendField(body, '*', option.id);
        AppendField(body, '+', option.param);
        AppendField(body, ',', option.value);
    }
    return body;
}

// Number bytes collect in a token, and the next separator stores it in the slot that the previous
// separator chose. Groups are read in one go by ReadGroup, which leaves the position at the byte
// that ended them, for this loop to handle.
std::vector<std::int32_t> ParseItemLinkBody(std::string_view body)
{
    if (body.size() < kMinBodyBytes || body.size() > kMaxItemLinkBodyBytes) {
        return {};
    }
    std::vector<std::int32_t> table(kItemLinkTableSlots, 0);
    table[kSlotCardCount] = -1;
    table[0] = CTagMgr::DecodeBase62(body.substr(0, kEquipDigits));
    table[1] = CTagMgr::DecodeBase62(body.substr(kEquipDigits, 1));

    std::size_t slot = kSlotItemId;
    std::string token;
    std::vector<std::int32_t> optionNumbers;
    int optionCount = 0;
    std::size_t pos = kEquipDigits + 1;
    // The end of the body is one more separator, so the last number is stored too. Bytes
    // below '0' that are no separators are skipped and leave the number being read alone.
    while (pos <= body.size()) {
        if (pos < body.size() && IsNumberByte(body[pos])) {
            token += body[pos++];
            continue;
        }
        const std::size_t separator = pos < body.size() ? kSeparators.find(body[pos]) : kEndSeparator;
        if (separator == std::string_view::npos) {
            ++pos;
            continue;
        }
        if (!token.empty()) {
            table[slot] = CTagMgr::DecodeBase62(token);
            token.clear();
        }
        // At the end of the body this is a null character, which takes the last branch and moves
        // the position past the end, so the loop stops.
        const char opener = pos < body.size() ? body[pos] : '\0';
        if (opener == '(') {
            std::vector<std::int32_t> cards;
            pos = ReadGroup(body, pos + 1, "(", cards);
            // Checked before the copy, which would otherwise run past the table. Two cards set
            // slot 5 to 2 and fill slots 6 and 7.
            if (kSlotFirstCard + cards.size() > kItemLinkTableSlots) {
                return {};
            }
            table[kSlotCardCount] = std::int32_t(cards.size());
            std::copy(cards.begin(), cards.end(), table.begin() + kSlotFirstCard);
            slot = kSlotFirstCard;
        } else if (opener == '*') {
            ++optionCount;
            // The numbers of all option groups gather in one list and are placed after the loop,
            // when the final card count is known.
            pos = ReadGroup(body, pos + 1, "+,", optionNumbers);
            if (optionNumbers.size() > kItemLinkTableSlots) {
                return {};
            }
            slot = kSlotOptions;
        } else {
            slot = separator;
            ++pos;
        }
    }
    if (optionCount > 0) {
        // With four cards the option count goes to slot 11 and the triples start at 12; without a
        // card group the count goes to slot 7. The card count can also come from a number after a
        // "'", so the sum is checked before anything is copied.
        const std::size_t first = std::size_t(std::max(table[kSlotCardCount], 0)) + 7;
        if (first + 1 + optionNumbers.size() > kItemLinkTableSlots) {
            return {};
        }
        table[first] = optionCount;
        std::copy(optionNumbers.begin(), optionNumbers.end(), table.begin() + std::ptrdiff_t(first + 1));
    }
    return table;
}

std::optional<SItemLinkFields> ItemLinkFieldsFromNumbers(std::span<const std::int32_t> table)
{
    if (table.size() <= kSlotFirstCard) {
        return std::nullopt;
    }
    SItemLinkFields fields;
    fields.equipLocation = table[0];
    fields.cardType = table[1] != 0;
    fields.itemId = table[kSlotItemId];
    fields.refineLevel = table[kSlotRefine];
    fields.extraValue = table[4];
    // A link without a card group keeps its options where a card count of 0 puts them.
    const std::size_t cards = std::size_t(std::max(table[kSlotCardCount], 0));
    for (std::size_t i = 0; i < cards && kSlotFirstCard + i < table.size(); ++i) {
        fields.cards.push_back(table[kSlotFirstCard + i]);
    }
    const std::size_t countSlot = cards + 7;
    if (countSlot < table.size()) {
        const std::size_t count = std::size_t(std::max(table[countSlot], 0));
        // The tested index is the last number of triple k, so a triple cut off by the end of the
        // table is dropped whole. With four cards, option 0 is read from slots 12 to 14 and option
        // 1 from 15 to 17.
        for (std::size_t k = 0; k < count && countSlot + 3 + 3 * k < table.size(); ++k) {
            const std::size_t at = countSlot + 1 + 3 * k;
            fields.options.push_back({ table[at], table[at + 1], table[at + 2] });
        }
    }
    return fields;
}

bool FindNextItemLink(
    std::string& rest, std::string& body, std::size_t& position, std::string_view whole, const ItemLinkNamer& namer)
{
    const std::size_t close = rest.find(kTagItemLinkClose);
    if (close == std::string::npos) {
        return false;
    }
    const std::size_t restStart = position;
    const std::size_t afterClose = restStart + close + kTagItemLinkClose.size();
    // The last opening tag wins, so an earlier one without a partner stays in front as plain text.
    const std::size_t open = std::string_view(rest).substr(0, close).rfind(kTagItemLinkOpen);
    body.clear();
    if (open != std::string::npos) {
        body = rest.substr(open + kTagItemLinkOpen.size(), close - open - kTagItemLinkOpen.size());
        if (namer(body)) {
            // Here the position stays at the link while the rest is already behind it. The caller
            // must add the link's length to the position before the next call, or the two no
            // longer match.
            position = restStart + open;
            rest = std::string(whole.substr(afterClose));
            return true;
        }
    }
    position = afterClose;
    rest = std::string(whole.substr(afterClose));
    return true;
}

std::string ConvertItemLinks(std::string_view text, const ItemLinkNamer& namer)
{
    if (text.find(kTagItemLinkOpen) == std::string_view::npos) {
        return std::string(text);
    }
    std::string result;
    std::string rest(text);
    std::string body;
    std::size_t copied = 0;
    std::size_t position = 0;
    while (FindNextItemLink(rest, body, position, text, namer)) {
        // For a link without a name the position is already behind it, so this append copies the
        // link unchanged along with the text before it.
        result.append(text.substr(copied, position - copied));
        // FindNextItemLink has already asked the namer about this body, so the namer must answer
        // the same way both times.
        if (const std::optional<std::string> shown = namer(body)) {
            result += *shown;
            position += kTagItemLinkOpen.size() + body.size() + kTagItemLinkClose.size();
        }
        copied = position;
    }
    result += rest;
    return result;
}
