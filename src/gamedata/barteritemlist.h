#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// One element of the barter item-list packet as the packet handler hands it over.
struct SBarterMarketEntry {
    int itemType = 0;
    int stock = 0; // -1: unlimited
    int priceItemId = 0;
    int priceAmount = 0;
    int unitWeight = 0; // already divided by 10
    std::uint16_t reserveLow = 0; // copied into the low 16 bits of the item's reserve B
    std::string itemIdText; // decimal
    int index = 0;
};

// The elements of a barter item-list packet (id 0x0B0E), header included:
//   u16 id, u16 total length, then (length - 4) / 25 elements of 25 bytes:
//   +0 u32 item id, +4 u8 item type, +5 i32 stock (-1 unlimited), +9 i32 price item id,
//   +13 i32 price amount, +17 i32 weight times 10, +21 i32 index.
// Little-endian and unaligned. Only whole elements within both the declared length and the
// bytes present are read; the rest is ignored.
std::vector<SBarterMarketEntry> ParseBarterItemList(std::span<const std::uint8_t> bytes);
