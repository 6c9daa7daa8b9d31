#pragma once

#include "effect/effect.h"

#include <string>
#include <vector>

class CParticle;

// Effect 1056, the floor circle: two flat circles of half-size 5, half a turn apart, spinning
// 6 degrees a step. Can be recoloured and re-textured at any time. Lives while its owner
// exists. The particles are owned from Init to Release. Main thread only.
class CCommonFloorEffect final : public CEffect {
public:
    using CEffect::CEffect;
    ~CCommonFloorEffect() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return IsOwnerAlive(); }
    // Both circles; -1 keeps a component.
    void SetColor(int red, int green, int blue) override;
    void SetTexture(std::string fileName) override;

    const std::vector<CParticle*>& Circles() const { return m_circles; }

private:
    std::vector<CParticle*> m_circles;
};
