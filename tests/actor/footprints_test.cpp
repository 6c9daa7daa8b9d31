// The footprints of a walking character: the two prints per period at the last print's place,
// their turn, nothing while standing, the drawing cycle of kind 2 and frames without a step.
#include "actorfixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class FootprintsTest : public ActorFixture {
protected:
    struct SPrint {
        int effectId;
        int value;
        std::array<float, 3> pos;
        float angle;
    };
    std::vector<SPrint> Prints() const
    {
        std::vector<SPrint> prints;
        for (std::size_t i = 0; i < m_host.dummyEffects.size(); ++i) {
            prints.push_back({ m_host.dummyEffects[i].first, m_host.dummyEffects[i].second,
                m_host.dummyEffectPlaces[i].first, m_host.dummyEffectPlaces[i].second });
        }
        return prints;
    }
    // Moves the actor by (dx, dz) before each of `steps` calls.
    void Walk(TestActor& actor, int kind, int steps, float dx, float dz)
    {
        for (int step = 0; step < steps; ++step) {
            actor.m_pos[0] += dx;
            actor.m_pos[2] += dz;
            actor.LaunchTrailEffect(kind);
        }
    }
};

TEST_F(FootprintsTest, WalkingLeavesALeftThenARightPrintEachPeriod)
{
    m_host.stepsThisFrame = 1;
    const struct {
        float dx, dz;
        float angle;
    } directions[] = { { 1, 0, 135 }, { 0, 1, 225 }, { -1, 0, 315 }, { 0, -1, 45 }, { 1, 1, 180 } };
    for (const auto& d : directions) {
        SCOPED_TRACE(d.angle);
        m_host.dummyEffects.clear();
        m_host.dummyEffectPlaces.clear();
        TestActor actor;
        Walk(actor, 1, 24, d.dx, d.dz);
        const std::vector<SPrint> prints = Prints();
        ASSERT_EQ(prints.size(), 2u);
        EXPECT_EQ(prints[0].effectId, 326);
        EXPECT_EQ(prints[1].effectId, 327);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(prints[i].value, 333);
            EXPECT_FLOAT_EQ(prints[i].angle, d.angle);
            const float steps = 12.0f * float(i + 1);
            EXPECT_EQ(prints[i].pos, (std::array<float, 3> { d.dx * steps, 0, d.dz * steps }));
        }
        EXPECT_EQ(actor.m_trailSteps, 24);
        // The counter wraps past 24 and starts the next period.
        Walk(actor, 1, 12, d.dx, d.dz);
        EXPECT_EQ(Prints().size(), 3u);
        EXPECT_EQ(actor.m_trailSteps, 12);
    }
}

TEST_F(FootprintsTest, StandingStillLeavesNoPrintButMovesTheLastPlace)
{
    m_host.stepsThisFrame = 1;
    TestActor actor;
    actor.m_pos = { 5, 0, 7 };
    // The first moment sees the move from the origin; the next ones see none.
    Walk(actor, 1, 48, 0, 0);
    ASSERT_EQ(m_host.dummyEffects.size(), 1u);
    EXPECT_EQ(m_host.dummyEffects[0].first, 326);
    EXPECT_EQ(actor.m_trailPos, (std::array<float, 3> { 5, 0, 7 }));
    // Moved by hand between two moments, the print measures from the last moment's place.
    actor.m_pos = { 5, 0, 9 };
    Walk(actor, 1, 12, 0, 0);
    ASSERT_EQ(m_host.dummyEffects.size(), 2u);
    EXPECT_FLOAT_EQ(m_host.dummyEffectPlaces[1].second, 225);
}

TEST_F(FootprintsTest, KindTwoPrintsOnlyLateInTheDrawingCycle)
{
    m_host.stepsThisFrame = 1;
    TestActor actor;
    actor.m_trailCycle = 7;
    Walk(actor, 2, 14, 1, 0);
    EXPECT_TRUE(m_host.dummyEffects.empty());
    // The counter and the last place went on all the same.
    EXPECT_EQ(actor.m_trailSteps, 14);
    EXPECT_EQ(actor.m_trailPos, actor.m_pos);
    actor.m_trailCycle = 8;
    Walk(actor, 2, 14, 1, 0);
    const std::vector<SPrint> prints = Prints();
    ASSERT_EQ(prints.size(), 2u);
    EXPECT_EQ(prints[0].effectId, 447);
    EXPECT_EQ(prints[1].effectId, 448);
    EXPECT_EQ(prints[1].value, 333);
}

TEST_F(FootprintsTest, FramesWithoutALogicStepChangeNothing)
{
    m_host.stepsThisFrame = 0;
    TestActor actor;
    Walk(actor, 1, 30, 1, 0);
    EXPECT_EQ(actor.m_trailSteps, 0);
    EXPECT_EQ(actor.m_trailPos, (std::array<float, 3> {}));
    EXPECT_TRUE(m_host.dummyEffects.empty());
}

} // namespace
