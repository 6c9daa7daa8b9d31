/*
 * Checks three sound pieces: the SDL backend, a null backend that keeps records instead of
 * sounding, and the stream that queues samples until a mixer takes them. SDL samples play in real
 * time, so those tests poll with Eventually; fades and the null backend's voices follow a
 * ManualClock installed by ScopedClock, so exact values can be expected. Samples are passed as
 * bytes in memory, while music is played by path and needs a temporary folder. A result of 0 or
 * more is the voice a sample got, and -1 means it was refused.
 */
#include "platform/audio.h"

#include "platform/audio_null.h"
#include "platform/clock.h"
#include "platform/pcmstream.h"
#include "support/eventually.h"
#include "support/manualclock.h"
#include "support/wavewriter.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Codes that swing the sound up and down, so the decoded samples are not silence.
std::vector<std::uint8_t> ImaAdpcmWave(int blocks)
{
    return ImaAdpcmWaveFile(blocks, 0, 20, { 0x3B, 0x73 });
}

// Each file but the empty last one spoils one thing in a valid 20 ms sound, at the byte offsets of
// a plain WAV header, so a wrongly accepted file points at the check that failed.
std::vector<std::vector<std::uint8_t>> BrokenWaves()
{
    std::vector<std::uint8_t> good = PcmWaveFile(20);
    std::vector<std::uint8_t> notRiff = good;
    notRiff[0] = 'X';
    // Thirty bytes end inside the format chunk, whose body runs from offset 20 to 35.
    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + 30);
    std::vector<std::uint8_t> lyingFormatSize = good;
    // The size field at offset 16 is little-endian, so these three bytes claim at least 16,777,215
    // bytes, far more than the file has.
    lyingFormatSize[16] = 0xFF, lyingFormatSize[17] = 0xFF, lyingFormatSize[18] = 0xFF;
    std::vector<std::uint8_t> unknownFormat = good;
    unknownFormat[20] = 0x55; // MP3 inside a WAV: not ours to decode
    std::vector<std::uint8_t> zeroRate = good;
    std::fill(zeroRate.begin() + 24, zeroRate.begin() + 28, 0);
    std::vector<std::uint8_t> noData(good.begin(), good.begin() + 36);
    return { notRiff, truncated, lyingFormatSize, unknownFormat, zeroRate, noData, {} };
}

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quen_audio_XXXXXX").string();
        m_path = mkdtemp(pattern.data());
    }
    ~TempFolder() { std::filesystem::remove_all(m_path); }
    std::filesystem::path Write(const char* name, const std::vector<std::uint8_t>& bytes) const
    {
        const auto path = m_path / name;
        // The temporary stream closes at the end of this statement, so the file is completely
        // written before its path is returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

private:
    std::filesystem::path m_path;
};

TEST(SdlAudio, PcmAndAdpcmSamplesPlayToTheEndOnTheDummyDriver)
{
    auto audio = plat::CreateAudio(plat::AudioBackend::Sdl, { 22050, 16, 2, 4 });
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->VoiceCount(), 4);
    for (const auto& wave : { PcmWaveFile(60), ImaAdpcmWave(1) }) {
        ASSERT_EQ(audio->PlaySample(wave, 100), 0);
        EXPECT_EQ(audio->BusyVoices(), 1);
        EXPECT_TRUE(Eventually([&] { return audio->BusyVoices() == 0; }));
    }
    plat::Placement3d right;
    right.position = { 80, 0, 0 };
    EXPECT_EQ(audio->PlaySample3d(PcmWaveFile(30), 127, right), 0);
    EXPECT_TRUE(Eventually([&] { return audio->BusyVoices() == 0; }));
    for (const auto& broken : BrokenWaves()) {
        EXPECT_EQ(audio->PlaySample(broken, 100), -1);
    }
}

