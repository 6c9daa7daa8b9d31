// The steps that scripted-effect recipes share, and the recipe harness itself.
#include "effect/support/recipeharness.h"

#include "3dlib/matrix.h"
#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/recipes/recipesteps.h"
#include "effect/support/scopedeffectrandom.h"

#include <gtest/gtest-spi.h>

#include <array>
#include <string>
#include <vector>

namespace {

// Tests the small steps that recipes are built from: waves, changes to the master, game mode
// messages, the screen anchor and the set-up of primitives. Where the harness has to collect what
// a step does, the step is put in a recipe and run through Step; elsewhere a recipe that just
// returns true keeps the effect and the test calls the step directly. FlagsAndTint samples the
// master after each step and then marks it as drawn, which the flash test needs because a flash is
// cleared after a drawing.
class RecipeStepsTest : public RecipeHarness {
protected:
    // Runs `recipe` on a fresh routine effect for `steps` steps, the master drawn after each
    // step as the actor's drawing marks it; the master's flags and colour after each step.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> FlagsAndTint(
        int steps, std::function<bool(CQenEffect&)> recipe)
    {
        UseRecipe(std::move(recipe));
        Launch(kRoutineId);
        std::vector<std::pair<std::uint32_t, std::uint32_t>> seen;
        for (int i = 0; i < steps; ++i) {
            Step();
            // The sample is taken before the drawn mark, so entry i shows the master as step i
            // left it; the mark can take effect in the next step. The alpha byte is masked off.
            seen.emplace_back(master->m_renderFlags, master->m_tint & 0xFFFFFF);
            master->m_drawnOnce = 1;
        }
        return seen;
    }
};

TEST_F(RecipeStepsTest, PositionedAndListenerWavesPlayEachNameOncePerStep)
{
    // A name is played once per step and the first call wins: 50 calls for a.wav give one wave,
    // and c.wav keeps the offset -3 of its first call.
    UseRecipe([](CQenEffect& e) {
        for (int i = 0; i < 50; ++i) {
            recipe::PlayWaveAtEffect(e, "a.wav", 2);
        }
        recipe::PlayWaveAtEffect(e, "b.wav");
        recipe::PlayWaveAtListener(e, "c.wav", -3);
        recipe::PlayWaveAtListener(e, "c.wav");
        return true;
    });
    CQenEffect* effect = Launch(kRoutineId);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->m_pos, kMasterPos);
    // Moved after the launch to show that a wave takes the effect's present position: less the
    // player's, 110 and 70 are heard as 10 and 20.
    effect->m_pos = { 110, 5, 70 };
    Step(2);
    for (const SStepTrace& step : Trace()) {
        ASSERT_EQ(step.waves.size(), 3u);
        EXPECT_EQ(step.waves[0].name, "a.wav");
        EXPECT_FLOAT_EQ(step.waves[0].x, 10);
        EXPECT_FLOAT_EQ(step.waves[0].y, 2);
        EXPECT_FLOAT_EQ(step.waves[0].z, 20);
        EXPECT_EQ(step.waves[1].name, "b.wav");
        EXPECT_FLOAT_EQ(step.waves[1].y, 0);
        EXPECT_EQ(step.waves[2].name, "c.wav");
        EXPECT_FLOAT_EQ(step.waves[2].x, 0);
        EXPECT_FLOAT_EQ(step.waves[2].y, -3);
        EXPECT_FLOAT_EQ(step.waves[2].z, 0);
    }

    recipe::Follow(*effect);
    EXPECT_EQ(effect->m_pos, kMasterPos);

    world.RemoveObject(world.Player());
    Step();
    ASSERT_EQ(Trace().back().waves.size(), 1u) << "no player: only the listener wave";
    EXPECT_EQ(Trace().back().waves[0].name, "c.wav");
}

