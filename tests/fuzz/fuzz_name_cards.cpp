#include "actor/actornamecardholder.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CActorNameCardHolder holder;
    const std::uint32_t count = holder.Deserialize({ data, size });
    std::vector<std::uint8_t> block;
    // Whatever was read writes back as that many cards, and reads back the same.
    if (holder.Serialize(block) != count) {
        __builtin_trap();
    }
    CActorNameCardHolder copy;
    if (copy.Deserialize(block) != count) {
        __builtin_trap();
    }
    return 0;
}
