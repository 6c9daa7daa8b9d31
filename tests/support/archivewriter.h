#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Builds archive files in memory, in every table version the reader knows, with entries
// stored, deflated and enciphered in either mode, using the format constants of
// resource/pakformat.h. Fields can be overridden to build malformed archives.
class ArchiveWriter {
public:
    struct Entry {
        std::string name;
        std::string data;
        // 1 = deflate, 2 = full cipher, 4 = header cipher. Version-1 archives store only
        // bit 0: their reader picks the cipher from the name, and the writer does the same.
        std::uint8_t flags = 0;
        // Values written instead of the true ones.
        std::optional<std::uint32_t> offset;
        std::optional<std::uint32_t> realSize;
        std::optional<std::uint32_t> packedSize;
        std::optional<std::uint32_t> storedSize;
        // Version 1: the flags byte as written, instead of bit 0 of `flags`.
        std::optional<std::uint8_t> storedFlags;
        // Flips bytes in the middle of the stored data.
        bool damage = false;
    };

    explicit ArchiveWriter(std::uint32_t version)
        : m_version(version)
    {
    }

    Entry& Add(std::string_view name, std::string_view data, std::uint8_t flags);
    // The header's entry count instead of the true one.
    void SetCount(std::uint32_t count) { m_count = count; }
    // Raw bytes after the last record: the whole table (v1) or the inflated table (v2).
    void AppendTableBytes(std::string_view bytes) { m_tableTail.append(bytes); }
    // The cipher flag a version-1 reader derives from a name.
    static std::uint8_t V1CipherFlag(std::string_view name);

    std::vector<std::uint8_t> Build() const;

private:
    std::uint32_t m_version;
    std::vector<Entry> m_entries;
    std::optional<std::uint32_t> m_count;
    std::string m_tableTail;
};
