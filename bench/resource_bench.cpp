// Archive reading speed: whole entries through the file manager against a plain loop of
// zlib's uncompress over the same streams, and name look-ups in a large table.
#include "resource/filemgr.h"
#include "resource/hpak.h"
#include "support/archivewriter.h"
#include "support/membufferfile.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// One pass over all entries yields 512 x 256 KiB = 128 MiB of uncompressed data.
constexpr int kEntries = 512;
constexpr std::size_t kEntryBytes = 256 * 1024;

// Text that deflates to about half its size, like the game's tables and maps.
std::string EntryContent(std::mt19937& random)
{
    static const char* const words[] = { "sprite", "ground", "0.125", "model", "\xB0\xA1", "texture", "\t", "\n" };
    std::string text;
    text.reserve(kEntryBytes);
    while (text.size() < kEntryBytes) {
        if (random() % 3 == 0) {
            text += words[random() % 8];
        } else {
            // The cast keeps the low byte of the random number, so any byte value can occur, zero
            // included.
            text += static_cast<char>(random());
        }
    }
    // The last word may run past the limit by up to six bytes ("texture" added one byte short of
    // it). Cutting it gives every entry exactly kEntryBytes, on which the byte counts below rely.
    text.resize(kEntryBytes);
    return text;
}

std::string EntryName(int i)
{
    return "data\\bench\\entry" + std::to_string(i) + ".bin";
}

// The compressed archive and, for the raw loop, the same zlib streams.
struct SCorpus {
    std::vector<std::uint8_t> archive;
    std::vector<std::string> streams;
};

// Built on the first call and kept for the whole run. Both benchmarks call it before their timed
// loops, so the compression is not measured.
const SCorpus& Corpus()
{
    static const SCorpus corpus = [] {
        SCorpus c;
        std::mt19937 random(7);
        ArchiveWriter writer(0x200);
        for (int i = 0; i < kEntries; ++i) {
            const std::string content = EntryContent(random);
            writer.Add(EntryName(i), content, 1);
            // packed goes in as the buffer's capacity, the worst case for this input, and comes
            // out as the real stream length, to which the string is then cut.
            uLongf packed = compressBound(kEntryBytes);
            std::string stream(packed, '\0');
            compress2(reinterpret_cast<Bytef*>(stream.data()), &packed, reinterpret_cast<const Bytef*>(content.data()),
                kEntryBytes, Z_DEFAULT_COMPRESSION);
            stream.resize(packed);
            c.streams.push_back(std::move(stream));
        }
        c.archive = writer.Build();
        return c;
    }();
    return corpus;
}

void BM_LoadFileCompressed(benchmark::State& state)
{
    CFileMgr::AddArchive(std::make_unique<MemBufferFile>(Corpus().archive));
    std::vector<std::string> names;
    // Names are made ahead of time, so the loop does not measure string building.
    for (int i = 0; i < kEntries; ++i) {
        names.push_back(EntryName(i));
    }
    for (auto _ : state) {
        for (const std::string& name : names) {
            std::uint32_t size = 0;
            std::uint8_t* block = CFileMgr::LoadFile(name, size, false);
            benchmark::DoNotOptimize(block);
            CFileMgr::FreeFile(block);
        }
    }
    // Counts uncompressed bytes, as the raw loop does, so the two rates can be compared directly.
    state.SetBytesProcessed(state.iterations() * kEntries * static_cast<std::int64_t>(kEntryBytes));
    state.counters["archive_MiB"] = static_cast<double>(Corpus().archive.size()) / (1024 * 1024);
    // The library may call this function several times while it looks for an iteration count;
    // without the removal each call would add one more archive.
    CFileMgr::RemoveArchives();
}
BENCHMARK(BM_LoadFileCompressed)->Unit(benchmark::kMillisecond);

void BM_RawUncompress(benchmark::State& state)
{
    const auto& streams = Corpus().streams;
    std::vector<std::uint8_t> out(kEntryBytes);
    for (auto _ : state) {
        for (const std::string& stream : streams) {
            // Reset for each stream, since uncompress reads it as the room in out and overwrites
            // it with the length produced.
            uLongf size = kEntryBytes;
            uncompress(out.data(), &size, reinterpret_cast<const Bytef*>(stream.data()), stream.size());
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * kEntries * static_cast<std::int64_t>(kEntryBytes));
}
BENCHMARK(BM_RawUncompress)->Unit(benchmark::kMillisecond);

// 100,000 entries with empty contents: only the names matter for look-ups and opening.
struct SLookupTable {
    SLookupTable()
    {
        ArchiveWriter writer(0x200);
        for (int i = 0; i < 100000; ++i) {
            writer.Add("data\\texture\\\xC0\xAF\\item" + std::to_string(i) + ".bmp", "", 0);
        }
        file = std::make_unique<MemBufferFile>(writer.Build());
    }
    // Declared before pak and so destroyed after it, as pak is opened on a raw pointer to this
    // file.
    std::unique_ptr<MemBufferFile> file;
    CHPak pak;
};

SLookupTable& LookupTable()
{
    static SLookupTable table;
    return table;
}

void BM_FindEntry100k(benchmark::State& state)
{
    SLookupTable& table = LookupTable();
    table.pak.Open(table.file.get());
    const bool hits = state.range(0) != 0;
    std::vector<SNameKey> keys(1024);
    for (int i = 0; i < 1024; ++i) {
        // Steps of 97 spread the keys over the table: 0, 97, 194 up to 1023 x 97 = 99231, all
        // different. With .tga no key matches, as the table holds .bmp names only.
        keys[i].Set("data\\texture\\\xC0\xAF\\item" + std::to_string(i * 97 % 100000) + (hits ? ".bmp" : ".tga"));
    }
    std::size_t i = 0;
    for (auto _ : state) {
        SPakEntry entry;
        benchmark::DoNotOptimize(table.pak.FindEntry(keys[i++ % keys.size()], &entry));
    }
}
// 1 measures names that are found, 0 names that are not.
BENCHMARK(BM_FindEntry100k)->Arg(1)->Arg(0);

// Every iteration opens the same CHPak again on the same file, so later ones start from an already
// opened object.
void BM_OpenTable100k(benchmark::State& state)
{
    SLookupTable& table = LookupTable();
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.pak.Open(table.file.get()));
    }
}
BENCHMARK(BM_OpenTable100k)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
