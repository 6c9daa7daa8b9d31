// The ring routines of the water, bubble, spell, music, shock, halo, burst and column effects.
#include "effect/support/recipecall.h"
#include "effect/support/scopedeffectrandom.h"
#include "effect/support/waverecorder.h"

#include "3dlib/trigtables.h"
#include "effect/recipes/bubblerings.h"
#include "effect/recipes/recipesteps.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// These tests call the ring routines straight on an effect of a chosen length, without stepping
// it, and then read the primitive that was launched: its kind, texture names, duration and the
// starting values of its parts. The frame counter is set by hand where a routine's timing matters,
// and a scripted random source replaces the draws where the results must be predictable. Most
// expected values follow a pattern over the part index, so a change to one layer shows up as a
// single mismatching part.
class BubbleRingsTest : public RecipeCallHarness {
protected:
    void SetUp() override
    {
        RecipeCallHarness::SetUp();
        BuildTrigTables();
    }
    // A slot without a texture gives an empty string instead of being skipped, so the position in
    // the result stays equal to the slot number. The water column test relies on this when it
    // looks up names by index.
    static std::vector<std::string> Names(const CEffectPrim& prim)
    {
        std::vector<std::string> names;
        for (int slot = 0; slot < prim.m_frameCount; ++slot) {
            names.push_back(prim.TextureAt(slot) ? prim.TextureAt(slot)->Name() : std::string());
        }
        return names;
    }
};

