/*
 * Opens an archive, builds a sorted index of its entries and unpacks single entries on request.
 * Opening checks the header, picks one of two table readers by version and passes each record to a
 * common step that drops entries with impossible sizes or positions. The surviving names go into
 * one shared string and the index is then sorted, which the binary search relies on. Reading an
 * entry fetches its stored bytes, deciphers them into a shared buffer if flagged, and then
 * inflates or copies them to the caller's memory.
 */
#include "resource/hpak.h"

#include "nlib/bytereader.h"
#include "resource/memfile.h"
#include "resource/pakcipher.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The smallest table records: a v1 record with an empty name field, a v2 record with an
// empty name. Counts above table bytes / record bytes cannot be right.
constexpr std::uint64_t kMinRecordBytesV1 = 4 + 17;
constexpr std::uint64_t kMinRecordBytesV2 = 1 + 17;

std::uint8_t SwapNibbles(std::uint8_t b)
{
    // 0x4A becomes 0xA4; doing it twice gives the first byte back.
    return static_cast<std::uint8_t>((b << 4) | (b >> 4));
}

std::string_view UpToZero(const std::uint8_t* bytes, std::size_t n)
{
    // An empty vector may hand in a null pointer, which memchr must not get.
    if (n == 0) {
        return {};
    }
    const auto* text = reinterpret_cast<const char*>(bytes);
    const void* zero = std::memchr(text, 0, n);
    return std::string_view(text, zero ? static_cast<const char*>(zero) - text : n);
}

// Version-1 tables leave the cipher flag to the name: header-only for the formats whose
// readers only need their header hidden, full for everything else.
std::uint8_t V1CipherFlag(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    // Matches a dot with exactly three characters after it: "a.gnd" passes, while "a.gnd2" gets
    // the full cipher.
    if (dot != std::string_view::npos && name.size() - dot == 4) {
        std::array<char, 4> ext {};
        for (std::size_t i = 0; i < 4; ++i) {
            ext[i] = SNameKey::LowerAscii(name[dot + i]);
        }
        const std::string_view lowered(ext.data(), 4);
        if (lowered == ".gnd" || lowered == ".gat" || lowered == ".act" || lowered == ".str") {
            return pakformat::kFlagCipherHeader;
        }
    }
    return pakformat::kFlagCipherFull;
}

bool IsCiphered(std::uint8_t flags)
{
    return (flags & (pakformat::kFlagCipherFull | pakformat::kFlagCipherHeader)) != 0;
}

// The bytes that reach the copy or the inflater: the whole stored data when deciphered,
// else the zlib stream (or the plain data) at its start.
std::uint32_t SourceBytes(const SPakEntry& entry)
{
    return IsCiphered(entry.flags) ? entry.storedSize : entry.packedSize;
}

} // namespace

bool CHPak::HasSaneSizes(const SPakEntry& entry)
{
    if (entry.realSize > kMaxBlockBytes) {
        return false;
    }
    if (entry.flags & pakformat::kFlagDeflated) {
        const std::uint64_t source = SourceBytes(entry);
        // The first test keeps the inflater inside the stored bytes. The second refuses a real
        // size no zlib stream could reach: 10 source bytes allow at most 10320.
        return source <= entry.storedSize && entry.realSize <= source * kMaxInflateRatio;
    }
    // A copy takes real-size bytes of the stored (or deciphered) bytes; a plain entry's packed
    // size plays no part in it.
    return entry.realSize <= entry.storedSize;
}

void CHPak::Reset()
{
    m_file = nullptr;
    m_fileSize = 0;
    m_version = 0;
    m_entries.clear();
    m_entries.shrink_to_fit();
    m_namePool.clear();
    m_namePool.shrink_to_fit();
    m_scratch.clear();
    m_scratch.shrink_to_fit();
}

