/*
 * Runs one text through three table scanners and traps when a result breaks its limits: the number
 * of values asked for, the group limit or the valid mark.
 */
#include "state/texttables.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const std::size_t values : { 4u, 9u }) {
        for (const SMapValueRecord& record : ScanMapValueRecords(bytes, values)) {
            if (record.values.size() != values) {
                __builtin_trap();
            }
        }
    }
    SMapPosTables tables;
    ScanMapPosTable(bytes, tables);
    if (tables.groupCount > kMaxMapPosGroups || tables.groups.size() > static_cast<std::size_t>(kMaxMapPosGroups)) {
        __builtin_trap();
    }
    // Scaling comes after the limit check, so it works only on tables whose group counts have
    // passed.
    ScaleMapPosTable(tables, 1920, 1080);
    for (const SWindowPos& entry : ScanMiniPartyInfo(bytes, "Alice")) {
        if (entry.m_valid != 1) {
            __builtin_trap();
        }
    }
    return 0;
}
