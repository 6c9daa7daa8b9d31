#pragma once

#include <array>

// The values the game mode writes into an emitter effect (effect 974) that it made, in the
// emitter's own terms: the bounds of a particle's start velocity, the common acceleration, the
// half-widths of the random start offset (all per axis, world units per second), the particle
// colour (red, green, blue, alpha), the emission rate (particles per second), the size and life
// (seconds) ranges, the blend modes handed to every particle, the speed factor, the number of
// particles, the particle texture and the steps after which the emitter ends (0: never). The
// effect code copies what it needs during the call.
struct SEmitterSettings {
    std::array<float, 3> velocityMin {};
    std::array<float, 3> velocityMax {};
    std::array<float, 3> acceleration {};
    std::array<float, 3> spread {};
    std::array<int, 4> color {};
    float rateMin = 0.0f;
    float rateMax = 0.0f;
    float sizeMin = 0.0f;
    float sizeMax = 0.0f;
    float lifeMin = 0.0f;
    float lifeMax = 0.0f;
    int srcBlend = 0;
    int destBlend = 0;
    float speed = 0.0f;
    int particleCount = 0;
    const char* textureName = "";
    int lifeLimitSteps = 0;
};