bool CHPak::Open(CMemFile* file)
{
    // Starting from empty means that a refused file also drops the archive opened before.
    Reset();
    if (!file || file->GetSize() < pakformat::kHeaderBytes) {
        return false;
    }
    const std::uint8_t* headerBytes = file->GetData(0, pakformat::kHeaderBytes);
    if (!headerBytes || std::memcmp(headerBytes, pakformat::kMagic.data(), pakformat::kMagic.size()) != 0) {
        return false;
    }
    NByteReader header(headerBytes, pakformat::kHeaderBytes);
    // Passes the 16 magic bytes and the 14 unused ones.
    header.Skip(30);
    // Added in 64 bits, so a position near 2^32 cannot wrap round to a small one.
    const std::uint64_t tablePos = std::uint64_t { header.ReadU32() } + pakformat::kHeaderBytes;
    const std::uint32_t firstCount = header.ReadU32();
    const std::uint32_t secondCount = header.ReadU32();
    const std::uint32_t version = header.ReadU32();
    // Unsigned arithmetic: a difference just below zero becomes a count near 2^32, far more than a
    // table of at most 1 GiB can hold, so the table readers refuse it.
    const std::uint32_t count = secondCount - firstCount - pakformat::kCountAddend;

    // The table readers and AddEntry use these three fields, so they are set before the table is
    // read and cleared again if that fails.
    m_file = file;
    m_fileSize = file->GetSize();
    m_version = version;
    bool ok = false;
    // The high byte picks the table layout: 0x103 gives 0x100. ReadTableV1 looks at the full
    // version again for each record.
    switch (version & 0xFF00) {
    case 0x100:
        ok = ReadTableV1(count, tablePos);
        break;
    case 0x200:
        ok = ReadTableV2(count, tablePos);
        break;
    default:
        break;
    }
    if (!ok) {
        Reset();
        return false;
    }
    SortEntries();
    return true;
}

bool CHPak::ReadTableV1(std::uint32_t count, std::uint64_t tablePos)
{
    // The first test must come first, since the subtraction would wrap for a position past the
    // end.
    if (tablePos > m_fileSize || m_fileSize - tablePos > kMaxBlockBytes) {
        return false;
    }
    const std::uint64_t tableBytes = m_fileSize - tablePos;
    // Bounds the reserve below. A table of 2100 bytes can hold at most 100 records of 21 bytes.
    if (count > tableBytes / kMinRecordBytesV1) {
        return false;
    }
    const std::uint8_t* table = m_file->GetData(tablePos, tableBytes);
    if (!table) {
        return false;
    }
    m_entries.reserve(count);
    NByteReader reader(table, tableBytes);
    // The name of a record is a view into one of these buffers, so it is valid until the next
    // record overwrites them; AddEntry stores its own copy.
    std::vector<std::uint8_t> swapped;
    std::vector<std::uint8_t> deciphered;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t fieldBytes = reader.ReadU32();
        const std::span<const std::uint8_t> field = reader.ReadSpan(fieldBytes);
        if (reader.Failed()) {
            return false;
        }
        std::string_view name;
        if (m_version == 0x100) {
            swapped.resize(field.size());
            std::transform(field.begin(), field.end(), swapped.begin(), SwapNibbles);
            name = UpToZero(swapped.data(), swapped.size());
        } else if (m_version <= 0x103) {
            // Fewer than 6 bytes would make the length below wrap.
            if (fieldBytes < 6) {
                return false;
            }
            // A field of 22 bytes gives 16 name bytes, from index 2 to 17.
            const std::span<const std::uint8_t> hidden = field.subspan(2, fieldBytes - 6);
            swapped.resize(hidden.size());
            // The nibbles are exchanged before deciphering; the two steps cannot trade places.
            std::transform(hidden.begin(), hidden.end(), swapped.begin(), SwapNibbles);
            deciphered.resize(swapped.size());
            CPakCipher::DecodeFull(swapped, deciphered.data(), 1);
            name = UpToZero(deciphered.data(), deciphered.size());
        } else {
            return false;
        }
        SPakEntry entry;
        const std::uint32_t packedPlusReal = reader.ReadU32();
        entry.storedSize = reader.ReadU32() - pakformat::kStoredAddend;
        entry.realSize = reader.ReadU32();
        // Needs the real size read just above. If the sum without its addend is 700 and the real
        // size is 500, the packed size is 200. Wrong input may wrap here, and AddEntry then judges
        // the resulting sizes.
        entry.packedSize = packedPlusReal - entry.realSize - pakformat::kPackedAddend;
        // The format adds the flag; with bits 1 and 2 clear in the stored flags this is an OR.
        entry.flags = static_cast<std::uint8_t>(reader.ReadU8() + V1CipherFlag(name));
        entry.offset = reader.ReadU32();
        if (reader.Failed()) {
            return false;
        }
        AddEntry(name, entry);
    }
    return true;
}