TEST_F(BubbleRingsTest, EachRoutineLaunchesItsKindWithItsTextureSeriesAndRaisedDuration)
{
    // One row holds a routine and what it must leave behind. Rows with duration 10 prove that the
    // effect's length was left alone, while higher values prove it was raised. The texture count
    // matters beside the first and last names: the arcs run from 02 to 26 in 13 slots, and since
    // that span has 25 numbers, the series can't be a consecutive one.
    struct SCase {
        const char* name;
        std::function<void(CQenEffect&)> routine;
        int kind;
        std::size_t textures;
        std::string first;
        std::string last;
        int duration; // from 10 frames
    };
    const std::string water = "effect\\W_bubble";
    const std::string music = "effect\\new_severerainstorm\\new_severerainstorm_cylinder\\music_";
    const SCase cases[] = {
        { "bubble", [](CQenEffect& e) { recipe::SpawnBubbleRings(e, 45, "", 1); }, 158, 27, water + "01.tga",
            water + "27.tga", 100 },
        { "water top 0", [](CQenEffect& e) { recipe::SpawnWaterTopRings(e, 45, "", 0); }, 144, 27, water + "01.tga",
            water + "27.tga", 100 },
        { "water top 3", [](CQenEffect& e) { recipe::SpawnWaterTopRings(e, 25, "", 3); }, 144, 29,
            "effect\\W_A_top01.tga", "effect\\W_A_top29.tga", 100 },
        { "double water top", [](CQenEffect& e) { recipe::SpawnDoubleWaterTopRings(e); }, 144, 27, water + "01.tga",
            water + "27.tga", 100 },
        { "spell", [](CQenEffect& e) { recipe::SpawnSpellRings(e, 45, "", 3); }, 149, 27, water + "01.tga",
            water + "27.tga", 120 },
        { "spell 10", [](CQenEffect& e) { recipe::SpawnSpellRings(e, 45, "", 10); }, 149, 4, "effect\\YBfire_01.bmp",
            "effect\\YBfire_04.bmp", 120 },
        { "music", [](CQenEffect& e) { recipe::SpawnMusicCylinder(e, 45, "", 3, 8.0f); }, 173, 9, music + "01.tga",
            music + "09.tga", 120 },
        { "pulse", [](CQenEffect& e) { recipe::SpawnPulseRings(e, 25, "effect\\ring_white.tga", 0); }, 139, 1,
            "effect\\ring_white.tga", "effect\\ring_white.tga", 56 },
        { "arcs", [](CQenEffect& e) { recipe::SpawnBubbleArcs(e, "", 1); }, 146, 13, water + "02.tga",
            water + "26.tga", 10 },
        { "halo", [](CQenEffect& e) { recipe::SpawnHaloRings(e, "effect\\white02.bmp"); }, 60, 1,
            "effect\\white02.bmp", "effect\\white02.bmp", 10 },
        { "shock", [](CQenEffect& e) { recipe::SpawnRepeatingShockRings(e, 1); }, 63, 1, "effect\\ring_white.tga",
            "effect\\ring_white.tga", 10 },
        { "sized shock", [](CQenEffect& e) { recipe::SpawnSizedShockRings(e, 29); }, 63, 1,
            "effect\\ring_white.tga", "effect\\ring_white.tga", 10 },
        { "burst", [](CQenEffect& e) { recipe::SpawnRingBurst(e, "effect\\ring_red.tga", 3); }, 137, 1,
            "effect\\ring_red.tga", "effect\\ring_red.tga", 10 },
        { "burst to target", [](CQenEffect& e) { recipe::SpawnRingBurstToTarget(e, "effect\\ring_red.tga", 10); },
            137, 1, "effect\\ring_red.tga", "effect\\ring_red.tga", 10 },
        { "water column", [](CQenEffect& e) { recipe::SpawnWaterColumn(e, 0); }, 142, 117,
            "effect\\W_C_water_00.tga", "effect\\W_A_water_29.tga", 10 },
    };
    ScopedEffectRandom random(std::vector<int>(200, 7));
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CQenEffect& effect = Effect(10);
        // The position is cleared first, so that finding the master's position afterwards proves
        // that the routine itself moved the effect. The comparison works both ways: rows of kind
        // 63 fail if the effect was moved to the master, the other rows fail if it was not.
        effect.m_pos = {};
        c.routine(effect);
        // The shock rings stay where the effect stands.
        EXPECT_EQ(effect.m_pos == kMasterPos, c.kind != 63);
        EXPECT_EQ(effect.GetDuration(), c.duration);
        ASSERT_FALSE(effect.m_primList.empty());
        const CEffectPrim& prim = *effect.m_primList.back();
        EXPECT_EQ(prim.m_kind, c.kind);
        EXPECT_EQ(prim.m_renderFlags, 5);
        EXPECT_EQ(prim.m_duration, c.duration);
        const std::vector<std::string> names = Names(prim);
        // This has to stop the test on a mismatch, because front() and back() on an empty vector
        // are undefined.
        ASSERT_EQ(names.size(), c.textures);
        EXPECT_EQ(names.front(), c.first);
        EXPECT_EQ(names.back(), c.last);
        const std::size_t launched = effect.m_primList.size();
        // The same call on frame 1 must add nothing. The count is compared with the one after
        // frame 0 and not with 1, so the check holds however many primitives a routine launches.
        effect.m_frameCount = 1;
        c.routine(effect);
        EXPECT_EQ(effect.m_primList.size(), launched);
    }
}

TEST_F(BubbleRingsTest, WaterColumnLoadsItsNamesInOrderAndReadsTheMapParameters)
{
    // The 117 slots are four runs laid end to end: 30 W_C names in 0 to 29, 30 slots from
    // W_B_water_00 in 30 to 59, 27 bubbles in 60 to 86, and 30 W_A names in 87 to 116. The lookups
    // below sit on the borders between runs, where a missing or extra name would shift everything
    // after it.
    CQenEffect& effect = Effect(50);
    recipe::SpawnWaterColumn(effect, 0);
    ASSERT_EQ(effect.m_primList.size(), 1u);
    const std::vector<std::string> names = Names(*effect.m_primList[0]);
    ASSERT_EQ(names.size(), 117u);
    EXPECT_EQ(names[29], "effect\\W_C_water_29.tga");
    EXPECT_EQ(names[30], "effect\\W_B_water_00.tga");
    EXPECT_EQ(names[60], "effect\\W_bubble01.tga");
    EXPECT_EQ(names[87], "effect\\W_A_water_00.tga");
    // With no message parameters set, the column gets height 40 and angle 0. Part 0 carries both,
    // the height in param and the angle in index, and part 1 stays switched off.
    const SPrimPart& unset = effect.m_primList[0]->m_part[0];
    EXPECT_EQ(unset.state, 1);
    EXPECT_EQ(unset.alpha, 230);
    EXPECT_EQ(unset.param, 40);
    EXPECT_EQ(unset.index, 0);
    EXPECT_EQ(effect.m_primList[0]->m_part[1].state, 0);

    struct SCase {
        float height, angle;
        float wantHeight;
        int wantAngle;
    };
    // The height threshold is 20: 19.9 is replaced by the default 40, while 20 itself is kept. The
    // angle loses its fraction, so 90.7 becomes 90, and it stays below 360: 359 is kept and 360
    // gives 0.
    for (const SCase& c : { SCase { 60, 90.7f, 60, 90 }, SCase { 19.9f, 360, 40, 0 }, SCase { 20, 359, 20, 359 } }) {
        CQenEffect& set = Effect(50);
        set.m_msgParam[0] = c.height;
        set.m_msgParam[1] = c.angle;
        recipe::SpawnWaterColumn(set, 0);
        ASSERT_EQ(set.m_primList.size(), 1u);
        EXPECT_EQ(set.m_primList[0]->m_part[0].param, c.wantHeight);
        EXPECT_EQ(set.m_primList[0]->m_part[0].index, c.wantAngle);
    }
}

