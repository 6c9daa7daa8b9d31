// Projectiles: soul bolts by level, the spear volley's schedule and the thunder ball's textures.
#include "effect/support/recipeharness.h"

#include "effect/recipes/projectiles.h"

#include <vector>

namespace {

// Runs projectile launch routines frame by frame and checks when they launch and what they put in
// the primitives. Run sets the frame counter itself and calls the routine directly, so a schedule
// shows up as the frames on which the primitive list grows. The wave test goes through the recipe
// and Step instead, since it reads the trace. Run resets the world before it launches, so a test
// finishes with one returned effect before it calls Run again.
class ProjectilesTest : public RecipeHarness {
protected:
    // Calls the routine on frames 0..frames-1 of a fresh effect aimed at a point 40 units away.
    CQenEffect& Run(const std::function<void(CQenEffect&)>& routine, int level, int frames,
        std::vector<int>* launchFrames = nullptr)
    {
        ResetWorld();
        // This recipe does nothing but keep the effect; the primitives come from the direct calls
        // below.
        UseRecipe([](CQenEffect&) { return true; });
        CQenEffect* effect = Launch(kRoutineId);
        // A reference must be returned even when the launch fails, and the ASSERT macros need a
        // void function, so the failure is recorded and a static effect is returned.
        if (!effect) {
            static CQenEffect unused;
            ADD_FAILURE() << "no effect";
            return unused;
        }
        effect->m_pos = kMasterPos;
        effect->m_launchVec = { kMasterPos[0], 0, kMasterPos[2] + 40 };
        effect->m_level = level;
        for (int frame = 0; frame < frames; ++frame) {
            effect->m_frameCount = frame;
            // Each pass stands for a new step, and without Step the wave list has to be emptied by
            // hand.
            effect->m_wavesThisStep.clear();
            const std::size_t before = effect->m_primList.size();
            routine(*effect);
            if (launchFrames && effect->m_primList.size() > before) {
                launchFrames->push_back(frame);
            }
        }
        return *effect;
    }
};

TEST_F(ProjectilesTest, SoulBoltsByLevel)
{
    struct SCase {
        int level;
        std::vector<int> frames;
        std::vector<float> rolls;
    };
    // Levels 1, 3 and 5 give as many bolts as the level, the first on frame 6 and the next ones 11
    // frames apart, so level 5 ends on 6 + 4 * 11 = 50, inside the 60 frames run. Levels 0 and 6
    // lie outside the range and launch nothing.
    const SCase cases[] = {
        { 0, {}, {} },
        { 1, { 6 }, { 1 } },
        { 3, { 6, 17, 28 }, { 0, 90, 180 } },
        { 5, { 6, 17, 28, 39, 50 }, { -45, 0, 45, 90, 135 } },
        { 6, {}, {} },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.level);
        std::vector<int> frames;
        CQenEffect& effect = Run([](CQenEffect& e) { recipe::LaunchSoulBolts(e, 0); }, c.level, 60, &frames);
        EXPECT_EQ(frames, c.frames);
        ASSERT_EQ(effect.m_primList.size(), c.rolls.size());
        for (std::size_t i = 0; i < c.rolls.size(); ++i) {
            const CEffectPrim& bolt = *effect.m_primList[i];
            EXPECT_EQ(bolt.m_kind, 8);
            EXPECT_FLOAT_EQ(bolt.m_roll, c.rolls[i]);
            EXPECT_FLOAT_EQ(bolt.m_radius, 40);
            EXPECT_FLOAT_EQ(bolt.m_speed, 1);
            EXPECT_EQ(bolt.m_instanceCount, 12);
            EXPECT_EQ(bolt.m_duration, 40);
        }
    }
}

