/*
 * Lays out a square grid of looping clips around the effect's position and plays them until the
 * effect is released. Init takes the side length from the creation parameter and places the
 * clumps, after which their positions are not changed again. Update steps each clip and Render
 * draws them with the current view matrix.
 */
#include "effect/classes/nyanggrasseffect.h"

#include "effect/classes/ez2strparticle.h"
#include "effect/effectmemorymgr.h"
#include "world/view.h"

namespace nyanggrass {

constexpr float kSpacing = 5.0f;

int FieldSide(int level)
{
    switch (level) {
    case 1:
    case 2: return 5;
    case 3:
    case 4: return 7;
    case 5: return 9;
    // A level outside 1 to 5 gives a side of 0, so Init makes no clumps and the other methods have
    // nothing to loop over.
    default: return 0;
    }
}

} // namespace nyanggrass

CNyanggrassEffect::~CNyanggrassEffect()
{
    CNyanggrassEffect::Release();
}

void CNyanggrassEffect::Init()
{
    using namespace nyanggrass;
    m_side = FieldSide(m_param);
    // The sides are odd, so the halved whole number is the index of the middle clump. A side of 5
    // gives 5 * 2 = 10, and the offsets run from -10 to 10.
    const float centre = kSpacing * float(m_side / 2);
    for (int i = 0; i < m_side; ++i) {
        for (int j = 0; j < m_side; ++j) {
            auto* clump = AllocParticle<CEZ2STRParticle>(m_pos, 1);
            if (!clump) {
                continue;
            }
            clump->m_effectId = m_effectId;
            clump->m_index = 0;
            clump->m_row = 0;
            clump->m_endless = true;
            clump->m_pos = { m_pos[0] + kSpacing * float(j) - centre, m_pos[1], m_pos[2] + kSpacing * float(i) - centre };
            CParticle::ResetCorners(clump->m_corners);
            clump->SetFile("su_nyanggrass\\su_nyanggrass.str");
            m_clumps.push_back(clump);
        }
    }
}

void CNyanggrassEffect::Update()
{
    for (CEZ2STRParticle* clump : m_clumps) {
        clump->Step(0, 0, 0);
        ++clump->m_age;
    }
}

void CNyanggrassEffect::Render()
{
    const CView* view = EffectView();
    if (!view) {
        return;
    }
    for (CEZ2STRParticle* clump : m_clumps) {
        clump->Render(view->ViewMatrix());
    }
}

void CNyanggrassEffect::Release()
{
    for (CEZ2STRParticle* clump : m_clumps) {
        FreeParticle(clump);
    }
    m_clumps.clear();
}
