// The sprite-particle effects: spears and spirits flying to their target, and the sprites that
// stand at or circle their owner while a status lasts.
#include "effectsprites.h"
#include "effecttestscene.h"

#include "effect/classes/spriteflighteffects.h"
#include "effect/classes/spriteparticle.h"
#include "effect/classes/spritestatuseffects.h"

#include <cmath>

namespace {

// Checks sprites that fly from a caster to a target and sprites that stay with their owner. A
// flight gets its direction and length from the two actors, so its tests place both, leave the
// target out, or put both on one spot. Expected values follow from the counted steps, with update
// n running at effect frame n - 1. Movement happens in Step and the decision to draw in Frame,
// which lets the marble test tell the two apart.
constexpr std::uint32_t kFlightCasterId = 5;
constexpr std::uint32_t kFlightTargetId = 6;

class SpriteFlightsStatusesTest : public EffectTestScene {
protected:
    template <class T> T* Make(int id, std::int32_t target = 0)
    {
        return dynamic_cast<T*>(mgr.CreateEffect(std::int32_t(kFlightCasterId), id, 0, 0, 0, target));
    }
};

TEST_F(SpriteFlightsStatusesTest, SpearsFlyTenUnitsAStepAndFadeFromTheTenthStep)
{
    AddActor(kFlightCasterId, { 0, 0, 0 });
    AddActor(kFlightTargetId, { 0, 0, 160 });
    auto* spears = Make<CStemSpearEffect>(1100, std::int32_t(kFlightTargetId));
    ASSERT_NE(spears, nullptr);
    ASSERT_EQ(spears->Sprites().size(), 4u);
    const std::uint64_t serial = spears->m_serial;
    const CSpriteParticle& first = *spears->Sprites()[0];
    const CSpriteParticle& last = *spears->Sprites()[3];
    EXPECT_FLOAT_EQ(first.m_frameDelay, 10.0f) << "160 units over 16 steps: a new frame every 10 steps";
    // Each spear's age starts 4 lower than the one before, so the fourth begins at -3 * 4 = -12
    // and waits twelve updates.
    EXPECT_EQ(last.m_age, -12) << "four spears four steps apart";

    Step(3);
    // Three updates of 10 units each; the full 160 units take 16.
    EXPECT_NEAR(first.m_offset[2], 30.0f, 1e-3f);
    EXPECT_NEAR(first.m_pos[1], -10.0f, 1e-4f);
    EXPECT_NEAR(last.m_offset[2], 0.0f, 1e-4f) << "a spear that has not started stays put";

    // The last spear starts at effect frame 12 and fades by 40 from frame 10 on.
    Step(10);
    EXPECT_EQ(last.m_alpha, 215) << "frame 12";
    Step(5);
    // Six fading steps have run: 255 - 6 * 40 = 15. The seventh would give -25, so alpha is held
    // at 0.
    EXPECT_EQ(last.m_alpha, 15) << "frame 17";
    Step();
    EXPECT_EQ(last.m_alpha, 0) << "frame 18";
    // 28 updates in all; the life check of the next step ends it.
    EXPECT_EQ(StepsLived(serial), 29 - 19);
}

TEST_F(SpriteFlightsStatusesTest, FlightsWithoutATargetActorEndAtOnce)
{
    AddActor(kFlightCasterId, { 0, 0, 0 });
    for (const int id : { 1100, 1128 }) {
        SCOPED_TRACE(id);
        // The target id is passed on, but no actor with that id is in the world.
        CEffect* flight = mgr.CreateEffect(std::int32_t(kFlightCasterId), id, 0, 0, 0, std::int32_t(kFlightTargetId));
        ASSERT_NE(flight, nullptr);
        EXPECT_EQ(StepsLived(flight->m_serial), 1);
    }
}

TEST_F(SpriteFlightsStatusesTest, AFlightOnItsTargetPointStaysWithoutANumberGoingWrong)
{
    AddActor(kFlightCasterId, { 0, 0, 0 });
    // Caster and target share one point, so the distance is 0 and dividing by it would put NaN
    // into the offset. Comparing with exactly 0 catches that, since NaN equals nothing.
    AddActor(kFlightTargetId, { 0, 0, 0 });
    auto* spirit = Make<CSvgSpiritEffect>(1128, std::int32_t(kFlightTargetId));
    ASSERT_NE(spirit, nullptr);
    ASSERT_EQ(spirit->Sprites().size(), 1u);
    Step(4);
    for (const float value : spirit->Sprites()[0]->m_offset) {
        EXPECT_EQ(value, 0.0f);
    }
    // The flight still lasts its 16 updates, and the step after them ends it: 16 - 4 + 1 = 13
    // remain.
    EXPECT_EQ(StepsLived(spirit->m_serial), 16 - 4 + 1);
}

TEST_F(SpriteFlightsStatusesTest, FacingFramesFollowTheAngleToTheCamera)
{
    const std::pair<int, int> marbles[] = { { 0, 10 }, { 90, 0 }, { 105, 1 }, { 359, 9 } };
    for (const auto& [v, frame] : marbles) {
        EXPECT_EQ(CSpriteMableEffect::FacingFrame(v), frame) << v;
    }
    // Frames are 45 degrees apart: 157.5 is frame 0, and two steps further 247.5 is frame 2.
    const std::pair<float, int> tunas[] = { { 0.0f, 5 }, { 157.5f, 0 }, { 247.5f, 2 } };
    for (const auto& [v, frame] : tunas) {
        EXPECT_EQ(CTunaPartyEffect::FacingFrame(v), frame) << v;
    }
}

TEST_F(SpriteFlightsStatusesTest, SpiritMarblesMoveAlwaysButShowOnlyWhileTheSwitchIsOn)
{
    for (const char* colour : { "green", "red", "blue" }) {
        // Each of the three marbles has its own colour, and all three files must exist before the
        // effect is made.
        WriteEffectSprite(root, std::string("이팩트\\su_spritemable\\su_spritemable_") + colour, 12);
    }
    AddActor(kFlightCasterId, { 0, 0, 0 });
    auto* marbles = Make<CSpriteMableEffect>(1096);
    ASSERT_NE(marbles, nullptr);
    ASSERT_EQ(marbles->Sprites().size(), 3u);
    ASSERT_NE(marbles->Sprites()[0]->Sprite(), nullptr);
    Step();
    // A copy, because the next step changes the particle's position in place.
    const std::array<float, 3> before = marbles->Sprites()[0]->m_pos;
    EXPECT_EQ(Frame(), 0u) << "the switch starts off";
    Step();
    EXPECT_NE(marbles->Sprites()[0]->m_pos, before);
    // No step follows, so the switch is read at drawing time and takes effect in the very next
    // frame.
    host.spiritMarbleShown = true;
    EXPECT_GT(Frame(), 0u);
}

TEST_F(SpriteFlightsStatusesTest, StatusSpritesStayWithTheirOwnerAndKeepTheirAnglesWithinATurn)
{
    AddActor(kFlightCasterId, { 0, 0, 0 });
    auto* tuna = Make<CTunaPartyEffect>(1097);
    auto* twist = Make<CRootTwistEffect>(1110);
    ASSERT_NE(tuna, nullptr);
    ASSERT_NE(twist, nullptr);
    ASSERT_EQ(twist->m_timedEvents.size(), 1u);
    EXPECT_EQ(twist->m_timedEvents[0].fileName, "effect\\su_roottwist.wav");
    Step(400);
    const float angle = tuna->Sprites()[0]->m_fWork[0];
    EXPECT_GE(angle, 0.0f);
    EXPECT_LT(angle, 6.2832f);
    // 400 steps of 0.05 make 20 radians, which is three full turns and about 1.15, so the stored
    // angle must have been wrapped.
    EXPECT_NEAR(std::fmod(400 * 0.05, 6.2831853), angle, 1e-3);
    EXPECT_NEAR(twist->Sprites()[0]->m_pos[1], 3.0f, 1e-5f);
    EXPECT_EQ(twist->Sprites()[0]->m_age, 400);
}

} // namespace
