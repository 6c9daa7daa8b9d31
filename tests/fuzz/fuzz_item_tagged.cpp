#include "gamedata/iteminfo.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A copy of exactly the input's size, so that any read past the end is seen.
    const std::vector<std::uint8_t> bytes(data, data + size);
    SItemInfo item;
    const int reached = item.ReadTagged(bytes);
    if (reached > static_cast<int>(size) || reached < -1) {
        __builtin_trap();
    }
    // Whatever was read writes a tagged form that reads back whole.
    const std::vector<std::uint8_t> written = item.WriteTagged();
    SItemInfo again;
    if (again.ReadTagged(written) != static_cast<int>(written.size()) || again.WriteTagged() != written) {
        __builtin_trap();
    }
    return 0;
}
