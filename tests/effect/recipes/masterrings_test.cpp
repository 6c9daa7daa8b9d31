// Rings and sprites at the master: every routine's schedule, the bash beams' numbers, the
// magic circle's turns, the lock-on colours and the torch's values from the map.
#include "effect/support/recipeharness.h"

#include "effect/recipes/masterrings.h"
#include "effect/support/scopedeffectrandom.h"

#include <functional>
#include <map>
#include <vector>

namespace {

// Runs the ring and sprite routines by hand and compares what they launch with tables. Run makes a
// new effect under a recipe that does nothing, then sets the frame number, calls the routine and
// counts by kind the primitives added to the effect's list. Acting reduces that record to the
// frames on which something was launched. Tests that need field values take the effect back
// through Run's last argument and read its primitive list, and some call the routine again on it
// at a chosen frame.
class MasterRingsTest : public RecipeHarness {
protected:
    using Call = std::function<void(CQenEffect&)>;
    // Calls the routine on frames 0..frames-1 of a fresh effect of that duration; per frame
    // the kinds launched.
    std::vector<std::map<int, int>> Run(const Call& routine, int duration, int frames, CQenEffect** out = nullptr)
    {
        ResetWorld();
        // Launches nothing itself, so the primitives counted below come from the direct calls
        // alone.
        UseRecipe([](CQenEffect&) { return true; });
        CQenEffect* effect = Launch(kRoutineId);
        std::vector<std::map<int, int>> kinds;
        if (!effect) {
            // The ASSERT macros need a void function, so the failure is recorded and an empty list
            // returned. out is left untouched, which is why callers start with a null pointer and
            // check it.
            ADD_FAILURE() << "no effect";
            return kinds;
        }
        effect->SetDuration(duration);
        for (int i = 0; i < frames; ++i) {
            // The frame is assigned on each pass, so a routine that changes m_frameCount does not
            // shift the frames that follow.
            effect->m_frameCount = i;
            // No step runs between these calls, so the waves of the previous frame are cleared
            // here.
            effect->m_wavesThisStep.clear();
            // Primitives from this index on are new; the count relies on the routine only
            // appending to the list.
            const std::size_t before = effect->m_primList.size();
            routine(*effect);
            kinds.emplace_back();
            for (std::size_t p = before; p < effect->m_primList.size(); ++p) {
                ++kinds.back()[effect->m_primList[p]->m_kind];
            }
        }
        if (out) {
            *out = effect;
        }
        return kinds;
    }
    static std::map<int, std::map<int, int>> Acting(const std::vector<std::map<int, int>>& kinds)
    {
        std::map<int, std::map<int, int>> acting;
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            if (!kinds[i].empty()) {
                acting[int(i)] = kinds[i];
            }
        }
        return acting;
    }
};