TEST_F(RecipeStepsTest, MasterStepsAsOneTable)
{
    UseRecipe([](CQenEffect&) { return true; });
    CQenEffect& effect = *Launch(kRoutineId);

    // The result is 180 less the whole degrees of the facing, wrapped into the circle: 179.9
    // counts as 179 and gives 1, 200 gives -20 and so 340.
    const std::pair<float, int> backAngles[] = { { 0.0f, 180 }, { 179.9f, 1 }, { 200.0f, 340 }, { 359.0f, 181 } };
    for (const auto& [facing, back] : backAngles) {
        master->m_dirAngle = facing;
        EXPECT_EQ(recipe::BackAngle(effect), back) << facing;
    }

    // The turn wraps above 360 and not at it: 355 + 12 = 367 becomes 7, while 348 + 12 stays at
    // 360. Wrap360, tested further down, differs and turns 360 into 0.
    const std::array<float, 3> spins[] = { { 355, 12, 7 }, { 348, 12, 360 }, { 10, 5, 15 } };
    for (const auto& [facing, turn, after] : spins) {
        master->m_dirAngle = facing;
        recipe::SpinMaster(effect, turn);
        EXPECT_FLOAT_EQ(master->m_dirAngle, after) << facing << " + " << turn;
    }

    master->m_renderFlags = 0;
    EXPECT_TRUE(recipe::SetMasterBitWithParam(effect, 0x4000, recipe::EMasterParam::FlashCounter, 9));
    // The bit is already set, so the call answers false and the parameter stays 9 rather than 12;
    // the Force form below writes it regardless.
    EXPECT_FALSE(recipe::SetMasterBitWithParam(effect, 0x4000, recipe::EMasterParam::FlashCounter, 12));
    EXPECT_EQ(master->m_flashCounter, 9);
    recipe::ForceMasterBitAndParam(effect, 0x4000, recipe::EMasterParam::FlashCounter, 12);
    EXPECT_EQ(master->m_flashCounter, 12);
    recipe::ForceMasterBitAndParam(effect, 0x40, recipe::EMasterParam::EffectCounter, 300);
    EXPECT_EQ(master->m_effectCounter, 300);
    EXPECT_EQ(master->m_renderFlags, 0x4040u);
    EXPECT_FALSE(recipe::SetMasterBit(effect, 0x40));
    EXPECT_TRUE(recipe::SetMasterBit(effect, 0x10));

    recipe::TintMaster(effect, 1, 2, 3);
    EXPECT_EQ(master->m_tint, 0xFF010203u);
}

TEST_F(RecipeStepsTest, FlashWindowsAreInclusiveAndClearedAfterTheDrawing)
{
    constexpr std::uint32_t kWhite = 0xFFFFFF;
    constexpr std::uint32_t kMagenta = 0xFF00FF;
    constexpr std::uint32_t kGrey = 0x646464;
    struct SCase {
        const char* name;
        recipe::SFlashLook look;
        // Flags and colour after steps 1 to 5 (the window is 2..4).
        std::array<std::pair<std::uint32_t, std::uint32_t>, 5> after;
    };
    // In the window 2..4 the even frames show the first colour and, unless switched off, bit 1.
    // Frame 3 drops that bit and takes the second colour, or keeps the first when the last switch
    // is set. With the pulse copy, bit 8 stays on through the window, so the flags read 9, 8, 9.
    // On frame 5 the flags are gone but the colour remains.
    const SCase cases[] = {
        { "plain", { { 255, 0, 255 } },
            { { { 0, kWhite }, { 1, kMagenta }, { 0, kWhite }, { 1, kMagenta }, { 0, kMagenta } } } },
        { "pulse copy", { { 255, 0, 255 }, { 255, 255, 255 }, true, true },
            { { { 0, kWhite }, { 9, kMagenta }, { 8, kWhite }, { 9, kMagenta }, { 0, kMagenta } } } },
        { "odd colour, no body bit", { { 255, 0, 255 }, { 100, 100, 100 }, false },
            { { { 0, kWhite }, { 0, kMagenta }, { 0, kGrey }, { 0, kMagenta }, { 0, kMagenta } } } },
        { "colour on all frames", { { 255, 0, 255 }, { 255, 255, 255 }, true, false, true },
            { { { 0, kWhite }, { 1, kMagenta }, { 0, kMagenta }, { 1, kMagenta }, { 0, kMagenta } } } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The flash leaves its colour on the master, so white is put back before each case for
        // frame 1 to be checked against.
        master->m_tint = 0xFFFFFFFF;
        static recipe::SFlashLook look;
        look = c.look;
        const auto seen = FlagsAndTint(6, [](CQenEffect& e) {
            recipe::FlashMaster(e, 2, 4, look);
            return true;
        });
        for (std::size_t frame = 1; frame <= 5; ++frame) {
            EXPECT_EQ(seen[frame].first, c.after[frame - 1].first) << "frame " << frame;
            EXPECT_EQ(seen[frame].second, c.after[frame - 1].second) << "frame " << frame;
        }
        ResetWorld();
    }
}

TEST_F(RecipeStepsTest, GameModeRequestsCopyTheirValuesAndNeedAHost)
{
    UseRecipe([](CQenEffect& e) {
        recipe::ShakeCamera(e);
        recipe::ShakeCamera(e, 1);
        recipe::SetShakeStrengths(e, 1.5f, 2.5f, 3.5f);
        return true;
    });
    CQenEffect* effect = Launch(kRoutineId);
    Step();
    const auto& messages = Trace().back().messages;
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].message, GMSG_VIEW_SHAKE);
    EXPECT_EQ(messages[0].value1, 0);
    EXPECT_EQ(messages[1].value1, 1);
    EXPECT_EQ(messages[2].message, GMSG_VIEW_SET_SHAKE);
    ASSERT_EQ(Trace().back().shakeStrengths.size(), 1u);
    EXPECT_EQ(Trace().back().shakeStrengths[0], (std::array<float, 3> { 1.5f, 2.5f, 3.5f }));

    // With no host the calls must do nothing: no message goes out, a launch gives null and the
    // ground height is 0. The count below therefore stays at the 3 messages of the step.
    SetActorHost(nullptr);
    recipe::ShakeCamera(*effect);
    recipe::SetShakeStrengths(*effect, 1, 2, 3);
    EXPECT_EQ(recipe::LaunchPrim(*effect, 13), nullptr);
    EXPECT_FLOAT_EQ(recipe::GroundHeightAt(1, 2), 0);
    SetActorHost(&host);
    EXPECT_EQ(host.sent.size(), 3u);
}

