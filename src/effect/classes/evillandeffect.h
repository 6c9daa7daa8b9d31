#pragma once

#include "effect/effect.h"

#include <vector>

class CMultiTexParticle;

// Effect 1555, the tainted ground: N x N attribute cells (half a ground cell each way)
// centred on the effect's cell, each drawn with its share of one ground picture that scrolls
// slowly under a fixed alpha mask, at the cells' own corner heights. N is the creation
// parameter (twice the server's cell range), limited to 0..kMaxEvilLandSide; a side below 1
// makes no cells. Lives while its owner exists. The cells are owned from Init to Release.
// Main thread only.
class CEvilLandEffect final : public CEffect {
public:
    using CEffect::CEffect;
    ~CEvilLandEffect() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return IsOwnerAlive(); }

    // The first cell of a patch of `side` cells centred on `centre`: an even side reaches one
    // cell further to the negative side.
    static int FirstCell(int centre, int side) { return centre - side / 2; }

    const std::vector<CMultiTexParticle*>& Cells() const { return m_cells; }
    int Side() const { return m_side; }

private:
    std::vector<CMultiTexParticle*> m_cells;
    int m_side = 0;
};
