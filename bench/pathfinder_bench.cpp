// One unbounded path search corner to corner on a 300 x 300 map, as the route guide runs one
// per link of a map, against a plain breadth-first flood of the same grid in the same run (the
// floor of any search that has to reach the goal). Two maps: an open one, where the estimate
// leads the search almost straight, and a serpentine of walls, where it opens most cells and
// the linear look-up in the open list counts.
#include "pairedratio.h"
#include "resource/3dattr.h"
#include "world/pathfinder.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr std::int32_t kSide = 300;

// An open map, or one with a wall on every tenth row that leaves a gap at alternate ends.
std::unique_ptr<C3dAttr> BenchMap(bool serpentine)
{
    auto attr = std::make_unique<C3dAttr>();
    attr->SetSize(kSide, kSide);
    if (serpentine) {
        for (std::int32_t row = 10; row < kSide; row += 10) {
            const bool gapRight = (row / 10) % 2 == 1;
            for (std::int32_t column = 0; column < kSide; ++column) {
                const bool gap = gapRight ? column >= kSide - 2 : column < 2;
                attr->GetCell(column, row)->type = gap ? 0 : 1;
            }
        }
    }
    return attr;
}

// How many cells a breadth-first flood over straight and diagonal steps reaches.
std::size_t Flood(const C3dAttr& attr)
{
    std::vector<std::uint8_t> seen(static_cast<std::size_t>(kSide) * kSide);
    std::vector<std::int32_t> queue { 0 };
    seen[0] = 1;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::int32_t x = queue[head] % kSide;
        const std::int32_t y = queue[head] / kSide;
        for (std::int32_t dy = -1; dy <= 1; ++dy) {
            for (std::int32_t dx = -1; dx <= 1; ++dx) {
                const std::int32_t nx = x + dx;
                const std::int32_t ny = y + dy;
                if (attr.IsWalkable(nx, ny) && !seen[static_cast<std::size_t>(ny * kSide + nx)]) {
                    seen[static_cast<std::size_t>(ny * kSide + nx)] = 1;
                    queue.push_back(ny * kSide + nx);
                }
            }
        }
    }
    return queue.size();
}

void BM_PathCornerToCorner(benchmark::State& state)
{
    const auto attr = BenchMap(state.range(0) != 0);
    CPathFinder finder(true);
    finder.SetAttr(attr.get());
    CPathInfo path;
    CPairedRatio::Run(
        state, [&] { return finder.FindPath(1, 0, 0, 8, 8, kSide - 1, kSide - 1, 10, path, 13); },
        [&] { benchmark::DoNotOptimize(Flood(*attr)); });
    state.counters["path_cells"] = double(path.Cells().size());
}
BENCHMARK(BM_PathCornerToCorner)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
