// Textures, the texture manager and the sprite texture cache, on the headless device (texels in
// memory; the GPU upload is the device benchmark's).
//
// Update/<format>: CTexture::Update of a 1024 x 1024 32-bit image into a 1024 x 1024 texture of
// format 0 (1555) or 1 (4444), in pixels per second. Memcpy: a plain memcpy of the same 4 MiB.
// UpdateOverMemcpy/<format>: both timed in turn in one run; the counter rate_vs_memcpy is
// (pixels per second of Update) / (pixels per second of memcpy), goal at least 0.25.
//
// SpriteFrame/<pages>: one frame of 2,000 FindSpriteTexture look-ups (AddSpriteTexture on a
// miss) over the images of <pages> full 32 x 32 pages of one bin; ns_per_find is the mean
// time of one look-up (goal for 30 pages: under 1 ms per frame).
//
// GetTextureHit: CTexMgr::GetTexture of one of 2,000 cached names, lock included (goal:
// under 200 ns).

#include "3dlib/3ddevice.h"
#include "3dlib/spritecache.h"
#include "3dlib/spriteimage.h"
#include "3dlib/texmgr.h"
#include "3dlib/texture.h"
#include "platform/clock.h"
#include "platform/display.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kSide = 1024;
constexpr std::size_t kPixels = std::size_t(kSide) * kSide;

// g_3dDevice on the headless device of a headless window, for the whole run.
bool ReadyDevice()
{
    static const bool ready = [] {
        static auto window = plat::CreateWindow(plat::WindowBackend::Headless, { "", 0, 0, 640, 480 });
        g_3dDevice.SetDeviceFactory([](plat::Window&, int width, int height, std::string*) {
            return plat::CreateHeadlessDevice3D(width, height);
        });
        const SDeviceGuid guid {};
        return window && g_3dDevice.Init(window.get(), nullptr, &guid, nullptr, kInitBackBuffer) == kD3dOk;
    }();
    return ready;
}

const std::vector<std::uint32_t>& Image()
{
    static const std::vector<std::uint32_t> image = [] {
        std::vector<std::uint32_t> pixels(kPixels);
        std::mt19937 random(1);
        for (std::uint32_t& p : pixels) {
            p = random();
        }
        return pixels;
    }();
    return image;
}

double Seconds(std::uint64_t from, std::uint64_t to)
{
    return double(to - from) / double(plat::CurrentClock().PerfFrequency());
}

std::uint64_t Now()
{
    std::uint64_t ticks = 0;
    plat::CurrentClock().PerfCounter(ticks);
    return ticks;
}

