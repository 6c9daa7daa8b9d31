// The missile recipes: aiming, colours and alphas of the fireballs, the spark fans' spin
// angles and the fire-arrow rain's level arithmetic.
#include "routinefixture.h"

#include "effect/recipes/missiles.h"
#include "effect/support/scopedeffectrandom.h"

#include <cmath>
#include <vector>

namespace {

// Calls the missile routines on chosen frames and compares the aim, colour, alpha and speed of
// what they launch with worked numbers. The target is the effect's m_launchVec, and the heading
// follows from where it lies relative to the master. The fireball, volley and spark-fan tests call
// through CallAt and read the returned primitives. The fire-arrow tests also follow state that the
// routine keeps on the effect between frames, namely its level, angles and state flag, so their
// frames run in order on one effect.
class MissilesTest : public RoutineFixture {
protected:
    // The effect's target 40 units straight toward negative z from the master.
    CQenEffect& AimedEffect()
    {
        CQenEffect& effect = FreshEffect();
        effect.m_launchVec = { kMasterPos[0], 0, kMasterPos[2] - 40 };
        return effect;
    }
};

TEST_F(MissilesTest, FireBallsFadeFromWhiteToOrangeAndReachTheTarget)
{
    CQenEffect& effect = AimedEffect();
    struct SBall {
        int frame;
        int red, green, blue;
        float alpha;
    };
    // One ball every four frames from 20 to 32. The first is white and nearly opaque; the later
    // ones share one orange and lose 50 alpha each time: 180, 130, 80.
    const SBall balls[] = { { 20, 255, 255, 255, 254 }, { 24, 246, 199, 76, 180 }, { 28, 246, 199, 76, 130 },
        { 32, 246, 199, 76, 80 } };
    for (const SBall& ball : balls) {
        SCOPED_TRACE(ball.frame);
        const auto prims = CallAt(effect, ball.frame, recipe::ProcessFireBall);
        ASSERT_EQ(prims.size(), 1u);
        const CEffectPrim& p = *prims[0];
        EXPECT_EQ(std::vector<int>({ p.m_red, p.m_green, p.m_blue }), std::vector<int>({ ball.red, ball.green, ball.blue }));
        EXPECT_FLOAT_EQ(p.m_alpha, ball.alpha);
        // The 40 units to the target are covered in 20 frames, 2 a frame; the sign is negative
        // because the missile moves against its own axis.
        EXPECT_FLOAT_EQ(p.m_speed, -40.0f / 20);
        EXPECT_FLOAT_EQ(p.m_scale, 1.3f);
        EXPECT_NEAR(p.m_dirAngle, 180, 1e-3); // facing 0 toward the target, turned along the flight
    }
    // The frame before the first ball, a frame between two balls and the frame after the last.
    for (const int idle : { 19, 21, 33 }) {
        EXPECT_TRUE(CallAt(effect, idle, recipe::ProcessFireBall).empty());
    }
}

TEST_F(MissilesTest, FireBallFacingWrapsBehindAndATargetAtTheMasterStandsStill)
{
    CQenEffect& effect = FreshEffect();
    effect.m_launchVec = { kMasterPos[0] + 30, 0, kMasterPos[2] }; // toward positive x: facing 90
    const auto side = CallAt(effect, 20, recipe::ProcessFireBall);
    ASSERT_EQ(side.size(), 1u);
    EXPECT_NEAR(side[0]->m_dirAngle, 90, 1e-3);
    // m_angle carries the facing negated, while m_dirAngle is 180 less the facing; at a facing of
    // 90 the two differ only in sign.
    EXPECT_NEAR(side[0]->m_angle, -90, 1e-3);
    effect.m_launchVec = { kMasterPos[0] - 30, 0, kMasterPos[2] }; // facing 270: 180 - 270 + 360
    EXPECT_NEAR(CallAt(effect, 24, recipe::ProcessFireBall)[0]->m_dirAngle, 270, 1e-3);
    effect.m_launchVec = kMasterPos;
    // No distance is left to cover, so the speed is 0 and the missile stays where it is.
    EXPECT_FLOAT_EQ(CallAt(effect, 28, recipe::ProcessFireBall)[0]->m_speed, 0);
}

TEST_F(MissilesTest, VolleyFansTurnFiveDegreesEachWayWithFallingAlphas)
{
    CQenEffect& effect = AimedEffect();
    struct SFrame {
        int frame;
        float facing; // after the turn along the flight: 180 - facing
        int red, green, blue;
        float alpha;
    };
    // The volley comes in three pairs, with facings 0, 355 and 5, which is straight ahead and five
    // degrees to either side. Within a pair the alpha falls from 200 to 80.
    const SFrame frames[] = {
        { 0, 180, 155, 155, 255, 200 }, { 3, 180, 155, 155, 255, 80 },
        { 6, 180 - 355, 155, 255, 155, 200 }, { 9, 180 - 355, 155, 255, 155, 80 },
        { 12, 175, 255, 155, 155, 200 }, { 15, 175, 255, 155, 155, 80 },
    };
    for (const SFrame& f : frames) {
        SCOPED_TRACE(f.frame);
        const auto prims = CallAt(effect, f.frame, recipe::ProcessFireBallVolley);
        ASSERT_EQ(prims.size(), 1u);
        // A negative angle is brought back into one turn: 180 - 355 = -175 becomes 185.
        const float expected = f.facing < 0 ? f.facing + 360 : f.facing;
        EXPECT_NEAR(prims[0]->m_dirAngle, expected, 1e-3);
        EXPECT_EQ(prims[0]->m_red, f.red);
        EXPECT_EQ(prims[0]->m_green, f.green);
        EXPECT_FLOAT_EQ(prims[0]->m_alpha, f.alpha);
        EXPECT_FLOAT_EQ(prims[0]->m_scale, 1.0f);
    }
    for (const int idle : { 4, 5, 10, 16 }) {
        EXPECT_TRUE(CallAt(effect, idle, recipe::ProcessFireBallVolley).empty());
    }
}

TEST_F(MissilesTest, SparkFanSpinsItsSparksAQuarterTurnApart)
{
    struct SCase {
        int count;
        std::vector<float> rolls;
    };
    // The rolls start at -90 and go up by 90 for each spark, so a single spark has -90 and not 0.
    // A count of zero or below launches nothing.
    for (const SCase& c : { SCase { 3, { -90, 0, 90 } }, SCase { 1, { -90 } }, SCase { 0, {} }, SCase { -2, {} } }) {
        SCOPED_TRACE(c.count);
        CQenEffect& effect = AimedEffect();
        std::vector<float> rolls;
        for (const CEffectPrim* spark : CallAt(effect, 0, [&](CQenEffect& e) { recipe::LaunchSparkFan(e, c.count); })) {
            rolls.push_back(spark->m_roll);
            EXPECT_EQ(spark->m_red, 250);
            EXPECT_FLOAT_EQ(spark->m_radius, 40);
            // Twice the pace that would cover the 40 units in 60 frames, about 1.33 a frame.
            EXPECT_FLOAT_EQ(spark->m_speed, 40.0f / 60 * 2);
            EXPECT_NEAR(spark->m_jitter[2], 1, 1e-5); // (0, 0, 1) under heading 0
            EXPECT_EQ(spark->m_axis, spark->m_jitter);
        }
        EXPECT_EQ(rolls, c.rolls);
        EXPECT_TRUE(CallAt(effect, 1, [&](CQenEffect& e) { recipe::LaunchSparkFan(e, c.count); }).empty());
    }
    CQenEffect& wide = AimedEffect();
    const auto blue = CallAt(wide, 0, recipe::LaunchSparkFanWide);
    ASSERT_EQ(blue.size(), 3u);
    EXPECT_EQ(blue[0]->m_blue, 250);
    EXPECT_EQ(blue[0]->m_red, 100);
}

TEST_F(MissilesTest, FireArrowLevelCountsArrowsAndALandingRingsOnce)
{
    // With zeros for all draws the scattered positions become fixed, which is what allows exact
    // numbers for the arrow's offset and the angles below.
    ScopedEffectRandom random(std::vector<int>(1000, 0));
    CQenEffect& effect = FreshEffect();
    effect.m_level = 3;
    std::vector<int> arrowFrames;
    for (int frame = 0; frame <= 60; ++frame) {
        for (const CEffectPrim* prim : CallAt(effect, frame, recipe::ProcessFireArrow)) {
            // The routine may launch other kinds as well; only the arrows are counted here.
            if (prim->m_kind == 16) {
                arrowFrames.push_back(frame);
                EXPECT_EQ(prim->m_flags, 0x14u);
                EXPECT_EQ(prim->m_baseOffset, (std::array<float, 3> { 25, -60, 15 }));
                EXPECT_EQ(prim->m_frameCount, 6); // six flame textures
            }
        }
        // On frame 12 the level 3 is replaced by 30, and arrows leave every ten frames from there:
        // 12, 22 and 32. A fourth at 42 would mean that the multiplied level was counted one step
        // too far.
        if (frame == 12) {
            EXPECT_EQ(effect.m_level, 30);
        }
    }
    EXPECT_EQ(arrowFrames, (std::vector<int> { 12, 22, 32 }));
    // The heading from the start (25, 15) toward (-2, -2), and the elevation down to the master.
    EXPECT_NEAR(effect.m_angle, -(std::atan2(-27.0, 17.0) * 180 / 3.141592 + 360), 1e-3);
    // 850 is 25 * 25 + 15 * 15, the squared ground distance of the start from the master, and 60
    // is the height: about 64 degrees.
    EXPECT_NEAR(effect.m_angle2, std::atan2(60.0, std::sqrt(850.0)) * 180 / 3.141592, 1e-3);

    // The flag is raised by hand to report a landing. The routine answers with one ring and lowers
    // the flag, so frame 62 launches nothing more.
    effect.m_stateFlag = 1;
    const auto landed = CallAt(effect, 61, recipe::ProcessFireArrow);
    ASSERT_EQ(landed.size(), 1u);
    EXPECT_EQ(landed[0]->m_kind, 12);
    EXPECT_EQ(landed[0]->m_fadeOutFrame, 20);
    EXPECT_EQ(effect.m_stateFlag, 0);
    EXPECT_TRUE(CallAt(effect, 62, recipe::ProcessFireArrow).empty());
}

TEST_F(MissilesTest, FireArrowAtLevelZeroOnlyPlaysItsWave)
{
    ScopedEffectRandom random(std::vector<int>(100, 2));
    CQenEffect& effect = FreshEffect();
    // Marks where this effect's records begin, so that earlier trace entries are not read.
    const std::size_t first = Trace().size();
    UseRecipe([](CQenEffect& e) {
        recipe::ProcessFireArrow(e);
        return true;
    });
    // Set before the first step, because the routine now runs from the installed recipe and reads
    // the level there.
    effect.m_level = 0;
    Step(40);
    std::vector<std::string> waves;
    for (std::size_t i = first; i < Trace().size(); ++i) {
        for (const SPrimTrace& prim : Trace()[i].prims) {
            EXPECT_NE(prim.kind, 16);
        }
        for (const auto& wave : Trace()[i].waves) {
            waves.push_back(wave.name);
        }
    }
    // Comparing the whole list also proves that the wave sounds once and not on several of the 40
    // frames.
    EXPECT_EQ(waves, std::vector<std::string> { "effect\\EF_FireArrow3.wav" });
}

} // namespace