TEST(SdlAudio, FallsBackToTheDummyDriverWhenNoDeviceOpens)
{
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied before setenv, which may invalidate the pointer getenv gave. After that, previous is
    // only compared with null.
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto audio = plat::CreateAudio(plat::AudioBackend::Sdl, { 11025, 8, 1, 2 });
    // Restored before the first assertion, because a failing ASSERT returns and would leave the
    // bad driver name to later tests.
    previous ? setenv("SDL_AUDIODRIVER", saved.c_str(), 1) : unsetenv("SDL_AUDIODRIVER");
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->PlaySample(PcmWaveFile(20), 127), 0);
    EXPECT_TRUE(Eventually([&] { return audio->BusyVoices() == 0; }));
}

TEST(SdlAudio, StreamsTakeTheDevicesFormatAndAreMixedUntilLetGo)
{
    for (const plat::AudioConfig config :
        { plat::AudioConfig { 22050, 16, 2, 4 }, plat::AudioConfig { 11025, 8, 1, 2 } }) {
        auto audio = plat::CreateAudio(plat::AudioBackend::Sdl, config);
        ASSERT_NE(audio, nullptr);
        std::shared_ptr<plat::PcmStream> stream = audio->OpenStream();
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(stream->RateHz(), config.rateHz);
        EXPECT_EQ(stream->Channels(), config.channels);
        // A tenth of a second: 2205 frames or 4410 samples for the first config, 1102 samples for
        // the mono one.
        std::vector<std::int16_t> tone(std::size_t(config.rateHz / 10 * config.channels), 9000);
        EXPECT_EQ(stream->Push(tone), tone.size());
        stream->SetVolume(64);
        EXPECT_EQ(audio->StreamVolumes(), (std::vector<int> { 64 }));
        EXPECT_TRUE(Eventually([&] { return stream->QueuedFrames() == 0; })) << "the dummy driver plays it";
        // Dropping the caller's pointer is what ends the stream; the device must not keep it
        // alive.
        stream.reset();
        EXPECT_TRUE(audio->StreamVolumes().empty());
    }
}

TEST(PcmStream, HoldsABoundedTimeAndMixesScaledAndSaturated)
{
    plat::PcmStream stream(1000, 2, 10); // ten frames of two channels
    const std::vector<std::int16_t> loud(30, 30000);
    // Three samples are one and a half stereo frames, so two are taken. That leaves room for 18 of
    // the 20 samples that ten frames hold.
    EXPECT_EQ(stream.Push(std::span(loud).first(3)), 2u) << "whole frames only";
    EXPECT_EQ(stream.Push(loud), 18u) << "what does not fit is dropped";
    EXPECT_EQ(stream.QueuedFrames(), 10u);

    std::vector<std::int16_t> mix(4, 10000);
    // 10000 + 30000 passes the 16-bit range and is held at 32767 instead of wrapping. Two frames
    // leave the queue, so eight remain.
    stream.MixInto(std::span(mix));
    EXPECT_EQ(mix, (std::vector<std::int16_t>(4, 32767)));
    stream.SetVolume(-5);
    EXPECT_EQ(stream.Volume(), 0);
    stream.SetVolume(200);
    EXPECT_EQ(stream.Volume(), 127);
    stream.SetPaused(true);
    std::vector<std::int16_t> paused(4, 7);
    stream.MixInto(std::span(paused));
    EXPECT_EQ(paused, (std::vector<std::int16_t>(4, 7)));
    EXPECT_EQ(stream.QueuedFrames(), 8u) << "a pause keeps what waits";
    stream.SetPaused(false);
    stream.SetVolume(64);
    // Unsigned 8-bit sound rests at 128. 30000 * 64 / 127 is 15118, and 15118 / 256 is 59, so each
    // byte becomes 187.
    std::vector<std::uint8_t> bytes(4, 128);
    stream.MixInto(std::span(bytes));
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>(4, 128 + 30000 * 64 / 127 / 256)));
    // Twelve samples take the last six frames; with nothing queued, the next mix must leave its
    // buffer as it was.
    std::vector<std::int16_t> rest(12);
    stream.MixInto(std::span(rest));
    EXPECT_EQ(stream.QueuedFrames(), 0u);
    std::vector<std::int16_t> empty(4, -3);
    stream.MixInto(std::span(empty));
    EXPECT_EQ(empty, (std::vector<std::int16_t>(4, -3)));
}

