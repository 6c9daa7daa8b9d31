/*
 * Plays background music and sound effects through one audio output, whose format comes from the
 * setup values. CreateInstance publishes the manager in g_SoundMgr only after Init succeeds; with
 * sound off it exists without an output, so entry points test m_audio first. Music is tracked by
 * name in m_currentBgm, and its volume is shared with the fade thread under m_bgmVolumeLock. An
 * effect enters through PlayWave, which filters the request, fetches the wave and hands it to the
 * flat or the positional path. Shutdown ends the fade before it closes the output.
 */
#include "appbase/soundmgr.h"
#include "appbase/launchlog.h"

#include "appbase/setupsettings.h"
#include "appbase/wave.h"
#include "platform/fs.h"
#include "platform/musicfade.h"
#include "resource/resmgr.h"

#include <cmath>
#include <cstdio>

CSoundMgr* g_SoundMgr = nullptr;

namespace {

constexpr int kMaxVolume = 127;

// A computed volume as the output takes it; whatever is not a number in range plays silent
// or full.
int ToVolume(float volume)
{
    // Written as a negated comparison so that NaN, which compares false with everything, gives 0
    // as well.
    if (!(volume > 0)) {
        return 0;
    }
    return volume >= kMaxVolume ? kMaxVolume : static_cast<int>(volume);
}

} // namespace

bool CSoundMgr::CreateInstance(const SSetupSettings& setup, const AudioFactory& openAudio, CResMgr& waves)
{
    if (g_SoundMgr) {
        return false;
    }
    auto made = std::make_unique<CSoundMgr>(setup, waves);
    // Mode 0 passes Init without an output. When Init fails, `made` destroys the manager and
    // g_SoundMgr stays null.
    if (!made->Init(openAudio)) {
        return false;
    }
    g_SoundMgr = made.release();
    return true;
}

void CSoundMgr::DestroyInstance()
{
    delete g_SoundMgr;
    g_SoundMgr = nullptr;
}

int CSoundMgr::GetBgmVolume()
{
    return g_SoundMgr ? g_SoundMgr->m_bgmVolume.load() : 0;
}

CSoundMgr::CSoundMgr(const SSetupSettings& setup, CResMgr& waves)
    : m_waves(waves)
    , m_soundMode(static_cast<int>(setup.soundMode))
    , m_numSampleType(static_cast<int>(setup.numSampleType))
    , m_digitalRateType(static_cast<int>(setup.digitalRateType))
    , m_digitalBitsType(static_cast<int>(setup.digitalBitsType))
{
}

CSoundMgr::~CSoundMgr()
{
    Shutdown();
}

bool CSoundMgr::Init(const AudioFactory& openAudio)
{
    if (m_soundMode == kModeOff) {
        return true;
    }
    plat::AudioConfig config;
    // The setup defaults (numSampleType 2, rate and bits 0) give 16 voices at 22050 Hz and 16
    // bits. Unlisted values fall to the last choice: a rate type of 7 gives 8000 Hz.
    config.voices = m_numSampleType == 0 ? 48 : m_numSampleType == 1 ? 32 : 16;
    config.channels = m_soundMode == kModeFlat ? 1 : 2;
    config.rateHz = m_digitalRateType == 0 ? 22050 : m_digitalRateType == 1 ? 11025 : 8000;
    config.bits = m_digitalBitsType == 0 ? 16 : 8;
    m_audio = openAudio ? openAudio(config) : nullptr;
    if (!m_audio) {
        return false;
    }
    StopBgm();
    return true;
}

void CSoundMgr::Shutdown()
{
    // The fade thread hands volumes to the output, so it ends before the output does.
    m_fader.Stop();
    // Once m_audio is reset a further call finds nothing to stop, so the destructor may run this
    // after an explicit Shutdown.
    if (m_audio) {
        m_audio->StopAllSamples();
        StopBgm();
        m_audio.reset();
    }
}

void CSoundMgr::PlayBgm(const char* name, int loopCount)
{
    if (m_soundMode == kModeOff || !m_audio) {
        return;
    }
    // Copied before StopBgm clears m_currentBgm, as `name` may point into that string. The name
    // stays set when the music ends by itself, so playing the same track again needs StopBgm
    // first.
    std::string wanted = name ? std::string(name) : m_mapBgm;
    if (wanted == m_currentBgm) {
        return;
    }
    StopBgm();
    m_currentBgm = std::move(wanted);
    // Music names come from the map table and from the server: the resolver keeps them inside
    // the install root.
    const auto path = plat::ResolvePath(m_currentBgm, plat::PathUse::Read);
    // m_currentBgm keeps the name of a file that does not resolve, so repeated requests for it
    // return early above instead of logging each time.
    if (!path) {
        std::fprintf(stderr, "sound: no music file %s\n", m_currentBgm.c_str());
        return;
    }
    // Held across the load and the hand-over, so no fade step can change the volume between them.
    const std::lock_guard guard(m_bgmVolumeLock);
    m_audio->PlayMusic(*path, loopCount, m_bgmVolume.load());
}

void CSoundMgr::SetMapBgm(std::string_view name)
{
    // Stored first, because PlayBgm(nullptr) takes the name from here; with music off it is only
    // remembered.
    m_mapBgm = name;
    if (m_musicOn && m_soundMode != kModeOff && m_mapBgm != m_currentBgm) {
        PlayBgm(nullptr, 0);
    }
}

void CSoundMgr::StopBgm()
{
    m_currentBgm.clear();
    if (m_audio) {
        m_audio->StopMusic();
    }
}

