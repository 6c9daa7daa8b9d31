#include "platform/audio.h"

#include "platform/audio_null.h"
#include "platform/musicfade.h"
#include "platform/pcmstreamset.h"
#include "platform/spatialmix.h"
#include "platform/waveinfo.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <optional>
#include <vector>

namespace plat {
namespace {

constexpr int kChunkFrames = 1024;

int MixerVolume(int volume)
{
    return ClampVolume(volume) * MIX_MAX_VOLUME / 127;
}

// SDL_mixer drives one device for the whole process.
std::atomic<bool> g_mixerInUse { false };

// SDL_mixer over SDL2 audio. Voice i is mixer channel i; each voice owns the decoded copy of
// the sample it plays last. Lock order: m_lock, then SDL's audio lock (taken inside the
// mixer calls), then the stream set's lock, then each stream's lock. The post-mix hook runs on
// the audio thread under SDL's lock, so it never takes m_lock: it reads the music volume as an
// atomic and mixes the streams under their own locks, which nothing holds while calling the
// mixer.
class SdlAudio final : public AudioOut {
public:
    static std::unique_ptr<AudioOut> Open(const AudioConfig& config)
    {
        if (g_mixerInUse.exchange(true)) {
            return nullptr;
        }
        std::unique_ptr<SdlAudio> audio(new SdlAudio);
        if (!audio->OpenDevice(config)) {
            return nullptr;
        }
        audio->m_voices.resize(static_cast<std::size_t>(Mix_AllocateChannels(std::max(config.voices, 0))));
        int rateHz = 0;
        int channels = 0;
        Mix_QuerySpec(&rateHz, &audio->m_format, &channels);
        audio->m_streams.emplace(rateHz, channels);
        audio->m_musicVolume.Set(127);
        Mix_SetPostMix(&SdlAudio::AfterMix, audio.get());
        return audio;
    }

    ~SdlAudio() override
    {
        if (m_deviceOpen) {
            Mix_SetPostMix(nullptr, nullptr);
            Mix_HaltChannel(-1);
            for (Voice& voice : m_voices) {
                Mix_FreeChunk(voice.chunk);
            }
            CloseMusic();
            Mix_CloseAudio();
            Mix_Quit();
        }
        if (m_ownsSubsystem) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        g_mixerInUse = false;
    }

    int VoiceCount() const override { return static_cast<int>(m_voices.size()); }

    int BusyVoices() const override
    {
        std::lock_guard lock(m_lock);
        int busy = 0;
        for (std::size_t i = 0; i < m_voices.size(); ++i) {
            busy += Mix_Playing(static_cast<int>(i)) ? 1 : 0;
        }
        return busy;
    }

    int PlaySample(std::span<const std::uint8_t> wave, int volume) override { return Start(wave, volume, nullptr); }

    int PlaySample3d(std::span<const std::uint8_t> wave, int volume, const Placement3d& placement) override
    {
        return Start(wave, volume, &placement);
    }

    void SetListener(const Listener& listener) override
    {
        std::lock_guard lock(m_lock);
        m_listener = listener;
        for (std::size_t i = 0; i < m_voices.size(); ++i) {
            if (m_voices[i].is3d && Mix_Playing(static_cast<int>(i))) {
                ApplyPlacement(static_cast<int>(i));
            }
        }
    }

    void StopAllSamples() override
    {
        std::lock_guard lock(m_lock);
        Mix_HaltChannel(-1);
    }

    bool PlayMusic(const std::filesystem::path& diskPath, int loopCount, int volume) override
    {
        Mix_Music* music = Mix_LoadMUS(diskPath.c_str());
        std::lock_guard lock(m_lock);
        CloseMusic();
        if (!music) {
            std::fprintf(stderr, "audio: cannot open music %s: %s\n", diskPath.c_str(), Mix_GetError());
            return false;
        }
        // The stream starts at the mixer's music volume, so that is set first; the audio
        // thread then keeps it in step with the fade.
        m_musicVolume.Set(volume);
        Mix_VolumeMusic(MixerVolume(m_musicVolume.Now()));
        m_appliedMusicVolume = -1;
        if (Mix_PlayMusic(music, loopCount == 0 ? -1 : loopCount) != 0) {
            Mix_FreeMusic(music);
            return false;
        }
        m_music = music;
        return true;
    }

    void StopMusic() override
    {
        std::lock_guard lock(m_lock);
        CloseMusic();
    }

    bool IsMusicFinished() const override
    {
        std::lock_guard lock(m_lock);
        return m_music && !Mix_PlayingMusic();
    }

    void SetMusicVolume(int volume) override { m_musicVolume.Set(volume); }
    void FadeMusic(int volume, std::uint32_t durationMs) override { m_musicVolume.Start(volume, durationMs); }

    int MusicVolume() const override { return m_musicVolume.Now(); }