void Update(benchmark::State& state)
{
    if (!ReadyDevice()) {
        state.SkipWithError("no device");
        return;
    }
    CTexture texture(kSide, kSide, std::uint32_t(state.range(0)));
    for (auto _ : state) {
        texture.Update(0, 0, kSide, kSide, Image().data(), false, 0);
        benchmark::ClobberMemory();
    }
    state.counters["px_per_s"]
        = benchmark::Counter(double(kPixels) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(Update)->Arg(kTexFormat1555)->Arg(kTexFormat4444)->Unit(benchmark::kMillisecond);

void Memcpy(benchmark::State& state)
{
    std::vector<std::uint32_t> target(kPixels);
    for (auto _ : state) {
        std::memcpy(target.data(), Image().data(), kPixels * 4);
        benchmark::ClobberMemory();
    }
    state.counters["px_per_s"]
        = benchmark::Counter(double(kPixels) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(Memcpy)->Unit(benchmark::kMillisecond);

void UpdateOverMemcpy(benchmark::State& state)
{
    if (!ReadyDevice()) {
        state.SkipWithError("no device");
        return;
    }
    CTexture texture(kSide, kSide, std::uint32_t(state.range(0)));
    std::vector<std::uint32_t> target(kPixels);
    double updateSeconds = 0, memcpySeconds = 0;
    for (auto _ : state) {
        const std::uint64_t start = Now();
        texture.Update(0, 0, kSide, kSide, Image().data(), false, 0);
        benchmark::ClobberMemory();
        const std::uint64_t middle = Now();
        std::memcpy(target.data(), Image().data(), kPixels * 4);
        benchmark::ClobberMemory();
        const std::uint64_t end = Now();
        updateSeconds += Seconds(start, middle);
        memcpySeconds += Seconds(middle, end);
    }
    const double n = double(state.iterations());
    state.counters["update_mpx_per_s"] = double(kPixels) * n / updateSeconds / 1e6;
    state.counters["memcpy_mpx_per_s"] = double(kPixels) * n / memcpySeconds / 1e6;
    state.counters["rate_vs_memcpy"] = memcpySeconds / updateSeconds;
}
BENCHMARK(UpdateOverMemcpy)->Arg(kTexFormat1555)->Arg(kTexFormat4444)->Unit(benchmark::kMillisecond);

// A manual millisecond clock so that a frame is 16 ms whatever the benchmark takes.
class FrameClock final : public plat::Clock {
public:
    std::uint32_t Ms32() override { return m_ms; }
    bool PerfCounter(std::uint64_t& ticks) override { return plat::SystemClock().PerfCounter(ticks); }
    std::uint64_t PerfFrequency() override { return plat::SystemClock().PerfFrequency(); }
    std::int64_t UnixTime() override { return 0; }
    plat::LocalTime LocalNow() override { return {}; }
    plat::LocalTime LocalTimeAt(std::int64_t) override { return {}; }
    void SleepMs(std::uint32_t ms) override { m_ms += ms; }

    std::uint32_t m_ms = 1000;
};

void SpriteFrame(benchmark::State& state)
{
    if (!ReadyDevice()) {
        state.SkipWithError("no device");
        return;
    }
    constexpr int kFinds = 2000;
    constexpr int kSlotsPerPage = 64;
    FrameClock clock;
    plat::InstallClock(&clock);
    {
        CSpriteCache cache(g_3dDevice);
        const std::uint8_t coded[] = { 1, 2, 3, 4 };
        std::deque<SSpriteImage> images(std::size_t(state.range(0)) * kSlotsPerPage, SSpriteImage { 32, 32, coded, 4 });
        std::uint32_t palette[kSpritePaletteEntries] = {};
        SSpriteTexCoords coords;
        for (const SSpriteImage& image : images) {
            cache.Add(&image, palette, coords);
        }
        std::mt19937 random(2);
        std::vector<const SSpriteImage*> order(kFinds);
        for (const SSpriteImage*& image : order) {
            image = &images[random() % images.size()];
        }
        double seconds = 0;
        for (auto _ : state) {
            const std::uint64_t start = Now();
            clock.m_ms += 16;
            for (const SSpriteImage* image : order) {
                if (!cache.Find(image, palette, coords)) {
                    cache.Add(image, palette, coords);
                }
            }
            benchmark::DoNotOptimize(coords);
            seconds += Seconds(start, Now());
        }
        state.counters["ns_per_find"] = seconds * 1e9 / (double(state.iterations()) * kFinds);
    }
    plat::InstallClock(nullptr);
}
BENCHMARK(SpriteFrame)->Arg(1)->Arg(10)->Arg(30)->Unit(benchmark::kMicrosecond);

bool GetImage(std::string_view, STexImage& out)
{
    static const std::uint32_t pixels[16] = {};
    out = { 4, 4, pixels, false, nullptr };
    return true;
}

void GetTextureHit(benchmark::State& state)
{
    if (!ReadyDevice()) {
        state.SkipWithError("no device");
        return;
    }
    CTexMgr::SetHooks({ &GetImage, nullptr, nullptr });
    std::vector<std::string> names;
    for (int i = 0; i < 2000; ++i) {
        names.push_back("data\\texture\\\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item_"
            + std::to_string(i) + ".bmp");
        g_TexMgr.GetTexture(names.back(), false, false);
    }
    std::mt19937 random(3);
    std::vector<const std::string*> order(4096);
    for (const std::string*& name : order) {
        name = &names[random() % names.size()];
    }
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(g_TexMgr.GetTexture(*order[next++ & 4095], false, false));
    }
    g_TexMgr.ReleaseAll();
    CTexMgr::SetHooks({});
}
BENCHMARK(GetTextureHit)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
