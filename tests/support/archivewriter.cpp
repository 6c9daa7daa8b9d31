/*
 * Assembles an archive image: a header, the entries' data back to back, then the table of records.
 * Build passes each entry through Encode, which deflates, pads and enciphers in that order, and
 * grows data and table side by side, so the data size so far is the entry's offset. Version 1
 * differs from the later layout in its records, its hidden names and its undeflated table. Size
 * and offset overrides change the record, not the stored bytes, so later entries keep their true
 * offsets.
 */
#include "support/archivewriter.h"

#include "resource/pakcipher.h"
#include "resource/pakformat.h"
#include "support/bytewriter.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace {

std::string Deflate(std::string_view data)
{
    uLongf bound = compressBound(static_cast<uLong>(data.size()));
    std::string out(bound, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &bound, reinterpret_cast<const Bytef*>(data.data()),
            static_cast<uLong>(data.size()), Z_DEFAULT_COMPRESSION)
        != Z_OK) {
        throw std::runtime_error("compress2 failed");
    }
    out.resize(bound);
    return out;
}

// Rounds up to whole 8-byte blocks: 13 bytes become 16, while 16 and 0 stay as they are.
std::string PadToBlocks(std::string bytes)
{
    bytes.resize((bytes.size() + 7) / 8 * 8, '\0');
    return bytes;
}

std::span<const std::uint8_t> Bytes(const std::string& s)
{
    return { reinterpret_cast<const std::uint8_t*>(s.data()), s.size() };
}

// 'a' (0x61) becomes 0x16. The unsigned byte keeps a negative char's sign bits out of the low
// nibble.
std::uint8_t SwapNibbles(char c)
{
    const auto b = static_cast<std::uint8_t>(c);
    return static_cast<std::uint8_t>((b << 4) | (b >> 4));
}

struct Encoded {
    std::string stored;
    std::uint32_t packed = 0;
    std::uint32_t real = 0;
    std::uint8_t flags = 0; // as the reader will see them
};

Encoded Encode(const ArchiveWriter::Entry& e, bool v1)
{
    Encoded out;
    out.real = static_cast<std::uint32_t>(e.data.size());
    // Version 1 keeps only bit 0 of the entry's flags and adds a cipher bit from the name, so its
    // entries are always enciphered.
    out.flags = v1 ? static_cast<std::uint8_t>((e.flags & 1) | ArchiveWriter::V1CipherFlag(e.name)) : e.flags;
    std::string body = (out.flags & pakformat::kFlagDeflated) ? Deflate(e.data) : e.data;
    // Taken before padding: 13 undeflated bytes under a cipher give real 13 and packed 13, but 16
    // stored. DigitCount below needs this unpadded size too.
    out.packed = static_cast<std::uint32_t>(body.size());
    if (out.flags & pakformat::kFlagCipherFull) {
        const std::string padded = PadToBlocks(body);
        body.assign(padded.size(), '\0');
        CPakCipher::EncodeFull(
            Bytes(padded), reinterpret_cast<std::uint8_t*>(body.data()), CPakCipher::DigitCount(out.packed));
    } else if (out.flags & pakformat::kFlagCipherHeader) {
        // The header mode's transform is its own inverse.
        const std::string padded = PadToBlocks(body);
        body.assign(padded.size(), '\0');
        CPakCipher::DecodeHeader(Bytes(padded), reinterpret_cast<std::uint8_t*>(body.data()));
    }
    // Damage follows the cipher and keeps the length; in a 16-byte body it changes bytes 8 to 11.
    if (e.damage && !body.empty()) {
        const std::size_t mid = body.size() / 2;
        for (std::size_t i = mid; i < std::min(body.size(), mid + 4); ++i) {
            body[i] = static_cast<char>(body[i] ^ 0x5A);
        }
    }
    out.stored = std::move(body);
    return out;
}

