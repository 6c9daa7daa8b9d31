/*
 * Builds archives in memory with ArchiveWriter, opens them with CHPak and compares what is read
 * back. OpenedPak joins the steps a caller needs: Open, then a name key, FindEntry and ReadEntry.
 * Two kinds of damage are kept apart: a broken header or table must fail Open and leave no
 * entries, while a bad single entry must fail only its own read. Table versions 1 and 2 are laid
 * out differently, so several tests run on both.
 */
#include "resource/hpak.h"
#include "resource/pakformat.h"
#include "support/archivewriter.h"
#include "support/membufferfile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace {

// An archive opened from bytes, with a helper that reads one entry by name.
struct OpenedPak {
    explicit OpenedPak(std::vector<std::uint8_t> bytes)
        : file(std::make_unique<MemBufferFile>(std::move(bytes)))
    {
        opened = pak.Open(file.get());
    }

    // Gives nullopt alike for a name that does not fit a key, an entry that is not found and a
    // read that fails, so the tests can treat all three as unreadable.
    std::optional<std::string> Read(std::string_view name)
    {
        SNameKey key;
        SPakEntry entry;
        if (!key.Set(name) || !pak.FindEntry(key, &entry)) {
            return std::nullopt;
        }
        // ReadEntry gets no buffer size, so the room must come from the entry. The eight extra
        // bytes are cut off again below.
        std::string out(entry.realSize + 8, '\0');
        if (!pak.ReadEntry(entry, reinterpret_cast<std::uint8_t*>(out.data()))) {
            return std::nullopt;
        }
        out.resize(entry.realSize);
        return out;
    }

    // Returns 0xFF for a missing entry, a value none of the tests expects as real flags.
    std::uint8_t FlagsOf(std::string_view name) const
    {
        SNameKey key;
        key.Set(name);
        SPakEntry entry;
        return pak.FindEntry(key, &entry) ? entry.flags : 0xFF;
    }

    // Open receives a raw pointer to this file. Declared before pak, it is destroyed after it.
    std::unique_ptr<MemBufferFile> file;
    CHPak pak;
    bool opened = false;
};

// The same size and seed give the same text, so a test can rebuild the expected contents instead
// of storing them. With seed 3, position 7 gives (21 + 1) % 10 = 2, the letter c.
std::string Text(std::size_t bytes, int seed)
{
    std::string s(bytes, '\0');
    for (std::size_t i = 0; i < bytes; ++i) {
        s[i] = static_cast<char>("abcdefgh \n"[(i * seed + i / 7) % 10]);
    }
    return s;
}

// Writes in the host's byte order and checks no bounds; the caller must leave four bytes after
// offset.
void PutU32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t v)
{
    std::memcpy(bytes.data() + offset, &v, 4);
}

} // namespace

TEST(HPak, EveryTableVersionGivesExactContents)
{
    for (const std::uint32_t version : { 0x100u, 0x101u, 0x103u, 0x200u, 0x2A5u }) {
        ArchiveWriter writer(version);
        const std::pair<const char*, std::uint8_t> entries[] = {
            { "data\\plain.txt", 0 },
            { "data\\zip.txt", 1 },
            { "data\\zipfull.bin", 3 },
            { "data\\ziphead.bin", 5 },
            { "data\\both.bin", 6 },
            { "data\\\xB8\xCA\\x.GAT", 1 },
            { "data\\noext", 1 },
            { "data\\y.gnd", 0 },
            { "data\\z.Act", 1 },
            { "data\\w.str", 1 },
        };
        int seed = 1;
        for (const auto& [name, flags] : entries) {
            writer.Add(name, Text(1000 + 97 * seed, seed), flags);
            ++seed;
        }
        OpenedPak archive(writer.Build());
        ASSERT_TRUE(archive.opened) << std::hex << version;
        EXPECT_EQ(archive.pak.EntryCount(), std::size(entries));
        // Restarting the seed repeats the sequence used for writing, so each entry is compared
        // with its own text and length.
        seed = 1;
        for (const auto& [name, flags] : entries) {
            EXPECT_EQ(archive.Read(name), Text(1000 + 97 * seed, seed)) << std::hex << version << " " << name;
            ++seed;
        }
    }
}

TEST(HPak, VersionOneAddsTheCipherFlagByExtension)
{
    ArchiveWriter writer(0x100);
    // Every entry is stored with flag 1. The four listed extensions, in either case, add 4 and
    // give 5; other names, also those without an extension, add 2 and give 3.
    const std::pair<const char*, std::uint8_t> cases[] = {
        { "data\\a.GAT", 5 },
        { "data\\b.gnd", 5 },
        { "data\\c.Act", 5 },
        { "data\\d.str", 5 },
        { "data\\noext", 3 },
        { "data\\e.spr", 3 },
    };
    for (const auto& [name, flags] : cases) {
        writer.Add(name, "content", 1);
    }
    // The flag is added, not or-ed: a stored 2 plus the full-cipher 2 reads as header-only.
    writer.Add("data\\added.spr", "x", 0).storedFlags = 2;
    OpenedPak archive(writer.Build());
    ASSERT_TRUE(archive.opened);
    for (const auto& [name, flags] : cases) {
        EXPECT_EQ(archive.FlagsOf(name), flags) << name;
        EXPECT_EQ(archive.Read(name), "content") << name;
    }
    EXPECT_EQ(archive.FlagsOf("data\\added.spr"), 4);
}