TEST_F(BubbleRingsTest, FourRingLayersStartAroundTheCircleWithTheirBases)
{
    CQenEffect& effect = Effect(200);
    recipe::SpawnBubbleRings(effect, 45, "", 1);
    ASSERT_EQ(effect.m_primList.size(), 1u);
    const CEffectPrim& prim = *effect.m_primList[0];
    EXPECT_EQ(prim.m_scale, 4);
    // The values are in the order state, alpha, yaw, arc, spoke length, age, start, tilt, inner
    // radius. From layer to layer the alpha drops by 45, the spokes get 1 shorter and the start
    // turns by 90 degrees within a full circle: 180, 270, then 360 as 0, then 90.
    const SBand want[] = {
        { 1, 180, 1, 360, 30, 0, 180, 80, 3.5f },
        { 1, 135, 1, 360, 29, 0, 270, 80, 3.5f },
        { 1, 90, 1, 360, 28, 0, 0, 80, 3.5f },
        { 1, 45, 1, 360, 27, 0, 90, 80, 3.5f },
    };
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Band(prim.m_part[i]), want[i]);
        EXPECT_TRUE(SpokesClear(prim.m_part[i]));
    }
    CQenEffect& spell = Effect(200);
    // The spell rings share the quarter-turn starts of the bubble rings, but here the tilt changes
    // per layer while the spoke length stays at 23. With 0 as the second argument every layer
    // begins at alpha 0, and the yaw of 5 matches the last argument, as the 1 did in the bubble
    // call.
    recipe::SpawnSpellRings(spell, 0, "", 5);
    ASSERT_EQ(spell.m_primList.size(), 1u);
    const int tilts[] = { 75, 63, 52, 40 };
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Band(spell.m_primList[0]->m_part[i]),
            (SBand { 1, 0, 5, 360, 23, 0, std::array<int, 4> { 180, 270, 0, 90 }[i], tilts[i], 4.3f }));
    }
}

TEST_F(BubbleRingsTest, SpellAndMusicRingsPlayTheSpellWaveOncePerStep)
{
    WaveRecorder waves;
    // The effect is never stepped, so the four calls all happen on frame 0. Each one launches a
    // primitive, yet the wave may be heard just once, which is why the two counts below differ.
    CQenEffect& effect = Effect(10);
    for (int call = 0; call < 4; ++call) {
        // The first two calls pass 3 and the last two 8, so reading 8 from the fourth primitive
        // shows that the value comes from its own call and was not kept from the first.
        recipe::SpawnMusicCylinder(effect, 45, "", 3, call < 2 ? 3.0f : 8.0f);
    }
    EXPECT_EQ(effect.m_primList.size(), 4u);
    ASSERT_EQ(waves.waves.size(), 1u);
    EXPECT_EQ(waves.waves[0].name, "effect\\EF_BeginSpell.wav");
    EXPECT_EQ(waves.waves[0].y, -100);
    // The wave is placed relative to the player, so the expected x is the master's x minus the
    // player's, not a world coordinate. Its y is a fixed -100.
    EXPECT_EQ(waves.waves[0].x, kMasterPos[0] - kPlayerPos[0]);
    EXPECT_EQ(effect.m_primList[3]->m_part[2].param, 8.0f);
    EXPECT_EQ(effect.m_primList[3]->m_part[2].spin, 120);
}

