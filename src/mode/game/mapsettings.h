#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The map environment's effect starts that the per-map settings choose. The game mode hands
// in the map environment; tests record the calls.
class IMapAmbience {
public:
    virtual ~IMapAmbience() = default;
    virtual void StartSnowEffect() = 0;
    virtual void StopSnowEffect() = 0;
    virtual void StartWeatherEffect(int kind) = 0;
    virtual void StartFireworks() = 0;
};

// The settings a map gets by its world file name, from lists that are part of the program.
// Names compare whole and case-sensitive, with their ".rsw"; instance maps carry a
// three-character instance number before the map's own name.

// The map's own name of an instance map: when the last '@' stands at index 4 or later, the
// three characters from four before it are removed. At most 15 bytes.
std::string GetBaseMapName(std::string_view rawName);

// The colour every frame of the map is cleared to (0x00000000 for a map no list names).
std::uint32_t MapBackgroundColor(std::string_view rawName);

// Starts or stops the snow and starts the ambient effects of the map, in the lists' order.
// mapEffectsOption is the client state's effects switch ("/effect", 0 off); serviceType the
// service's number.
void StartMapAmbience(std::string_view rawName, std::int32_t mapEffectsOption, int serviceType, IMapAmbience& env);
