#pragma once

#include "nlib/mstimer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The rules the vending windows share: the commission on a price, the money and count texts,
// the grid size the source, cart and own-shop windows snap to, and the countdown of a shop
// with a remaining duration. Pure functions; main thread only where they read the tables.

struct SItemInfo;

// The commission on a price: 5 percent of a price of 10,000,001 or more, truncated toward
// zero, else 0. Integer arithmetic in 64 bits, so the highest price cannot overflow.
std::int64_t VendingCommission(std::int64_t price);

// A price, count or budget typed into an edit: a number of digits (thousands commas allowed,
// an empty text reads 0) in 64 bits, saturating at the 64-bit limit; nullopt for any other
// text.
std::optional<std::int64_t> ReadVendingNumber(std::string_view text);
// The same reading, anything that is not a number counting 0 and the value clamped to the
// 32-bit range.
std::int32_t ReadVendingInt32(std::string_view text);

// The size a vending grid (source, cart, own shop) takes for a wanted size: the width clamped
// to 232..320 and snapped to 248, 280 or 312; the height at most 240, snapped to 120 + 32 k
// (120 for anything below 120).
struct SVendingGridSize {
    int width = 0;
    int height = 0;
    bool operator==(const SVendingGridSize&) const = default;
};
SVendingGridSize SnapVendingGridSize(int width, int height);
// The height rule of the browse and purchase windows and the sales log: at most 336, snapped
// to 120 + 32 k (120 below 120).
int SnapVendingListHeight(int height);

// A shop's remaining time: a countdown from its start on the unsigned millisecond clock. A
// length of 0 is no countdown. Remaining time is 0 once the length has passed.
struct SVendingCountdown {
    SMsTimer timer;
    bool running = false;

    void Start(std::uint32_t nowMs, std::uint32_t lengthMs);
    std::uint32_t RemainingMs(std::uint32_t nowMs) const;
};
// The countdown text: the message with days, hours (0-23), minutes and seconds.
std::string FormatCountdown(std::uint32_t remainingMs);
// Black while more than 60 seconds remain, red at 60 seconds or less.
std::uint32_t CountdownColor(std::uint32_t remainingMs);
// A duration the server gives in seconds, as milliseconds on the 32-bit clock (saturating).
std::uint32_t CountdownLengthMs(std::uint32_t seconds);

// The title of the last shop the player opened; the store backup reads and replaces it.
extern std::string g_rememberedShopTitle;

// A listed item's price: " <sale price>" with thousands commas, or " <list price> -> <sale
// price>" where the two differ, then `suffix`.
std::string VendingPriceText(const SItemInfo& item, std::string_view suffix);
// The chat line of a vending window in red, or in another GDI colour.
inline constexpr std::uint32_t kVendingRedLine = 0x0000FF;
void AddVendingChatLine(std::string_view text, std::uint32_t color = kVendingRedLine);
// A modal box titled "메시지", 280 x 120: kind 0 OK, 2 yes/no. The answer (170 yes).
int AskVendingBox(std::string_view text, int kind);
