/*
 * Answers a primitive's questions about its effect from public fields that a test sets, and keeps
 * what the primitive reports back in fields of the same object. The tracked point is the one value
 * that goes both ways: what a primitive sets is what later reads return. The owner is a plain
 * pointer, so the test must keep that object alive while it is in use.
 */
#pragma once

#include "effect/primitives/primmaster.h"
#include "world/gameobject.h"

#include <vector>

// A scripted effect as a table of values that records what its primitives tell it.
class FakeMaster final : public IPrimMaster {
public:
    std::array<float, 3> Position() const override { return position; }
    CGameObject* Owner() const override { return owner; }
    std::array<float, 2> ScreenAnchor() const override { return screenAnchor; }
    int EffectId() const override { return effectId; }
    int FrameCounter() const override { return frameCounter; }
    int Duration() const override { return duration; }
    std::array<float, 3> TrackedPoint() const override { return trackedPoint; }
    void SetTrackedPoint(const std::array<float, 3>& point) override { trackedPoint = point; }
    std::uint32_t TrackedPointId(int axis) const override
    {
        // An axis outside 0 to 2 gives 0, the same as an id that was not set.
        return axis >= 0 && axis < 3 ? trackedIds[std::size_t(axis)] : 0;
    }
    void SetGroundHit() override { ++groundHits; }
    SColorOverride ColorOverride() const override { return colorOverride; }
    bool IsForceRender() const override { return forceRender; }
    // Only the address is kept, so the list does not keep a primitive alive.
    void OnPrimitiveGone(CEffectPrim& primitive) override { gone.push_back(&primitive); }

    std::array<float, 3> position {};
    CGameObject* owner = nullptr;
    std::array<float, 2> screenAnchor {};
    int effectId = 1;
    // A master far from its end, so the automatic fade-out stays off.
    int frameCounter = 0;
    int duration = 1000000;
    std::array<float, 3> trackedPoint {};
    std::array<std::uint32_t, 3> trackedIds {};
    int groundHits = 0;
    SColorOverride colorOverride;
    bool forceRender = false;
    std::vector<const CEffectPrim*> gone;
};
