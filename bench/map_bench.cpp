// Loading a generated 200 x 200-cell map (cell attributes, ground and a world of 500 placed
// models) through the file and resource managers from an in-memory archive of stored
// entries, against the parsers alone over the same bytes and the floor: copying those bytes
// from memory.
#include "resource/3dattr.h"
#include "resource/3dworldres.h"
#include "resource/filemgr.h"
#include "resource/gndres.h"
#include "resource/resmgr.h"
#include "support/archivewriter.h"
#include "support/attrwriter.h"
#include "support/gndwriter.h"
#include "support/membufferfile.h"
#include "support/worldwriter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Cells along each side of the square map: 200 gives 40,000 cells in both the attribute and the
// ground file.
constexpr std::int32_t kCells = 200;
constexpr int kModels = 500;

// The three map files in their on-disk form, plus one archive containing all three. The parse and
// copy runs read the separate files, the load run reads the archive, so all of them work on the
// same bytes.
struct SMapFiles {
    std::vector<std::uint8_t> gat;
    std::vector<std::uint8_t> gnd;
    std::vector<std::uint8_t> rsw;
    std::vector<std::uint8_t> archive;
};

SMapFiles MakeMap()
{
    // The fixed seed repeats the same map on every run. Attributes and ground draw from this one
    // generator in turn, so an extra draw early on changes everything generated after it.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> height(-20.0f, 20.0f);
    SMapFiles map;

    AttrWriter attr = AttrWriter::Grid(kCells, kCells);
    for (CAttrCell& cell : attr.cells) {
        cell = { height(random), height(random), height(random), height(random),
            static_cast<std::int32_t>(random() % 6) };
    }
    map.gat = attr.Build();

    // One top surface and one light map per cell, light maps sharing half as many blocks.
    GndWriter gnd;
    SGndFile& ground = gnd.ground;
    ground.width = kCells;
    ground.height = kCells;
    for (int i = 0; i < 32; ++i) {
        ground.textureNames.push_back("backside\\ground" + std::to_string(i) + ".bmp");
    }
    const std::size_t cellCount = static_cast<std::size_t>(kCells) * kCells;
    // 40,000 cells give 20,000 blocks, filled with random bytes below.
    ground.channelBlocks.resize(cellCount / 2);
    for (SGndFile::Block& block : ground.channelBlocks) {
        for (std::uint8_t& byte : block) {
            byte = static_cast<std::uint8_t>(random());
        }
    }
    for (std::size_t i = 0; i < cellCount; ++i) {
        // The modulo keeps the index within the existing blocks, 0 to 19,999. All four entries of
        // a light map use the same block.
        const auto block = static_cast<std::int32_t>(random() % ground.channelBlocks.size());
        ground.lightmapBlocks.push_back({ block, block, block, block });
        // Surface i uses texture i % 32, one of the 32 names above, and light map i, added just
        // before. The light map index has 16 bits: 39,999 fits, but a kCells above 256 would wrap
        // it.
        ground.surfaces.push_back(SGndSurface { { 0, 1, 0, 1 }, { 0, 0, 1, 1 }, static_cast<std::int16_t>(i % 32),
            static_cast<std::uint16_t>(i), { 255, 255, 255, 255 } });
        // Cell i refers to surface i, so surfaces and cells must be added in step; -1 leaves the
        // other two surface slots without one.
        ground.cells.push_back(SGndCell {
            { height(random), height(random), height(random), height(random) }, static_cast<std::int32_t>(i), -1, -1 });
    }
    map.gnd = gnd.Build();

    WorldWriter rsw;
    rsw.world.versionMinor = 2;
    // These names must match the archive entries below without their data folder, because the load
    // run takes them from the parsed world.
    rsw.world.groundFileName = "bench.gnd";
    rsw.world.attrFileName = "bench.gat";
    for (int i = 0; i < kModels; ++i) {
        SWorldModel model;
        model.name = "object" + std::to_string(i);
        // The 500 placements name 40 different model files. None of them goes into the archive;
        // only the placements are measured.
        model.modelName = "\xB3\xAA\xB9\xAB\\tree" + std::to_string(i % 40) + ".rsm";
        model.position[0] = static_cast<float>(i);
        model.scale[0] = model.scale[1] = model.scale[2] = 1.0f;
        rsw.world.models.push_back(model);
    }
    rsw.world.quadTree.resize(SWorldFile::kQuadTreeNodes);
    map.rsw = rsw.Build();

    ArchiveWriter archive(0x200);
    archive.Add("data\\bench.gat", { reinterpret_cast<const char*>(map.gat.data()), map.gat.size() }, 0);
    archive.Add("data\\bench.gnd", { reinterpret_cast<const char*>(map.gnd.data()), map.gnd.size() }, 0);
    archive.Add("data\\bench.rsw", { reinterpret_cast<const char*>(map.rsw.data()), map.rsw.size() }, 0);
    map.archive = archive.Build();
    return map;
}