TEST(HPak, FullCipherDigitCountFollowsThePackedSize)
{
    ArchiveWriter writer(0x200);
    // Lengths of one, three, five and seven decimal digits, with 0 as the empty entry. Flag 2
    // applies the full cipher without compression, so the text length sets the size.
    const std::size_t sizes[] = { 0, 9, 999, 12345, 1234567 };
    for (const std::size_t size : sizes) {
        writer.Add("data\\stored" + std::to_string(size), Text(size, 3), 2);
    }
    OpenedPak archive(writer.Build());
    ASSERT_TRUE(archive.opened);
    for (const std::size_t size : sizes) {
        EXPECT_EQ(archive.Read("data\\stored" + std::to_string(size)), Text(size, 3)) << size;
    }
}

TEST(HPak, KeysIgnoreAsciiCaseOnlyAndDuplicatesFindTheFirst)
{
    ArchiveWriter writer(0x200);
    writer.Add("data\\texture\\\xC0\xAF\\a.bmp", "korean", 0);
    writer.Add("data\\dup.txt", "first", 0);
    writer.Add("data\\dup.txt", "second", 1);
    OpenedPak archive(writer.Build());
    ASSERT_TRUE(archive.opened);
    EXPECT_EQ(archive.Read("DATA\\TEXTURE\\\xC0\xAF\\A.BMP"), "korean");
    // One byte of the two-byte folder name differs, and bytes above ASCII are compared exactly.
    // The next check shows that a slash does not match a backslash either.
    EXPECT_EQ(archive.Read("data\\texture\\\xC0\xAE\\a.bmp"), std::nullopt);
    EXPECT_EQ(archive.Read("data/texture/\xC0\xAF/a.bmp"), std::nullopt);
    EXPECT_EQ(archive.Read("data\\dup.txt"), "first");
}

TEST(HPak, HeaderChecks)
{
    ArchiveWriter plain(0x200);
    plain.Add("data\\a", "a", 0);
    auto badMagic = plain.Build();
    // Only byte 15 is changed, so the signature check has to reach at least that far.
    badMagic[15] = 'x';
    EXPECT_FALSE(OpenedPak(badMagic).opened);

    ArchiveWriter v3(0x300);
    EXPECT_FALSE(OpenedPak(v3.Build()).opened);

    ArchiveWriter v104(0x104);
    // With no entries, version 0x104 opens; one entry is enough to have it refused, and the count
    // must then stay 0.
    EXPECT_TRUE(OpenedPak(v104.Build()).opened);
    v104.Add("data\\a", "a", 0);
    OpenedPak rejected(v104.Build());
    EXPECT_FALSE(rejected.opened);
    EXPECT_EQ(rejected.pak.EntryCount(), 0u);

    // The entry count ignores what the first count holds, wrapping included.
    auto wrapped = plain.Build();
    // The number of entries is the second count minus the first minus kCountAddend, in 32-bit
    // unsigned arithmetic. Here the second count wraps past zero, and the difference is still 1.
    PutU32(wrapped, 34, 0xFFFFFFF0u);
    PutU32(wrapped, 38, 0xFFFFFFF0u + 1 + pakformat::kCountAddend);
    OpenedPak wrappedPak(wrapped);
    EXPECT_TRUE(wrappedPak.opened);
    EXPECT_EQ(wrappedPak.Read("data\\a"), "a");
}

