#pragma once

#include "effect/effect.h"

class CParticle;

// The base of the bobbing pictures over an actor (the kiss, the pocket): one quad that sways
// up and down and breathes in width with a one-degree-a-step angle, until its owner is gone.
// No effect id makes them. The particle is owned from Init to Release. Main thread only.
class CBobbingQuadEffect : public CEffect {
public:
    // The look of one kind of picture.
    struct SLook {
        const char* texture;
        int red;
        int green;
        int blue;
        int alpha;
        // Per step: height change = -cos(angle) x heightStep, width change = cos(angle) x widthStep.
        float heightStep;
        float widthStep;
        // The quad's scale is (baseWidth + width, height, 1).
        float baseWidth;
        float height;
    };

    ~CBobbingQuadEffect() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return IsOwnerAlive(); }

    const CParticle* Particle() const { return m_particle; }
    float HeightOffset() const { return m_heightOffset; }

protected:
    explicit CBobbingQuadEffect(const SLook& look);

private:
    const SLook& m_look;
    CParticle* m_particle = nullptr;
    int m_angle = 0;
    float m_heightOffset = 0;
    float m_width = 0;
};
