#pragma once

#include "gamedata/iteminfo.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One shop the store search found: the seller's store and account, the shop's title, and the
// item on offer with its price and count.
struct SStoreSearchEntry {
    std::uint32_t storeId = 0;
    std::uint32_t accountId = 0;
    std::string shopTitle;
    std::int32_t price = 0;
    std::int16_t count = 0;
    SItemInfo item;
};

// The store search as the server last reported it. The results grow with each page the
// server sends until a first page (or the search window's reset) empties them, up to
// kMaxStoreSearchResults (the records past it are not kept); the search window pages through
// them ten at a time. Plain values of the client state.
struct SStoreSearchState {
    std::vector<SStoreSearchEntry> results;
    std::uint16_t kind = 0; // not 0: a chosen result asks for confirmation first
    std::uint32_t searchesLeft = 0;
    std::uint8_t morePages = 0; // the server holds a further page
    // The stores the game marks as chosen (-1 none): the search window resets them, and
    // names the last store it asked to open in the third.
    std::array<std::int32_t, 3> selectedStores { -1, -1, -1 };
};
