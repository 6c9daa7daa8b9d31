// The flares and streaks: the flare turned against the camera's heading, the streaks aimed at
// the target and pulled back against it, and a target on the effect itself.
#include "effect/recipes/routinefixture.h"

#include "3dlib/trigtables.h"

#include "effect/recipes/flarestreaks.h"
#include "effect/support/scopedeffectrandom.h"

#include <cmath>

namespace {

class FlareStreaksTest : public RoutineFixture {
protected:
    void SetUp() override
    {
        RoutineFixture::SetUp();
        // The angle tables, as the program fills them at start-up.
        BuildTrigTables();
    }
};

TEST_F(FlareStreaksTest, FlareFacesAgainstTheCameraHeading)
{
    view.PlaceYaw(30);
    CQenEffect& effect = FreshEffect();
    const auto launched = CallAt(effect, 0, [](CQenEffect& e) { recipe::LaunchFacingFlare(e, "effect\\alpha_center.tga"); });
    ASSERT_EQ(launched.size(), 1u);
    const SPrimPart& flare = launched[0]->m_part[0];
    EXPECT_EQ(flare.yaw, 330);
    EXPECT_EQ(flare.shortParam, 330);
    EXPECT_EQ(flare.spin, 180);
    EXPECT_EQ(flare.state, 1);
    EXPECT_EQ(launched[0]->m_part[1].state, 0);
}

TEST_F(FlareStreaksTest, StreaksAimAtTheTargetFromPulledBackStarts)
{
    const struct {
        const char* name;
        std::array<float, 3> offset;
        int direction;
    } cases[] = { { "target along +x", { 40, 0, 0 }, 0 }, { "target on the effect", { 0, 0, 0 }, 180 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Per streak: delay 10, scatter 50 and 50 (no offset: 0.08 * 50 - 4), pull-back 20 (3
        // units), length 25 (9), reach 50 (30 beyond the distance).
        std::vector<int> script;
        for (int layer = 0; layer < 4; ++layer) {
            script.insert(script.end(), { 10, 50, 50, 20, 25, 50 });
        }
        ScopedEffectRandom random(script);
        CQenEffect& effect = FreshEffect();
        effect.m_launchVec = { kMasterPos[0] + c.offset[0], kMasterPos[1] + c.offset[1], kMasterPos[2] + c.offset[2] };
        const auto launched = CallAt(effect, 0, recipe::LaunchStreakVolley);
        ASSERT_EQ(launched.size(), 1u);
        const CEffectPrim& prim = *launched[0];
        EXPECT_EQ(prim.m_offset, effect.m_launchVec);
        const float back = c.direction == 0 ? -3.0f : 3.0f;
        for (const SPrimPart& streak : prim.m_part) {
            EXPECT_EQ(streak.index, c.direction);
            EXPECT_EQ(streak.age, -55);
            EXPECT_NEAR(streak.quad.p[0][0], kMasterPos[0] + back, 1e-4);
            EXPECT_NEAR(streak.quad.p[0][2], kMasterPos[2], 1e-4);
            EXPECT_EQ(streak.quad.p[1], streak.quad.p[0]);
            EXPECT_FLOAT_EQ(streak.params[0], 9);
            EXPECT_FLOAT_EQ(streak.param, c.offset[0] + 30);
            EXPECT_EQ(streak.params[4], 2);
        }
    }
}

} // namespace
