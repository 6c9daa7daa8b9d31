#pragma once

#include <string>

// The game mode as the effects see it, beside IActorHost: the map and camera values that
// effects read. The game mode implements it, sets it (SetEffectHost) when it enters a map and
// clears it after the world's effects are removed at exit. Unset means there is no game mode;
// callers then use the neutral answers. Main thread only.
class IEffectHost {
public:
    virtual ~IEffectHost() = default;

    // The current map's file name with its ".rsw" ending; empty before one is entered.
    virtual std::string MapFileName() const = 0;
    // The camera's distance from its target and the nearest distance the player may choose.
    virtual float CameraDistance() const = 0;
    virtual float MinCameraDistance() const = 0;
    // The camera's yaw in degrees.
    virtual float ViewAngle() const = 0;
    // Whether the player's option shows the spirit marbles.
    virtual bool SpiritMarbleShown() const = 0;
};

void SetEffectHost(IEffectHost* host);
IEffectHost* EffectHost();
