#pragma once

#include "effect/effect.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CParticle;

// The emitter effect (974): a fixed set of pooled quad particles sprayed from a point. Every
// step some inactive particles start at a random rate; each active one moves with its own
// random velocity plus a common acceleration, fades in over its first second and out over its
// last, and retires at the end of its life. The map's effect-tool script and the game mode
// tune the fields after creation. Particles are owned from Init to Release; main thread only.
class CEmitterEffect : public CEffect {
public:
    CEmitterEffect();
    ~CEmitterEffect() override;

    void Init() override;
    // Near the player (under 130 units) emission runs; beyond it pauses, and the effect is
    // culled once no particle is active. Returns whether emission paused.
    bool UpdateCulling() override;
    void Update() override;
    void Render() override;
    void Release() override;
    // False once a set life limit (steps) has passed; else whether the owner exists.
    bool IsAlive() override;
    // Starts every particle again with the current values; active flags stay.
    void Reset() override;
    // Numbers 1-14 and 43 of both emitter natives, 45 and 46 of "SetEmitterInfo" only.
    void ApplyToolParam(std::string_view function, int number, std::span<const double> values,
        std::string_view text) override;

    // A new particle count (limited to 0..kMaxEmitterParticles) replaces every particle; the
    // current count changes nothing.
    void SetParticleCount(int count);
    // A new speed factor goes into every particle at once.
    void SetSpeed(float speed);

    std::size_t ActiveCount() const { return m_activeCount; }
    const std::vector<CParticle*>& Particles() const { return m_particles; }

    std::array<float, 3> m_velocityMin { -2, 2, -2 };
    std::array<float, 3> m_velocityMax { 2, -1, 2 };
    std::array<float, 3> m_acceleration { 0.7f, -2, 1 };
    std::array<float, 3> m_spread { -1, 2, -1 };
    float m_emitRemainder = 0;
    float m_timeStep = 1.0f / 60.0f;
    float m_sizeMin = 3;
    float m_sizeMax = 8;
    float m_lifeMin = 5;
    float m_lifeMax = 10;
    float m_rateMin = 20;
    float m_rateMax = 100;
    int m_colorRed = 255;
    int m_colorGreen = 255;
    int m_colorBlue = 255;
    // Stored, never drawn.
    int m_colorAlpha = 255;
    std::string m_textureName = "smoke2.bmp";
    // -1 keeps the particle's own blend.
    int m_particleSrcBlend = 5;
    int m_particleDestBlend = 2;
    int m_particleCount = 40;
    float m_particleSpeed = 1.0f;
    std::uint8_t m_depthTest = 1;
    // 0: quads face the camera; 1: they keep the rotation m_angles (whole degrees).
    std::uint8_t m_fixedOrientation = 0;
    std::array<float, 3> m_angles {};
    // Steps after which the effect ends; -1 or 0: none.
    int m_lifeLimit = -1;
    bool m_emitPaused = false;

protected:
    // Sets a particle up for a new life at the emitter.
    virtual void InitParticle(CParticle& particle);
    // One step of the particle at an index of Particles(), active or not.
    virtual void UpdateParticle(std::size_t index);
    void MoveParticle(CParticle& particle);

private:
    bool IsNearPlayer() const;
    // The number of particles to start this step, the fraction carried to the next.
    int EmissionThisStep();

    std::vector<CParticle*> m_particles;
    // One flag per particle of m_particles.
    std::vector<std::uint8_t> m_active;
    std::size_t m_activeCount = 0;
};
