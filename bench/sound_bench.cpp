// Sound-file decoding in seconds of sound per second, against SDL's WAV loader and bare
// libmpg123 on the same data, and the cost of one flat effect through the sound manager.
#include "appbase/setupsettings.h"
#include "appbase/soundmgr.h"
#include "appbase/wave.h"
#include "pairedratio.h"
#include "platform/audio_null.h"
#include "platform/sounddecode.h"
#include "resource/resmgr.h"
#include "support/tempinstallroot.h"
#include "support/wavewriter.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <mpg123.h>

namespace {

constexpr int kAdpcmBlocks = 160; // 505 samples each at 8000 Hz: about 10 seconds
constexpr int kMp3Frames = 400; // 1152 samples each at 44100 Hz: about 10.4 seconds

void CountSoundSeconds(benchmark::State& state, double secondsPerRun)
{
    state.counters["sound_s_per_s"]
        = benchmark::Counter(secondsPerRun * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_DecodeImaAdpcm(benchmark::State& state)
{
    const auto file = ImaAdpcmWaveFile(kAdpcmBlocks, 0, 20, { 0x3B, 0x73 });
    for (auto _ : state) {
        benchmark::DoNotOptimize(plat::DecodeSoundFile(file));
    }
    CountSoundSeconds(state, kAdpcmBlocks * 505 / 8000.0);
}
BENCHMARK(BM_DecodeImaAdpcm);

void BM_SdlLoadWavImaAdpcm(benchmark::State& state)
{
    const auto file = ImaAdpcmWaveFile(kAdpcmBlocks, 0, 20, { 0x3B, 0x73 });
    for (auto _ : state) {
        SDL_AudioSpec sampleFormat {};
        Uint8* pcm = nullptr;
        Uint32 bytes = 0;
        SDL_LoadWAV_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1, &sampleFormat, &pcm, &bytes);
        benchmark::DoNotOptimize(pcm);
        SDL_FreeWAV(pcm);
    }
    CountSoundSeconds(state, kAdpcmBlocks * 505 / 8000.0);
}
BENCHMARK(BM_SdlLoadWavImaAdpcm);

// The bare libmpg123 decode: the file fed whole, the samples read into one reused buffer.
void DecodeMp3Bare(const std::vector<std::uint8_t>& file, std::vector<unsigned char>& out)
{
    mpg123_handle* mh = mpg123_new(nullptr, nullptr);
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    mpg123_open_feed(mh);
    mpg123_feed(mh, file.data(), file.size());
    std::size_t done = 0;
    int result = MPG123_OK;
    while (result == MPG123_OK || result == MPG123_NEW_FORMAT) {
        result = mpg123_read(mh, out.data(), out.size(), &done);
    }
    mpg123_delete(mh);
}

// The sound-file decoder in turn with bare libmpg123 on the same file; `ratio` is our speed
// over the bare library's (pairedratio.h), goal at least 0.8.
void BM_Mp3OverBareMpg123(benchmark::State& state)
{
    const auto file = Mp3SilenceFrames(kMp3Frames);
    std::vector<unsigned char> out(1 << 16);
    CPairedRatio::Run(
        state,
        [&] {
            const auto image = plat::DecodeSoundFile(file);
            benchmark::DoNotOptimize(image);
            return image.has_value();
        },
        [&] { DecodeMp3Bare(file, out); });
    CountSoundSeconds(state, kMp3Frames * 1152 / 44100.0);
}
BENCHMARK(BM_Mp3OverBareMpg123)->UseManualTime()->MinTime(2.0);

// One flat effect with a cached wave and a free voice: the resource look-up, the distance
// rule and the output's start.
void BM_PlayWaveFlat(benchmark::State& state)
{
    TempInstallRoot root;
    const auto wave = PcmWaveFile(100);
    root.WriteFile("data/wav/hit.wav", std::string(wave.begin(), wave.end()));
    CResMgr waves;
    waves.RegisterType("wav", "wav\\", PrototypeOf<CWave>());
    SSetupSettings setup;
    setup.soundMode = CSoundMgr::kModeFlat;
    setup.numSampleType = 0;
    CSoundMgr::CreateInstance(
        setup, [](const plat::AudioConfig& config) { return std::make_unique<plat::NullAudio>(config); }, waves);
    const SWaveRequest request { "hit.wav", 60, 0, 20, 250, 40, 1 };
    for (auto _ : state) {
        benchmark::DoNotOptimize(g_SoundMgr->PlayWave(request));
        g_SoundMgr->StopAllEffects();
    }
    CSoundMgr::DestroyInstance();
}
BENCHMARK(BM_PlayWaveFlat)->Iterations(200000); // the null output keeps a record of every play

} // namespace

BENCHMARK_MAIN();
