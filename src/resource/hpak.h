#pragma once

#include "resource/namekey.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class CMemFile;

// One archive entry as the table describes it. Sizes: real = the file's size, packed = the
// length of its zlib stream, stored = the bytes it occupies in the archive.
struct SPakEntry {
    std::uint32_t storedSize = 0;
    std::uint32_t packedSize = 0;
    std::uint32_t realSize = 0;
    // Data position in the archive minus the header size.
    std::uint32_t offset = 0;
    std::uint8_t flags = 0;
    SNameKey name;
};

// CHPak reads one archive file (".vxa") through a CMemFile that the file manager owns.
//
// Header, 46 bytes, little-endian: magic[16] "Master of Magic\0", 14 unused bytes, table
// position (u32, plus 46), first count (u32), second count (u32; entries = second - first -
// kCountAddend), version (u32). Entry data lives at entry offset + 46.
//
// Version 0x100-0x103 tables run from the table position to the end of the file; each
// record is: name field length n (u32), name field, packed + real + kPackedAddend (u32),
// stored + kStoredAddend (u32), real (u32), flags (u8), offset (u32). The 0x100 name field
// is the zero-terminated name with the nibbles of each byte exchanged; the 0x101-0x103 field
// is 2 unused bytes, n - 6 bytes nibble-exchanged and then enciphered (full mode, one digit),
// and 4 unused bytes. These tables carry no cipher flag: the reader adds 4 to the flags for
// ".gnd", ".gat", ".act" and ".str" names (any case) and 2 for every other name.
//
// Version 0x200-0x2FF tables are compressed size C (u32), table size U (u32), and C bytes of
// zlib stream holding per entry: the zero-terminated name, packed, stored, real (u32 each),
// flags (u8), offset (u32).
//
// Every count, size and offset is checked against the file: a table that runs past its end
// fails the archive; an entry whose data lies outside the file, whose sizes cannot be
// right, or whose name is longer than a key skips that entry.
//
// FindEntry needs no lock (the entries never change after Open); ReadEntry may be called
// from any thread and is serialised by the archive's lock.
class CHPak {
public:
    // Files and tables above this size are refused (the format's sizes are 32-bit).
    static constexpr std::uint64_t kMaxBlockBytes = std::uint64_t { 1 } << 30;
    // zlib never inflates more than this many bytes per input byte.
    static constexpr std::uint64_t kMaxInflateRatio = 1032;

    CHPak() = default;
    CHPak(const CHPak&) = delete;
    CHPak& operator=(const CHPak&) = delete;

    // Reads the header and the table of the archive in `file` (borrowed; it must outlive
    // this object). False, and the archive left empty, when it is not a readable archive.
    bool Open(CMemFile* file);
    // Back to the empty state of construction.
    void Reset();

    // The entry of a key, when the archive has one. With several entries of one name, the
    // first in table order is found.
    bool FindEntry(const SNameKey& key, SPakEntry* out) const;
    // Reads, deciphers and inflates an entry into `destination`, which holds at least the
    // entry's real size. False when the data cannot be read or does not decode to exactly
    // the real size.
    bool ReadEntry(const SPakEntry& entry, std::uint8_t* destination);

    // True when the entry's sizes are consistent, so that its real size may be allocated.
    static bool HasSaneSizes(const SPakEntry& entry);

    std::uint32_t Version() const { return m_version; }
    std::size_t EntryCount() const { return m_entries.size(); }

private:
    // Entries keep their names in one pool: a few dozen bytes each instead of a whole key.
    struct lcEntry {
        std::uint32_t hash;
        std::uint32_t nameOffset;
        std::uint32_t storedSize;
        std::uint32_t packedSize;
        std::uint32_t realSize;
        std::uint32_t offset;
        std::uint8_t nameBytes;
        std::uint8_t flags;
    };

    bool ReadTableV1(std::uint32_t count, std::uint64_t tablePos);
    bool ReadTableV2(std::uint32_t count, std::uint64_t tablePos);
    // Adds an entry unless its name is too long or its data does not fit in the file.
    void AddEntry(std::string_view name, const SPakEntry& sizes);
    void SortEntries();
    std::string_view NameOf(const lcEntry& entry) const;

    CMemFile* m_file = nullptr;
    std::uint64_t m_fileSize = 0;
    std::uint32_t m_version = 0;
    std::vector<lcEntry> m_entries;
    std::string m_namePool;
    // Deciphered entry data; grows to the largest enciphered entry read.
    std::vector<std::uint8_t> m_scratch;
    std::mutex m_lock;
};
