// The ring-band launchers: the shared ring wave by variant and duration, and the other five.
#include "effect/support/recipecall.h"

#include "effect/recipes/ringbands.h"

#include <functional>
#include <vector>

namespace {

// Calls each ring launcher on an effect of known duration and reads back the single primitive it
// leaves, with its four bands. Tables hold the expected values, one row for each variant or
// launcher. The tests also pin the frame rule: a launch happens on frame 0, while a call on a
// later frame adds nothing. The effect's position is cleared before some calls to prove that the
// launcher itself copies it from the master.
class RingBandsTest : public RecipeCallHarness { };

// Only the variant changes from row to row; the duration of 100 and the other arguments stay
// fixed, so a difference in preset or band length comes from the variant alone.
TEST_F(RingBandsTest, RingWaveTintAndBandLengthsByVariant)
{
    struct SCase {
        int variant;
        // Expected in the primitive's m_scale.
        float preset;
        // Size of band 0; each following band is one shorter. For variant 22 the four sizes are
        // 15, 14, 13 and 12.
        float longest;
    };
    // Variants 0, 2 and 7 share the preset 5, yet 2 starts at length 25 instead of 20, so preset
    // and length have to be checked separately.
    const SCase cases[] = { { 1, 8, 20 }, { 3, 10, 20 }, { 4, 11, 20 }, { 5, 4, 20 }, { 6, 12, 20 }, { 15, 7, 20 },
        { 20, 24, 20 }, { 21, 25, 20 }, { 22, 26, 15 }, { 23, 27, 20 }, { 0, 5, 20 }, { 2, 5, 25 }, { 7, 5, 20 } };
    for (const SCase& c : cases) {
        // The variant is an int in the table, so it prints as a number; an int8_t would be
        // streamed as a character.
        SCOPED_TRACE(c.variant);
        CQenEffect& effect = Effect(100);
        recipe::LaunchRingWave(effect, 45, "effect\\ring_white.tga", std::int8_t(c.variant));
        // A fatal check, because the next line indexes the list.
        ASSERT_EQ(effect.m_primList.size(), 1u);
        const CEffectPrim& prim = *effect.m_primList[0];
        EXPECT_EQ(prim.m_kind, 30);
        EXPECT_EQ(prim.m_scale, c.preset);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(prim.m_part[std::size_t(i)].size, c.longest - float(i));
            // The bands carry the variant itself in yaw.
            EXPECT_EQ(prim.m_part[std::size_t(i)].yaw, c.variant);
        }
    }
}

// Compares a duration that gets raised with one that is kept, then makes a call on a later frame.
TEST_F(RingBandsTest, RingWaveStaggersShortEffectsAndLaunchesOnFrameZeroOnly)
{
    struct SCase {
        int duration;
        // Expected duration of both effect and primitive after the launch: 40 becomes 56, while
        // 100 stays as it is.
        int raisedTo;
        // One alpha per band. In the short case the bands begin at 0; in the long case they fall
        // by 45 from 180.
        std::vector<int> alphas;
        // One age per band. Negative ages mark the stagger: in the short case each band starts 5
        // behind the one before it.
        std::vector<int> ages;
    };
    const SCase cases[] = {
        { 40, 56, { 0, 0, 0, 0 }, { 0, -5, -10, -15 } },
        { 100, 100, { 180, 135, 90, 45 }, { 0, 0, 0, 0 } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.duration);
        CQenEffect& effect = Effect(c.duration);
        recipe::LaunchRingWave(effect, 45, "effect\\ring_yellow.tga", 1);
        EXPECT_EQ(effect.GetDuration(), c.raisedTo);
        ASSERT_EQ(effect.m_primList.size(), 1u);
        const CEffectPrim& prim = *effect.m_primList[0];
        EXPECT_EQ(prim.m_duration, c.raisedTo);
        EXPECT_EQ(prim.m_renderFlags, 5);
        // Stops the test before the name is read through a null texture.
        ASSERT_NE(prim.TextureAt(0), nullptr);
        EXPECT_EQ(prim.TextureAt(0)->Name(), "effect\\ring_yellow.tga");
        // Starts advance by 90 from 180 and wrap at 360, so band 2 is at 0 and band 3 at 90.
        const int starts[] = { 180, 270, 0, 90 };
        for (std::size_t i = 0; i < 4; ++i) {
            const SPrimPart& part = prim.m_part[i];
            EXPECT_EQ(part.alpha, c.alphas[i]);
            EXPECT_EQ(part.age, c.ages[i]);
            EXPECT_EQ(part.index, starts[i]);
            EXPECT_EQ(part.state, 1);
            EXPECT_EQ(part.spin, 360);
            EXPECT_EQ(part.shortParam, 80);
            EXPECT_FLOAT_EQ(part.param, 4.1f);
            EXPECT_TRUE(SpokesClear(part));
        }
    }
    CQenEffect& later = Effect(100);
    later.m_frameCount = 3;
    // Cleared so that the position check below can pass only if the call wrote the master's
    // position, even though it launches nothing on frame 3.
    later.m_pos = {};
    recipe::LaunchRingWave(later, 25, "effect\\ring_yellow.tga", 1);
    EXPECT_TRUE(later.m_primList.empty());
    EXPECT_EQ(later.m_pos, kMasterPos);
    EXPECT_EQ(later.GetDuration(), 100);
}

