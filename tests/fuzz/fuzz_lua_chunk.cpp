#include "gamedata/luachunk.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A copy of exactly the input's size, so that any read past the end is seen.
    const std::vector<std::uint8_t> chunk(data, data + size);
    for (const std::size_t width : { std::size_t { 4 }, std::size_t { 8 } }) {
        const auto translated = TranslateLuaChunk(chunk, width);
        if (!translated) {
            continue;
        }
        // Whatever translates must translate back to the same bytes.
        const auto other = TranslateLuaChunk(*translated, width == 4 ? 8 : 4);
        if (!other || TranslateLuaChunk(*other, width) != translated) {
            __builtin_trap();
        }
    }
    return 0;
}