TEST_F(BubbleRingsTest, PulseRingsStaggerOnShortEffects)
{
    // The two effects differ in both length and variant. The short one is raised from 40 to 56
    // frames and its rings start invisible with ages 0, -5, -10 and -15, so they appear one after
    // another. The long one starts its rings together, told apart by alphas 160, 115, 70 and 25,
    // and its sizes count down from 15 instead of 25.
    CQenEffect& shortEffect = Effect(40);
    recipe::SpawnPulseRings(shortEffect, 25, "effect\\ring_white.tga", 2);
    EXPECT_EQ(shortEffect.GetDuration(), 56);
    ASSERT_EQ(shortEffect.m_primList.size(), 1u);
    CQenEffect& longEffect = Effect(100);
    recipe::SpawnPulseRings(longEffect, 25, "effect\\ring_white.tga", 22);
    ASSERT_EQ(longEffect.m_primList.size(), 1u);
    for (std::size_t i = 0; i < 4; ++i) {
        const SPrimPart& staggered = shortEffect.m_primList[0]->m_part[i];
        EXPECT_EQ(staggered.alpha, 0);
        EXPECT_EQ(staggered.age, -5 * int(i));
        EXPECT_EQ(staggered.size, 25.0f - float(i));
        const SPrimPart& together = longEffect.m_primList[0]->m_part[i];
        EXPECT_EQ(together.alpha, 160 - 45 * int(i));
        EXPECT_EQ(together.age, 0);
        EXPECT_EQ(together.size, 15.0f - float(i));
    }
}

TEST_F(BubbleRingsTest, ShockRingsRepeatEveryHundredFramesWhereTheEffectStands)
{
    CQenEffect& effect = Effect(29999);
    effect.m_pos = { 1, 2, 3 };
    std::vector<int> launches;
    // The frame number is written by hand, so no launch depends on stepping the manager. Frames 0
    // to 250 cover three launches and half of the next interval, which also proves that nothing is
    // launched between the multiples of 100.
    for (int frame = 0; frame <= 250; ++frame) {
        effect.m_frameCount = frame;
        const std::size_t before = effect.m_primList.size();
        recipe::SpawnRepeatingShockRings(effect, 2);
        if (effect.m_primList.size() != before) {
            launches.push_back(frame);
        }
    }
    EXPECT_EQ(launches, (std::vector<int> { 0, 100, 200 }));
    EXPECT_EQ(effect.m_pos, (std::array<float, 3> { 1, 2, 3 }));
    const CEffectPrim& prim = *effect.m_primList.back();
    // The last primitive was launched on frame 200 and still gets the effect's whole 29999 frames,
    // not the 29799 that remain.
    EXPECT_EQ(prim.m_duration, 29999);
    EXPECT_EQ(prim.m_scale, 6);
    // Three rings are switched on, with ages 0, -10 and -20, starts 0, 25 and 50 and tilts 2, 3
    // and 4. The fourth part is off, but its yaw is still filled in: 4 here, 1 in the sized
    // variant below.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Band(prim.m_part[i]),
            (SBand { 1, 0, 100, 360, 6.001f, -10 * int(i), 25 * int(i), 2 + int(i), 0 }));
        EXPECT_EQ(prim.m_part[i].bytes[20], 1);
    }
    EXPECT_EQ(prim.m_part[3].state, 0);
    EXPECT_EQ(prim.m_part[3].yaw, 4);

    CQenEffect& sized = Effect(99999999);
    recipe::SpawnSizedShockRings(sized, 28);
    ASSERT_EQ(sized.m_primList.size(), 1u);
    EXPECT_EQ(sized.m_primList[0]->m_scale, 28);
    EXPECT_EQ(sized.m_primList[0]->m_part[3].yaw, 1);
    EXPECT_EQ(sized.m_primList[0]->m_duration, 99999999);
}

