#pragma once

#include "effect/effect.h"
#include "nlib/mstimer.h"

#include <array>
#include <vector>

class CParticle;

// Effect 1114: red squares lying on the cells of a warned area, pulsing in alpha together until
// the area's time is up. The warning packet adds the planes and then sets the end; nothing is
// shown before that. The end is read on the cool-down clock (the replay's during playback), the
// one the packet started it on. Main thread only.
class CWarningPlaneEffect final : public CEffect {
public:
    ~CWarningPlaneEffect() override;

    void Update() override;
    void Render() override;
    void Release() override;
    // False once the end is set and has passed; else while the owner exists.
    bool IsAlive() override;

    // Adds one plane at a world point; false (nothing added) past kMaxWarningPlanes or when the
    // pool has no particle.
    bool AddPlane(const std::array<float, 3>& position);
    void SetEnd(const SMsTimer& end);

    const std::vector<CParticle*>& Planes() const { return m_planes; }
    bool IsRising() const { return m_rising; }

private:
    std::vector<CParticle*> m_planes;
    // One direction for all planes: a plane that turns it changes it for the planes after it
    // in the same step too.
    bool m_rising = false;
    SMsTimer m_end;
    bool m_hasEnd = false;
};
