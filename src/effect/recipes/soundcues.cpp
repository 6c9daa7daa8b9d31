/*
 * Plays waves on set frames of a scripted effect and advances the effect's clip. Most recipes hand
 * a list of frame and wave pairs to SoundCue, which plays what is due and then steps the clip;
 * those with a camera shake or a random choice do the same two stages by hand. The step has to run
 * on every call, even when no sound is due, because its result is what the caller receives.
 */
#include "effect/recipes/soundcues.h"

#include "effect/effectrandom.h"
#include "effect/recipes/recipesteps.h"
#include "effect/scripted/qeneffect.h"

#include <initializer_list>

namespace {

constexpr float kRaisedDy = 1.0f;
constexpr float kQuagmireDy = -100.0f;
// The quagmire wave plays for one draw in this many.
constexpr int kQuagmireChance = 12;
constexpr std::string_view kMeteorWave = "effect\\wizard_meteo.wav";
constexpr std::string_view kBlastWave = "effect\\hunter_blastmine.wav";

bool SoundCue(CQenEffect& effect, std::initializer_list<recipe::SWaveAt> waves)
{
    // Waves go before the step, so a cue due on the call in which the clip finishes is still
    // played.
    recipe::PlayScheduledWaves(effect, waves);
    return recipe::LayerStep(effect);
}

} // namespace