bool CSoundMgr::IsBgmFinished() const
{
    return m_soundMode != kModeOff && m_audio && m_audio->IsMusicFinished();
}

void CSoundMgr::FadeInBgm()
{
    m_fader.Start([this] { return FadeStep(true); });
}

void CSoundMgr::FadeOutBgm()
{
    m_fader.Start([this] { return FadeStep(false); });
}

// The target is read afresh at each step, so changing it steers a running fade. From 98 with
// target 100, two steps give 99 and 100 and the third call returns false. A fade in that starts
// above its target ends at once and does not lower the volume.
bool CSoundMgr::FadeStep(bool in)
{
    const std::lock_guard guard(m_bgmVolumeLock);
    int volume = m_bgmVolume.load();
    if (in ? volume >= m_bgmTargetVolume.load() : volume <= 0) {
        return false;
    }
    volume = in ? std::min(volume + 1, kMaxVolume) : volume - 1;
    m_bgmVolume = volume;
    if (m_audio) {
        m_audio->SetMusicVolume(volume);
    }
    return true;
}

void CSoundMgr::SetBgmVolume(int volume)
{
    const std::lock_guard guard(m_bgmVolumeLock);
    m_bgmVolume = plat::ClampVolume(volume);
    if (m_audio) {
        m_audio->SetMusicVolume(m_bgmVolume.load());
    }
}

void CSoundMgr::SetBgmTargetVolume(int volume)
{
    m_bgmTargetVolume = plat::ClampVolume(volume);
}

void CSoundMgr::SetEffectVolume(int volume)
{
    m_effectVolume = plat::ClampVolume(volume);
}

void CSoundMgr::SetEffect3dVolume(int volume)
{
    m_effect3dVolume = plat::ClampVolume(volume);
}

int CSoundMgr::PlayWave(const SWaveRequest& request)
{
    // Logged before any test, so the log also holds requests that end up silent.
    g_waveLog.Add(std::string(request.waveName));
    if (m_soundMode == kModeOff || !m_audio || !m_effectsOn) {
        return 0;
    }
    if (m_buttonSoundOnly && request.waveName != kButtonSound) {
        return 0;
    }
    // Wave names come from data files and from the server; the file object looks them up in
    // the archives and below the install root only.
    const CWave* wave = m_waves.GetAs<CWave>(request.waveName);
    if (!wave) {
        return 0;
    }
    if (m_soundMode == kModeFlat) {
        return PlayFlat(wave->GetData(), request);
    }
    if (m_soundMode == kModePositional) {
        return PlayPositional(wave->GetData(), request);
    }
    // Any other sound mode still has an output and music, but no effects.
    return 0;
}

int CSoundMgr::PlayFlat(std::span<const std::uint8_t> wave, const SWaveRequest& request)
{
    // With x 30, y 0 and z 40 the distance is 50; at effect volume 100 and minDistance 40 that
    // plays at 100 * 40 / 50 = 80, and a volumeFactor of 0.5 makes it 40.
    const float across = std::sqrt(request.x * request.x + request.z * request.z);
    const float distance = std::sqrt(request.y * request.y + across * across);
    // The negated test also drops a request whose distance is NaN.
    if (!(distance < static_cast<float>(request.maxDistance))) {
        return 0;
    }
    int volume = m_effectVolume;
    if (distance > static_cast<float>(request.minDistance)) {
        volume = ToVolume(static_cast<float>(m_effectVolume) * static_cast<float>(request.minDistance) / distance);
    }
    volume = ToVolume(static_cast<float>(volume) * request.volumeFactor);
    return m_audio->PlaySample(wave, volume) >= 0 ? 1 : 0;
}

int CSoundMgr::PlayPositional(std::span<const std::uint8_t> wave, const SWaveRequest& request)
{
    // No attenuation or range test here: both distances go to the output with the position, and
    // only volumeFactor scales the 3-D effect volume.
    plat::Placement3d placement;
    placement.position = { request.x, request.y, request.z };
    placement.minDistance = static_cast<float>(request.minDistance);
    placement.maxDistance = static_cast<float>(request.maxDistance);
    const int volume = ToVolume(static_cast<float>(m_effect3dVolume) * request.volumeFactor);
    return m_audio->PlaySample3d(wave, volume, placement) >= 0 ? 1 : 0;
}

void CSoundMgr::StopAllEffects()
{
    if (m_audio) {
        m_audio->StopAllSamples();
    }
}

void CSoundMgr::SetListenerDirection(int angleDeg)
{
    if (m_soundMode != kModePositional || !m_audio || !m_sine || !m_cosine) {
        return;
    }
    plat::Listener listener;
    // With true sine and cosine, angle 0 faces +z and 90 faces +x. Angles above 180 pass negative
    // degrees, which the angle functions must accept.
    listener.face = { m_sine(180 - angleDeg), 0, -m_cosine(180 - angleDeg) };
    listener.up = { 0, 1, 0 };
    m_audio->SetListener(listener);
}

void CSoundMgr::SetAngleFunctions(AngleFn sine, AngleFn cosine)
{
    m_sine = sine;
    m_cosine = cosine;
}

std::shared_ptr<plat::PcmStream> CSoundMgr::OpenPcmStream()
{
    if (m_soundMode == kModeOff || !m_audio) {
        return nullptr;
    }
    return m_audio->OpenStream();
}

std::shared_ptr<plat::PcmStream> CSoundMgr::OpenInstancePcmStream()
{
    return g_SoundMgr ? g_SoundMgr->OpenPcmStream() : nullptr;
}

std::vector<int> CSoundMgr::GetStreamVolumes() const
{
    return m_audio ? m_audio->StreamVolumes() : std::vector<int>();
}
