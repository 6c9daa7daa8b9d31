#pragma once

#include "appbase/bgmfader.h"
#include "nlib/sourcecharset.h"
#include "platform/audio.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CResMgr;
class CSoundMgr;
struct SSetupSettings;

extern CSoundMgr* g_SoundMgr;

// One sound effect to play: the wave resource's name and where it sounds, relative to the
// listener. Within minDistance it plays at full volume, beyond it falls as minDistance /
// distance, and from maxDistance on it is not played; volumeFactor scales the result.
struct SWaveRequest {
    std::string_view waveName;
    float x = 0;
    float y = 0;
    float z = 0;
    int maxDistance = 250;
    int minDistance = 40;
    float volumeFactor = 1;
};

// The sound manager: the background music as a stream whose volume a fade thread moves, and
// sound effects from wave resources, flat (attenuated by distance here) or positional (placed
// in 3-D by the sound output). Volumes are 0-127. Made at start-up from the setup values and
// destroyed after every other manager. Main thread only, apart from the fade thread it owns.
class CSoundMgr {
public:
    // Opens the sound output; null when it cannot be opened.
    using AudioFactory = std::function<std::unique_ptr<plat::AudioOut>(const plat::AudioConfig&)>;
    // Whole-degree sine and cosine (the angle tables of the renderer).
    using AngleFn = float (*)(int degrees);

    static constexpr const char* kButtonSound = "버튼소리.wav";

    // Sound mode of the setup values.
    static constexpr int kModeOff = 0; // every play call does nothing
    static constexpr int kModeFlat = 1; // mono output, effects attenuated by distance
    static constexpr int kModePositional = 2; // stereo output, effects placed in 3-D

    // False when the manager exists or Init fails (the output cannot be opened); start-up then
    // shows "Audio System Init Failed". Wave names are looked up in `waves`, which must
    // outlive the manager.
    static bool CreateInstance(const SSetupSettings& setup, const AudioFactory& openAudio, CResMgr& waves);
    // Stops the fade thread, the music and the effects, and closes the output.
    static void DestroyInstance();
    // The music volume; 0 when there is no manager.
    static int GetBgmVolume();

    CSoundMgr(const SSetupSettings& setup, CResMgr& waves);
    ~CSoundMgr();
    CSoundMgr(const CSoundMgr&) = delete;
    CSoundMgr& operator=(const CSoundMgr&) = delete;

    // Opens the output with the rate, bits, channels and voices of the setup values; in sound
    // mode 0 opens nothing and succeeds. False when the output cannot be opened.
    bool Init(const AudioFactory& openAudio);
    // Stops the fade, the music and the effects and closes the output.
    void Shutdown();

    // Plays a music file named relative to the install root (null: the map music), repeated
    // loopCount times (0: forever), unless the same name plays already. A file that cannot be
    // opened leaves no music playing. Callers check IsMusicOn themselves.
    void PlayBgm(const char* name, int loopCount);
    // Remembers the map's music and plays it (forever) when music is on and it differs from
    // what plays.
    void SetMapBgm(std::string_view name);
    void StopBgm();
    // True when music was started and reached its end.
    bool IsBgmFinished() const;
    // Start a fade thread: in, one step of volume every 10 ms up to the target volume; out,
    // down to 0. A running fade is stopped first.
    void FadeInBgm();
    void FadeOutBgm();

    // Each clamps to 0-127. The music volume goes to the playing music at once.
    void SetBgmVolume(int volume);
    void SetBgmTargetVolume(int volume);
    void SetEffectVolume(int volume);
    void SetEffect3dVolume(int volume);
    int GetBgmTargetVolume() const { return m_bgmTargetVolume.load(); }
    int GetEffectVolume() const { return m_effectVolume; }
    int GetEffect3dVolume() const { return m_effect3dVolume; }

    // Plays one effect; non-zero when a voice was started. Nothing plays in sound mode 0, with
    // effects off, for a wave that does not load, beyond the request's maximum distance, or
    // when every voice is busy.
    int PlayWave(const SWaveRequest& request);
    void StopAllEffects();
    // A stream of sound mixed over the rest (a video's sound track) at the output's rate and
    // channels; null in sound mode 0 or without an output, where such sound stays silent.
    std::shared_ptr<plat::PcmStream> OpenPcmStream();
    // OpenPcmStream of the manager that exists when it is called, null without one: how the
    // video runtime, which may outlive the manager, opens its sound tracks.
    static std::shared_ptr<plat::PcmStream> OpenInstancePcmStream();
    // The volumes (0-127) of the streams that play, oldest first.
    std::vector<int> GetStreamVolumes() const;
    // Turns the positional listener to face the camera's angle (degrees).
    void SetListenerDirection(int angleDeg);
    // The angle functions SetListenerDirection uses; until set, the listener keeps its facing.
    void SetAngleFunctions(AngleFn sine, AngleFn cosine);

    void SetEffectsOn(bool on) { m_effectsOn = on; }
    bool IsEffectsOn() const { return m_effectsOn; }
    // When set, only the button sound plays.
    void SetButtonSoundOnly(bool on) { m_buttonSoundOnly = on; }
    bool IsButtonSoundOnly() const { return m_buttonSoundOnly; }
    void SetMusicOn(bool on) { m_musicOn = on; }
    bool IsMusicOn() const { return m_musicOn; }
    // Set while music that plays once runs; the game mode returns to the map music after it.
    void SetOneShotMusic(bool on) { m_oneShotMusic = on; }
    bool IsOneShotMusic() const { return m_oneShotMusic; }

    int GetSoundMode() const { return m_soundMode; }
    const std::string& GetCurrentBgm() const { return m_currentBgm; }
    const std::string& GetMapBgm() const { return m_mapBgm; }

private:
    int PlayFlat(std::span<const std::uint8_t> wave, const SWaveRequest& request);
    int PlayPositional(std::span<const std::uint8_t> wave, const SWaveRequest& request);
    // One step of a fade towards the target (in) or 0 (out); false when there.
    bool FadeStep(bool in);
    void ApplyBgmVolume(int volume);

    CResMgr& m_waves;
    const int m_soundMode;
    const int m_numSampleType;
    const int m_digitalRateType;
    const int m_digitalBitsType;
    bool m_effectsOn = true;
    bool m_buttonSoundOnly = false;
    bool m_musicOn = true;
    bool m_oneShotMusic = false;
    std::unique_ptr<plat::AudioOut> m_audio;
    // The fade thread writes the music volume; this lock keeps each change and its hand-over
    // to the output together, so the output always ends on the volume the manager holds.
    std::mutex m_bgmVolumeLock;
    std::atomic<int> m_bgmVolume { 100 };
    std::atomic<int> m_bgmTargetVolume { 100 };
    int m_effectVolume = 100;
    int m_effect3dVolume = 100;
    std::string m_currentBgm;
    std::string m_mapBgm;
    AngleFn m_sine = nullptr;
    AngleFn m_cosine = nullptr;
    // Last, so that the fade thread is joined before anything it uses goes.
    CBgmFader m_fader;
};
