#pragma once

#include "effect/effect.h"

#include <string>
#include <vector>

class CParticle;

// Effects 1186 to 1191: three turning curtains of light around a dropped item of a random-option
// grade, in a colour by id. The item's object id is the owner; the effect lives while the world
// still holds that item. Main thread only.
class CRandomOptEffect final : public CEffect {
public:
    ~CRandomOptEffect() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override;
    // Applied to every segment.
    void SetColor(int red, int green, int blue) override;
    void SetTexture(std::string fileName) override;

    // The segments, curtain by curtain, 22 each.
    const std::vector<CParticle*>& Segments() const { return m_segments; }

    static constexpr int kCurtains = 3;
    static constexpr int kSegmentsPerCurtain = 22;

private:
    std::vector<CParticle*> m_segments;
};
