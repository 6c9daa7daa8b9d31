// Wave cues, sound cues and the rows of the recipe table that are only waves, shakes and the
// clip step, run as the program runs them.
#include "effect/support/recipeharness.h"

#include "actor/gameactor.h"
#include "appbase/soundmgr.h"
#include "effect/effectsound.h"
#include "effect/recipes/soundcues.h"
#include "effect/recipes/wavecues.h"
#include "effect/support/scopedeffectrandom.h"

#include <string>
#include <vector>

namespace {

using Routine = bool (*)(CQenEffect&);

// Runs cue routines for a fixed number of steps and compares the waves and shake messages in the
// harness trace with a table. A wave expectation gives the step counted from the start of that
// cue's run, the name, and the height the wave is played at. RunRoutine installs the routine in a
// recipe and collects its answers; the trace keeps growing over a test, so a test with several
// runs remembers where each began. Other tests load a clip, restart the counter, or replace the
// wave sink or the random numbers, to check what the table cannot show.
struct SWaveAt {
    int step;
    std::string name;
    float dy = 0;
};

// One routine and what it must produce. The lists are empty by default, so a row such as LayerStep
// expects no wave and no shake.
struct SCue {
    const char* name;
    Routine routine;
    std::vector<SWaveAt> waves {};
    std::vector<int> shakeSteps {};
};

// Gives the cloaking step the table's signature. It answers true whatever the step did, which is
// why the table test expects true from it on every call.
bool CloakingDim(CQenEffect& e)
{
    recipe::ProcessCloakingDim(e);
    return true;
}

const std::string kFireHit = "_enemy_hit_fire?.wav";

// Must stay below kFireHit: both are built at start-up in the order they are defined, and a row
// copies that string. Waves are compared by position, so two on one step must be listed in the
// order they are played, as with wizard_meteo and hunter_blastmine on step 0 of MeteorSounds. The
// last list of a row holds the shake steps.
const SCue kCues[] = {
    { "Offertorium", recipe::ProcessOffertorium, { { 0, "effect\\ab_offertorium.wav" } } },
    { "FullThrottle", recipe::ProcessFullThrottle, { { 0, "effect\\all_full_throttle.wav" } } },
    { "Angelus", recipe::ProcessAngelus, { { 0, "effect\\EF_Angelus.wav" } } },
    { "AutoCounter", recipe::ProcessAutoCounter, { { 0, "effect\\knight_autocounter.wav" } } },
    { "Benedictio", recipe::ProcessBenedictio, { { 0, "effect\\priest_benedictio.wav" } } },
    { "BlastMine", recipe::ProcessBlastMine, { { 20, "effect\\hunter_blastmine.wav" } } },
    { "ClaymoreTrap", recipe::ProcessClaymoreTrap, { { 0, "effect\\hunter_claymoretrap.wav" } } },
    { "Concentration", recipe::ProcessConcentration, { { 0, "effect\\ac_concentration.wav" } } },
    { "Cure", recipe::ProcessCure, { { 0, "effect\\Acolyte_cure.wav" } } },
    { "FirePillarA", recipe::ProcessFirePillarA, { { 75, "effect\\wizard_fire_pillar_a.wav" } } },
    { "FirePillarB", recipe::ProcessFirePillarB, { { 0, "effect\\wizard_fire_pillar_b.wav" } } },
    { "FreezingTrap", recipe::ProcessFreezingTrap, { { 0, "effect\\hunter_freezingtrap.wav" } } },
    { "FireHit", recipe::ProcessFireHit, { { 0, kFireHit } } },
    { "FirePillarBlast", recipe::ProcessFirePillarBlast, { { 30, "effect\\wizard_fire_pillar_b.wav" } }, { 35 } },
    { "CloakingDim", CloakingDim, { { 0, "effect\\assasin_cloaking.wav" } } },
    { "LayerStep", recipe::ProcessLayerStep, {} },
    { "LayerStepB", recipe::ProcessLayerStepB, {} },
    { "LayerUntilDone", recipe::ProcessLayerUntilDone, {} },
    { "LayerUntilDoneB", recipe::ProcessLayerUntilDoneB, {} },
    { "GloriaSound", recipe::ProcessGloriaSound, { { 0, "effect\\priest_gloria.wav", 1 } } },
    { "IllusionDopingSound", recipe::ProcessIllusionDopingSound, { { 0, "effect\\gn_illusiondoping.wav" } } },
    { "ImpositioSound", recipe::ProcessImpositioSound, { { 60, "effect\\priest_impositio.wav" } } },
    { "InvenomSound", recipe::ProcessInvenomSound, { { 0, "effect\\thief_invenom.wav" } } },
    { "KyrieEleisonSound", recipe::ProcessKyrieEleisonSound,
        { { 0, "effect\\priest_kyrie_eleison_b.wav" }, { 15, "effect\\priest_kyrie_eleison_a.wav" } } },
    { "LexAeternaSound", recipe::ProcessLexAeternaSound, { { 15, "effect\\priest_lexaeterna.wav" } } },
    { "LexDivinaSound", recipe::ProcessLexDivinaSound,
        { { 0, "effect\\priest_lexdivina.wav" }, { 20, "effect\\priest_lexdivina.wav" },
            { 35, "effect\\priest_lexdivina.wav" }, { 60, "effect\\priest_lexdivina.wav" },
            { 70, "effect\\priest_lexdivina.wav" } } },
    { "MeteorSounds", recipe::ProcessMeteorSounds,
        { { 0, "effect\\wizard_meteo.wav" }, { 0, "effect\\hunter_blastmine.wav" },
            { 10, "effect\\hunter_blastmine.wav" }, { 20, "effect\\wizard_meteo.wav" },
            { 50, "effect\\wizard_meteo.wav" }, { 80, "effect\\wizard_meteo.wav" },
            { 100, "effect\\wizard_meteo.wav" }, { 130, "effect\\wizard_meteo.wav" },
            { 140, "effect\\wizard_meteo.wav" }, { 180, "effect\\wizard_meteo.wav" },
            { 200, "effect\\wizard_meteo.wav" } },
        { 50, 100, 150, 200, 250 } },
    { "MagnificatSound", recipe::ProcessMagnificatSound, { { 0, "effect\\priest_magnificat.wav" } } },
    { "MagnusSound", recipe::ProcessMagnusSound, { { 0, "effect\\priest_magnus.wav", 1 } } },
    { "MaximizePowerSounds", recipe::ProcessMaximizePowerSounds,
        { { 0, "effect\\black_maximize_power_circle.wav" }, { 40, "effect\\black_maximize_power_sword.wav" },
            { 47, "effect\\black_maximize_power_sword.wav" },
            { 65, "effect\\black_maximize_power_sword_bic.wav" } } },
    { "MeteorStrikeSound", recipe::ProcessMeteorStrikeSound, { { 0, "effect\\wizard_meteor.wav" } }, { 40 } },
    { "MvpSound", recipe::ProcessMvpSound, { { 0, "effect\\st_mvp.wav" } } },
    { "WeaponPerfectionSound", recipe::ProcessWeaponPerfectionSound,
        { { 0, "effect\\black_weapon_perfection.wav" } } },
    { "PoisonReactSound", recipe::ProcessPoisonReactSound, { { 0, "effect\\assasin_poisonreact.wav" } } },
    { "ProvokeSound", recipe::ProcessProvokeSound,
        { { 5, "effect\\swordman_provoke.wav" }, { 30, "effect\\swordman_provoke.wav" } } },
    { "RecoverySound", recipe::ProcessRecoverySound, { { 0, "effect\\priest_recovery.wav" } } },
    { "RefineFailSound", recipe::ProcessRefineFailSound, { { 5, "effect\\bs_refinefailed.wav" } } },
    { "RefineSuccessSound", recipe::ProcessRefineSuccessSound, { { 15, "effect\\bs_refinesuccess.wav" } } },
    { "WeaponRepairSound", recipe::ProcessWeaponRepairSound,
        { { 20, "effect\\black_weapon_repair_a.wav" }, { 55, "effect\\black_weapon_repair_a.wav" } } },
    { "ResurrectionSound", recipe::ProcessResurrectionSound, { { 0, "effect\\priest_resurrection.wav" } } },
    { "LuxAnimaSound", recipe::ProcessLuxAnimaSound, { { 0, "effect\\rk_luxanima.wav" } } },
    { "SanctuarySound", recipe::ProcessSanctuarySound, { { 0, "effect\\priest_sanctuary.wav" } } },
    { "SkidTrapSound", recipe::ProcessSkidTrapSound, { { 0, "effect\\hunter_skidtrap.wav" } } },
    { "ElementalShieldSound", recipe::ProcessElementalShieldSound, { { 0, "effect\\so_elemental_shield.wav" } } },
    { "LayerStepC", recipe::ProcessLayerStepC, {} },
    { "LayerLoop", recipe::ProcessLayerLoop, {} },
    { "LayerLoopB", recipe::ProcessLayerLoopB, {} },
};

// An exact comparison, save for the fire hit, which may play either of two waves. The ? is not a
// general wildcard; in another row it would be compared as a plain character.
bool NameMatches(const std::string& expected, const std::string& played)
{
    if (expected != kFireHit) {
        return played == expected;
    }
    return played == "_enemy_hit_fire1.wav" || played == "_enemy_hit_fire2.wav";
}

class RecipeCuesTest : public RecipeHarness {
protected:
    // Runs a routine alone on the routine effect, without a clip; its results, one a step.
    std::vector<bool> RunRoutine(Routine routine, int steps)
    {
        // Static, so the recipe lambda needs no capture and still has valid storage if it is
        // called after this function has returned. The results are shared between runs and must be
        // emptied before each one.
        static Routine s_routine;
        static std::vector<bool> s_results;
        s_routine = routine;
        s_results.clear();
        // The routine's answer is stored but not passed on: the recipe returns true, so the effect
        // goes on stepping even after the routine has answered false.
        UseRecipe([](CQenEffect& e) {
            s_results.push_back(s_routine(e));
            return true;
        });
        Launch(kRoutineId);
        for (int i = 0; i < steps && AnyEffectLeft(); ++i) {
            Step();
        }
        return s_results;
    }

