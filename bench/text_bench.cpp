// Text drawing into window surfaces through CTextDC and the font cache (FreeType, monochrome).
//
// TextLineWarm: 1,000 lines of 40 Hangul characters at 12 px drawn into a 512 x 512 CDCBitmap,
// every glyph already rendered once; us_per_line is the mean time of one line (goal: 20 us).
// TextLineFloor: the same lines copied glyph by glyph from a pre-rendered atlas of the same
// glyphs, the least any text drawing can cost; TextLineOverFloor times both in one run and
// reports warm_over_floor.
// TextLineCold: one line with an empty font cache (font opened, glyphs rendered).
// TextExtent: CTextDC::GetTextExtent of one line (goal: 5 us).

#include "3dlib/dcbitmap.h"
#include "3dlib/fontcache.h"
#include "3dlib/textdc.h"
#include "platform/clock.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kLines = 1000;
constexpr int kCharsPerLine = 40;
constexpr int kFontSize = 12;
constexpr int kFontIndex = 0;

// Common syllables, two bytes each in the service code page.
constexpr char kSyllables[] = "가나다라마바사아자차카타파하거너더러머버서어저처커터퍼허고노도로모보소오조초코토포호"
                              "구누두루무부수우주추쿠투푸후그느드르므브스으즈츠크트프흐기니디리미비시이지치키티피히"
                              "한국어글자판문장단어게임전투마법검방패";

const std::vector<std::string>& Lines()
{
    static const std::vector<std::string> lines = [] {
        const std::string all(kSyllables);
        const std::size_t count = all.size() / 2;
        std::vector<std::string> made;
        std::uint32_t state = 7;
        for (int line = 0; line < kLines; ++line) {
            std::string text;
            for (int c = 0; c < kCharsPerLine; ++c) {
                state = state * 1103515245u + 12345u;
                text += all.substr(((state >> 16) % count) * 2, 2);
            }
            made.push_back(std::move(text));
        }
        return made;
    }();
    return lines;
}

void DrawLines(CDCBitmap& bitmap)
{
    CTextDC dc(bitmap);
    dc.SelectFont(kFontIndex, kFontSize);
    dc.SetTextColor(0x00FFFFFF);
    int y = 0;
    for (const std::string& line : Lines()) {
        dc.TextOut(0, y, line);
        y = (y + 14) % 498;
    }
    benchmark::DoNotOptimize(bitmap.Pixels());
    benchmark::ClobberMemory();
}

// Each syllable drawn once into its own cell: its advance and its ink as keyed pixels.
struct SAtlasGlyph {
    int width = 0;
    std::vector<std::uint32_t> pixels;
};

class CGlyphAtlas {
public:
    CGlyphAtlas()
    {
        auto cell = CreateDCBitmap(32, 32);
        CTextDC dc(*cell);
        dc.SelectFont(kFontIndex, kFontSize);
        dc.SetTextColor(0x00FFFFFF);
        m_height = dc.GetTextExtent("가").cy;
        const std::string all(kSyllables);
        for (std::size_t i = 0; i + 1 < all.size(); i += 2) {
            const std::string syllable = all.substr(i, 2);
            cell->Clear(nullptr, kDCColorKey);
            dc.TextOut(0, 0, syllable);
            SAtlasGlyph glyph;
            glyph.width = dc.GetTextExtent(syllable).cx;
            for (int y = 0; y < m_height; ++y) {
                for (int x = 0; x < glyph.width; ++x) {
                    glyph.pixels.push_back(cell->At(x, y));
                }
            }
            m_glyphs[syllable] = std::move(glyph);
        }
    }
    void DrawLine(CDCBitmap& bitmap, int y, const std::string& line) const
    {
        int x = 0;
        for (std::size_t i = 0; i + 1 < line.size(); i += 2) {
            const SAtlasGlyph& glyph = m_glyphs.at(line.substr(i, 2));
            bitmap.DrawPixels(x, y, glyph.width, m_height, glyph.pixels.data(), true);
            x += glyph.width;
        }
    }

private:
    std::map<std::string, SAtlasGlyph> m_glyphs;
    int m_height = 0;
};

const CGlyphAtlas& Atlas()
{
    static const CGlyphAtlas atlas;
    return atlas;
}

void DrawLinesFromAtlas(CDCBitmap& bitmap)
{
    int y = 0;
    for (const std::string& line : Lines()) {
        Atlas().DrawLine(bitmap, y, line);
        y = (y + 14) % 498;
    }
    benchmark::DoNotOptimize(bitmap.Pixels());
    benchmark::ClobberMemory();
}

void SetPerLine(benchmark::State& state)
{
    state.counters["us_per_line"] = benchmark::Counter(
        double(state.iterations()) * kLines * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void TextLineWarm(benchmark::State& state)
{
    auto bitmap = CreateDCBitmap(512, 512);
    DrawLines(*bitmap); // warms the glyph cache
    for (auto _ : state) {
        DrawLines(*bitmap);
    }
    SetPerLine(state);
}
BENCHMARK(TextLineWarm)->Unit(benchmark::kMillisecond);

void TextLineFloor(benchmark::State& state)
{
    auto bitmap = CreateDCBitmap(512, 512);
    Atlas();
    for (auto _ : state) {
        DrawLinesFromAtlas(*bitmap);
    }
    SetPerLine(state);
}
BENCHMARK(TextLineFloor)->Unit(benchmark::kMillisecond);

void TextLineOverFloor(benchmark::State& state)
{
    auto bitmap = CreateDCBitmap(512, 512);
    DrawLines(*bitmap);
    Atlas();
    double warmUs = 0, floorUs = 0;
    for (auto _ : state) {
        std::uint64_t t0 = 0, t1 = 0, t2 = 0;
        plat::CurrentClock().PerfCounter(t0);
        DrawLines(*bitmap);
        plat::CurrentClock().PerfCounter(t1);
        DrawLinesFromAtlas(*bitmap);
        plat::CurrentClock().PerfCounter(t2);
        const double perUs = 1e6 / double(plat::CurrentClock().PerfFrequency());
        warmUs += double(t1 - t0) * perUs;
        floorUs += double(t2 - t1) * perUs;
    }
    const double n = double(state.iterations()) * kLines;
    state.counters["warm_us_per_line"] = warmUs / n;
    state.counters["floor_us_per_line"] = floorUs / n;
    state.counters["warm_over_floor"] = floorUs > 0 ? warmUs / floorUs : 0;
}
BENCHMARK(TextLineOverFloor)->Unit(benchmark::kMillisecond);

void TextLineCold(benchmark::State& state)
{
    auto bitmap = CreateDCBitmap(512, 512);
    for (auto _ : state) {
        state.PauseTiming();
        g_FontCache.Clear();
        state.ResumeTiming();
        CTextDC dc(*bitmap);
        dc.SelectFont(kFontIndex, kFontSize);
        dc.TextOut(0, 0, Lines()[0]);
        benchmark::ClobberMemory();
    }
    state.counters["us_per_line"] = benchmark::Counter(
        double(state.iterations()) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(TextLineCold)->Unit(benchmark::kMillisecond);

void TextExtent(benchmark::State& state)
{
    auto bitmap = CreateDCBitmap(16, 16);
    CTextDC dc(*bitmap);
    dc.SelectFont(kFontIndex, kFontSize);
    std::size_t i = 0;
    benchmark::DoNotOptimize(dc.GetTextExtent(Lines()[0]));
    for (auto _ : state) {
        benchmark::DoNotOptimize(dc.GetTextExtent(Lines()[i++ % Lines().size()]));
    }
}
BENCHMARK(TextExtent)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
