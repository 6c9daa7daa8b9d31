/*
 * Parses arbitrary bytes as a barter item list and traps on too many entries or an item id that is
 * not all digits.
 */
#include "gamedata/barteritemlist.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // With 54 bytes the bound below is (54 - 4) / 25 = 2 entries; sizes under 4 are handled apart
    // because size - 4 would wrap.
    const std::vector<SBarterMarketEntry> entries = ParseBarterItemList({ data, size });
    // Only whole elements inside the bytes present are read.
    if (size < 4 ? !entries.empty() : entries.size() > (size - 4) / 25) {
        __builtin_trap();
    }
    for (const SBarterMarketEntry& entry : entries) {
        if (entry.itemIdText.empty() || entry.itemIdText.find_first_not_of("0123456789") != std::string::npos) {
            __builtin_trap();
        }
    }
    return 0;
}
