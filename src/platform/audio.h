#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

// Sound output: short samples played from memory on a fixed set of voices, in 2-D (the
// caller gives the volume) or 3-D (position, distances and the listener give pan and
// attenuation), and one music stream read from a file, with a volume that can fade.
// Volumes are 0 (silent) to 127 (full) everywhere.
namespace plat {

class PcmStream;

struct AudioConfig {
    int rateHz = 22050;
    int bits = 16; // 16 or 8
    int channels = 2; // 1 or 2
    int voices = 48; // samples that can sound at once
};

// x to the right, y up, z forward, in the caller's world units.
struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
};

struct Listener {
    Vec3 position;
    Vec3 face { 0, 0, 1 };
    Vec3 up { 0, 1, 0 };
};

struct Placement3d {
    Vec3 position;
    float minDistance = 40; // full volume up to here, then volume falls as minDistance / distance
    float maxDistance = 250; // silent from here on
};

enum class AudioBackend {
    Sdl, // SDL2 audio with SDL2_mixer; the dummy driver when no sound device can be opened
    Null, // plays nothing, keeps time with the clock and counts what was played
};

// One output device. Created by CreateAudio; methods may be called from any thread (the
// music fade of the sound manager runs on its own thread).
class AudioOut {
public:
    virtual ~AudioOut() = default;

    virtual int VoiceCount() const = 0;
    // Voices still sounding.
    virtual int BusyVoices() const = 0;

    // Plays a whole WAV file image (PCM, IMA ADPCM or MS ADPCM) on the first free voice. The
    // bytes are decoded at once and may be released after the call. Returns the voice, or -1
    // when the bytes are not a WAV file or every voice is busy.
    virtual int PlaySample(std::span<const std::uint8_t> wave, int volume) = 0;
    // The same, placed in the world: attenuated by distance from the listener and panned by
    // the side it is on. A sample beyond maxDistance plays silent, as far sounds do.
    virtual int PlaySample3d(std::span<const std::uint8_t> wave, int volume, const Placement3d& placement) = 0;
    virtual void SetListener(const Listener& listener) = 0;
    virtual void StopAllSamples() = 0;

    // Opens a music file (WAV, MP3, OGG) from the disk and starts it; loopCount 0 repeats it
    // forever, n plays it n times. Any music already playing is closed first. False when the
    // file cannot be opened; no music plays then.
    virtual bool PlayMusic(const std::filesystem::path& diskPath, int loopCount, int volume) = 0;
    virtual void StopMusic() = 0;
    // True when music was started and has come to its end (not when it was stopped).
    virtual bool IsMusicFinished() const = 0;
    // Sets the music volume at once, ending any fade.
    virtual void SetMusicVolume(int volume) = 0;
    // Moves the music volume from where it is now to `volume` in a straight line over
    // `durationMs` of the program clock.
    virtual void FadeMusic(int volume, std::uint32_t durationMs) = 0;
    // The music volume now, a fade included.
    virtual int MusicVolume() const = 0;

    // A stream of sound written as it goes, at the output's own rate and channel count, mixed
    // over everything else for as long as its producer holds it.
    virtual std::shared_ptr<PcmStream> OpenStream() = 0;
    // The volumes of the streams still held, oldest first.
    virtual std::vector<int> StreamVolumes() const = 0;
};

// Opens an output. The Sdl backend falls back to SDL's dummy driver when no sound device can
// be opened, so a machine without sound still starts; null only when not even that works.
std::unique_ptr<AudioOut> CreateAudio(AudioBackend backend, const AudioConfig& config);

} // namespace plat
