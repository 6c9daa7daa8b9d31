/*
 * Reads an item-id token at a given place of a text, and gets item names through a function that
 * other code registers.
 */
#include "ui/text/itemidtoken.h"

#include <cctype>

namespace {
constexpr std::string_view kItemIdPrefix = "^nItemID^";
constexpr std::size_t kMaxItemIdDigits = 9;
ItemBaseNameSource g_itemBaseNameSource = nullptr;
} // namespace

bool ParseItemIdToken(std::string_view text, std::size_t pos, SItemIdToken& token)
{
    if (pos >= text.size() || !text.substr(pos).starts_with(kItemIdPrefix)) {
        return false;
    }
    const std::string_view run = text.substr(pos + kItemIdPrefix.size());
    std::size_t count = 0;
    while (count < run.size() && count < kMaxItemIdDigits && std::isxdigit(static_cast<unsigned char>(run[count]))) {
        ++count;
    }
    if (count == 0) {
        return false;
    }
    int id = 0;
    // Nine decimal digits at most, so the sum fits an int. After the prefix, "12ab" gives id 12,
    // but a length of 9 + 4 = 13, because the letters belong to the token too.
    for (std::size_t i = 0; i < count && run[i] >= '0' && run[i] <= '9'; ++i) {
        id = id * 10 + (run[i] - '0');
    }
    token = { kItemIdPrefix.size() + count, id };
    return true;
}

void SetItemBaseNameSource(ItemBaseNameSource source)
{
    g_itemBaseNameSource = source;
}

std::string ItemBaseName(int itemId)
{
    return g_itemBaseNameSource ? g_itemBaseNameSource(itemId) : std::string(" ");
}