bool CHPak::ReadTableV2(std::uint32_t count, std::uint64_t tablePos)
{
    if (tablePos > m_fileSize || m_fileSize - tablePos < 8) {
        return false;
    }
    const std::uint8_t* sizes = m_file->GetData(tablePos, 8);
    if (!sizes) {
        return false;
    }
    NByteReader sizeReader(sizes, 8);
    // Held in 64 bits so that the product with the inflate ratio below cannot overflow.
    const std::uint64_t packedBytes = sizeReader.ReadU32();
    const std::uint64_t tableBytes = sizeReader.ReadU32();
    // These limits come before the table is allocated; the last one bounds the number of entries
    // reserved.
    if (packedBytes > m_fileSize - tablePos - 8 || tableBytes > kMaxBlockBytes
        || tableBytes > packedBytes * kMaxInflateRatio || count > tableBytes / kMinRecordBytesV2) {
        return false;
    }
    const std::uint8_t* packed = m_file->GetData(tablePos + 8, packedBytes);
    if (!packed) {
        return false;
    }
    // The 8 extra bytes keep the buffer from being empty and let a stream run slightly past its
    // stated size. The reader below is bounded by the length actually inflated.
    std::vector<std::uint8_t> table(tableBytes + 8);
    uLongf inflatedBytes = static_cast<uLongf>(table.size());
    if (uncompress(table.data(), &inflatedBytes, packed, static_cast<uLong>(packedBytes)) != Z_OK) {
        return false;
    }
    m_entries.reserve(count);
    NByteReader reader(table.data(), inflatedBytes);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* rest = table.data() + reader.Position();
        // The search stops at the end of the table, so a name without its zero byte fails the
        // archive.
        const void* zero = std::memchr(rest, 0, reader.Remaining());
        if (!zero) {
            return false;
        }
        const std::size_t nameBytes = static_cast<const std::uint8_t*>(zero) - rest;
        const std::string name(reinterpret_cast<const char*>(rest), nameBytes);
        reader.Skip(nameBytes + 1);
        SPakEntry entry;
        entry.packedSize = reader.ReadU32();
        entry.storedSize = reader.ReadU32();
        entry.realSize = reader.ReadU32();
        entry.flags = reader.ReadU8();
        entry.offset = reader.ReadU32();
        if (reader.Failed()) {
            return false;
        }
        AddEntry(name, entry);
    }
    return true;
}

void CHPak::AddEntry(std::string_view name, const SPakEntry& sizes)
{
    const std::uint64_t dataEnd = std::uint64_t { sizes.offset } + pakformat::kHeaderBytes + sizes.storedSize;
    // Returns without an error, so one bad record costs that entry and the rest of the archive
    // stays usable. EntryCount can therefore be lower than the count in the header.
    if (name.size() > pakformat::kMaxNameBytes || dataEnd > m_fileSize || !HasSaneSizes(sizes)) {
        return;
    }
    SNameKey key;
    key.Set(name);
    lcEntry entry {};
    entry.hash = key.hash;
    entry.nameOffset = static_cast<std::uint32_t>(m_namePool.size());
    entry.nameBytes = static_cast<std::uint8_t>(name.size());
    entry.storedSize = sizes.storedSize;
    entry.packedSize = sizes.packedSize;
    entry.realSize = sizes.realSize;
    entry.offset = sizes.offset;
    entry.flags = sizes.flags;
    // Stores the key's form of the name, not the raw one, because FindEntry compares the pool with
    // keys made the same way.
    m_namePool.append(key.name.data(), name.size());
    m_entries.push_back(entry);
}