namespace recipe {

bool ProcessGloriaSound(CQenEffect& effect)
{
    // The third value is the vertical offset of the sound; entries that leave it out take the
    // default of SWaveAt.
    return SoundCue(effect, { { 0, "effect\\priest_gloria.wav", kRaisedDy } });
}

bool ProcessIllusionDopingSound(CQenEffect& effect)
{
    return SoundCue(effect, { { 0, "effect\\gn_illusiondoping.wav" } });
}

bool ProcessImpositioSound(CQenEffect& effect)
{
    return SoundCue(effect, { { 60, "effect\\priest_impositio.wav" } });
}

bool ProcessInvenomSound(CQenEffect& effect)
{
    return SoundCue(effect, { { 0, "effect\\thief_invenom.wav" } });
}

bool ProcessKyrieEleisonSound(CQenEffect& effect)
{
    return SoundCue(
        effect, { { 0, "effect\\priest_kyrie_eleison_b.wav" }, { 15, "effect\\priest_kyrie_eleison_a.wav" } });
}

bool ProcessLexAeternaSound(CQenEffect& effect)
{
    return SoundCue(effect, { { 15, "effect\\priest_lexaeterna.wav" } });
}

bool ProcessLexDivinaSound(CQenEffect& effect)
{
    constexpr std::string_view kWave = "effect\\priest_lexdivina.wav";
    return SoundCue(effect, { { 0, kWave }, { 20, kWave }, { 35, kWave }, { 60, kWave }, { 70, kWave } });
}

bool ProcessMeteorSounds(CQenEffect& effect)
{
    // Two entries may share a frame: on frame 0 the meteor and the blast are both due.
    PlayScheduledWaves(effect,
        { { 0, kMeteorWave }, { 0, kBlastWave }, { 10, kBlastWave }, { 20, kMeteorWave }, { 50, kMeteorWave },
            { 80, kMeteorWave }, { 100, kMeteorWave }, { 130, kMeteorWave }, { 140, kMeteorWave },
            { 180, kMeteorWave }, { 200, kMeteorWave } });
    const int frame = effect.m_frameCount;
    // The lower bound keeps frame 0 out, which would also pass the remainder test. The shakes fall
    // on 50, 100, 150, 200 and 250; the waves have their own schedule, so 150 and 250 shake
    // without one.
    if (frame >= 50 && frame <= 250 && frame % 50 == 0) {
        ShakeCamera(effect);
    }
    return LayerStep(effect);
}

bool ProcessMagnificatSound(CQenEffect& effect)
{
    return SoundCue(effect, { { 0, "effect\\priest_magnificat.wav" } });
}

bool ProcessMagnusSound(CQenEffect& effect)
{
    return SoundCue(effect, { { 0, "effect\\priest_magnus.wav", kRaisedDy } });
}

bool ProcessMaximizePowerSounds(CQenEffect& effect)
{
    constexpr std::string_view kSword = "effect\\black_maximize_power_sword.wav";
    return SoundCue(effect,
        { { 0, "effect\\black_maximize_power_circle.wav" }, { 40, kSword }, { 47, kSword },
            { 65, "effect\\black_maximize_power_sword_bic.wav" } });
}

bool ProcessMeteorStrikeSound(CQenEffect& effect)
{
    PlayScheduledWaves(effect, { { 0, "effect\\wizard_meteor.wav" } });
    // Tests for equality, so the shake happens once, on the call made at frame 40.
    if (effect.m_frameCount == 40) {
        ShakeCamera(effect);
    }
    return LayerStep(effect);
}

bool ProcessMvpSound(CQenEffect& effect)
{
    return SoundCue(effect, { { 0, "effect\\st_mvp.wav" } });
}

bool ProcessWeaponPerfectionSound(CQenEffect& effect)
{
    return SoundCue(effect, { { 0, "effect\\black_weapon_perfection.wav" } });
}

bool ProcessPoisonReactSound(CQenEffect& effect)
{
    return SoundCue(effect, { { 0, "effect\\assasin_poisonreact.wav" } });
}

bool ProcessProvokeSound(CQenEffect& effect)
{
    constexpr std::string_view kWave = "effect\\swordman_provoke.wav";
    return SoundCue(effect, { { 5, kWave }, { 30, kWave } });
}

bool ProcessQuagmireSound(CQenEffect& effect)
{
    // The frame test must stay first: it stops the evaluation on later frames, so they take no
    // random number. Swapped round, every call would draw.
    if (effect.m_frameCount == 0 && EffectRand(kQuagmireChance) == 0) {
        PlayWaveAtEffect(effect, "effect\\wizard_quagmire.wav", kQuagmireDy);
    }
    // Outside the condition, so the clip advances whether or not the draw let the wave play.
    return LayerStep(effect);
}

bool ProcessRecoverySound(CQenEffect& effect)
{
    return SoundCue(effect, { { 0, "effect\\priest_recovery.wav" } });
}

bool ProcessRefineFailSound(CQenEffect& effect)
{
    return SoundCue(effect, { { 5, "effect\\bs_refinefailed.wav" } });
}

bool ProcessRefineSuccessSound(CQenEffect& effect)
{
    return SoundCue(effect, { { 15, "effect\\bs_refinesuccess.wav" } });
}

bool ProcessWeaponRepairSound(CQenEffect& effect)
{
    constexpr std::string_view kWave = "effect\\black_weapon_repair_a.wav";
    // The same wave is due twice, 35 frames apart, and each entry is a cue of its own.
    return SoundCue(effect, { { 20, kWave }, { 55, kWave } });
}

bool ProcessResurrectionSound(CQenEffect& effect)
{
    return SoundCue(effect, { { 0, "effect\\priest_resurrection.wav" } });
}

bool ProcessLuxAnimaSound(CQenEffect& effect)
{
    return SoundCue(effect, { { 0, "effect\\rk_luxanima.wav" } });
}

bool ProcessSanctuarySound(CQenEffect& effect)
{
    return SoundCue(effect, { { 0, "effect\\priest_sanctuary.wav" } });
}

bool ProcessSkidTrapSound(CQenEffect& effect)
{
    return SoundCue(effect, { { 0, "effect\\hunter_skidtrap.wav" } });
}

bool ProcessElementalShieldSound(CQenEffect& effect)
{
    return SoundCue(effect, { { 0, "effect\\so_elemental_shield.wav" } });
}

bool ProcessLayerLoop(CQenEffect& effect)
{
    // A false step is taken as the end of the clip and answered with a restart. The caller cannot
    // learn of that end from the result, so anything that should stop the effect has to come from
    // elsewhere.
    if (!LayerStep(effect)) {
        effect.RestartStrLayer();
    }
    return true;
}

} // namespace recipe
