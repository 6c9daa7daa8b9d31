// Layer recipes: the clip step's answer, the quicken hold, the signalled shakes and the clip
// anchored at the launch point.
#include "effect/support/recipecall.h"

#include "appmode/modemsg.h"
#include "effect/recipes/layerrecipes.h"
#include "effect/support/scopedeffectrandom.h"

#include <vector>

namespace {

// Runs layer recipes inside a stepped world and reads back what they did from the trace of each
// step. A small recipe wraps the routine under test, Launch starts it and Step advances it, after
// which waves, messages and primitives are looked up by step index. The clip tests instead call
// the recipe on an effect made by hand, because they compare its anchor and the master's position
// between single calls.
class LayerRecipesTest : public RecipeCallHarness { };

TEST_F(LayerRecipesTest, WavesOnTheirFramesAndTheClipStepsAnswer)
{
    struct SCase {
        bool (*routine)(CQenEffect&);
        // The step on which the wave is due, or -1 for a layer that plays none.
        int frame;
        const char* wave;
    };
    const SCase cases[] = {
        { recipe::PlayQuickenLayer, 0, "effect\\knight_twohandquicken.wav" },
        { recipe::PlayVenomSplashLayer, 10, "effect\\assasin_venomsplasher.wav" },
        { recipe::PlaySpringTrapLayer, 0, "effect\\hunter_springtrap.wav" },
        { recipe::PlayFlashComboLayer, 0, "effect\\sr_flashcombo.wav" },
        { recipe::PlaySuffragiumLayer, 0, "effect\\priest_suffragium.wav" },
        { recipe::PlayThunderStormLayer, 0, "effect\\magician_thunderstorm.wav" },
        { recipe::PlayPoisonReactLayer, 0, "effect\\assasin_poisonreact.wav" },
        { recipe::RunStrLayer, -1, "" },
        { recipe::RunStrLayerLow, -1, "" },
        { recipe::RunStrLayerAtLaunchPoint, -1, "" },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.wave);
        ResetWorld();
        bool anyTrue = false;
        UseRecipe([&c, &anyTrue](CQenEffect& e) {
            // No clip: the step answers false.
            anyTrue = c.routine(e) || anyTrue;
            return true;
        });
        // Indices count from here, so waves of earlier cases stay out. Twelve steps reach index
        // 11, one past the venom wave at 10.
        const std::size_t first = Trace().size();
        ASSERT_NE(Launch(kRoutineId), nullptr);
        Step(12);
        EXPECT_FALSE(anyTrue);
        std::vector<int> waveFrames;
        for (std::size_t i = first; i < Trace().size(); ++i) {
            for (const auto& wave : Trace()[i].waves) {
                EXPECT_EQ(wave.name, c.wave);
                EXPECT_FLOAT_EQ(wave.x, kMasterPos[0] - kPlayerPos[0]);
                waveFrames.push_back(int(i - first));
            }
        }
        // Comparing whole lists also catches a wave that is repeated or comes on a second step.
        EXPECT_EQ(waveFrames, c.frame < 0 ? std::vector<int> {} : std::vector<int> { c.frame });
    }
}

TEST_F(LayerRecipesTest, QuickenHoldsTheEffectAndTheSignalledLayerShakesThreeTimes)
{
    CQenEffect& quicken = Effect(40);
    recipe::PlayQuickenLayer(quicken);
    EXPECT_EQ(quicken.GetDuration(), 9999);
    // Taken out of the world so that the steps below run without it.
    world.RemoveObject(&quicken);

    ScopedEffectRandom random(std::vector<int>(500, 1));
    UseRecipe([](CQenEffect& e) {
        recipe::PlaySignalledLayer(e);
        return true;
    });
    ASSERT_NE(Launch(kRoutineId), nullptr);
    const std::size_t first = Trace().size();
    Step(15);
    std::vector<int> shakes;
    for (std::size_t i = first; i < Trace().size(); ++i) {
        for (const auto& sent : Trace()[i].messages) {
            if (sent.message == GMSG_VIEW_SHAKE) {
                EXPECT_EQ(sent.value1, 1);
                shakes.push_back(int(i - first));
            }
        }
    }
    EXPECT_EQ(shakes, (std::vector<int> { 3, 7, 9 }));
    EXPECT_FALSE(Trace()[first].prims.empty());
}

TEST_F(LayerRecipesTest, LaunchPointClipMovesTheMasterForTheStepOnly)
{
    WriteClip("anchor.str", ClipOfSteps(50));
    CQenEffect& effect = Effect(40);
    effect.LoadStrClip("anchor.str");
    ASSERT_NE(effect.m_strClip, nullptr);
    const std::array<float, 3> launch { 160, 0, 40 };
    effect.m_launchVec = launch;

    ASSERT_TRUE(recipe::RunStrLayerAtLaunchPoint(effect));
    // Copied because the next step overwrites m_strAnchor. Moving the master to the launch point
    // by hand must later give the same anchor, which shows where the clip was anchored during this
    // call.
    const std::array<float, 2> atLaunch = effect.m_strAnchor;
    EXPECT_EQ(master->m_pos, kMasterPos);
    EXPECT_EQ(effect.m_vecB, kMasterPos);

    ASSERT_TRUE(recipe::RunStrLayer(effect));
    EXPECT_NE(effect.m_strAnchor, atLaunch);
    master->m_pos = launch;
    ASSERT_TRUE(recipe::RunStrLayer(effect));
    EXPECT_EQ(effect.m_strAnchor, atLaunch);
    // The last check compares against the home position, so the master has to be back there first.
    master->m_pos = kMasterPos;

    // A step that answers false puts the master back as well.
    CQenEffect& clipless = Effect(40);
    clipless.m_launchVec = launch;
    EXPECT_FALSE(recipe::RunStrLayerAtLaunchPoint(clipless));
    EXPECT_EQ(master->m_pos, kMasterPos);
}

} // namespace
