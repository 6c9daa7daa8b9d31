/*
 * Opens arbitrary bytes as an in-memory pak, looks up a fixed set of names and reads the entries
 * found.
 */
#include "fuzznames.h"
#include "resource/hpak.h"
#include "support/membufferfile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MemBufferFile file(std::vector<std::uint8_t>(data, data + size));
    CHPak pak;
    if (!pak.Open(&file)) {
        return 0;
    }
    for (const char* name : kFuzzEntryNames) {
        SNameKey key;
        key.Set(name);
        SPakEntry entry;
        // The entry comes from the input, so its sizes are checked before realSize decides an
        // allocation.
        if (pak.FindEntry(key, &entry) && CHPak::HasSaneSizes(entry)) {
            std::vector<std::uint8_t> out(entry.realSize + 8);
            pak.ReadEntry(entry, out.data());
        }
    }
    return 0;
}