TEST_F(RecipeStepsTest, TheScreenAnchorFollowsTheCameraAndKeepsItsValueWithoutOne)
{
    UseRecipe([](CQenEffect&) { return true; });
    CQenEffect& effect = *Launch(kRoutineId);
    recipe::RefreshScreenAnchor(effect);
    D3DTLVERTEX projected;
    g_Renderer->ProjectVertex(kMasterPos.data(), view.ViewMatrix(), projected);
    EXPECT_FLOAT_EQ(effect.m_strAnchor[0], projected.x);
    EXPECT_FLOAT_EQ(effect.m_strAnchor[1], projected.y);

    host.view = nullptr;
    effect.m_strAnchor = { 7, 8 };
    recipe::RefreshScreenAnchor(effect);
    EXPECT_EQ(effect.m_strAnchor, (std::array<float, 2> { 7, 8 }));
}

TEST_F(RecipeStepsTest, PrimitiveStepsTurnFadeAndTexture)
{
    UseRecipe([](CQenEffect&) { return true; });
    CQenEffect& effect = *Launch(kRoutineId);
    CEffectPrim* prim = recipe::LaunchPrim(effect, 13, { 1, 2, 3 });
    ASSERT_NE(prim, nullptr);
    EXPECT_EQ(effect.m_curPrim, prim);

    // Angles are cut to whole degrees towards zero, -90.7 to -90 and 30.9 to 30. The Then form
    // adds its turn after the one already in the matrix, and the order matters because the two
    // rotations do not commute.
    recipe::SetPitch(*prim, -90.7f);
    recipe::ThenHeading(*prim, 30.9f);
    CMatrix expected;
    expected.MakeXRotation(GetRadian(-90));
    expected.AppendYRotation(GetRadian(30));
    EXPECT_EQ(prim->m_matrix.m, expected.m);
    // The Set form starts the matrix afresh, so nothing of the earlier pitch and heading is left
    // in it.
    recipe::SetHeading(*prim, 45);
    recipe::ThenPitch(*prim, 10);
    expected.MakeYRotation(GetRadian(45));
    expected.AppendXRotation(GetRadian(10));
    EXPECT_EQ(prim->m_matrix.m, expected.m);

    prim->m_duration = 15;
    // The fade starts a third of the duration before the end: 15 - 15 / 3 = 10.
    recipe::FadeFrom(*prim, 3);
    EXPECT_EQ(prim->m_fadeOutFrame, 10);
    // The speed is the peak over the frames, 200 / 8 = 25, starting from alpha 0.
    recipe::FadeIn(*prim, 200, 8);
    EXPECT_FLOAT_EQ(prim->m_alpha, 0);
    EXPECT_FLOAT_EQ(prim->m_alphaMax, 200);
    EXPECT_FLOAT_EQ(prim->m_alphaSpeed, 25);

    recipe::SetPrimTextures(*prim, { "effect\\a.tga", "effect\\b.tga" });
    ASSERT_EQ(prim->m_frameCount, 2);
    EXPECT_EQ(prim->TextureAt(0)->Name(), "effect\\a.tga");
    EXPECT_EQ(prim->TextureAt(1)->Name(), "effect\\b.tga");
    // No sprite files here: the names are asked for and nothing is held.
    recipe::SetPrimSprite(*prim, "effect\\spark.spr");
    EXPECT_EQ(prim->GetSprRes(), nullptr);
}

