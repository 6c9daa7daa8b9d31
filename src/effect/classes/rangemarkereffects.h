#pragma once

#include "effect/effect.h"

#include <array>
#include <vector>

class CParticle;

// Markers and petals on the ground around an owner or a position. The particles are pooled
// quads owned from Init to Release. Main thread only.

// Effect 1007: one caltrop marker on every ground cell within the cell range of its ground
// skill owner, standing on the ground and turned to the camera. The range is limited to
// 0..kMaxCaltropRange; an owner that is no ground skill counts as range 0, and without an
// owner no marker is made. Lives while its owner exists.
class CCellRangeEffect final : public CEffect {
public:
    ~CCellRangeEffect() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return IsOwnerAlive(); }

    const std::vector<CParticle*>& Markers() const { return m_markers; }

private:
    float m_cellSize = 5.0f;
    std::vector<CParticle*> m_markers;
};

// Effect 991: a square of seven by seven cells lying flat at the effect's position for 300
// steps.
class CSquareRangeEffect final : public CEffect {
public:
    ~CSquareRangeEffect() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return !IsLifeOver(); }

    const std::vector<CParticle*>& Markers() const { return m_markers; }

private:
    float m_cells = 1.0f;
    std::vector<CParticle*> m_markers;
};

// Effect 1013: sixteen petals that wait below the owner, then rise around it, drift sideways
// and fade, over and over. Lives while its owner exists.
class CCherryBlossomEffect final : public CEffect {
public:
    CCherryBlossomEffect();
    ~CCherryBlossomEffect() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return IsOwnerAlive(); }

    static constexpr int kPetals = 16;
    const std::vector<CParticle*>& Petals() const { return m_petals; }
    // The offset of a petal from the effect's position (column + 4 x row).
    std::array<float, 3>& Offset(int petal) { return m_offsets[std::size_t(petal)]; }

    // One drift step of an angle toward its target (whole degrees): 3 up while the target is
    // ahead, else 2 down; a target within 3 is chosen anew from the angle before the step.
    static void DriftAngle(float& angle, float& target);

private:
    void StepPetal(CParticle& petal, float pitch);

    std::array<std::array<float, 3>, kPetals> m_offsets {};
    std::vector<CParticle*> m_petals;
};