TEST_F(BubbleRingsTest, RingBurstsScatterTheirCentresByVariant)
{
    {
        // Variant 12: the tint from the first draw, then per ring the start, spread, angle, height.
        ScopedEffectRandom random({ 1, 10, 0, 0, 10, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 });
        CQenEffect& effect = Effect(100);
        recipe::SpawnRingBurst(effect, "effect\\ring_blue.tga", 12);
        ASSERT_EQ(effect.m_primList.size(), 1u);
        const CEffectPrim& prim = *effect.m_primList[0];
        EXPECT_EQ(prim.m_scale, 40);
        EXPECT_EQ(prim.m_part[0].age, 60);
        EXPECT_EQ(prim.m_part[0].alpha, 130);
        EXPECT_EQ(prim.m_part[3].size, 120);
        EXPECT_FLOAT_EQ(prim.m_part[0].param, 0.15f + 0.15f);
        EXPECT_NEAR(prim.m_part[1].quad.p[0][2], 0.0f, 1e-4f);
        EXPECT_NEAR(prim.m_part[1].quad.p[0][0], 10.0f, 1e-4f);
    }
    {
        ScopedEffectRandom random(std::vector<int>(16, 0));
        CQenEffect& effect = Effect(100);
        effect.m_launchVec = { 150, 10, 60 };
        recipe::SpawnRingBurstToTarget(effect, "effect\\ring_red.tga", 11);
        ASSERT_EQ(effect.m_primList.size(), 1u);
        const CEffectPrim& prim = *effect.m_primList[0];
        EXPECT_EQ(prim.m_scale, 5);
        // With zero draws the rings share the same end point, and their sizes are 60, 80, 100 and
        // 120. The last one agrees with the size read from part 3 in the variant 12 case above.
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(prim.m_part[k].alpha, 50);
            EXPECT_EQ(prim.m_part[k].size, 60.0f + 20.0f * float(k));
            EXPECT_EQ(prim.m_part[k].quad.p[3], (std::array<float, 3> { 20, 10, -30 }));
        }
    }
    CQenEffect& other = Effect(100);
    ScopedEffectRandom random(std::vector<int>(16, 0));
    recipe::SpawnRingBurst(other, "effect\\ring_red.tga", 7);
    ASSERT_EQ(other.m_primList.size(), 1u);
    EXPECT_EQ(other.m_primList[0]->m_scale, 1);
}

TEST_F(BubbleRingsTest, WaterTopRingsOutsideTheirVariantsLaunchNothing)
{
    // Variants 0 and 3 launch in the table test, so -1 and 4 are the nearest values outside, and
    // 100 still fits the signed byte without changing. The duration has to stay at 10 too: a
    // refused variant must not get the raise to 100 frames that a launch brings.
    for (int variant : { -1, 4, 100 }) {
        CQenEffect& effect = Effect(10);
        recipe::SpawnWaterTopRings(effect, 45, "", std::int8_t(variant));
        EXPECT_TRUE(effect.m_primList.empty());
        EXPECT_EQ(effect.GetDuration(), 10);
    }
}

TEST_F(BubbleRingsTest, BubbleArcsOpenTowardTheTarget)
{
    CQenEffect& effect = Effect(10);
    effect.m_launchVec = { kMasterPos[0] + 10, 0, kMasterPos[2] };
    recipe::SpawnBubbleArcs(effect, "", 1);
    ASSERT_EQ(effect.m_primList.size(), 1u);
    // The direction is read after the launch, when the effect already stands at its master. The
    // remainder keeps the start angle within a circle: a direction of 270 gives 465 and so 105.
    const int start = (recipe::DirToTarget(effect) + 195) % 360;
    for (std::size_t k = 0; k < 4; ++k) {
        const SPrimPart& part = effect.m_primList[0]->m_part[k];
        EXPECT_EQ(part.index, start);
        EXPECT_EQ(part.age, -8 * int(k));
        EXPECT_EQ(part.shortParam, 70 - 5 * int(k));
        EXPECT_EQ(part.quad.p[3][0], 7);
    }
}

} // namespace
