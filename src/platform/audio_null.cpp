/*
 * Simulates sound output with bookkeeping alone. Both sample calls end in Start, which takes the
 * length from the WAV header, claims a voice and logs the sample; the voice then falls free as the
 * clock passes that length, with no thread or callback. Music is a pair of flags plus the
 * arguments of the last successful start. One lock guards voices, log, listener and music state,
 * while stream calls go straight to m_streams without it.
 */
#include "platform/audio_null.h"

#include "platform/clock.h"
#include "platform/spatialmix.h"
#include "platform/waveinfo.h"

#include <algorithm>

namespace plat {

NullAudio::NullAudio(const AudioConfig& config)
    : m_voices(static_cast<std::size_t>(std::max(config.voices, 0)))
    , m_streams(config.rateHz, config.channels)
{
    m_musicVolume.Set(127);
}

int NullAudio::VoiceCount() const
{
    return static_cast<int>(m_voices.size());
}

bool NullAudio::IsBusy(const Voice& voice, std::uint32_t nowMs) const
{
    // The flag stays set after a sample runs out, so the time test decides: 500 ms started at 1000
    // is busy at 1499 and free at 1500. Callers hold m_lock.
    return voice.busy && MsSince(nowMs, voice.startMs) < voice.durationMs;
}

int NullAudio::BusyVoices() const
{
    std::lock_guard lock(m_lock);
    const std::uint32_t nowMs = Ms32();
    return static_cast<int>(
        std::count_if(m_voices.begin(), m_voices.end(), [&](const Voice& voice) { return IsBusy(voice, nowMs); }));
}

int NullAudio::Start(std::span<const std::uint8_t> wave, int volume, float pan, bool is3d)
{
    const auto info = ReadWaveInfo(wave);
    if (!info) {
        return -1;
    }
    std::lock_guard lock(m_lock);
    const std::uint32_t nowMs = Ms32();
    // Testing IsBusy instead of the bare flag lets a voice whose sample has run out be taken
    // again.
    const auto free = std::find_if(m_voices.begin(), m_voices.end(), [&](const Voice& v) { return !IsBusy(v, nowMs); });
    if (free == m_voices.end()) {
        return -1;
    }
    *free = Voice { true, nowMs, info->DurationMs() };
    const int index = static_cast<int>(free - m_voices.begin());
    // Reached only once a voice is claimed, so bad WAV data and samples refused for lack of a
    // voice leave no entry.
    m_played.push_back(Played { index, volume, pan, is3d, info->DurationMs() });
    return index;
}

int NullAudio::PlaySample(std::span<const std::uint8_t> wave, int volume)
{
    return Start(wave, ClampVolume(volume), 0, false);
}

int NullAudio::PlaySample3d(std::span<const std::uint8_t> wave, int volume, const Placement3d& placement)
{
    // The listener is copied in a scope of its own because Start takes m_lock again, and a
    // std::mutex held twice by one thread would deadlock.
    Listener listener;
    {
        std::lock_guard lock(m_lock);
        listener = m_listener;
    }
    const SpatialMix mix = Spatialize(listener, placement);
    return Start(wave, mix.Volume(volume), mix.pan, true);
}

void NullAudio::SetListener(const Listener& listener)
{
    std::lock_guard lock(m_lock);
    m_listener = listener;
}

void NullAudio::StopAllSamples()
{
    std::lock_guard lock(m_lock);
    for (Voice& voice : m_voices) {
        voice.busy = false;
    }
}

bool NullAudio::PlayMusic(const std::filesystem::path& diskPath, int loopCount, int volume)
{
    // With an error code passed in, a failing file check yields false instead of throwing.
    std::error_code error;
    const bool exists = std::filesystem::is_regular_file(diskPath, error);
    std::lock_guard lock(m_lock);
    // A missing file still closes the music that was open, but the path, loop count and start
    // count keep the values of the last success.
    m_musicOpen = exists;
    m_musicEnded = false;
    if (!exists) {
        return false;
    }
    m_musicPath = diskPath;
    m_musicLoops = loopCount;
    ++m_musicStarts;
    m_musicVolume.Set(volume);
    return true;
}

void NullAudio::StopMusic()
{
    std::lock_guard lock(m_lock);
    m_musicOpen = false;
    m_musicEnded = false;
}

bool NullAudio::IsMusicFinished() const
{
    std::lock_guard lock(m_lock);
    return m_musicOpen && m_musicEnded;
}

void NullAudio::SetMusicVolume(int volume)
{
    m_musicVolume.Set(volume);
}
void NullAudio::FadeMusic(int volume, std::uint32_t durationMs)
{
    m_musicVolume.Start(volume, durationMs);
}
int NullAudio::MusicVolume() const
{
    return m_musicVolume.Now();
}

std::vector<NullAudio::Played> NullAudio::SamplesPlayed() const
{
    std::lock_guard lock(m_lock);
    return m_played;
}

int NullAudio::MusicStarts() const
{
    std::lock_guard lock(m_lock);
    return m_musicStarts;
}

std::filesystem::path NullAudio::MusicPath() const
{
    std::lock_guard lock(m_lock);
    return m_musicPath;
}

int NullAudio::MusicLoopCount() const
{
    std::lock_guard lock(m_lock);
    return m_musicLoops;
}

void NullAudio::EndMusic()
{
    std::lock_guard lock(m_lock);
    // With no music open this stays false, so a stray call cannot mark later music as finished.
    m_musicEnded = m_musicOpen;
}

std::shared_ptr<PcmStream> NullAudio::OpenStream()
{
    return m_streams.Open();
}

std::vector<int> NullAudio::StreamVolumes() const
{
    return m_streams.Volumes();
}

void NullAudio::MixStreams(std::span<std::int16_t> mix)
{
    m_streams.MixInto(mix);
}

} // namespace plat