TEST(SdlAudio, OnlyOneDeviceIsOpenAtATime)
{
    auto first = plat::CreateAudio(plat::AudioBackend::Sdl, {});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(plat::CreateAudio(plat::AudioBackend::Sdl, {}), nullptr);
    first.reset();
    EXPECT_NE(plat::CreateAudio(plat::AudioBackend::Sdl, {}), nullptr);
}

TEST(SdlAudio, MusicFadesToSilenceInTheAskedTime)
{
    ManualClock clock(0xFFFFFF00u); // the fade crosses the 32-bit wrap
    ScopedClock scoped(clock);
    TempFolder folder;
    const auto song = folder.Write("song.wav", PcmWaveFile(2000));
    // Declared after the clock and the folder so that it is destroyed first, while both still
    // exist.
    auto audio = plat::CreateAudio(plat::AudioBackend::Sdl, { 22050, 16, 2, 8 });
    ASSERT_NE(audio, nullptr);

    EXPECT_FALSE(audio->PlayMusic(folder.Write("broken.wav", { 1, 2, 3 }), 0, 100));
    EXPECT_FALSE(audio->PlayMusic("/nonexistent/song.mp3", 0, 100));
    ASSERT_TRUE(audio->PlayMusic(song, 0, 100));
    EXPECT_EQ(audio->MusicVolume(), 100);
    // The counter started 256 ms before the wrap, so 300 ms into the fade it reads 44. The volume
    // follows 100 - 100 * elapsed / 400: 75, 25, then 0.
    audio->FadeMusic(0, 400);
    clock.AdvanceMs(100);
    EXPECT_EQ(audio->MusicVolume(), 75);
    clock.AdvanceMs(200);
    EXPECT_EQ(audio->MusicVolume(), 25);
    clock.AdvanceMs(100);
    EXPECT_EQ(audio->MusicVolume(), 0);
    clock.AdvanceMs(1000);
    EXPECT_EQ(audio->MusicVolume(), 0);
    EXPECT_FALSE(audio->IsMusicFinished()) << "a faded stream keeps playing, silent";

    audio->FadeMusic(127, 100);
    clock.AdvanceMs(50);
    // Half of 127 is 63.5, cut to 63. Setting a volume in mid-fade then takes effect at once,
    // limited to 0-127.
    EXPECT_EQ(audio->MusicVolume(), 63);
    audio->SetMusicVolume(200);
    EXPECT_EQ(audio->MusicVolume(), 127);
    audio->SetMusicVolume(-5);
    EXPECT_EQ(audio->MusicVolume(), 0);
}

TEST(SdlAudio, MusicPlayedOnceFinishesAndStoppedMusicDoesNot)
{
    TempFolder folder;
    const auto jingle = folder.Write("jingle.wav", PcmWaveFile(40));
    auto audio = plat::CreateAudio(plat::AudioBackend::Sdl, {});
    ASSERT_NE(audio, nullptr);
    ASSERT_TRUE(audio->PlayMusic(jingle, 1, 127));
    EXPECT_TRUE(Eventually([&] { return audio->IsMusicFinished(); }));
    ASSERT_TRUE(audio->PlayMusic(jingle, 0, 127));
    audio->StopMusic();
    // Finished means the music reached its end by itself; a stop does not count.
    EXPECT_FALSE(audio->IsMusicFinished());
}

TEST(NullAudio, VoicesStayBusyForTheSampleLengthOnTheClock)
{
    ManualClock clock(1000);
    ScopedClock scoped(clock);
    plat::NullAudio audio({ 22050, 16, 2, 2 });
    EXPECT_EQ(audio.PlaySample(PcmWaveFile(100), 90), 0);
    EXPECT_EQ(audio.PlaySample(ImaAdpcmWave(2), 300), 1);
    EXPECT_EQ(audio.PlaySample(PcmWaveFile(100), 90), -1) << "every voice is busy";
    clock.AdvanceMs(99);
    EXPECT_EQ(audio.BusyVoices(), 2);
    clock.AdvanceMs(1);
    // The PCM sample ends at exactly 100 ms, while the ADPCM one lasts 126 ms, so voice 0 is free
    // for reuse.
    EXPECT_EQ(audio.BusyVoices(), 1);
    EXPECT_EQ(audio.PlaySample(PcmWaveFile(10), 90), 0);
    audio.StopAllSamples();
    EXPECT_EQ(audio.BusyVoices(), 0);
    for (const auto& broken : BrokenWaves()) {
        EXPECT_EQ(audio.PlaySample(broken, 100), -1);
    }

    const auto played = audio.SamplesPlayed();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].durationMs, 100u);
    EXPECT_EQ(played[1].volume, 127) << "volumes are clamped to 0-127";
    EXPECT_EQ(played[1].durationMs, 512u * 1000u / 4055u) << "data bytes over bytes per second";
}

