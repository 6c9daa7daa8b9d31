/*
 * Runs a map's weather effects and its slowly changing light colour. Weather starts by map name or
 * by kind, and most of it goes through StartRecordedEffect, which remembers the launched effect so
 * that it can be stopped later. Update moves the light factors one step per call and forgets an
 * effect that has ended.
 */
#include "world/mapenvironment.h"

#include "3dlib/trigtables.h"
#include "state/clientstate.h"

CMapEnvironment g_MapEnvironment;

namespace {

constexpr float kFactorStep = 0.005f;
constexpr float kDarkestFactor = 0.5f;

struct SWeatherKind {
    std::uint8_t kind;
    int effectId;
};
constexpr SWeatherKind kWeatherKinds[] = { { 0, 229 }, { 1, 230 }, { 2, 233 }, { 3, 515 }, { 4, 516 }, { 5, 592 },
    { 7, 697 }, { 8, 698 }, { 9, 945 }, { 10, 1045 }, { 11, 1115 }, { 15, 1145 } };

} // namespace

void CMapEnvironment::AddMapWeather(std::string mapName, std::string weatherName)
{
    m_weatherList.emplace_back(std::move(mapName), std::move(weatherName));
}

void CMapEnvironment::StartMapWeather(std::string_view mapName)
{
    if (!g_clientState.m_isEffectOn) {
        return;
    }
    // The search goes on after a match, so a map listed several times starts each of its weathers;
    // unknown weather names are ignored.
    for (const auto& [map, weather] : m_weatherList) {
        if (map != mapName) {
            continue;
        }
        if (weather == "snow") {
            StartRecordedEffect(kSnowEffect);
        } else if (weather == "sakura") {
            StartRecordedEffect(kSakuraEffect);
        } else if (weather == "pokjuk") {
            StartFireworks();
        }
    }
}

void CMapEnvironment::StartWeatherEffect(int kind)
{
    // Only the low byte counts: 256 acts as kind 0 and starts effect 229. Kinds not in the table
    // start nothing.
    const auto byte = static_cast<std::uint8_t>(kind);
    for (const SWeatherKind& entry : kWeatherKinds) {
        if (entry.kind == byte) {
            StartRecordedEffect(entry.effectId);
            return;
        }
    }
}

void CMapEnvironment::StartSnowEffect()
{
    StartRecordedEffect(kSnowEffect);
}

void CMapEnvironment::StartFireworks()
{
    if (!m_effects) {
        return;
    }
    // Launched directly, not recorded, so StopSnowEffect cannot end the fireworks and they don't
    // replace the remembered weather.
    m_effects->Launch(kFireworksStartEffect);
    for (int i = 0; i < kFireworksCount; ++i) {
        m_effects->Launch(kFireworksEffect);
    }
}

void CMapEnvironment::StopSnowEffect()
{
    // Acts on whichever effect was recorded last, snow or not.
    if (m_effects && HasWeatherEffect() && m_effects->IsRunning(m_weatherEffect)) {
        m_effects->EndIn(m_weatherEffect, kEndingFrames);
    }
}

void CMapEnvironment::SetMapColors(const Color& diffuse, const Color& ambient)
{
    m_factors = diffuse;
    // The targets keep the map's own colour, to which Update climbs back after a darkening.
    m_targets = diffuse;
    m_ambient = ambient;
}

void CMapEnvironment::Update()
{
    if (m_darkening) {
        for (int i = 0; i < 2; ++i) {
            // The test comes before the step, so a factor may end just below the limit: 0.503
            // becomes 0.498 and then rests. The third channel is not darkened.
            if (m_factors[i] > kDarkestFactor) {
                m_factors[i] -= kFactorStep;
            }
        }
    } else {
        for (int i = 0; i < 3; ++i) {
            if (m_factors[i] < 1.0f && m_factors[i] < m_targets[i]) {
                m_factors[i] += kFactorStep;
            }
        }
    }
    if (HasWeatherEffect() && (!m_effects || !m_effects->IsRunning(m_weatherEffect))) {
        ForgetWeather();
    }
    for (int i = 0; i < 3; ++i) {
        // Combines the two lights without passing 1 while both lie in 0..1: ambient 0.3 and factor
        // 0.5 give 1 - 0.7 x 0.5 = 0.65.
        m_combined[i] = 1.0f - (1.0f - m_ambient[i]) * (1.0f - m_factors[i]);
    }
}

void CMapEnvironment::GetLightDirection(float out[3]) const
{
    out[0] = 1000.0f * GetCos(90);
    out[1] = -1000.0f * GetSin(90);
    out[2] = 0.0f;
}

void CMapEnvironment::StartRecordedEffect(int effectId)
{
    // The null test must come first, since IsWeatherEnding uses m_effects unchecked. Weather with
    // more than kEndingFrames left does not block a launch; the new effect takes over the record.
    if (!m_effects || IsWeatherEnding()) {
        return;
    }
    m_weatherEffect = m_effects->Launch(effectId);
}

// An effect whose actor no longer has it is read as not recorded at all: its frame counter
// may belong to a deleted object.
bool CMapEnvironment::IsWeatherEnding()
{
    if (!HasWeatherEffect()) {
        return false;
    }
    if (!m_effects->IsRunning(m_weatherEffect)) {
        ForgetWeather();
        return false;
    }
    return m_effects->FramesLeft(m_weatherEffect) <= kEndingFrames;
}
