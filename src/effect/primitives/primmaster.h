#pragma once

#include <array>
#include <cstdint>

class CEffectPrim;
class CGameObject;

// The scripted effect that launched a primitive, as the primitive sees it: the few values it
// reads and writes of its master. The scripted effect implements it; the primitive keeps the
// pointer until the master detaches it (message AMSG_EFFECTS_DETACH_ALL) or the primitive
// ends. Main thread only.
class IPrimMaster {
public:
    // A colour override channel or blend factor of -1 means "none".
    struct SColorOverride {
        int red = -1;
        int green = -1;
        int blue = -1;
        int destBlend = -1;
    };

    virtual ~IPrimMaster() = default;

    // The master's world position (x, height, z).
    virtual std::array<float, 3> Position() const = 0;
    // The object the master belongs to; null when it has none or it left. Valid within the
    // call only.
    virtual CGameObject* Owner() const = 0;
    // The master's screen point, for the screen-space kinds.
    virtual std::array<float, 2> ScreenAnchor() const = 0;
    virtual int EffectId() const = 0;
    // The master's step counter and its life in steps.
    virtual int FrameCounter() const = 0;
    virtual int Duration() const = 0;
    // The point the master tracks (a target point, or actor ids carried as floats).
    virtual std::array<float, 3> TrackedPoint() const = 0;
    virtual void SetTrackedPoint(const std::array<float, 3>& point) = 0;
    // The exact actor id twin of one axis of the tracked point; 0 when none.
    virtual std::uint32_t TrackedPointId(int axis) const = 0;
    // Tells the master that one of its primitives hit the ground.
    virtual void SetGroundHit() = 0;
    virtual SColorOverride ColorOverride() const = 0;
    virtual bool IsForceRender() const = 0;
    // The primitive is being destroyed; the master drops it from its list.
    virtual void OnPrimitiveGone(CEffectPrim& primitive) = 0;
};
