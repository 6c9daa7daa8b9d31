#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Compound documents laid out by hand, for what a container library never writes.

// A compound document of sectors of 2^sectorShift bytes, placed as the container readers place
// them: the 512-byte header fills at least one sector, then the allocation-table sectors, the
// directory and the "Workbook" stream (zero-padded to the 4096 bytes below which a stream would
// go to the small-stream area). With `rootSibling` a second empty stream hangs beside the root
// entry instead of under it. `sectorShift` lies in 6..12.
std::vector<std::uint8_t> HandLaidCompoundDocument(
    std::uint16_t sectorShift, std::span<const std::uint8_t> workbookStream, bool rootSibling);
