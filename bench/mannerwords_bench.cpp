// The forbidden-word filter on chat lines, which every received chat line, name and title
// passes through.
//
// FilterLine / HasWordLine: FilterMannerWords and HasMannerWord on 255-byte chat lines (mixed
// ASCII and double-byte characters) against a generated list of 3,000 words; us_per_line is
// the mean per line (goal: under 20 us).
// PlainFindLine: the reference in the same run, a std::string::find of every word in the
// lowercased line.

#include "gamedata/gamedatahooks.h"
#include "gamedata/mannerwords.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kWords = 3000;
constexpr int kLines = 200;
constexpr std::size_t kLineBytes = 255;

// A small fixed generator, so every run measures the same words and lines.
struct SGenerator {
    std::uint32_t state = 12345;
    std::uint32_t Next()
    {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    // A letter, a digit, a blank or a double-byte character of the service's code page.
    void AppendCharacter(std::string& text)
    {
        const std::uint32_t kind = Next() % 10;
        if (kind < 6) {
            text += static_cast<char>((kind < 3 ? 'a' : 'A') + Next() % 26);
        } else if (kind < 7) {
            text += ' ';
        } else {
            text += static_cast<char>(0xB0 + Next() % 0x18);
            text += static_cast<char>(0xA1 + Next() % 0x5E);
        }
    }
};

struct SFixture {
    std::vector<std::string> lines;
    std::vector<std::string> words;

    SFixture()
    {
        SGameDataHooks hooks;
        hooks.languageCodePage = [] { return 949; };
        SetGameDataHooks(hooks);
        SGenerator generator;
        g_MannerWords.Clear();
        for (int i = 0; i < kWords; ++i) {
            std::string word;
            const std::uint32_t length = 2 + generator.Next() % 5;
            while (word.size() < length) {
                generator.AppendCharacter(word);
            }
            ToLowerAscii(word);
            if (word.find_first_not_of(' ') != std::string::npos) {
                g_MannerWords.Add(word);
                words.push_back(word);
            }
        }
        for (int i = 0; i < kLines; ++i) {
            std::string line;
            while (line.size() + 2 <= kLineBytes) {
                generator.AppendCharacter(line);
            }
            lines.push_back(line);
        }
    }
};

const SFixture& Fixture()
{
    static const SFixture fixture;
    return fixture;
}

void Report(benchmark::State& state)
{
    state.counters["us_per_line"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kLines * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void FilterLine(benchmark::State& state)
{
    const SFixture& fixture = Fixture();
    for (auto _ : state) {
        for (const std::string& line : fixture.lines) {
            std::string text = line;
            FilterMannerWords(text);
            benchmark::DoNotOptimize(text.data());
        }
    }
    Report(state);
}

void HasWordLine(benchmark::State& state)
{
    const SFixture& fixture = Fixture();
    for (auto _ : state) {
        for (const std::string& line : fixture.lines) {
            benchmark::DoNotOptimize(HasMannerWord(line));
        }
    }
    Report(state);
}

void PlainFindLine(benchmark::State& state)
{
    const SFixture& fixture = Fixture();
    for (auto _ : state) {
        for (const std::string& line : fixture.lines) {
            std::string lowered = line;
            ToLowerAscii(lowered);
            std::size_t found = 0;
            for (const std::string& word : fixture.words) {
                found += lowered.find(word) != std::string::npos;
            }
            benchmark::DoNotOptimize(found);
        }
    }
    Report(state);
}

} // namespace

BENCHMARK(FilterLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(HasWordLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainFindLine)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