std::string_view CHPak::NameOf(const lcEntry& entry) const
{
    // The view points into the pool, so it must not be kept across AddEntry or Reset.
    return std::string_view(m_namePool).substr(entry.nameOffset, entry.nameBytes);
}

// Sorts by the same comparison that FindEntry searches with; if the two differed, the binary
// search would miss entries.
void CHPak::SortEntries()
{
    // Stable, so that of several entries with one name the first in the table is found.
    std::stable_sort(m_entries.begin(), m_entries.end(), [this](const lcEntry& a, const lcEntry& b) {
        return SNameKey::Compare(a.hash, NameOf(a), b.hash, NameOf(b)) < 0;
    });
}

bool CHPak::FindEntry(const SNameKey& key, SPakEntry* out) const
{
    const std::string_view name = key.View();
    const auto it
        = std::lower_bound(m_entries.begin(), m_entries.end(), key, [&](const lcEntry& entry, const SNameKey&) {
              return SNameKey::Compare(entry.hash, NameOf(entry), key.hash, name) < 0;
          });
    // For an absent name the search stops at the next larger entry or at the end, so equality
    // still has to be tested.
    if (it == m_entries.end() || SNameKey::Compare(it->hash, NameOf(*it), key.hash, name) != 0) {
        return false;
    }
    // A null out asks just whether the entry exists.
    if (out) {
        out->storedSize = it->storedSize;
        out->packedSize = it->packedSize;
        out->realSize = it->realSize;
        out->offset = it->offset;
        out->flags = it->flags;
        out->name = key;
    }
    return true;
}

bool CHPak::ReadEntry(const SPakEntry& entry, std::uint8_t* destination)
{
    // The entry comes from the caller, so its sizes are checked again before they set the lengths
    // of the reads and copies below.
    if (!HasSaneSizes(entry)) {
        return false;
    }
    // Held until the data is unpacked, because the source may be the shared scratch buffer, which
    // another read would overwrite.
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_file) {
        return false;
    }
    const std::uint8_t* stored
        = m_file->GetData(std::uint64_t { entry.offset } + pakformat::kHeaderBytes, entry.storedSize);
    if (!stored) {
        return false;
    }
    const std::uint8_t* source = stored;
    const std::span<const std::uint8_t> storedBytes(stored, entry.storedSize);
    if (IsCiphered(entry.flags)) {
        // The buffer grows but does not shrink between reads, so it can be longer than this entry;
        // the lengths below come from the entry.
        if (m_scratch.size() < entry.storedSize) {
            m_scratch.resize(entry.storedSize);
        }
        if (entry.flags & pakformat::kFlagCipherFull) {
            // The full mode depends on the number of digits in the packed size, so a wrong packed
            // size would spoil the deciphering.
            CPakCipher::DecodeFull(storedBytes, m_scratch.data(), CPakCipher::DigitCount(entry.packedSize));
        } else {
            CPakCipher::DecodeHeader(storedBytes, m_scratch.data());
        }
        source = m_scratch.data();
    }
    const std::uint32_t sourceBytes = SourceBytes(entry);
    if (entry.flags & pakformat::kFlagDeflated) {
        // Goes in as the room at the destination and comes back as the bytes written.
        uLongf inflated = entry.realSize;
        const int result = uncompress(destination, &inflated, source, sourceBytes);
        // A stream that ends early still returns Z_OK, so the length must match as well.
        return result == Z_OK && inflated == entry.realSize;
    }
    // An empty file has nothing to copy, and its destination may be null, which memcpy does not
    // allow.
    if (entry.realSize > 0) {
        std::memcpy(destination, source, entry.realSize);
    }
    return true;
}