TEST(NullAudio, PlacementGivesAttenuationAndPan)
{
    struct Case {
        plat::Vec3 face;
        plat::Vec3 position;
        int volume;
        float pan;
    };
    // Beyond the minimum distance of 40 the volume is 100 * 40 / distance: 80 away gives 50, and a
    // height of 30 with 40 ahead is 50 away, giving 80. At 250 the formula would give 16, but the
    // maximum distance silences it. Pan depends on where the position lies relative to the
    // listener's face, so turning around swaps the sides.
    const Case cases[] = {
        { { 0, 0, 1 }, { 0, 0, 20 }, 100, 0 }, // inside the minimum distance, straight ahead
        { { 0, 0, 1 }, { 80, 0, 0 }, 50, 1 }, // twice the minimum distance, to the right
        { { 0, 0, 1 }, { -80, 0, 0 }, 50, -1 }, // to the left
        { { 0, 0, 1 }, { 0, 30, 40 }, 80, 0 }, // distance 50 counts height
        { { 0, 0, 1 }, { 0, 0, 250 }, 0, 0 }, // at the maximum distance: silent
        { { 1, 0, 0 }, { 80, 0, 0 }, 50, 0 }, // the listener turned to face it
        { { 0, 0, -1 }, { 80, 0, 0 }, 50, -1 }, // the listener turned around
    };
    ManualClock clock;
    ScopedClock scoped(clock);
    plat::NullAudio audio({ 22050, 16, 2, 16 });
    for (const Case& c : cases) {
        plat::Listener listener;
        listener.face = c.face;
        audio.SetListener(listener);
        plat::Placement3d placement { c.position, 40, 250 };
        ASSERT_GE(audio.PlaySample3d(PcmWaveFile(10), 100, placement), 0);
        const auto last = audio.SamplesPlayed().back();
        EXPECT_TRUE(last.is3d);
        EXPECT_EQ(last.volume, c.volume) << c.position.x << "," << c.position.z;
        EXPECT_NEAR(last.pan, c.pan, 1e-4) << c.position.x << "," << c.position.z;
    }
}

TEST(NullAudio, MusicIsCountedAndFadesOnTheClock)
{
    ManualClock clock(500);
    ScopedClock scoped(clock);
    TempFolder folder;
    plat::NullAudio audio({});
    EXPECT_FALSE(audio.PlayMusic(folder.Write("x", {}).parent_path() / "missing.mp3", 0, 100));
    // Three bytes are no playable MP3, yet this backend takes them: the file has to exist, but it
    // is not decoded.
    const auto song = folder.Write("song.mp3", { 1, 2, 3 });
    ASSERT_TRUE(audio.PlayMusic(song, 3, 120));
    EXPECT_EQ(audio.MusicStarts(), 1);
    EXPECT_EQ(audio.MusicPath(), song);
    EXPECT_EQ(audio.MusicLoopCount(), 3);
    audio.FadeMusic(0, 120);
    clock.AdvanceMs(60);
    EXPECT_EQ(audio.MusicVolume(), 60);
    clock.AdvanceMs(60);
    EXPECT_EQ(audio.MusicVolume(), 0);
    EXPECT_FALSE(audio.IsMusicFinished());
    audio.EndMusic();
    EXPECT_TRUE(audio.IsMusicFinished());
    audio.StopMusic();
    EXPECT_FALSE(audio.IsMusicFinished());
}

} // namespace
