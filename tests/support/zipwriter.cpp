/*
 * Builds a zip archive in a single pass over the entries. Each local header and its data go to the
 * output while the matching directory record goes to a second buffer. That buffer is appended
 * after the last entry, followed by the end record that says where it starts.
 */
#include "support/zipwriter.h"

#include "support/bytewriter.h"

#include <zlib.h>

ZipWriter& ZipWriter::Add(std::string name, std::string data, std::uint32_t unixMode, bool encrypted)
{
    m_entries.push_back({ std::move(name), std::move(data), unixMode, encrypted });
    return *this;
}

std::vector<std::uint8_t> ZipWriter::Build() const
{
    ByteWriter out;
    ByteWriter central;
    for (const SEntry& entry : m_entries) {
        const auto crc = std::uint32_t(
            crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()), static_cast<uInt>(entry.data.size())));
        const auto size = std::uint32_t(entry.data.size());
        // Only the flag is set; the data is still written as given.
        const std::uint16_t flags = entry.encrypted ? 1 : 0;
        // Taken before the local header is written, since the directory record must point at its
        // first byte.
        const auto offset = std::uint32_t(out.Size());
        out.U32(0x04034B50).U16(20).U16(flags).U16(0).U16(0).U16(0).U32(crc).U32(size).U32(size);
        out.U16(std::uint16_t(entry.name.size())).U16(0).Bytes(entry.name).Bytes(entry.data);
        // A high byte of 3 names Unix as the host, which tells readers that the upper half of the
        // external attributes holds the mode: 0xA1FF is stored as 0xA1FF0000.
        const std::uint16_t madeBy = entry.unixMode ? (3 << 8) | 20 : 20;
        central.U32(0x02014B50).U16(madeBy).U16(20).U16(flags).U16(0).U16(0).U16(0).U32(crc).U32(size).U32(size);
        central.U16(std::uint16_t(entry.name.size())).U16(0).U16(0).U16(0).U16(0).U32(entry.unixMode << 16);
        central.U32(offset).Bytes(entry.name);
    }
    const auto centralOffset = std::uint32_t(out.Size());
    const std::vector<std::uint8_t>& directory = central.Data();
    out.Bytes(std::string_view(reinterpret_cast<const char*>(directory.data()), directory.size()));
    const auto count = std::uint16_t(m_entries.size());
    out.U32(0x06054B50).U16(0).U16(0).U16(count).U16(count).U32(std::uint32_t(directory.size())).U32(centralOffset);
    out.U16(0);
    return out.Data();
}