    std::shared_ptr<PcmStream> OpenStream() override { return m_streams->Open(); }
    std::vector<int> StreamVolumes() const override { return m_streams->Volumes(); }

private:
    struct Voice {
        Mix_Chunk* chunk = nullptr;
        bool is3d = false;
        int volume = 0;
        Placement3d placement;
    };

    SdlAudio() = default;

    bool OpenDevice(const AudioConfig& config)
    {
        const Uint16 format = config.bits == 8 ? AUDIO_U8 : AUDIO_S16SYS;
        const int channels = config.channels == 1 ? 1 : 2;
        const int rateHz = config.rateHz > 0 ? config.rateHz : 22050;
        auto openMixer = [&] { return Mix_OpenAudioDevice(rateHz, format, channels, kChunkFrames, nullptr, 0) == 0; };
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            m_deviceOpen = openMixer();
            if (m_deviceOpen) {
                m_ownsSubsystem = true;
            } else {
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            }
        }
        if (!m_deviceOpen) {
            // No usable sound device: SDL's dummy driver consumes the sound at the device's
            // pace, so the game runs on, silent. The hint must override SDL_AUDIODRIVER, which
            // may name the driver that just failed.
            std::fprintf(stderr, "audio: no sound device (%s); sound is off\n", SDL_GetError());
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
            m_ownsSubsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
            SDL_ResetHint(SDL_HINT_AUDIODRIVER);
            m_deviceOpen = m_ownsSubsystem && openMixer();
        }
        if (m_deviceOpen) {
            Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        }
        return m_deviceOpen;
    }

    int Start(std::span<const std::uint8_t> wave, int volume, const Placement3d* placement)
    {
        if (wave.size() > static_cast<std::size_t>(INT32_MAX) || !ReadWaveInfo(wave)) {
            return -1;
        }
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size())), 1);
        if (!chunk) {
            return -1;
        }
        std::lock_guard lock(m_lock);
        int channel = 0;
        while (channel < VoiceCount() && Mix_Playing(channel)) {
            ++channel;
        }
        if (channel == VoiceCount()) {
            Mix_FreeChunk(chunk);
            return -1;
        }
        Voice& voice = m_voices[static_cast<std::size_t>(channel)];
        Mix_FreeChunk(voice.chunk);
        voice.chunk = chunk;
        voice.is3d = placement != nullptr;
        voice.volume = ClampVolume(volume);
        if (placement) {
            voice.placement = *placement;
            ApplyPlacement(channel);
        } else {
            Mix_SetPanning(channel, 255, 255);
            Mix_Volume(channel, MixerVolume(voice.volume));
        }
        if (Mix_PlayChannel(channel, chunk, 0) != channel) {
            return -1;
        }
        return channel;
    }

    void ApplyPlacement(int channel)
    {
        const Voice& voice = m_voices[static_cast<std::size_t>(channel)];
        const SpatialMix mix = Spatialize(m_listener, voice.placement);
        Mix_Volume(channel, MixerVolume(mix.Volume(voice.volume)));
        Mix_SetPanning(channel, static_cast<Uint8>(mix.LeftLevel()), static_cast<Uint8>(mix.RightLevel()));
    }

    void CloseMusic()
    {
        if (m_music) {
            Mix_HaltMusic();
            Mix_FreeMusic(m_music);
            m_music = nullptr;
        }
    }

    // Runs on the audio thread after every mixed buffer: the music volume is applied only
    // here, so a fade advances while nobody calls in and two threads never race to set it.
    // The streams are mixed over the finished buffer, which the mixer lets us change.
    static void AfterMix(void* self, Uint8* buffer, int bytes)
    {
        auto* audio = static_cast<SdlAudio*>(self);
        const int volume = audio->m_musicVolume.Now();
        if (audio->m_appliedMusicVolume.exchange(volume) != volume) {
            Mix_VolumeMusic(MixerVolume(volume));
        }
        const auto size = static_cast<std::size_t>(std::max(bytes, 0));
        if (audio->m_format == AUDIO_S16SYS) {
            audio->m_streams->MixInto(std::span(reinterpret_cast<std::int16_t*>(buffer), size / 2));
        } else if (audio->m_format == AUDIO_U8) {
            audio->m_streams->MixInto(std::span(buffer, size));
        }
    }

    mutable std::mutex m_lock;
    std::vector<Voice> m_voices;
    Listener m_listener;
    Mix_Music* m_music = nullptr;
    MusicFade m_musicVolume;
    std::atomic<int> m_appliedMusicVolume { -1 };
    Uint16 m_format = 0;
    std::optional<PcmStreamSet> m_streams;
    bool m_ownsSubsystem = false;
    bool m_deviceOpen = false;
};

} // namespace

std::unique_ptr<AudioOut> CreateAudio(AudioBackend backend, const AudioConfig& config)
{
    if (backend == AudioBackend::Null) {
        return std::make_unique<NullAudio>(config);
    }
    return SdlAudio::Open(config);
}

} // namespace plat