    // Each wave of the trace with its step.
    std::vector<std::pair<int, WaveRecorder::SWave>> Waves() const
    {
        std::vector<std::pair<int, WaveRecorder::SWave>> waves;
        for (std::size_t i = 0; i < Trace().size(); ++i) {
            for (const auto& wave : Trace()[i].waves) {
                waves.emplace_back(int(i), wave);
            }
        }
        return waves;
    }
};

TEST_F(RecipeCuesTest, EveryWaveAndSoundCueOnItsFramesAtTheUnmovedEffect)
{
    for (const SCue& cue : kCues) {
        SCOPED_TRACE(cue.name);
        const std::size_t before = Trace().size();
        // 260 steps reach past the latest expected event, the meteor shake at 250, and also catch
        // a cue that plays again on a later step.
        const std::vector<bool> results = RunRoutine(cue.routine, 260);
        EXPECT_EQ(results.size(), 260u);
        // Without a clip the layer step answers false on every call (the cloaking never steps
        // it, the loops always answer true).
        const bool loops = cue.routine == recipe::ProcessLayerLoop || cue.routine == recipe::ProcessLayerLoopB;
        const bool keeps = loops || cue.routine == &CloakingDim;
        for (const bool result : results) {
            EXPECT_EQ(result, keeps);
        }
        std::vector<std::pair<int, WaveRecorder::SWave>> waves;
        std::vector<int> shakes;
        for (std::size_t i = before; i < Trace().size(); ++i) {
            for (const auto& wave : Trace()[i].waves) {
                waves.emplace_back(int(i - before), wave);
            }
            for (const auto& sent : Trace()[i].messages) {
                // The only message a cue may send is the view shake with value 0; its step is kept
                // to compare with shakeSteps.
                EXPECT_EQ(sent.message, GMSG_VIEW_SHAKE);
                EXPECT_EQ(sent.value1, 0);
                shakes.push_back(int(i - before));
            }
        }
        // Fatal on a mismatch, because the loop below indexes the expected list by the played one.
        ASSERT_EQ(waves.size(), cue.waves.size());
        for (std::size_t i = 0; i < waves.size(); ++i) {
            EXPECT_EQ(waves[i].first, cue.waves[i].step) << i;
            EXPECT_TRUE(NameMatches(cue.waves[i].name, waves[i].second.name)) << waves[i].second.name;
            // Waves are placed relative to the player, so the expected x and z are the master's
            // position less the player's, while y is the row's dy alone.
            EXPECT_FLOAT_EQ(waves[i].second.x, kMasterPos[0] - kPlayerPos[0]);
            EXPECT_FLOAT_EQ(waves[i].second.y, cue.waves[i].dy);
            EXPECT_FLOAT_EQ(waves[i].second.z, kMasterPos[2] - kPlayerPos[2]);
        }
        EXPECT_EQ(shakes, cue.shakeSteps);
        if (cue.routine == &CloakingDim) {
            EXPECT_EQ(master->m_tint >> 24, 50u);
        }
        ResetWorld();
    }
}

TEST_F(RecipeCuesTest, TheCuesFollowTheClipAndTheCloakingNeverStepsIt)
{
    // A clip of three steps: the layer step answers true three times, then false.
    WriteClip("cue.str", ClipOfSteps(3));
    // The first list ends in false because the three-step clip runs out; the loop starts it again
    // and so stays true.
    const std::pair<Routine, std::vector<bool>> cases[] = {
        { recipe::ProcessAngelus, { true, true, true, false, false } },
        { recipe::ProcessLayerLoop, { true, true, true, true, true } },
    };
    for (const auto& [routine, expected] : cases) {
        static Routine s_routine;
        static std::vector<bool> results;
        results.clear();
        s_routine = routine;
        UseRecipe([](CQenEffect& e) {
            results.push_back(s_routine(e));
            return true;
        });
        CQenEffect* effect = Launch(kRoutineId);
        effect->LoadStrClip("cue.str");
        Step(5);
        EXPECT_EQ(results, expected);
        // Steps four and five count from 0 again, which leaves the counter at 2 instead of 5.
        if (routine == recipe::ProcessLayerLoop) {
            // The loop started the clip and the counter again at the fourth step.
            EXPECT_EQ(effect->m_frameCount, 2);
        }
        ResetWorld();
    }

    UseRecipe([](CQenEffect& e) { return recipe::ProcessLayerUntilDone(e); });
    CQenEffect* untilDone = Launch(kRoutineId);
    untilDone->LoadStrClip("cue.str");
    Step(3);
    // The three steps use up the clip. The fourth call is made directly, so its false answer does
    // not pass through the recipe and the effect can still be read: the routine has moved the
    // counter to 9999.
    EXPECT_FALSE(recipe::ProcessLayerUntilDone(*untilDone));
    EXPECT_EQ(untilDone->m_frameCount, 9999);

    UseRecipe([](CQenEffect& e) {
        recipe::ProcessCloakingDim(e);
        return true;
    });
    CQenEffect* cloaking = Launch(kRoutineId);
    cloaking->LoadStrClip("cue.str");
    Step(2);
    EXPECT_EQ(cloaking->m_strAnchor, (std::array<float, 2> {})) << "the clip was never stepped";
}

TEST_F(RecipeCuesTest, ARestartedCounterPlaysTheFrameZeroWaveAgain)
{
    UseRecipe([](CQenEffect& e) {
        recipe::ProcessAngelus(e);
        return true;
    });
    CQenEffect* effect = Launch(kRoutineId);
    Step(3);
    // Trace steps 0 to 2 have run, so the restart makes step 3 a frame zero again and the wave is
    // expected there a second time.
    effect->RestartStrLayer();
    Step(2);
    const auto waves = Waves();
    ASSERT_EQ(waves.size(), 2u);
    EXPECT_EQ(waves[0].first, 0);
    EXPECT_EQ(waves[1].first, 3);
}

TEST_F(RecipeCuesTest, MeteorShakesFollowTheirFramesWave)
{
    // The shake count when each wave was played, to order waves against shakes.
    std::vector<std::pair<std::string, std::size_t>> order;
    // The trace keeps waves and messages in separate lists and so cannot tell which came first.
    // This sink notes, at the moment a wave is played, how many messages the host has been sent.
    const EffectWaveSink previous = SetEffectWaveSink(
        [&](const SWaveRequest& request) { order.emplace_back(std::string(request.waveName), host.sent.size()); });
    RunRoutine(recipe::ProcessMeteorSounds, 260);
    // The lambda refers to the local list, so the previous sink must be back before the test ends.
    SetEffectWaveSink(previous);
    // Frames 50, 100 and 200 play a wave, then shake: the wave saw the shakes before it.
    const std::pair<std::size_t, std::size_t> meteorAt[] = { { 4, 0 }, { 6, 1 }, { 10, 3 } };
    // Waves 4, 6 and 10 are those of frames 50, 100 and 200. By frame 200 the shakes of 50, 100
    // and 150 have been sent, hence 3; were the shake sent first, the numbers would be 1, 2 and 4.
    for (const auto& [index, shakesBefore] : meteorAt) {
        ASSERT_LT(index, order.size());
        EXPECT_EQ(order[index].first, "effect\\wizard_meteo.wav");
        EXPECT_EQ(order[index].second, shakesBefore) << index;
    }
    EXPECT_EQ(host.sent.size(), 5u);
}

TEST_F(RecipeCuesTest, QuagmireDrawsOnceOnFrameZero)
{
    for (const auto& [draw, waves] : { std::pair { 0, 1u }, std::pair { 5, 0u }, std::pair { 12, 1u } }) {
        SCOPED_TRACE(draw);
        ResetWorld();
        // The script holds one number, so a second draw within the 20 steps would run dry as well
        // as fail the count.
        ScopedEffectRandom random({ draw });
        const std::size_t before = Waves().size();
        RunRoutine(recipe::ProcessQuagmireSound, 20);
        EXPECT_EQ(random.Draws(), 1u);
        const auto all = Waves();
        ASSERT_EQ(all.size() - before, waves);
        if (waves == 1) {
            EXPECT_EQ(all.back().second.name, "effect\\wizard_quagmire.wav");
            EXPECT_FLOAT_EQ(all.back().second.y, -100);
        }
    }
}

} // namespace
