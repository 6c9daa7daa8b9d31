// The star rings: their alpha course, the ring's growth and the sounds of the shrinking ring.
#include "effecttestscene.h"

#include "3dlib/trigtables.h"
#include "effect/classes/staremperoreffect.h"
#include "effect/particle.h"

#include <cmath>

namespace {

// Compares the growing ring, id 1202, with the shrinking one, id 1203. AlphaAt and StepValue take
// an age as argument, so the whole course can be checked without stepping, while radius and matrix
// are read from particles after real updates. Only the shrinking ring queues sounds.
class StarEmperorEffectTest : public EffectTestScene {
protected:
    CStarEmperorEffect* Make(int id)
    {
        return dynamic_cast<CStarEmperorEffect*>(mgr.CreateEffect(0, id, 0, 0, 0));
    }
};

TEST_F(StarEmperorEffectTest, TheGrowingRingRisesToFullAlphaAndFadesOut)
{
    BuildTrigTables();
    CStarEmperorEffect* ring = Make(1202);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->Patches().size(), 72u);
    ASSERT_EQ(ring->Segments().size(), 10u);
    Step();
    const CParticle& segment = *ring->Segments()[0];
    // One update takes a sixtieth off 1.75, giving about 1.7208.
    EXPECT_NEAR(segment.m_corners[0].x, 1.75f - 1.75f / 60.0f, 1e-4f) << "outer radius after one update";
    EXPECT_EQ(segment.m_corners[2].x, 0.0f) << "no inner radius while the ring is narrow";
    EXPECT_EQ(segment.m_alpha, 17);
    // Alpha climbs 17 a frame, so age 0 shows 17 and age 14 reaches 15 * 17 = 255. Another 15
    // steps down bring it to 0 at age 29.
    EXPECT_EQ(ring->AlphaAt(14), 255);
    EXPECT_EQ(ring->AlphaAt(29), 0);
    EXPECT_TRUE(ring->m_timedEvents.empty()) << "only the shrinking ring has sounds";
}

TEST_F(StarEmperorEffectTest, TheShrinkingRingKeepsItsAlphaInRangeAndVanishesAtMidLife)
{
    CStarEmperorEffect* ring = Make(1203);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->StepValue(0), 30);
    EXPECT_EQ(ring->StepValue(30), 0);
    for (int age = 0; age < 60; ++age) {
        const int alpha = ring->AlphaAt(age);
        EXPECT_GE(alpha, 0) << age;
        EXPECT_LE(alpha, 255) << age;
    }
    EXPECT_EQ(ring->AlphaAt(15), 255) << "full at a quarter of the life";
    EXPECT_EQ(ring->AlphaAt(30), 0) << "gone at mid-life";
    // The 31st update runs at age 30, where StepValue is 0. The matrix then scales by nothing, so
    // even the point 1, 0, 0 lands on x = 0.
    Step(31);
    const CParticle& patch = *ring->Patches()[0];
    EXPECT_EQ(patch.m_matrix.Apply(std::array<float, 3> { 1, 0, 0 }.data())[0], 0.0f) << "sphere shrunk to nothing";

    ASSERT_EQ(ring->m_timedEvents.size(), 2u);
    EXPECT_EQ(ring->m_timedEvents[0].frame, 1);
    EXPECT_EQ(ring->m_timedEvents[0].fileName, "effect\\wizard_fire_pillar_a.wav");
    EXPECT_EQ(ring->m_timedEvents[1].frame, 31);
    EXPECT_EQ(ring->m_timedEvents[1].fileName, "effect\\wizard_fire_pillar_b.wav");
}

} // namespace
