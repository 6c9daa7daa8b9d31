#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// The rules both cash shops buy by: one purchase request, the free-cash entry and the cap a
// special offer's stock puts on a drag. Plain functions over values; no globals.

// One cart entry of a purchase.
struct SCashShopPurchaseEntry {
    std::int32_t itemId = 0;
    std::int32_t count = 0;
    std::uint16_t tag = 0;
};

// The purchase request 0x0848: id, total length (10 + 10 per entry), entry count, the free
// cash used (32 bits), then per entry the item id and count (32 bits each) and the tag (16
// bits), little-endian. Nothing for an empty cart or one beyond the 2048-byte request limit.
std::optional<std::vector<std::uint8_t>> BuildCashShopPurchase(
    std::int32_t points, std::span<const SCashShopPurchaseEntry> records);

// The free cash the player typed: its leading number (0 when it begins with none), or nothing
// when that number is negative.
std::optional<std::int32_t> ReadFreeCashEntry(std::string_view text);

// What a drag of `dragged` onto a cart holding `inCart` of a special offer may add, given the
// offer's stock: the whole drag while the stock allows it, else the rest of the stock (the
// caller tells the player); nothing once nothing is left.
struct SOfferCap {
    std::int32_t count = 0;
    bool capped = false;
};
SOfferCap CapOfferDrag(std::int32_t stock, std::int32_t inCart, std::int32_t dragged);
