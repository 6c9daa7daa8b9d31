#pragma once

#include "world/weathereffects.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The light colours of the current map and its running weather effect. The world copies the
// world file's diffuse and ambient colours in when it enters a map; the ground, the water and
// the model nodes read the combined colour and the ambient colour every frame; the game mode
// steps it once per frame, starts the map's weather and darkens the scene on actor events.
// One static object (g_MapEnvironment) that lives for the whole process; main thread only.
class CMapEnvironment {
public:
    using Color = std::array<float, 3>;

    // Effect ids of the weather the start-up list and the fireworks use.
    static constexpr int kSnowEffect = 162;
    static constexpr int kSakuraEffect = 163;
    static constexpr int kFireworksStartEffect = 301;
    static constexpr int kFireworksEffect = 297;
    static constexpr int kFireworksCount = 160;
    // A recorded weather effect with this many frames left or fewer is ending: no new weather
    // starts beside it, and StopSnowEffect ends it this many frames later.
    static constexpr int kEndingFrames = 300;

    // The effects the weather is launched through; null (the default) starts no weather.
    void SetWeatherEffects(IWeatherEffects* effects) { m_effects = effects; }
    IWeatherEffects* WeatherEffects() const { return m_effects; }

    // Appends a (map name, weather name) pair; the start-up code adds one per "weather" entry
    // of its settings file.
    void AddMapWeather(std::string mapName, std::string weatherName);
    // Starts the weather of every pair naming this map exactly ("snow", "sakura", "pokjuk"),
    // only while the effect option is on.
    void StartMapWeather(std::string_view mapName);
    // Starts the weather effect of a kind number (taken as a byte); unknown kinds start
    // nothing.
    void StartWeatherEffect(int kind);
    void StartSnowEffect();
    // Effect 301 once and effect 297 160 times on the current player, not recorded.
    void StartFireworks();
    // Lets the recorded weather effect end kEndingFrames frames from now.
    void StopSnowEffect();
    // Forgets the recorded weather effect; the effect itself runs on. The world calls it when
    // it deletes the map's objects.
    void ForgetWeather() { m_weatherEffect = IWeatherEffects::kNone; }
    bool HasWeatherEffect() const { return m_weatherEffect != IWeatherEffects::kNone; }

    void DarkenOn() { m_darkening = 1; }
    void DarkenOff() { m_darkening = 0; }
    bool IsDarkening() const { return m_darkening != 0; }

    // The world file's colours: the light factors and their targets become the diffuse colour.
    void SetMapColors(const Color& diffuse, const Color& ambient);
    // The per-frame step: darkening or brightening by 0.005 per frame, forgetting a weather
    // effect that has ended, and the combined colour.
    void Update();
    // (0, -1000, 0) from the whole-degree tables: the light of skinned models.
    void GetLightDirection(float out[3]) const;

    // 1 while the model nodes draw with their ground colours instead of their own light.
    std::uint8_t LightmapOff() const { return m_lightmapOff; }
    void SetLightmapOff(std::uint8_t off) { m_lightmapOff = off; }

    const Color& LightFactors() const { return m_factors; }
    void SetLightFactors(const Color& factors) { m_factors = factors; }
    const Color& TargetFactors() const { return m_targets; }
    const Color& Ambient() const { return m_ambient; }
    // 1 - (1 - ambient) x (1 - factor) per channel, as of the last Update.
    const Color& Combined() const { return m_combined; }

private:
    void StartRecordedEffect(int effectId);
    bool IsWeatherEnding();

    std::uint8_t m_darkening = 0;
    std::uint8_t m_lightmapOff = 1;
    std::vector<std::pair<std::string, std::string>> m_weatherList;
    IWeatherEffects* m_effects = nullptr;
    IWeatherEffects::Handle m_weatherEffect = IWeatherEffects::kNone;
    Color m_factors { 1.0f, 1.0f, 1.0f };
    Color m_targets {};
    Color m_ambient {};
    Color m_combined { 1.0f, 1.0f, 1.0f };
};

extern CMapEnvironment g_MapEnvironment;
