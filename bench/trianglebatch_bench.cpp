// Appending 200,000 screen quads, one strip draw each, to a fresh triangle batch, against
// push_back of the same vertices into a fresh std::vector. The batch also writes six indices
// per quad, so it cannot match the bare copy; a batch that grew by exact reserves per draw was
// quadratic here and took minutes.

#include "pairedratio.h"
#include "platform/trianglebatch.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace {

constexpr std::uint32_t kQuads = 200000;

std::vector<plat::TLVertex> MakeQuads()
{
    std::vector<plat::TLVertex> strips;
    strips.reserve(std::size_t { kQuads } * 4);
    for (std::uint32_t i = 0; i < kQuads; ++i) {
        const float x0 = float(4 * (i % 256)), y0 = float(4 * (i / 256));
        const float x1 = x0 + 4, y1 = y0 + 4;
        for (const auto& [x, y, u, v] : { std::array { x0, y0, 0.0f, 0.0f }, std::array { x1, y0, 1.0f, 0.0f },
                 std::array { x0, y1, 0.0f, 1.0f }, std::array { x1, y1, 1.0f, 1.0f } }) {
            strips.push_back({ x, y, 0.00001f, 0.99999f, 0xFFFFFFFFu, 0xFFFFFFFFu, u, v });
        }
    }
    return strips;
}

void BatchOverPushBack(benchmark::State& state)
{
    const std::vector<plat::TLVertex> strips = MakeQuads();
    CPairedRatio::Run(
        state,
        [&] {
            plat::TriangleBatch batch;
            bool appended = true;
            for (std::uint32_t i = 0; i < kQuads; ++i) {
                appended = batch.Append(plat::Topology::TriangleStrip, &strips[4 * i], 4, nullptr, 0) && appended;
            }
            benchmark::DoNotOptimize(batch.Vertices().data());
            return appended && batch.Indices().size() == std::size_t { kQuads } * 6;
        },
        [&] {
            std::vector<plat::TLVertex2> vertices;
            for (const plat::TLVertex& v : strips) {
                vertices.push_back({ v.x, v.y, v.z, v.rhw, v.diffuse, v.specular, v.u, v.v, 0.0f, 0.0f });
            }
            benchmark::DoNotOptimize(vertices.data());
        });
}

} // namespace

BENCHMARK(BatchOverPushBack)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