TEST(HPak, MalformedArchivesFailCleanly)
{
    // shape changes the writer before the archive is built, cut changes the finished bytes. A null
    // pointer skips that step.
    struct Case {
        const char* what;
        std::uint32_t version;
        void (*shape)(ArchiveWriter&);
        void (*cut)(std::vector<std::uint8_t>&);
    };
    const Case cases[] = {
        { "truncated header", 0x200, nullptr, [](std::vector<std::uint8_t>& b) { b.resize(40); } },
        { "truncated v1 table", 0x100, nullptr, [](std::vector<std::uint8_t>& b) { b.pop_back(); } },
        { "truncated v2 table", 0x200, nullptr, [](std::vector<std::uint8_t>& b) { b.pop_back(); } },
        { "table position past the end", 0x200, nullptr,
            [](std::vector<std::uint8_t>& b) { PutU32(b, 30, 0xFFFFFF00u); } },
        { "v1 count one too many", 0x101, [](ArchiveWriter& w) { w.SetCount(3); }, nullptr },
        { "v2 count one too many", 0x200, [](ArchiveWriter& w) { w.SetCount(3); }, nullptr },
        { "huge count", 0x200, [](ArchiveWriter& w) { w.SetCount(0xFFFFFFF0u); }, nullptr },
        { "v2 unterminated name", 0x200,
            [](ArchiveWriter& w) {
                // Two entries are real, so a count of 3 sends the parser on into the appended
                // bytes, where the name has no ending zero.
                w.SetCount(3);
                w.AppendTableBytes("data\\unterminated");
            },
            nullptr },
        { "v1 name field below six bytes", 0x102,
            [](ArchiveWriter& w) {
                w.SetCount(3);
                // A little-endian name length of 3, three name bytes, then 17 zero bytes for the
                // sizes, flags and offset. The record is complete, so only the short name field
                // can be the reason for refusal.
                w.AppendTableBytes(std::string("\x03\0\0\0abc", 7) + std::string(17, '\0'));
            },
            nullptr },
        { "v2 table size lies", 0x200, nullptr,
            [](std::vector<std::uint8_t>& b) {
                // The position at byte 30 counts from the end of the 46-byte header. Its three low
                // bytes are enough for so small an archive.
                const std::size_t tablePos = 46 + b[30] + (b[31] << 8) + (b[32] << 16);
                PutU32(b, tablePos + 4, 3);
            } },
    };
    for (const Case& c : cases) {
        ArchiveWriter writer(c.version);
        writer.Add("data\\one.txt", "one", 1);
        writer.Add("data\\two.txt", "two", 0);
        if (c.shape) {
            c.shape(writer);
        }
        auto bytes = writer.Build();
        if (c.cut) {
            c.cut(bytes);
        }
        OpenedPak archive(bytes);
        EXPECT_FALSE(archive.opened) << c.what;
        EXPECT_EQ(archive.pak.EntryCount(), 0u) << c.what;
        // A lookup after a failed Open must find nothing, even though the first entry itself was
        // valid.
        EXPECT_EQ(archive.Read("data\\one.txt"), std::nullopt) << c.what;
    }
}

TEST(HPak, EmptyNameFieldsReadAsEmptyNames)
{
    // Found by the fuzz target: a version-1 name field of zero bytes.
    ArchiveWriter writer(0x100);
    writer.Add("data\\a.txt", "a", 0);
    // Counts the appended record as a second entry. The archive must still open, and its neighbour
    // must stay readable.
    writer.SetCount(2);
    // A name field length of 0, then the 17 bytes of sizes, flags and offset.
    writer.AppendTableBytes(std::string(4 + 17, '\0'));
    OpenedPak archive(writer.Build());
    EXPECT_TRUE(archive.opened);
    EXPECT_EQ(archive.Read("data\\a.txt"), "a");
}

TEST(HPak, BadEntriesAreSkippedOrFailTheirRead)
{
    for (const std::uint32_t version : { 0x100u, 0x200u }) {
        ArchiveWriter writer(version);
        writer.Add("data\\good.txt", "good", 1);
        // Each altered entry has one false value, set before Build: data beyond the end, a stored
        // size larger than the file, or a real size that the contents do not match.
        writer.Add("data\\past.txt", "past", 0).offset = 0xFFFFFF00u;
        writer.Add("data\\longstored.txt", "long", 0).storedSize = 0x7FFFFFFFu;
        writer.Add("data\\huge.txt", "huge", 1).realSize = 0xFFFFFFF8u;
        writer.Add("data\\ratio.txt", "ratio", 1).realSize = 100000;
        writer.Add("data\\damaged.txt", Text(5000, 5), 1).damage = true;
        // The data unpacks to 5000 bytes but claims 4000, so the surplus must fail the read, not
        // be cut off.
        writer.Add("data\\short.txt", Text(5000, 6), 1).realSize = 4000;
        // Three bytes stored without compression cannot fill the nine claimed.
        writer.Add("data\\copyshort.txt", "abc", 0).realSize = 9;
        // With the five characters of the folder this name has 252 characters and cannot be found;
        // the next has 251 and is the longest that fits.
        writer.Add("data\\" + std::string(247, 'n'), "long name", 0);
        writer.Add("data\\" + std::string(246, 'n'), "fits", 0);
        OpenedPak archive(writer.Build());
        ASSERT_TRUE(archive.opened) << version;
        EXPECT_EQ(archive.Read("data\\good.txt"), "good");
        for (const char* name : { "data\\past.txt", "data\\longstored.txt", "data\\huge.txt", "data\\ratio.txt",
                 "data\\damaged.txt", "data\\short.txt", "data\\copyshort.txt" }) {
            EXPECT_EQ(archive.Read(name), std::nullopt) << version << " " << name;
        }
        EXPECT_EQ(archive.Read("data\\" + std::string(247, 'n')), std::nullopt);
        EXPECT_EQ(archive.Read("data\\" + std::string(246, 'n')), "fits");
    }
}