TEST_F(ProjectilesTest, SoulBoltWaveGoesWithEveryBoltOnly)
{
    UseRecipe([](CQenEffect& e) {
        recipe::LaunchSoulBolts(e, 1);
        return true;
    });
    for (const int level : { 0, 3, 6 }) {
        SCOPED_TRACE(level);
        ResetWorld();
        // The count starts at the trace's present end, so steps of an earlier level are not
        // counted.
        const std::size_t first = Trace().size();
        CQenEffect* effect = Launch(kRoutineId);
        ASSERT_NE(effect, nullptr);
        effect->m_level = level;
        Step(40);
        int waves = 0;
        for (std::size_t i = first; i < Trace().size(); ++i) {
            for (const auto& wave : Trace()[i].waves) {
                EXPECT_EQ(wave.name, "effect\\EF_SoulStrike.wav");
                ++waves;
            }
        }
        EXPECT_EQ(waves, level == 3 ? 3 : 0);
    }
}

TEST_F(ProjectilesTest, SpearVolleyFadesSpearBySpear)
{
    std::vector<int> frames;
    CQenEffect& effect = Run(recipe::LaunchSpearVolley, 0, 20, &frames);
    EXPECT_EQ(frames, (std::vector<int> { 0, 4, 8, 12 }));
    ASSERT_EQ(effect.m_primList.size(), 4u);
    const float alphas[] = { 254, 180, 130, 80 };
    for (std::size_t i = 0; i < 4; ++i) {
        const CEffectPrim& spear = *effect.m_primList[i];
        EXPECT_EQ(spear.m_kind, 5);
        EXPECT_FLOAT_EQ(spear.m_alpha, alphas[i]);
        // The speed is the 40 units to the target over 15 frames, with a negative sign: about
        // -2.67.
        EXPECT_FLOAT_EQ(spear.m_speed, -40.0f / 15.0f);
        EXPECT_EQ(spear.m_flags & 0x120, 0x120u);
    }
}

TEST_F(ProjectilesTest, ThunderBallCoreAndShellTextures)
{
    const auto names = [](const CEffectPrim& prim) {
        std::vector<std::string> out;
        // A slot without a texture becomes an empty name, so a missing texture fails the
        // comparison instead of being dereferenced.
        for (int slot = 0; slot < prim.m_frameCount; ++slot) {
            out.push_back(prim.TextureAt(slot) ? prim.TextureAt(slot)->Name() : "");
        }
        return out;
    };
    CQenEffect& soft = Run([](CQenEffect& e) { recipe::LaunchThunderBall(e, 1); }, 0, 3);
    ASSERT_EQ(soft.m_primList.size(), 2u);
    const std::string twirl = "effect\\twirl_soft.bmp";
    EXPECT_EQ(names(*soft.m_primList[0]), (std::vector<std::string> { twirl }));
    // In the soft variant slots 0, 2 and 4 hold the twirl, and the slots between them hold the b,
    // d and f balls.
    EXPECT_EQ(names(*soft.m_primList[1]),
        (std::vector<std::string> { twirl, "effect\\thunder_ball_b.bmp", twirl, "effect\\thunder_ball_d.bmp", twirl,
            "effect\\thunder_ball_f.bmp" }));
    EXPECT_FLOAT_EQ(soft.m_primList[0]->m_width, 3.5f);
    EXPECT_FLOAT_EQ(soft.m_primList[1]->m_width, 4.5f);
    EXPECT_EQ(soft.m_primList[1]->m_flags, 0x440u);
    EXPECT_FLOAT_EQ(soft.m_primList[0]->m_speed, -2);

    CQenEffect& plain = Run([](CQenEffect& e) { recipe::LaunchThunderBall(e, 0); }, 0, 1);
    ASSERT_EQ(plain.m_primList.size(), 2u);
    EXPECT_EQ(names(*plain.m_primList[0]), (std::vector<std::string> { "effect\\thunder_center.bmp" }));
    EXPECT_EQ(names(*plain.m_primList[1])[0], "effect\\thunder_ball_a.bmp");

    CQenEffect& water = Run(recipe::LaunchWaterBall, 0, 5);
    ASSERT_EQ(water.m_primList.size(), 1u);
    EXPECT_EQ(water.m_primList[0]->m_kind, 8);
    EXPECT_FLOAT_EQ(water.m_primList[0]->m_scale, 0.75f);
}

} // namespace
