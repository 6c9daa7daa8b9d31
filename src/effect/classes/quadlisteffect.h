#pragma once

#include "effect/effect.h"

#include <vector>

class CParticle;

// The base of the effect classes whose look is one list of pooled quads: the list is owned
// from Init to Release, and whatever is still in it goes back to its pool when the effect is
// released or deleted. A class with more lists frees them in its own Release and destructor,
// having called this one's first. Main thread only.
class CQuadListEffect : public CEffect {
public:
    ~CQuadListEffect() override;
    void Release() override;
    const std::vector<CParticle*>& Quads() const { return m_quads; }

protected:
    std::vector<CParticle*> m_quads;
};
