#pragma once

#include "effect/effecthost.h"
#include "support/fakeactorhost.h"

// The game mode as both hosts the effects use: the actor host's recording double with the
// effect host's values.
class FakeEffectHost final : public FakeActorHost, public IEffectHost {
public:
    std::string MapFileName() const override { return mapFileName; }
    float CameraDistance() const override { return cameraDistance; }
    float MinCameraDistance() const override { return minCameraDistance; }
    float ViewAngle() const override { return viewAngle; }
    bool SpiritMarbleShown() const override { return spiritMarbleShown; }

    std::string mapFileName;
    float cameraDistance = 400;
    float minCameraDistance = 200;
    float viewAngle = 0;
    bool spiritMarbleShown = false;
};
