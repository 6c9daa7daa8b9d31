/*
 * Builds the chat lines that sum up a shop's sale or buy list. Both builders walk the items, match
 * the typed texts to them by index, read these through SummaryNumber, and add an item line and a
 * commission line for each. AddSummaryClose then ends either list with the money and a frame line.
 * The lines are only returned, so showing them is up to the caller.
 */
#include "windows/items/vendingsummary.h"

#include "gamedata/formatmsg.h"
#include "resource/textutil.h"
#include "windows/items/vendingrules.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kSummaryBuyLineMsg = 1732;
constexpr std::int64_t kSummarySaleMostPrice = 1000000000;
constexpr std::int64_t kSummaryBuyMostPrice = 99990000;
constexpr std::int64_t kSummaryBuyMostCount = 9999;

std::string SummaryText(const char* format, const std::string& a, const std::string& b = {})
{
    // A line longer than 511 bytes is cut off. The format may hold at most two %s; with just one,
    // the second text is ignored.
    char line[512];
    std::snprintf(line, sizeof line, format, a.c_str(), b.c_str());
    return line;
}

std::int64_t SummaryNumber(std::span<const std::string> texts, std::size_t i)
{
    // A text list shorter than the item list is allowed: the missing entries count as 0, as do
    // unreadable and negative ones.
    return i < texts.size() ? std::max<std::int64_t>(ReadVendingNumber(texts[i]).value_or(0), 0) : 0;
}

void AddSummaryClose(std::vector<SVendingChatLine>& lines, std::int64_t money)
{
    lines.push_back({ SummaryText("                                          Current Dazo : %s Z",
                          FormatNumberWithCommas64(money)),
        kVendingSummaryMoneyColor });
    lines.push_back({ "============================ ============================", kVendingSummaryFrameColor });
}

SVendingChatLine CommissionLine(std::int64_t price)
{
    // The commission is for a single piece; a buy line's count does not enter into it.
    return { SummaryText("Commission : 1 EA = %s Dazo", FormatNumberWithCommas64(VendingCommission(price))),
        kVendingSummaryItemColor };
}

} // namespace

std::string VendingSaleItemName(const SItemInfo& item)
{
    std::string name;
    if (item.m_refineLevel != 0) {
        name = "+" + std::to_string(item.m_refineLevel) + " ";
    }
    // Card names are tested first, so an item that also counts as crafted shows its cards and not
    // its crafter. The crafted form is the one without a slot count.
    if (item.ShowsCardNames()) {
        name += item.GetCardPrefixText() + item.GetBaseName() + item.GetCardSuffixText() + item.GetSlotCountSuffix();
    } else if (item.IsCrafted()) {
        name += item.GetForgeStrengthPrefix() + item.GetCrafterName() + item.GetForgeElementPrefix()
            + item.GetBaseName();
    } else {
        name += item.GetBaseName() + item.GetSlotCountSuffix();
    }
    return name;
}

std::vector<SVendingChatLine> SaleListLines(
    std::span<const SItemInfo> items, std::span<const std::string> priceTexts, std::int64_t money)
{
    std::vector<SVendingChatLine> lines;
    lines.push_back({ "======================  SALE LIST  ======================", kVendingSummaryFrameColor });
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::int64_t price = SummaryNumber(priceTexts, i);
        lines.push_back({ SummaryText("    %s  :  %s  Dazo", VendingSaleItemName(items[i]),
                              FormatNumberWithCommas64(std::min(price, kSummarySaleMostPrice))),
            kVendingSummaryItemColor });
        // The commission is worked out from the full price, not the capped one: 2,000,000,000
        // prints as 1,000,000,000 but its commission as 100,000,000.
        lines.push_back(CommissionLine(price));
    }
    AddSummaryClose(lines, money);
    return lines;
}

std::vector<SVendingChatLine> BuyListLines(std::span<const SItemInfo> items, std::span<const std::string> priceTexts,
    std::span<const std::string> countTexts, std::int64_t money)
{
    std::vector<SVendingChatLine> lines;
    lines.push_back({ "======================  BUY LIST  ======================", kVendingSummaryFrameColor });
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::int64_t price = SummaryNumber(priceTexts, i);
        const std::int64_t count = SummaryNumber(countTexts, i);
        // Unlike the sale list, this uses the bare base name, without refine level, cards or
        // slots. The caps affect just the printed numbers; the commission line below still takes
        // the uncapped price.
        lines.push_back({ FormatMsg(kSummaryBuyLineMsg, items[i].GetBaseName(),
                              FormatNumberWithCommas64(std::min(price, kSummaryBuyMostPrice)),
                              FormatNumberWithCommas64(std::min(count, kSummaryBuyMostCount))),
            kVendingSummaryItemColor });
        lines.push_back(CommissionLine(price));
    }
    AddSummaryClose(lines, money);
    return lines;
}