const SMapFiles& Map()
{
    // Built on the first call and then shared. Each benchmark calls this before its loop, so
    // generating the map is not timed.
    static const SMapFiles map = MakeMap();
    return map;
}

void SetMapCounters(benchmark::State& state)
{
    const SMapFiles& map = Map();
    // The archive's size is left out, so the throughput of all three benchmarks refers to the same
    // number of bytes.
    const std::size_t bytes = map.gat.size() + map.gnd.size() + map.rsw.size();
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
    state.counters["map_MiB"] = static_cast<double>(bytes) / (1024 * 1024);
}

void BM_LoadMapResources(benchmark::State& state)
{
    CFileMgr::AddArchive(std::make_unique<MemBufferFile>(Map().archive));
    CResMgr manager;
    manager.RegisterType("gat", "", PrototypeOf<C3dAttr>());
    manager.RegisterType("gnd", "", PrototypeOf<CGndRes>());
    manager.RegisterType("rsw", "", PrototypeOf<C3dWorldRes>());
    for (auto _ : state) {
        // The world comes first because it names the ground and attribute files to fetch next.
        const auto* world = manager.GetAs<C3dWorldRes>("bench.rsw");
        const auto* ground = manager.GetAs<CGndRes>(world->groundFileName);
        const auto* attr = manager.GetAs<C3dAttr>(world->attrFileName);
        benchmark::DoNotOptimize(ground->cells.data());
        benchmark::DoNotOptimize(attr->GetCell(0, 0));
        if (world->models.size() != kModels) {
            state.SkipWithError("the world lost models");
        }
        // Makes the next round load again instead of getting resources already held. The pointers
        // fetched above must not be used after this.
        manager.UnloadAll();
    }
    SetMapCounters(state);
    // The archive was registered through a static call, outside the local manager, so it has to be
    // taken out here.
    CFileMgr::RemoveArchives();
}
BENCHMARK(BM_LoadMapResources)->Unit(benchmark::kMillisecond);

// Calls the parsers directly, so the load run's extra time is the cost of the archive and the
// managers. Freeing the parsed results falls inside the timed round.
void BM_ParseMapFromMemory(benchmark::State& state)
{
    const SMapFiles& map = Map();
    for (auto _ : state) {
        const SAttrFile attr = ParseAttrFile(map.gat);
        const std::optional<SGndFile> ground = ParseGndFile(map.gnd);
        const SWorldParse world = ParseWorldFile(map.rsw);
        benchmark::DoNotOptimize(attr.cells.data());
        benchmark::DoNotOptimize(ground->cells.data());
        benchmark::DoNotOptimize(world.world.models.data());
    }
    SetMapCounters(state);
}
BENCHMARK(BM_ParseMapFromMemory)->Unit(benchmark::kMillisecond);

// The floor: the same bytes copied out of memory into fresh blocks, as a load must at least.
void BM_CopyMapBytes(benchmark::State& state)
{
    const SMapFiles& map = Map();
    for (auto _ : state) {
        for (const std::vector<std::uint8_t>* file : { &map.gat, &map.gnd, &map.rsw }) {
            // Leaves the block uninitialised, so no zero fill is timed on top of the copy.
            const auto copy = std::make_unique_for_overwrite<std::uint8_t[]>(file->size());
            std::memcpy(copy.get(), file->data(), file->size());
            benchmark::DoNotOptimize(copy.get());
            // With the pointer exposed just above, this makes the compiler treat the copied bytes
            // as read, so it cannot drop the memcpy.
            benchmark::ClobberMemory();
        }
    }
    SetMapCounters(state);
}
BENCHMARK(BM_CopyMapBytes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
