/*
 * Pairs sounds with the stepping of an effect's clip. WaveCue is the common path: it hands one
 * frame and name to PlayScheduledWaves, then returns the answer of LayerStep, so the calling row
 * learns whether the clip still plays. Recipes that need a chosen name, a camera shake or a change
 * to the master call these steps themselves. Timing comes from the effect's own frame counter;
 * nothing is stored here.
 */
#include "effect/recipes/wavecues.h"

#include "actor/abletomakeeffect.h"
#include "effect/recipes/recipesteps.h"
#include "effect/scripted/qeneffect.h"
#include "state/clientstate.h"

#include <string_view>

namespace {

constexpr int kFireElement = 3;
constexpr int kUntilDoneFrame = 9999;

bool WaveCue(CQenEffect& effect, int frame, std::string_view name)
{
    // The wave comes before the step, so the cue is tested against the frame counter as it stood
    // on entry.
    recipe::PlayScheduledWaves(effect, { { frame, name } });
    return recipe::LayerStep(effect);
}

} // namespace

namespace recipe {

bool ProcessOffertorium(CQenEffect& effect)
{
    return WaveCue(effect, 0, "effect\\ab_offertorium.wav");
}

bool ProcessFullThrottle(CQenEffect& effect)
{
    return WaveCue(effect, 0, "effect\\all_full_throttle.wav");
}

bool ProcessAngelus(CQenEffect& effect)
{
    return WaveCue(effect, 0, "effect\\EF_Angelus.wav");
}

bool ProcessAutoCounter(CQenEffect& effect)
{
    return WaveCue(effect, 0, "effect\\knight_autocounter.wav");
}

bool ProcessBenedictio(CQenEffect& effect)
{
    return WaveCue(effect, 0, "effect\\priest_benedictio.wav");
}

bool ProcessBlastMine(CQenEffect& effect)
{
    return WaveCue(effect, 20, "effect\\hunter_blastmine.wav");
}

bool ProcessClaymoreTrap(CQenEffect& effect)
{
    return WaveCue(effect, 0, "effect\\hunter_claymoretrap.wav");
}

bool ProcessConcentration(CQenEffect& effect)
{
    return WaveCue(effect, 0, "effect\\ac_concentration.wav");
}

bool ProcessCure(CQenEffect& effect)
{
    return WaveCue(effect, 0, "effect\\Acolyte_cure.wav");
}

bool ProcessFirePillarA(CQenEffect& effect)
{
    return WaveCue(effect, 75, "effect\\wizard_fire_pillar_a.wav");
}

bool ProcessFirePillarB(CQenEffect& effect)
{
    return WaveCue(effect, 0, "effect\\wizard_fire_pillar_b.wav");
}

bool ProcessFreezingTrap(CQenEffect& effect)
{
    return WaveCue(effect, 0, "effect\\hunter_freezingtrap.wav");
}

bool ProcessFireHit(CQenEffect& effect)
{
    // The frame is tested here because the name is picked at call time; asking for it inside the
    // test draws one name per effect rather than one per frame.
    if (effect.m_frameCount == 0) {
        PlayWaveAtEffect(effect, CClientState::GetEnemyHitWaveName(kFireElement));
    }
    return LayerStep(effect);
}

bool ProcessFirePillarBlast(CQenEffect& effect)
{
    PlayScheduledWaves(effect, { { 30, "effect\\wizard_fire_pillar_b.wav" } });
    if (effect.m_frameCount == 35) {
        ShakeCamera(effect);
    }
    return LayerStep(effect);
}

void ProcessCloakingDim(CQenEffect& effect)
{
    PlayScheduledWaves(effect, { { 0, "effect\\assasin_cloaking.wav" } });
    // The master is looked up anew on each call and may be gone, in which case the sound still
    // plays and the dimming is skipped.
    if (CAbleToMakeEffect* master = effect.Master()) {
        master->SetColor(50, -1, -1, -1);
    }
}

bool ProcessLayerStep(CQenEffect& effect)
{
    return LayerStep(effect);
}

bool ProcessLayerUntilDone(CQenEffect& effect)
{
    if (LayerStep(effect)) {
        return true;
    }
    // Reached only once the clip has stopped; while it plays, the counter is left alone so that
    // frame-based cues keep their timing.
    effect.m_frameCount = kUntilDoneFrame;
    return false;
}

} // namespace recipe
