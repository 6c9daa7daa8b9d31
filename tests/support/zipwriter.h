#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Zip archive fixtures: stored (uncompressed) entries with their names as raw bytes, an
// optional Unix file mode (a link, a device) and the encryption flag.
class ZipWriter {
public:
    // `unixMode` 0 writes an entry made on a system without Unix modes.
    ZipWriter& Add(std::string name, std::string data, std::uint32_t unixMode = 0, bool encrypted = false);
    std::vector<std::uint8_t> Build() const;

private:
    struct SEntry {
        std::string name;
        std::string data;
        std::uint32_t unixMode;
        bool encrypted;
    };
    std::vector<SEntry> m_entries;
};