TEST_F(RecipeStepsTest, HarnessTracesPrimitivesInLaunchOrderAndScriptsRunDry)
{
    // The recipe writes the duration after LaunchPrim has returned, and the trace shows 40 + 5 =
    // 45 for kind 5, so the snapshot is not taken at the launch itself.
    snapshot = [](const CEffectPrim& p) { return std::vector<float> { float(p.m_duration) }; };
    UseRecipe([](CQenEffect& e) {
        if (e.m_frameCount == 0) {
            for (const int kind : { 13, 5, 0 }) {
                if (CEffectPrim* p = recipe::LaunchPrim(e, kind)) {
                    p->m_duration = 40 + kind;
                }
            }
        }
        return true;
    });
    Launch(kRoutineId);
    Step(2);
    ASSERT_EQ(Trace().size(), 2u);
    ASSERT_EQ(Trace()[0].prims.size(), 3u);
    EXPECT_EQ(Trace()[0].prims[0].kind, 13);
    EXPECT_EQ(Trace()[0].prims[1].kind, 5);
    EXPECT_EQ(Trace()[0].prims[2].kind, 0);
    EXPECT_EQ(Trace()[0].prims[1].fields, (std::vector<float> { 45 }));
    EXPECT_TRUE(Trace()[1].prims.empty());
    EXPECT_EQ(ActingSteps(), (std::vector<int> { 0 }));

    // The script has one number and two draws are made. The failure this reports is the expected
    // result, so it is caught here and does not fail the test.
    EXPECT_NONFATAL_FAILURE(
        {
            ScopedEffectRandom random({ 4 });
            EffectRand(10);
            EffectRand(10);
        },
        "ran dry");
}

TEST_F(RecipeStepsTest, LauncherHelpersWrapAimAndClearParts)
{
    EXPECT_FLOAT_EQ(recipe::Wrap360(370), 10);
    EXPECT_FLOAT_EQ(recipe::Wrap360(-30), 330);
    EXPECT_FLOAT_EQ(recipe::Wrap360(359.5f), 359.5f);
    EXPECT_FLOAT_EQ(recipe::Wrap360(360), 0);

    UseRecipe([](CQenEffect&) { return true; });
    CQenEffect* effect = Launch(kRoutineId);
    ASSERT_NE(effect, nullptr);
    effect->m_frameCount = 9997;
    recipe::WindBack(*effect, 9998);
    EXPECT_EQ(effect->m_frameCount, 9997);
    effect->m_frameCount = 9998;
    recipe::WindBack(*effect, 9998);
    EXPECT_EQ(effect->m_frameCount, 0);
    // 99999998 is one short of the endless duration, so the counter goes back before it can reach
    // the end. The call sets that duration as well.
    effect->m_frameCount = 99999998;
    recipe::EndlessWrap(*effect);
    EXPECT_EQ(effect->m_frameCount, 0);
    EXPECT_EQ(effect->GetDuration(), 99999999);

    BuildTrigTables();
    effect->m_pos = { 10, 0, 10 };
    // A target straight along z gives 90; a target at the effect's own place has no direction and
    // gives 180.
    effect->m_launchVec = { 10, 0, 30 };
    EXPECT_EQ(recipe::DirToTarget(*effect), 90);
    effect->m_launchVec = effect->m_pos;
    EXPECT_EQ(recipe::DirToTarget(*effect), 180);

    CEffectPrim* prim = recipe::LaunchPrim(*effect, 23);
    ASSERT_NE(prim, nullptr);
    // From the origin to (30, 40) is 50, the returned distance. The matrix is turned by the
    // negative of the whole degrees of m_dirAngle.
    prim->m_pos = { 0, 0, 0 };
    EXPECT_FLOAT_EQ(recipe::AimAt(*prim, 30, 40), 50);
    CMatrix expected;
    expected.MakeYRotation(GetRadian(-WholeDegrees(prim->m_dirAngle)));
    EXPECT_EQ(prim->m_matrix.m, expected.m);

    SPrimPart& part = prim->m_part[2];
    part.state = 1;
    part.params.fill(3);
    part.bytes.fill(4);
    part.quad.p[0] = { 1, 2, 3 };
    // Entries 0 to 20 of both arrays are cleared and byte 21 keeps its 4. Of the first corner just
    // the height is zeroed, so (1, 2, 3) becomes (1, 0, 3).
    recipe::ClearSpokes(part);
    for (int i = 0; i < 21; ++i) {
        EXPECT_EQ(part.params[std::size_t(i)], 0);
        EXPECT_EQ(part.bytes[std::size_t(i)], 0);
    }
    EXPECT_EQ(part.bytes[21], 4);
    EXPECT_EQ(part.quad.p[0], (std::array<float, 3> { 1, 0, 3 }));
    recipe::SetPoint(part, 3, 7, 8, 9);
    EXPECT_EQ(part.quad.p[3], (std::array<float, 3> { 7, 8, 9 }));
    prim->m_part[0].state = 1;
    recipe::LayersOff(*prim);
    for (const SPrimPart& each : prim->m_part) {
        EXPECT_EQ(each.state, 0);
    }
}

} // namespace