TEST_F(MasterRingsTest, ScheduleOfEveryRoutine)
{
    const struct {
        const char* name;
        Call routine;
        // Frame, then kind, then count: the first entry of the pond ripples means sixteen
        // primitives of kind 15 and one of kind 12 on frame 0. Frames left out must launch
        // nothing.
        std::map<int, std::map<int, int>> launches;
    } cases[] = {
        { "forward red ring", recipe::SpawnForwardRedRing, { { 0, { { 13, 1 } } } } },
        { "pond ripples", recipe::SpawnPondRipples,
            { { 0, { { 15, 16 }, { 12, 1 } } }, { 10, { { 15, 8 } } }, { 20, { { 15, 8 }, { 12, 1 } } },
                { 30, { { 15, 8 } } }, { 40, { { 15, 8 }, { 12, 1 } } }, { 50, { { 15, 8 } } } } },
        { "bash flare", recipe::SpawnBashFlare, { { 0, { { 4, 1 }, { 3, 5 } } }, { 50, { { 15, 1 } } } } },
        { "ice rings", recipe::SpawnIceRings, { { 0, { { 14, 3 } } } } },
        { "plasma blast", [](CQenEffect& e) { recipe::SpawnPlasmaBlast(e, 0); },
            { { 0, { { 15, 1 } } }, { 10, { { 15, 1 } } }, { 20, { { 15, 1 } } }, { 40, { { 15, 1 } } } } },
        { "teleport ring", recipe::SpawnTeleportRing, { { 0, { { 13, 1 } } } } },
        { "magic circle", recipe::SpawnMagicCircle, { { 0, { { 15, 1 } } } } },
        { "thunder storm", recipe::SpawnThunderStormSprite, { { 0, { { 5, 1 } } } } },
        { "lock-on", recipe::SpawnLockOnMark, { { 0, { { 15, 1 } } } } },
        { "torch", recipe::SpawnTorchSprite, { { 0, { { 5, 1 } } } } },
        { "water splash", recipe::SpawnWaterSplash, { { 0, { { 15, 1 } } } } },
        { "ring sprite", recipe::SpawnRingSprite, { { 0, { { 51, 1 } } } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEffectRandom random(std::vector<int>(500, 7));
        // The effect lasts 300 frames but 60 are run, enough to pass the latest launch in the
        // table, on frame 50.
        EXPECT_EQ(Acting(Run(c.routine, 300, 60)), c.launches);
    }
}

TEST_F(MasterRingsTest, ForwardRingCentreStaysInItsRange)
{
    // c = r % 10, d = r % 20: the extremes.
    for (const int r : { 0, 9, 19 }) {
        SCOPED_TRACE(r);
        ScopedEffectRandom random({ r, r, r });
        CQenEffect* effect = nullptr;
        Run(recipe::SpawnForwardRedRing, 12, 1, &effect);
        ASSERT_NE(effect, nullptr);
        const CEffectPrim& ring = *effect->m_primList.at(0);
        const int c = r % 10;
        // The inner divisions are on integers and drop the remainder: r = 0 gives 0 and -11, r = 9
        // gives 10 / 4 = 2 and 10 / 2 - 11 = -6, r = 19 gives 2 and -1.
        EXPECT_FLOAT_EQ(ring.m_baseOffset[0], float((c + 1) / 4));
        EXPECT_FLOAT_EQ(ring.m_baseOffset[1], float((r + 1) / 2 - 11));
        EXPECT_GE(ring.m_baseOffset[0], 0);
        EXPECT_LE(ring.m_baseOffset[0], 2);
        EXPECT_GE(ring.m_baseOffset[1], -11);
        EXPECT_LE(ring.m_baseOffset[1], -1);
    }
}

TEST_F(MasterRingsTest, BashFlareBeamsTakeTheirNumbersInDrawOrder)
{
    // Each beam draws its heading, turn speed, half width, length and shrinking.
    std::vector<int> script;
    for (int beam = 0; beam < 5; ++beam) {
        // The heading differs from beam to beam while the other four numbers repeat, so a draw too
        // many or out of order shows up as a wrong angle or speed.
        script.insert(script.end(), { 10 * beam, 50, 15, 7, 20 });
    }
    ScopedEffectRandom random(script);
    CQenEffect* effect = nullptr;
    Run(recipe::SpawnBashFlare, 60, 1, &effect);
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->m_primList.size(), 6u);
    EXPECT_EQ(effect->m_primList[0]->m_kind, 4);
    for (int beam = 0; beam < 5; ++beam) {
        SCOPED_TRACE(beam);
        const CEffectPrim& p = *effect->m_primList[std::size_t(beam) + 1];
        EXPECT_EQ(p.m_kind, 3);
        EXPECT_EQ(p.m_duration, 20);
        EXPECT_EQ(p.m_stepParam, -1);
        // m_vec holds x and z side by side: slot 1 takes index 2 of the master's position.
        EXPECT_FLOAT_EQ(p.m_vec[0], kMasterPos[0]);
        EXPECT_FLOAT_EQ(p.m_vec[1], kMasterPos[2]);
        EXPECT_FLOAT_EQ(p.m_baseOffset[1], -40);
        EXPECT_FLOAT_EQ(p.m_angle, float(10 * beam));
        EXPECT_FLOAT_EQ(p.m_angleSpeed, 6);
        // This is -0.2, opposite in sign to the turn speed of 6: over 20 frames it takes off 4, so
        // the beam slows without turning back.
        EXPECT_FLOAT_EQ(p.m_angleAccel, 6.0f / 20 / -1.5f);
        EXPECT_FLOAT_EQ(p.m_segmentAngle, 2);
        EXPECT_FLOAT_EQ(p.m_height, 357);
        EXPECT_FLOAT_EQ(p.m_heightSpeed, -17);
        EXPECT_FLOAT_EQ(p.m_alphaMax, 150);
        EXPECT_FLOAT_EQ(p.m_alphaSpeed, 15);
        EXPECT_EQ(p.m_fadeOutFrame, 14);
        ASSERT_NE(p.TextureAt(0), nullptr);
        EXPECT_EQ(p.TextureAt(0)->Name(), "EFFECT\\alpha_center.tga");
    }
}

TEST_F(MasterRingsTest, MagicCircleTurnsByAgeAndWaitsWithoutItsPrimitive)
{
    CQenEffect* effect = nullptr;
    Run(recipe::SpawnMagicCircle, 99999, 1, &effect);
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->m_primList.size(), 1u);
    CEffectPrim& circle = *effect->m_primList[0];
    EXPECT_EQ(circle.m_keyFrame, 22);
    // In the first three rows the flag is cleared, a new key is set and the sign of the turn
    // chosen. Frame 299 leaves the flag up, and its key 998 and turn -4.5 are simply those left by
    // the row before, so the order of the rows matters.
    const struct {
        int frame;
        bool flagAfter;
        int key;
        float turn;
    } cases[] = { { 1500, false, 1998, -4.5f }, { 2100, false, 1, 4.5f }, { 700, false, 998, -4.5f },
        { 299, true, 998, -4.5f } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        // Raised again for each row, since the row before may have cleared it.
        circle.m_modeFlag = 1;
        effect->m_frameCount = c.frame;
        recipe::SpawnMagicCircle(*effect);
        EXPECT_EQ(circle.m_modeFlag != 0, c.flagAfter);
        EXPECT_EQ(circle.m_keyFrame, c.key);
        EXPECT_FLOAT_EQ(circle.m_angleSpeed, c.turn);
    }
    // The circle has gone: later frames skip the timeline.
    world.RemoveObject(&circle);
    Step();
    // Set after the step, so that the step cannot move the frame away from 1600.
    effect->m_frameCount = 1600;
    recipe::SpawnMagicCircle(*effect);
    EXPECT_TRUE(effect->m_primList.empty());
}

