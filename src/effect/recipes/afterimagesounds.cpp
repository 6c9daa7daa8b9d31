/*
 * Steps for scripted effects that tint their master and leave blurred copies of it, play waves,
 * advance a layer or ask the host for a random line. Each works from the effect passed in, and its
 * frame counter decides when copies, the firework wave and the line request are due.
 */
#include "effect/recipes/afterimagesounds.h"

#include "actor/abletomakeeffect.h"
#include "actor/actorhost.h"
#include "actor/blurpc.h"
#include "actor/pc.h"
#include "appmode/modemsg.h"
#include "effect/recipes/recipesteps.h"
#include "effect/scripted/qeneffect.h"
#include "world/world.h"

#include <array>
#include <memory>

namespace {

// The after-image effects never end by themselves: their counter winds back here.
constexpr int kAfterimageWindBack = 9998;

void SpawnAfterimages(CQenEffect& effect, const std::array<int, 3>& tint, int period)
{
    effect.m_pos = { float(tint[0]), float(tint[1]), float(tint[2]) };
    recipe::TintMaster(effect, tint[0], tint[1], tint[2]);
    recipe::WindBack(effect, kAfterimageWindBack);
    // Tint and wind-back above run on every call; only the copy waits, so period 20 gives copies
    // at frames 0, 20, 40 and so on.
    if (effect.m_frameCount % period != 0) {
        return;
    }
    const auto* pc = dynamic_cast<const CPc*>(effect.Master());
    CWorld* world = HostWorld();
    if (!pc || !world) {
        return;
    }
    auto copy = std::make_unique<CBlurPC>(*pc);
    // The copy gets its tint before the move below, which hands it to the world and leaves this
    // pointer null.
    copy->SendMsg(&effect, 0, tint[0], tint[1], tint[2], 0);
    world->AddObject(std::move(copy));
}

} // namespace

namespace recipe {

void PlayRodWave(CQenEffect& effect)
{
    FollowAndWaveAt(effect, 0, "effect\\sage_magic rod.wav");
}

void SpawnBlueAfterimages(CQenEffect& effect)
{
    SpawnAfterimages(effect, { 155, 155, 255 }, 20);
}

void SpawnPaleAfterimages(CQenEffect& effect)
{
    SpawnAfterimages(effect, { 225, 225, 255 }, 10);
}

void PlayFireworkWave(CQenEffect& effect)
{
    if (effect.m_frameCount == 300) {
        PlayWaveAtListener(effect, "effect\\폭죽.wav");
    }
    if (effect.m_frameCount > 2300) {
        // Going back to 299 puts the counter just short of 300, so the wave plays again when it
        // gets there.
        effect.m_frameCount = 299;
    }
}

bool StepStrLayerUnshifted(CQenEffect& effect)
{
    return LayerStep(effect, 0);
}

void RequestRandomShout(CQenEffect& effect, std::uint8_t choice)
{
    if (effect.m_frameCount != 0) {
        return;
    }
    const CWorld* world = HostWorld();
    const CAbleToMakeEffect* master = effect.Master();
    IActorHost* host = ActorHost();
    // Only an effect whose master is the world's own player sends the request; other characters'
    // effects do nothing.
    if (!world || !master || !host || world->Player() != master) {
        return;
    }
    host->SendMsg(GMSG_SAY_RANDOM_LINE, choice, 0, 0);
}

} // namespace recipe
