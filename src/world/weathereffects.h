#pragma once

#include <cstdint>

// What the map environment needs of the effects that run on actors: the game mode registers
// one implementation (g_MapEnvironment.SetWeatherEffects). A handle names one launched effect
// together with the actor it runs on, so the environment never keeps a pointer to an actor or
// an effect that leaving the map deletes. Main thread only.
class IWeatherEffects {
public:
    using Handle = std::uint64_t;
    static constexpr Handle kNone = 0;

    virtual ~IWeatherEffects() = default;
    // Launches the effect on the current player at offset (0, 0, 0); kNone when there is no
    // player or the effect could not be made.
    virtual Handle Launch(int effectId) = 0;
    // Whether the actor the effect was launched on still has it among its effects.
    virtual bool IsRunning(Handle effect) = 0;
    // The effect's duration minus its frame counter.
    virtual int FramesLeft(Handle effect) = 0;
    // Sets the effect's duration to its frame counter plus `frames`, so that it ends then.
    virtual void EndIn(Handle effect, int frames) = 0;
};