TEST_F(MasterRingsTest, LockOnColourByLevelAndRestart)
{
    // Apart from level 11, the rows fit green and blue at 250 - 25 * level, held to 0..255: level
    // 4 gives 150, 10 gives 0, 50 would give -1000 and stays at 0, -3 would give 325 and stays at
    // 255. Level 11 is a case of its own and turns the mark green.
    const struct {
        int level;
        int red, green, blue;
    } cases[] = { { 11, 0, 250, 0 }, { 4, 250, 150, 150 }, { 10, 250, 0, 0 }, { 50, 250, 0, 0 }, { -3, 250, 255, 255 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        CQenEffect* effect = nullptr;
        Run(
            [&c](CQenEffect& e) {
                // Run creates the effect, so the level has to be set from inside the call, ahead
                // of the launch.
                e.m_level = c.level;
                recipe::SpawnLockOnMark(e);
            },
            9999, 1, &effect);
        ASSERT_NE(effect, nullptr);
        const CEffectPrim& mark = *effect->m_primList.at(0);
        EXPECT_EQ(mark.m_red, c.red);
        EXPECT_EQ(mark.m_green, c.green);
        EXPECT_EQ(mark.m_blue, c.blue);
        // The last frame of a duration of 9999: the routine puts the count back to 0 and launches
        // a mark in the same call, so the list grows to two.
        effect->m_frameCount = 9998;
        recipe::SpawnLockOnMark(*effect);
        EXPECT_EQ(effect->m_frameCount, 0);
        EXPECT_EQ(effect->m_primList.size(), 2u);
    }
}

TEST_F(MasterRingsTest, TorchTakesSafeValuesFromTheMap)
{
    // Zero, negative and NaN scales become 1. The period is cut to a whole number, 3.9 to 3, and
    // becomes 1 when it is not positive or, like 1e30, too large for an int.
    const struct {
        float scale, period;
        float wantScale;
        int wantPeriod;
    } cases[] = { { 0, 0, 1, 1 }, { 2.5f, 3.9f, 2.5f, 3 }, { -4, -7, 1, 1 }, { std::nanf(""), 1e30f, 1, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        CQenEffect* effect = nullptr;
        Run(
            [&c](CQenEffect& e) {
                e.m_msgParam[0] = c.scale;
                e.m_msgParam[1] = c.period;
                recipe::SpawnTorchSprite(e);
            },
            100, 1, &effect);
        ASSERT_NE(effect, nullptr);
        const CEffectPrim& torch = *effect->m_primList.at(0);
        EXPECT_FLOAT_EQ(torch.m_scale, c.wantScale);
        EXPECT_EQ(torch.m_frameDelay, c.wantPeriod);
    }
    CQenEffect* splash = nullptr;
    // With a duration of 0, a speed divided by the duration would come out infinite or NaN.
    Run(recipe::SpawnWaterSplash, 0, 1, &splash);
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(std::isfinite(splash->m_primList.at(0)->m_vec[1]));
}

} // namespace
