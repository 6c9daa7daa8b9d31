#pragma once

#include "effect/classes/straightflight.h"
#include "effect/effect.h"

#include <array>

class CEZ2STRParticle;

// The base of the clip shots (the triangle-shot arrow, the cart cannon): one looping clip that
// waits out a start delay, then flies in a straight line from the effect's start to its target
// in a fixed number of steps. Made without an owner; a shot without a target actor ends at its
// first life check, since it would fly toward the world's origin. The particle is owned from
// Init to Release. Main thread only.
class CClipShotEffect : public CEffect {
public:
    ~CClipShotEffect() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override;
    void SetStartDelay(int milliseconds) override { m_startDelay = milliseconds; }

    const CEZ2STRParticle* Particle() const { return m_particle; }
    float SpeedFactor() const { return m_flight.SpeedFactor(); }
    int Counter() const { return m_counter; }
    const std::array<float, 3>& StepVector() const { return m_flight.Step(); }

protected:
    // clipName plays with its "mineffect\" variant in the minimal-effect mode.
    CClipShotEffect(const char* clipName, float steps);

private:
    // The clip's turn in degrees for the flight's heading (view angle included, 0..360).
    virtual float ClipRotation(float heading) const = 0;

    const char* m_clipName;
    float m_steps;
    CEZ2STRParticle* m_particle = nullptr;
    int m_counter = 0;
    int m_startDelay = 0;
    CStraightFlight m_flight;
};
