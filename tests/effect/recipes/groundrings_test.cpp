// The ring, column and billboard recipes: angles behind the master, the beat's ring count per
// effect, heights and end rules.
#include "routinefixture.h"

#include "effect/recipes/billboards.h"
#include "effect/recipes/groundrings.h"
#include "effect/support/scopedeffectrandom.h"

#include <vector>

namespace {

// Checks the ring, pane, column and flare recipes by calling them on chosen frames of fresh
// effects. Angles start from the master's back, which is 180 less its direction, so tests turn the
// master before launching. Per-effect state is checked by running two effects side by side in one
// loop, and end rules by setting the frame counter directly.
class GroundRingsTest : public RoutineFixture { };

TEST_F(GroundRingsTest, BlueConesStartBehindTheMasterAndTurnWithoutWrapping)
{
    master->m_dirAngle = 200;
    CQenEffect& effect = FreshEffect();
    const auto first = CallAt(effect, 0, recipe::ProcessBlueRingPair);
    ASSERT_EQ(first.size(), 2u);
    // 180 less 200 is -20, brought into the turn as 340.
    EXPECT_FLOAT_EQ(first[0]->m_angle, 340);
    EXPECT_EQ(first[0]->m_duration, 20);
    EXPECT_FLOAT_EQ(first[1]->m_pendingSpeed, 0.08f);
    const auto second = CallAt(effect, 5, recipe::ProcessBlueRingPair);
    ASSERT_EQ(second.size(), 1u);
    // 100 more than the start angle, five frames later. It is left at 440 and not wrapped to 80.
    EXPECT_FLOAT_EQ(second[0]->m_angle, 440);
    // The later cone gets what is left of the pair's life: 20 less 5 frames.
    EXPECT_EQ(second[0]->m_duration, 15);
    EXPECT_FLOAT_EQ(second[0]->m_alpha, 205);
}

TEST_F(GroundRingsTest, CrossedPanesStandAcrossTheBackAndLastLong)
{
    master->m_dirAngle = 30;
    for (const auto routine : { recipe::ProcessGreenCross, recipe::ProcessVioletCross }) {
        CQenEffect& effect = FreshEffect();
        std::vector<float> yaws;
        for (const CEffectPrim* pane : CallAt(effect, 0, routine)) {
            yaws.push_back(pane->m_angle);
            EXPECT_EQ(pane->m_duration, 9999);
            EXPECT_EQ(pane->m_flags, 0x28u);
        }
        // The back angle is 180 - 30 = 150 and the crossing pane stands 90 further at 240; the
        // pair comes twice.
        EXPECT_EQ(yaws, (std::vector<float> { 240, 150, 240, 150 }));
        // The routine also lengthens the effect itself, so that it lasts as long as its panes.
        EXPECT_EQ(effect.GetDuration(), 9999);
        EXPECT_TRUE(CallAt(effect, 1, routine).empty());
    }
}

TEST_F(GroundRingsTest, RedRingColumnsFallInHeight)
{
    CQenEffect& effect = FreshEffect();
    std::vector<float> heights;
    for (const CEffectPrim* column : CallAt(effect, 0, [](CQenEffect& e) { recipe::ProcessRedRing(e, 0); })) {
        heights.push_back(column->m_height);
        EXPECT_FLOAT_EQ(column->m_alpha, 240);
    }
    // Exact comparison works because these heights have exact binary values.
    EXPECT_EQ(heights, (std::vector<float> { 27.5f, 15.5f, 7.5f }));
}

TEST_F(GroundRingsTest, EachBeatShowsExactlyItsLevelInRings)
{
    ScopedEffectRandom random(std::vector<int>(2000, 3));
    CQenEffect& first = FreshEffect();
    first.m_level = 2;
    CQenEffect& second = FreshEffect();
    second.m_level = 3;
    int firstRings = 0;
    int secondRings = 0;
    // The second effect runs ten frames behind the first in the same loop. A ring count shared
    // between effects would give wrong totals; kept per effect, the levels 2 and 3 come out
    // exactly.
    for (int frame = 0; frame < 120; ++frame) {
        for (const CEffectPrim* prim : CallAt(first, frame, recipe::ProcessBlitzBeat)) {
            // Kind 13 is the ring; the beat may launch other kinds, which are not counted.
            firstRings += prim->m_kind == 13 ? 1 : 0;
        }
        if (frame >= 10) {
            for (const CEffectPrim* prim : CallAt(second, frame - 10, recipe::ProcessBlitzBeat)) {
                secondRings += prim->m_kind == 13 ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(firstRings, 2);
    EXPECT_EQ(secondRings, 3);
    // The level is left as the fresh effect has it, and no ring may appear in 60 frames.
    CQenEffect& none = FreshEffect();
    for (int frame = 0; frame < 60; ++frame) {
        for (const CEffectPrim* prim : CallAt(none, frame, recipe::ProcessBlitzBeat)) {
            EXPECT_NE(prim->m_kind, 13);
        }
    }
}

TEST_F(GroundRingsTest, BeatRingTakesItsOffsetFromTheFirstTwoOfThreeDraws)
{
    // The third value is far larger than the others, so it would be plain to see if it reached the
    // offset.
    ScopedEffectRandom random({ 9, 19, 12345 });
    CQenEffect& effect = FreshEffect();
    effect.m_level = 1;
    const auto rings = CallAt(effect, 36, recipe::ProcessBlitzBeat);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0]->m_baseOffset, (std::array<float, 3> { 2, -2, 0 })); // (9 + 1) / 5, (19 + 1) / 2 - 12
    // The third draw is still consumed, which matters to whatever draws next from the same
    // sequence.
    EXPECT_EQ(random.Draws(), 3u);
}

TEST_F(GroundRingsTest, MagnumBreakEndsAfterFrame299)
{
    CQenEffect& effect = FreshEffect();
    effect.m_frameCount = 299;
    // The return value decides whether the effect goes on: true on 299, false on 300. Setting the
    // counter directly saves playing 300 frames.
    EXPECT_TRUE(recipe::ProcessMagnumBreak(effect));
    effect.m_frameCount = 300;
    EXPECT_FALSE(recipe::ProcessMagnumBreak(effect));
}

TEST_F(GroundRingsTest, DetectingTintsAndTimesByVariant)
{
    struct SCase {
        int variant;
        int red, green, blue;
        int keyFrame;
    };
    // Variants 0 and 3 are both white and differ in the key frame, 17 against 10, so tint and
    // timing are checked apart.
    for (const SCase c : { SCase { 0, 255, 255, 255, 17 }, SCase { 4, 255, 140, 140, 17 }, SCase { 6, 10, 10, 10, 10 },
             SCase { 3, 255, 255, 255, 10 }, SCase { 8, 140, 255, 140, 17 } }) {
        SCOPED_TRACE(c.variant);
        CQenEffect& effect = FreshEffect();
        const auto flare = CallAt(effect, 0, [&](CQenEffect& e) { recipe::ProcessDetecting(e, c.variant); });
        ASSERT_EQ(flare.size(), 1u);
        EXPECT_EQ(std::vector<int>({ flare[0]->m_red, flare[0]->m_green, flare[0]->m_blue }),
            std::vector<int>({ c.red, c.green, c.blue }));
        EXPECT_EQ(flare[0]->m_keyFrame, c.keyFrame);
    }
}

} // namespace
