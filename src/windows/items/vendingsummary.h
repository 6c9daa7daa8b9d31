#pragma once

#include "gamedata/iteminfo.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The chat summary of a shop that has just opened: a header, a pair of lines per item (its
// price and the commission on it) in list order, the player's money and a closing line. The
// texts are the prices and counts as the set-up window's edits hold them. Pure functions.
struct SVendingChatLine {
    std::string text;
    std::uint32_t color = 0;
    bool operator==(const SVendingChatLine&) const = default;
};

inline constexpr std::uint32_t kVendingSummaryFrameColor = 0x96FFFF;
inline constexpr std::uint32_t kVendingSummaryItemColor = 0x5AFFFF;
inline constexpr std::uint32_t kVendingSummaryMoneyColor = 0x78FFFF;

// The item's name as the sale list prints it: the refine level, then the card names or the
// crafter pieces around the base name.
std::string VendingSaleItemName(const SItemInfo& item);
// A price text that is not a number prints 0; above 1,000,000,000 it prints 1,000,000,000.
std::vector<SVendingChatLine> SaleListLines(
    std::span<const SItemInfo> items, std::span<const std::string> priceTexts, std::int64_t money);
// Prices above 99,990,000 print 99,990,000 and counts above 9999 print 9,999.
std::vector<SVendingChatLine> BuyListLines(std::span<const SItemInfo> items, std::span<const std::string> priceTexts,
    std::span<const std::string> countTexts, std::int64_t money);
