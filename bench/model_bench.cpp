// Model loading speed: reading a 20,000-face model from memory (with the face sort) and
// building its normals, against copying the same bytes (the floor).
#include "3dlib/modelnormals.h"
#include "resource/modelfile.h"
#include "support/modelwriter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kFaces = 20000;

const std::vector<std::uint8_t>& ModelBytes()
{
    // The grid's faces alternate between two textures, so the sort has work to do.
    static const std::vector<std::uint8_t> bytes = WriteRsm(MakeGridModel(1, kFaces, false));
    return bytes;
}

void BM_CopyModelBytes(benchmark::State& state)
{
    const std::vector<std::uint8_t>& bytes = ModelBytes();
    std::vector<std::uint8_t> copy(bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(BM_CopyModelBytes)->Unit(benchmark::kMillisecond);

void BM_ReadModel20kFaces(benchmark::State& state)
{
    const std::vector<std::uint8_t>& bytes = ModelBytes();
    for (auto _ : state) {
        SModelFile model;
        benchmark::DoNotOptimize(ReadModelV1(bytes, model));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(BM_ReadModel20kFaces)->Unit(benchmark::kMillisecond);

void BM_BuildNormals20kFaces(benchmark::State& state)
{
    SModelFile model;
    ReadModelV1(ModelBytes(), model);
    SModelMesh& mesh = model.nodes.at(0).mesh;
    state.counters["faces"] = double(mesh.faces.size());
    for (auto _ : state) {
        BuildModelNormals(mesh);
        benchmark::DoNotOptimize(mesh.cornerNormals.data());
    }
}
BENCHMARK(BM_BuildNormals20kFaces)->Unit(benchmark::kMillisecond);

// Every face on one vertex: the corner sums must not grow with the square of the faces.
void BM_BuildNormalsSharedVertex(benchmark::State& state)
{
    SModelMesh mesh;
    mesh.vertices = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } };
    mesh.faces.assign(kFaces, SMeshFace { { 0, 1, 2 }, {}, 0, 0, { 1 } });
    for (auto _ : state) {
        BuildModelNormals(mesh);
        benchmark::DoNotOptimize(mesh.cornerNormals.data());
    }
}
BENCHMARK(BM_BuildNormalsSharedVertex)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
