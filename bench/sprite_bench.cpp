// Sprite file reading: a file of 500 images through the sprite reader, in images per second,
// against a plain copy of the same pixel bytes (the floor any reader stands on), and cached
// look-ups through the resource manager.
#include "3dlib/sprfile.h"
#include "resource/resmgr.h"
#include "support/sprwriter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kImages = 500;
constexpr std::uint16_t kWidth = 100;
constexpr std::uint16_t kHeight = 120;

// Character-like images: a third transparent, in runs, the rest scattered indexes.
std::vector<std::uint8_t> ImagePixels(std::mt19937& random)
{
    std::vector<std::uint8_t> pixels(std::size_t(kWidth) * kHeight);
    for (std::size_t i = 0; i < pixels.size();) {
        const std::size_t run = 1 + random() % 24;
        const bool clear = random() % 3 == 0;
        for (std::size_t j = 0; j < run && i < pixels.size(); ++j, ++i) {
            pixels[i] = clear ? 0 : std::uint8_t(1 + random() % 255);
        }
    }
    return pixels;
}

// One file per version: 0x201 keeps palette images coded, 0x100 stores them raw, and 0x200
// carries 32-bit images instead.
const std::vector<std::uint8_t>& File(std::uint16_t version)
{
    static std::vector<std::uint8_t> files[3];
    std::vector<std::uint8_t>& file = files[version == 0x100 ? 0 : version == 0x200 ? 1 : 2];
    if (file.empty()) {
        std::mt19937 random(11);
        SprWriter writer(version);
        for (int i = 0; i < kImages; ++i) {
            if (version == 0x200) {
                std::vector<std::uint32_t> pixels(std::size_t(kWidth) * kHeight);
                for (std::uint32_t& p : pixels) {
                    p = random();
                }
                writer.AddColorImage(kWidth, kHeight, std::move(pixels));
            } else {
                writer.AddPaletteImage(kWidth, kHeight, ImagePixels(random));
            }
        }
        file = writer.Build();
    }
    return file;
}

void BM_ReadSprite(benchmark::State& state)
{
    const auto version = std::uint16_t(state.range(0));
    const bool halve = state.range(1) != 0;
    const std::vector<std::uint8_t>& file = File(version);
    for (auto _ : state) {
        SSprFile sprite;
        benchmark::DoNotOptimize(ReadSprFile(file, halve, halve, sprite));
        benchmark::DoNotOptimize(sprite.paletteImages.data());
    }
    state.SetItemsProcessed(state.iterations() * kImages);
    state.SetBytesProcessed(state.iterations() * std::int64_t(file.size()));
}
BENCHMARK(BM_ReadSprite)
    ->ArgNames({ "version", "halve" })
    ->Args({ 0x201, 0 })
    ->Args({ 0x201, 1 })
    ->Args({ 0x100, 0 })
    ->Args({ 0x100, 1 })
    ->Args({ 0x200, 0 })
    ->Unit(benchmark::kMillisecond);

// The floor: every byte of the file copied once into fresh buffers, one per image.
void BM_CopySpriteBytes(benchmark::State& state)
{
    const std::vector<std::uint8_t>& file = File(std::uint16_t(state.range(0)));
    const std::size_t perImage = file.size() / kImages;
    for (auto _ : state) {
        std::vector<std::vector<std::uint8_t>> images(kImages);
        for (int i = 0; i < kImages; ++i) {
            images[std::size_t(i)].resize(perImage);
            std::memcpy(images[std::size_t(i)].data(), file.data() + std::size_t(i) * perImage, perImage);
        }
        benchmark::DoNotOptimize(images.data());
    }
    state.SetItemsProcessed(state.iterations() * kImages);
    state.SetBytesProcessed(state.iterations() * std::int64_t(file.size()));
}
BENCHMARK(BM_CopySpriteBytes)->ArgName("version")->Arg(0x201)->Arg(0x100)->Arg(0x200)->Unit(benchmark::kMillisecond);

// Cached look-ups: 10,000 names asked for in mixed case.
class CBenchRes : public CRes {
public:
    std::unique_ptr<CRes> Clone() const override { return std::make_unique<CBenchRes>(); }
    bool Load(const std::string&) override { return true; }
};

void BM_GetHit(benchmark::State& state)
{
    constexpr int kNames = 10000;
    CResMgr manager;
    manager.RegisterType("spr", "sprite\\", PrototypeOf<CBenchRes>());
    std::vector<std::string> names;
    for (int i = 0; i < kNames; ++i) {
        names.push_back("Monster\\Mob" + std::to_string(i * 7919 % kNames) + "_Body.SPR");
        manager.GetFromString(names.back());
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(manager.GetFromString(names[i]));
        i = i + 1 == names.size() ? 0 : i + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetHit);

} // namespace

BENCHMARK_MAIN();
