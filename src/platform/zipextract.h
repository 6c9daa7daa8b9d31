#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Unpacking zip archives that come from outside (skins made by other players) below one
// folder of the install root, without letting an entry reach anywhere else.
namespace plat {

struct ZipLimits {
    std::size_t maxEntries = 10000;
    std::uint64_t maxTotalBytes = 256ull << 20;
};

struct ZipExtractResult {
    bool opened = false; // the archive could be read and is within the entry cap
    std::size_t filesWritten = 0;
    std::size_t entriesSkipped = 0;
    bool sizeCapHit = false; // unpacking stopped at the size cap; the entry it hit was removed
};

// Writes the regular files and folders of the archive `archiveName` below the existing folder
// `targetFolder` (both program-form names under the install root). Entry names are split at
// "/" and "\"; an entry with an empty, ".", ".." or drive component, a leading separator or a
// control character is skipped, as are symbolic links, devices and encrypted entries. Nothing
// is overwritten, and no link is followed when writing. An archive with more entries than
// the cap writes nothing; the uncompressed bytes written are counted as they stream.
ZipExtractResult ExtractZip(std::string_view archiveName, std::string_view targetFolder, const ZipLimits& limits = {});

} // namespace plat