void WriteV1Name(ByteWriter& table, std::uint32_t version, const std::string& name)
{
    std::string field;
    if (version == 0x100) {
        for (const char c : name + '\0') {
            field.push_back(static_cast<char>(SwapNibbles(c)));
        }
    } else {
        // Enciphered first, nibble-swapped second, so reading takes the reverse order. A
        // 10-character name and its zero pad to 16 bytes, and the 2 bytes before and 4 after make
        // a field of 22.
        const std::string padded = PadToBlocks(name + '\0');
        std::string hidden(padded.size(), '\0');
        CPakCipher::EncodeFull(Bytes(padded), reinterpret_cast<std::uint8_t*>(hidden.data()), 1);
        field = "\x01\x02";
        for (const char c : hidden) {
            field.push_back(static_cast<char>(SwapNibbles(c)));
        }
        field += "\x03\x04\x05\x06";
    }
    table.U32(static_cast<std::uint32_t>(field.size())).Bytes(field);
}

} // namespace

// The reference points into m_entries: set overrides through it before the next Add, which may
// reallocate the vector.
ArchiveWriter::Entry& ArchiveWriter::Add(std::string_view name, std::string_view data, std::uint8_t flags)
{
    Entry& e = m_entries.emplace_back();
    e.name = name;
    e.data = data;
    e.flags = flags;
    return e;
}

std::uint8_t ArchiveWriter::V1CipherFlag(std::string_view name)
{
    // Only the last extension counts, in either case: "A.GAT" gets the header cipher, "a.act.bak"
    // or a name without a dot the full one.
    const std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos) {
        std::string ext(name.substr(dot));
        for (char& c : ext) {
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c + 32);
            }
        }
        if (ext == ".gnd" || ext == ".gat" || ext == ".act" || ext == ".str") {
            return pakformat::kFlagCipherHeader;
        }
    }
    return pakformat::kFlagCipherFull;
}

std::vector<std::uint8_t> ArchiveWriter::Build() const
{
    const bool v1 = (m_version & 0xFF00) == 0x100;
    ByteWriter data;
    ByteWriter table;
    for (const Entry& e : m_entries) {
        const Encoded enc = Encode(e, v1);
        // Must be read before this entry's bytes are appended. It counts from the start of the
        // data area, not of the file.
        const std::uint32_t offset = e.offset.value_or(static_cast<std::uint32_t>(data.Size()));
        const std::uint32_t real = e.realSize.value_or(enc.real);
        const std::uint32_t packed = e.packedSize.value_or(enc.packed);
        const std::uint32_t stored = e.storedSize.value_or(static_cast<std::uint32_t>(enc.stored.size()));
        data.Bytes(enc.stored);
        if (v1) {
            WriteV1Name(table, m_version, e.name);
            // The packed field also includes the real size, so a realSize override shifts both
            // fields.
            table.U32(packed + real + pakformat::kPackedAddend)
                .U32(stored + pakformat::kStoredAddend)
                .U32(real)
                .U8(e.storedFlags.value_or(static_cast<std::uint8_t>(e.flags & pakformat::kFlagDeflated)))
                .U32(offset);
        } else {
            table.Bytes(e.name).U8(0).U32(packed).U32(stored).U32(real).U8(e.flags).U32(offset);
        }
    }
    table.Bytes(m_tableTail);

    const std::uint32_t count = m_count.value_or(static_cast<std::uint32_t>(m_entries.size()));
    // The header holds this number and its sum with the count and an addend, so the count comes
    // out only by subtracting both.
    const std::uint32_t firstCount = 0x1234;
    ByteWriter out;
    out.Bytes(std::string_view(reinterpret_cast<const char*>(pakformat::kMagic.data()), pakformat::kMagic.size()))
        .Zeros(14)
        .U32(static_cast<std::uint32_t>(data.Size()))
        .U32(firstCount)
        .U32(firstCount + count + pakformat::kCountAddend)
        .U32(m_version);
    const auto& dataBytes = data.Data();
    out.Bytes(std::string_view(reinterpret_cast<const char*>(dataBytes.data()), dataBytes.size()));
    const auto& tableBytes = table.Data();
    const std::string tableText(reinterpret_cast<const char*>(tableBytes.data()), tableBytes.size());
    if (v1) {
        out.Bytes(tableText);
    } else {
        const std::string packedTable = Deflate(tableText);
        out.U32(static_cast<std::uint32_t>(packedTable.size()))
            .U32(static_cast<std::uint32_t>(tableText.size()))
            .Bytes(packedTable);
    }
    return out.Data();
}