// Each row runs a launcher on its own effect and compares whole bands, then calls it again on
// frame 1.
TEST_F(RingBandsTest, OtherLaunchersOneRowEach)
{
    using Launcher = std::function<void(CQenEffect&)>;
    struct SCase {
        const char* name;
        Launcher launch;
        int kind;
        // Expected m_scale. It need not follow the order of the variants: growing 1, 3 and 9 give
        // 4, 6 and 1.
        float preset;
        std::vector<SBand> parts; // state, alpha, yaw, arc, spoke length, age, start, tilt, inner radius
    };
    const char* tex = "effect\\ring_blue.tga";
    // Each row needs four bands, since the loop below indexes parts up to 3. An empty pair of
    // braces expects a band equal to a default SBand: fading 1 still makes its primitive but has
    // four such bands, and the triple cone has one in last place. Within a row the values step
    // evenly. In growing 1, band i has age 30i, start 90i and inner radius 11 + 0.5i, so band 3
    // has 90, 270 and 12.5.
    const SCase cases[] = {
        { "growing 1", [&](CQenEffect& e) { recipe::LaunchGrowingRings(e, tex, 1); }, 41, 4,
            { { 1, 70, 0, 360, 120, 0, 0, 89, 11 }, { 1, 70, 0, 360, 120, 30, 90, 89, 11.5f },
                { 1, 70, 0, 360, 120, 60, 180, 89, 12 }, { 1, 70, 0, 360, 120, 90, 270, 89, 12.5f } } },
        { "growing 3", [&](CQenEffect& e) { recipe::LaunchGrowingRings(e, tex, 3); }, 41, 6,
            { { 1, 50, 0, 360, 120, 0, 0, 89, 2 }, { 1, 50, 0, 360, 120, 30, 90, 89, 2.5f },
                { 1, 50, 0, 360, 120, 60, 180, 89, 3 }, { 1, 50, 0, 360, 120, 90, 270, 89, 3.5f } } },
        { "growing 9", [&](CQenEffect& e) { recipe::LaunchGrowingRings(e, tex, 9); }, 41, 1,
            { { 1, 50, 0, 360, 120, 0, 0, 89, 2 }, { 1, 50, 0, 360, 120, 30, 90, 89, 2.5f },
                { 1, 50, 0, 360, 120, 60, 180, 89, 3 }, { 1, 50, 0, 360, 120, 90, 270, 89, 3.5f } } },
        { "fading 0", [&](CQenEffect& e) { recipe::LaunchFadingRingSet(e, tex, 0); }, 41, 5,
            { { 1, 40, 1, 360, 120, 200, 0, 83, 6 }, { 1, 40, 1, 360, 120, 200, 90, 82, 6.5f },
                { 1, 40, 1, 360, 120, 200, 180, 81, 7 }, { 1, 40, 1, 360, 120, 200, 270, 80, 7.5f } } },
        { "fading 1", [&](CQenEffect& e) { recipe::LaunchFadingRingSet(e, tex, 1); }, 41, 5,
            { {}, {}, {}, {} } },
        { "triple cone", [&](CQenEffect& e) { recipe::LaunchTripleRingCone(e, tex); }, 23, 0,
            { { 1, 50, 1, 315, 15, 0, 0, 55, 12.9f }, { 1, 50, 1, 315, 13, 0, 90, 50, 13.1f },
                { 1, 50, 1, 315, 11, 0, 180, 45, 13.3f }, {} } },
        { "slow turning 0", [&](CQenEffect& e) { recipe::LaunchSlowTurningRings(e, tex, 0); }, 31, 0,
            { { 1, 0, 0, 360, 25, 0, 0, 80, 1 }, { 1, 0, 0, 360, 25, 0, 90, 80, 2 },
                { 1, 0, 0, 360, 25, 0, 180, 80, 3 }, { 1, 0, 0, 360, 25, 0, 270, 80, 4 } } },
        { "turning 2", [&](CQenEffect& e) { recipe::LaunchTurningRings(e, tex, 2); }, 31, 0,
            { { 1, 0, 2, 360, 15, 0, 0, 70, 1 }, { 1, 0, 2, 360, 15, 0, 90, 70, 2 },
                { 1, 0, 2, 360, 15, 0, 180, 70, 3 }, { 1, 0, 2, 360, 15, 0, 270, 70, 4 } } },
        { "turning 3", [&](CQenEffect& e) { recipe::LaunchTurningRings(e, tex, 3); }, 31, 17,
            { { 1, 0, 3, 360, 25, 0, 0, 80, 1 }, { 1, 0, 3, 360, 25, 0, 90, 80, 2 },
                { 1, 0, 3, 360, 25, 0, 180, 80, 3 }, { 1, 0, 3, 360, 25, 0, 270, 80, 4 } } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CQenEffect& effect = Effect(300);
        // Without this, a launcher that never set the position could still pass the next check.
        effect.m_pos = {};
        c.launch(effect);
        EXPECT_EQ(effect.m_pos, kMasterPos);
        ASSERT_EQ(effect.m_primList.size(), 1u);
        const CEffectPrim& prim = *effect.m_primList[0];
        EXPECT_EQ(prim.m_kind, c.kind);
        EXPECT_EQ(prim.m_scale, c.preset);
        EXPECT_EQ(prim.m_renderFlags, 5);
        EXPECT_EQ(prim.m_duration, 300);
        for (std::size_t i = 0; i < 4; ++i) {
            // Band gathers the compared fields of a part into one SBand, so a single check covers
            // the whole row entry.
            EXPECT_EQ(Band(prim.m_part[i]), c.parts[i]) << "part " << i;
        }
        // A later frame launches nothing more.
        effect.m_frameCount = 1;
        c.launch(effect);
        EXPECT_EQ(effect.m_primList.size(), 1u);
    }
    // The table has no column for m_accel, so the slow turning rings get a separate launch to
    // check it.
    CQenEffect& slow = Effect(300);
    recipe::LaunchSlowTurningRings(slow, tex, 0);
    ASSERT_EQ(slow.m_primList.size(), 1u);
    EXPECT_EQ(slow.m_primList[0]->m_accel, 99);
}

} // namespace
