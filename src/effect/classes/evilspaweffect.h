#pragma once

#include "effect/effect.h"

#include <array>
#include <string>
#include <vector>

class CParticle;

// Effect 1039, the paw: one camera-facing picture 40 units above the effect, flipped by a half
// turn, cycling through 20 textures. The map's effect-tool script steers it (scale, frame
// delay, offset); it never ends by itself. The particle is owned from Init to Release. Main
// thread only.
class CEvilsPawEffect final : public CEffect {
public:
    using CEffect::CEffect;
    ~CEvilsPawEffect() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return true; }
    // Back to the first texture with the stored frame delay and scale.
    void Reset() override;
    // Number 8 sets the scale, 11 the frame delay (both applied by the next Reset), 44 the
    // offset from the effect (three values).
    void ApplyToolParam(std::string_view function, int number, std::span<const double> values,
        std::string_view text) override;

    const std::vector<CParticle*>& Particles() const { return m_particles; }
    // The texture the next update shows; empty before Init.
    std::string CurrentTextureName() const
    {
        return m_textureNames.empty() ? std::string() : m_textureNames[std::size_t(m_frameIndex)];
    }
    int Scale() const { return m_scale; }
    int FrameDelay() const { return m_frameDelay; }
    const std::array<float, 3>& Offset() const { return m_offset; }

private:
    void Dress(CParticle& particle) const;

    std::vector<CParticle*> m_particles;
    int m_frameDelay = 5;
    int m_scale = 50;
    int m_frameCountdown = 5;
    std::array<float, 3> m_offset { 0, -40.0f, 0 };
    std::vector<std::string> m_textureNames;
    int m_frameIndex = 0;
};
