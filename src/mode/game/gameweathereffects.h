#pragma once

#include "world/weathereffects.h"

class CQenEffect;

// The map environment's weather and fireworks as scripted effects on the own player of the
// actor host's world. A handle is the effect's object id, so a handle whose effect the world
// has deleted (a map change, the effect's end) finds nothing and is simply no longer running.
// Stateless; the game mode registers the one object while it has a world. Main thread only.
class CGameWeatherEffects final : public IWeatherEffects {
public:
    Handle Launch(int effectId) override;
    bool IsRunning(Handle effect) override;
    int FramesLeft(Handle effect) override;
    void EndIn(Handle effect, int frames) override;

private:
    // The effect of a handle while its actor still lists it; null otherwise.
    static CQenEffect* Running(Handle effect);
};

// The one object the game mode registers with g_MapEnvironment.
CGameWeatherEffects& GameWeatherEffects();
