// Swirling ribbons and storm rings, and the drifting petals and chimney smoke.
#include "effectsprites.h"
#include "effecttestscene.h"

#include "3dlib/trigtables.h"
#include "effect/classes/driftspriteeffects.h"
#include "effect/classes/ribboneffects.h"
#include "effect/classes/spriteparticle.h"
#include "effect/particle.h"

namespace {

// Follows ribbon, ring and drifting sprite effects from creation to their end, checking alpha,
// spread and draw counts at chosen ages. Step advances the scene, Frame draws it and returns how
// much was drawn, and StepsLived runs an effect out to count its remaining steps. The first step
// runs at age 0, so the age of the latest update is one less than the steps taken. Effects belong
// to the actor that SetUp adds at the origin, except the petals, which have no owner.
constexpr std::uint32_t kRibbonOwnerId = 5;

class RibbonsDriftsTest : public EffectTestScene {
protected:
    void SetUp() override
    {
        EffectTestScene::SetUp();
        BuildTrigTables();
        owner = AddActor(kRibbonOwnerId, { 0, 0, 0 });
    }

    template <class T> T* Make(int id)
    {
        return dynamic_cast<T*>(mgr.CreateEffect(std::int32_t(kRibbonOwnerId), id, 0, 0, 0));
    }

    SceneActor* owner = nullptr;
};

TEST_F(RibbonsDriftsTest, RibbonsWidenTheirSpreadAndFadeInAndOut)
{
    auto* kick = Make<CStormKickEffect>(1223);
    ASSERT_NE(kick, nullptr);
    EXPECT_TRUE(kick->StormRings().empty());
    ASSERT_EQ(kick->Ribbons().size(), 2u * 4u * 21u);
    const CParticle& segment = *kick->Ribbons()[5];
    Step(10);
    EXPECT_EQ(segment.m_iWork[2], 60);
    Step(21);
    EXPECT_EQ(segment.m_alpha, 93) << "age 30";
    // The spread widens by 3 a step: 60 + 21 * 3 = 123. Another 29 steps would bring 210, so the
    // next check proves the stop at 180.
    EXPECT_EQ(segment.m_iWork[2], 123);
    Step(29);
    // Alpha falls by 3 a step from age 30: 93 - 29 * 3 = 6.
    EXPECT_EQ(segment.m_alpha, 6) << "what it shows as the effect ends";
    EXPECT_EQ(segment.m_iWork[2], 180) << "the spread stops at 180";
    EXPECT_EQ(StepsLived(kick->m_serial), 1);
}

TEST_F(RibbonsDriftsTest, TheFunnelSpinsItsOwnerFourTurnsAndTurnsItsRings)
{
    auto* kick = Make<CStormKickEffect>(435);
    ASSERT_NE(kick, nullptr);
    ASSERT_EQ(kick->StormRings().size(), 10u);
    ASSERT_EQ(kick->m_timedEvents.size(), 1u);
    EXPECT_EQ(kick->m_timedEvents[0].frame, 5);
    const CParticle& top = *kick->StormRings()[0];
    const CParticle& low = *kick->StormRings()[9];
    EXPECT_NEAR(std::hypot(top.m_corners[0].x, top.m_corners[0].z), 40.0f, 1e-3f);
    EXPECT_NEAR(std::hypot(low.m_corners[0].x, low.m_corners[0].z), 18.4f, 1e-3f);
    EXPECT_FLOAT_EQ(top.m_corners[0].y, -51.0f);
    EXPECT_FLOAT_EQ(low.m_corners[0].y, -6.0f);
    float turned = 0;
    float last = owner->m_dirAngle;
    for (int step = 0; step < 60; ++step) {
        Step();
        float change = owner->m_dirAngle - last;
        // The direction wraps at 360, so a turn from 350 to 14 reads as -336 and becomes 24. This
        // holds only while the owner turns forward by less than a full circle each step; 60 steps
        // of 24 degrees make the four turns.
        if (change < 0) {
            change += 360;
        }
        turned += change;
        last = owner->m_dirAngle;
    }
    EXPECT_FLOAT_EQ(turned, 4 * 360.0f);
    EXPECT_EQ(top.m_alpha, 41) << "level from age 40 to 60";
    EXPECT_EQ(StepsLived(kick->m_serial), 41);
}

TEST_F(RibbonsDriftsTest, RotatingLinesDrawAllButTheHeadOfEachStrand)
{
    auto* lines = Make<CRotateLineEffect>(986);
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->Ribbons().size(), 84u);
    Step();
    // 84 segments are four strands of 21. The head of each strand is not drawn, which leaves 80.
    EXPECT_EQ(Frame(), 80u);
    const CParticle& head = *lines->Ribbons()[0];
    const CParticle& next = *lines->Ribbons()[1];
    EXPECT_EQ(head.m_corners[0].x, -1.0f) << "the head's joining corners stay on the unit square";
    EXPECT_EQ(next.m_corners[0].x, head.m_corners[1].x) << "the next segment joins the head's edge";
    EXPECT_EQ(next.m_alpha, head.m_alpha + 1) << "one higher than the segment before while fading in";
    EXPECT_EQ(head.m_red, 50);
    EXPECT_EQ(head.m_destBlend, 6);
}

TEST_F(RibbonsDriftsTest, ScatteredPetalsFadeOutByFrame83)
{
    auto* scatter = dynamic_cast<CScatterEffect*>(mgr.CreateEffect(0, 1002, 0, 0, 0));
    ASSERT_NE(scatter, nullptr);
    ASSERT_EQ(scatter->Sprites().size(), 50u);
    const CSpriteParticle& petal = *scatter->Sprites()[0];
    Step(83);
    EXPECT_EQ(petal.m_alpha, 1);
    Step();
    EXPECT_EQ(petal.m_alpha, 0);
    // For a petal m_frameDelay holds the distance fallen per step. The height in the matrix starts
    // at -40, so 84 steps move it by 84 times that speed.
    EXPECT_NEAR(petal.m_matrix.m[10] + 40.0f, 84.0f * petal.m_frameDelay, 1e-3f) << "falls by its speed";
}

TEST_F(RibbonsDriftsTest, SmokeShowsNothingForFiftyStepsThenOneToFourPuffs)
{
    // The sprite file has to exist before the smoke is created, or the puffs would have no picture
    // to draw.
    WriteEffectSprite(root, "이팩트\\굴뚝연기", 3);
    auto* smoke = Make<CSmokeEffect>(44);
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->m_effectId, 44);
    ASSERT_EQ(smoke->Sprites().size(), 4u);
    for (int step = 1; step <= 50; ++step) {
        Step();
        ASSERT_EQ(Frame(), 0u) << step;
    }
    Step();
    EXPECT_GT(Frame(), 0u);
    for (int step = 0; step < 500; ++step) {
        Step();
        EXPECT_GE(smoke->VisibleCount(), 1);
        EXPECT_LE(smoke->VisibleCount(), 4);
    }
}

} // namespace
