/*
 * Feeds the same bytes to two readers and traps when a result leaves its bounds: names of at most
 * 31 bytes, rows 0 to 29, columns 0 to 26.
 */
#include "state/mapinfotable.h"
#include "state/prohibitionlogentry.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    for (const ProhibitionLogEntry& entry : ReadProhibitionLogBytes(bytes)) {
        if (entry.CharName().size() > 31 || entry.ServerName().size() > 31) {
            __builtin_trap();
        }
    }
    for (const SMapPropertyValue& value : ScanMapInfoTable(bytes)) {
        if (value.row < 0 || value.row >= 30 || value.column < 0 || value.column >= 27) {
            __builtin_trap();
        }
    }
    return 0;
}
