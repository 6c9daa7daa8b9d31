#pragma once

#include "platform/audio.h"
#include "platform/musicfade.h"
#include "platform/pcmstreamset.h"

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <vector>

namespace plat {

// An output that plays nothing. A sample keeps its voice busy for the length its WAV header
// gives, measured on the program clock, and music plays until EndMusic; so a sound manager
// runs on it exactly as on a device, and tests read what was played. Its streams are mixed
// only when a test asks (MixStreams).
class NullAudio final : public AudioOut {
public:
    struct Played {
        int voice = -1;
        int volume = 0; // after distance attenuation for 3-D samples
        float pan = 0;
        bool is3d = false;
        std::uint32_t durationMs = 0;
    };

    explicit NullAudio(const AudioConfig& config);

    int VoiceCount() const override;
    int BusyVoices() const override;
    int PlaySample(std::span<const std::uint8_t> wave, int volume) override;
    int PlaySample3d(std::span<const std::uint8_t> wave, int volume, const Placement3d& placement) override;
    void SetListener(const Listener& listener) override;
    void StopAllSamples() override;
    bool PlayMusic(const std::filesystem::path& diskPath, int loopCount, int volume) override;
    void StopMusic() override;
    bool IsMusicFinished() const override;
    void SetMusicVolume(int volume) override;
    void FadeMusic(int volume, std::uint32_t durationMs) override;
    int MusicVolume() const override;
    std::shared_ptr<PcmStream> OpenStream() override;
    std::vector<int> StreamVolumes() const override;

    // Every sample started, oldest first.
    std::vector<Played> SamplesPlayed() const;
    int MusicStarts() const;
    std::filesystem::path MusicPath() const;
    int MusicLoopCount() const;
    // The open music reaches its end.
    void EndMusic();
    // Mixes the streams into `mix` as the output's mixing thread would (16-bit samples at the
    // configured rate and channels).
    void MixStreams(std::span<std::int16_t> mix);

private:
    struct Voice {
        bool busy = false;
        std::uint32_t startMs = 0;
        std::uint32_t durationMs = 0;
    };

    int Start(std::span<const std::uint8_t> wave, int volume, float pan, bool is3d);
    bool IsBusy(const Voice& voice, std::uint32_t nowMs) const;

    mutable std::mutex m_lock;
    std::vector<Voice> m_voices;
    std::vector<Played> m_played;
    Listener m_listener;
    MusicFade m_musicVolume;
    std::filesystem::path m_musicPath;
    bool m_musicOpen = false;
    bool m_musicEnded = false;
    int m_musicLoops = 0;
    int m_musicStarts = 0;
    PcmStreamSet m_streams;
};

} // namespace plat
