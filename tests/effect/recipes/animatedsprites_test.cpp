// The sprite routines' settings that carry meaning: the confine mark, the angel's crosses and
// placement, and the falling sprites' spot above the effect.
#include "effect/recipes/routinefixture.h"

#include "effect/recipes/animatedsprites.h"
#include "effect/support/scopedeffectrandom.h"

namespace {

// Checks the settings that the sprite routines write into the one primitive each launches. Every
// test runs a routine on a given frame through CallAt, asserts that exactly one primitive came
// back, and compares its fields with values worked out from the master's position, the variant or
// the scripted random draws.
class AnimatedSpritesTest : public RoutineFixture { };

TEST_F(AnimatedSpritesTest, StopAndConfineMarks)
{
    const struct {
        int variant;
        float alpha;
        int framePeriod;
        std::uint32_t flags;
        // Subtracted from y, and smaller y is higher up, so variant 0 sits 7 units above the
        // master's position and variant 2 exactly on it.
        float lowered;
    } cases[] = { { 0, 200, 4, 0, 7 }, { 2, 100, 12, 0x800, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        CQenEffect& effect = FreshEffect();
        const auto launched = CallAt(effect, 0, [&](CQenEffect& e) { recipe::LaunchStopSprite(e, std::int8_t(c.variant)); });
        // Fatal on purpose, since the next line indexes the result.
        ASSERT_EQ(launched.size(), 1u);
        const CEffectPrim& prim = *launched[0];
        EXPECT_EQ(prim.m_alpha, c.alpha);
        EXPECT_EQ(prim.m_frameDelay, c.framePeriod);
        EXPECT_EQ(prim.m_flags, c.flags);
        EXPECT_EQ(prim.m_renderFlags, 1 | 0x200);
        EXPECT_EQ(prim.m_part[0].quad.p[2], (std::array<float, 3> { kMasterPos[0], kMasterPos[1] - c.lowered, kMasterPos[2] }));
        EXPECT_EQ(prim.m_part[0].bytes[4], 1);
    }
}

TEST_F(AnimatedSpritesTest, AngelCrossesTurnBy45OnTheSecondFrame)
{
    CQenEffect& effect = FreshEffect();
    const auto angel = CallAt(effect, 0, [](CQenEffect& e) { recipe::LaunchAngelSprite(e, 0); });
    ASSERT_EQ(angel.size(), 1u);
    EXPECT_EQ(angel[0]->m_part[0].quad.p[0], (std::array<float, 3> { kMasterPos[0], kMasterPos[1] - 40, kMasterPos[2] }));
    EXPECT_EQ(angel[0]->m_alpha, 0);
    // The same effect is used for both frames, one cross from each. Frame 65 gives arms at 0, 90,
    // 180 and 270, frame 66 at 45, 135, 225 and 315, so together they form eight evenly spaced
    // arms.
    for (const int frame : { 65, 66 }) {
        SCOPED_TRACE(frame);
        const auto cross = CallAt(effect, frame, [](CQenEffect& e) { recipe::LaunchAngelSprite(e, 0); });
        ASSERT_EQ(cross.size(), 1u);
        EXPECT_EQ(cross[0]->m_scale, 4);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(cross[0]->m_part[i].index, int(90 * i) + (frame == 66 ? 45 : 0));
            EXPECT_EQ(cross[0]->m_part[i].size, 2);
        }
    }
    // The wings record the frame they left on; the hanbok angel stands 30 units up.
    const auto wings = CallAt(effect, 9, [](CQenEffect& e) { recipe::LaunchAngelSprite(e, 11); });
    ASSERT_EQ(wings.size(), 1u);
    EXPECT_EQ(wings[0]->m_part[0].bytes[0], 11);
    EXPECT_EQ(wings[0]->m_part[0].bytes[1], 9);
    EXPECT_EQ(wings[0]->m_part[0].quad.p[0][1], kMasterPos[1] - 30);
}

TEST_F(AnimatedSpritesTest, LeavesFallFromASpotAboveTheEffect)
{
    // Fall 3 -> (2 + 3) * 0.03, scale 5 -> 0.40, x 0 -> -150, z 299 -> +149.
    ScopedEffectRandom random({ 3, 5, 0, 299, 10, 20, 30, 40 });
    CQenEffect& effect = FreshEffect();
    const auto launched = CallAt(effect, 0, recipe::DropMapleLeaves);
    ASSERT_EQ(launched.size(), 1u);
    const CEffectPrim& leaf = *launched[0];
    EXPECT_FLOAT_EQ(leaf.m_part[0].size, 0.15f);
    EXPECT_FLOAT_EQ(leaf.m_scale, 0.40f);
    // A draw of 0 to 299 minus 150 gives the sideways spread, so 0 and 299 are its two ends. The
    // spot is 200 units up, as y falls with height.
    EXPECT_EQ(leaf.m_part[0].quad.p[2], (std::array<float, 3> { kMasterPos[0] - 150, kMasterPos[1] - 200, kMasterPos[2] + 149 }));
    // This is the last of the eight scripted draws, so it also pins how many draws come before it.
    EXPECT_EQ(leaf.m_part[0].params[3], 40);
    EXPECT_EQ(leaf.m_part[0].bytes[0], 1);
    EXPECT_EQ(leaf.m_alpha, 200);
}

} // namespace
