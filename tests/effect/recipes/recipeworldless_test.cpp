// Every launcher and particle routine run for 200 frames on a host without a world: nothing
// is launched and nothing crashes.
#include "effect/support/recipecall.h"

#include "effect/recipes/actorcopies.h"
#include "effect/recipes/auracolumns.h"
#include "effect/recipes/castingcones.h"
#include "effect/recipes/layerrecipes.h"
#include "effect/recipes/masterrings.h"
#include "effect/recipes/particlesprays.h"
#include "effect/recipes/projectiles.h"
#include "effect/recipes/ringbands.h"
#include "effect/recipes/spriteparticles.h"
#include "effect/support/scopedeffectrandom.h"

#include <functional>
#include <vector>

namespace {

// Builds a table of named calls and drives each one frame by frame on an effect of its own while
// the host's world pointer is null. The effect has to be made while the world is still in place,
// so the loop takes the world away after that step and puts it back before the checks and the next
// entry. What counts is the state left after the last frame: an empty primitive list, no current
// primitive and an unmoved master.
class RecipeWorldlessTest : public RecipeCallHarness { };

TEST_F(RecipeWorldlessTest, EveryRoutineRunsWithoutAWorldAndLaunchesNothing)
{
    using Call = std::function<void(CQenEffect&)>;
    // The lambdas below hold this pointer by reference. That works because the table and the loop
    // that runs it stay inside this function.
    const char* tex = "effect\\ring_white.tga";
    // A routine callable with the effect alone can stand here by name. One that needs further
    // arguments is wrapped in a lambda, and so must be any call that relies on default arguments,
    // since a std::function made from a function's name cannot supply them.
    const std::vector<std::pair<const char*, Call>> routines {
        { "cones", [&](CQenEffect& e) { recipe::SpawnCastingCones(e, tex, 33); } },
        { "ring wave", [&](CQenEffect& e) { recipe::LaunchRingWave(e, 45, tex, 2); } },
        { "growing", [&](CQenEffect& e) { recipe::LaunchGrowingRings(e, tex, 1); } },
        { "fading", [&](CQenEffect& e) { recipe::LaunchFadingRingSet(e, tex, 0); } },
        { "triple", [&](CQenEffect& e) { recipe::LaunchTripleRingCone(e, tex); } },
        { "slow turning", [&](CQenEffect& e) { recipe::LaunchSlowTurningRings(e, tex, 0); } },
        { "turning", [&](CQenEffect& e) { recipe::LaunchTurningRings(e, tex, 3); } },
        { "after-image", recipe::ProcessAfterImage },
        { "clone", recipe::ProcessHallucinationClone },
        { "trail", recipe::ProcessHallucinationTrail },
        { "illusion", recipe::ProcessIllusionClones },
        { "aura column", [](CQenEffect& e) { recipe::LaunchAuraColumn(e, 1.0f, 50); } },
        { "concentration", [](CQenEffect& e) { recipe::ProcessConcentrationColumn(e); } },
        { "concentration tall", [](CQenEffect& e) { recipe::ProcessConcentrationTall(e); } },
        { "aura yellow", [](CQenEffect& e) { recipe::ProcessTintedAuraYellow(e); } },
        { "aura red", [](CQenEffect& e) { recipe::ProcessTintedAuraRed(e); } },
        { "str layer", [](CQenEffect& e) { recipe::RunStrLayer(e); } },
        { "quicken", [](CQenEffect& e) { recipe::PlayQuickenLayer(e); } },
        { "venom", [](CQenEffect& e) { recipe::PlayVenomSplashLayer(e); } },
        { "spring trap", [](CQenEffect& e) { recipe::PlaySpringTrapLayer(e); } },
        { "flash combo", [](CQenEffect& e) { recipe::PlayFlashComboLayer(e); } },
        { "suffragium", [](CQenEffect& e) { recipe::PlaySuffragiumLayer(e); } },
        { "thunder storm", [](CQenEffect& e) { recipe::PlayThunderStormLayer(e); } },
        { "poison react", [](CQenEffect& e) { recipe::PlayPoisonReactLayer(e); } },
        { "signalled", [](CQenEffect& e) { recipe::PlaySignalledLayer(e); } },
        { "launch point", [](CQenEffect& e) { recipe::RunStrLayerAtLaunchPoint(e); } },
        { "low", [](CQenEffect& e) { recipe::RunStrLayerLow(e); } },
        { "poison hit", recipe::ProcessPoisonHit },
        { "remove trap", recipe::ProcessRemoveTrap },
        { "spiral", recipe::ProcessSpiralSparkles },
        { "sight", recipe::ProcessSightSpiral },
        { "sight shadowed", recipe::ProcessSightSpiralShadowed },
        { "rasher", recipe::ProcessSightRasher },
        { "poison attack", recipe::ProcessPoisonAttackSparks },
        { "chimney", recipe::ProcessChimneySmoke },
        { "snow", recipe::ProcessSnowfall },
        { "soul bolts", [](CQenEffect& e) {
             // The table has no column for set-up, so the level is written inside the call and
             // therefore again on each frame, before the launcher runs.
             e.m_level = 5;
             recipe::LaunchSoulBolts(e, 1);
         } },
        { "spears", recipe::LaunchSpearVolley },
        { "spiral motes", recipe::SpawnSpiralMotes },
        { "forward red ring", recipe::SpawnForwardRedRing },
        { "pond ripples", recipe::SpawnPondRipples },
        { "bash flare", recipe::SpawnBashFlare },
        { "ice rings", recipe::SpawnIceRings },
        { "plasma blast", [](CQenEffect& e) { recipe::SpawnPlasmaBlast(e, 1); } },
        { "teleport ring", recipe::SpawnTeleportRing },
        { "magic circle", recipe::SpawnMagicCircle },
        { "thunder storm", recipe::SpawnThunderStormSprite },
        { "lock-on", recipe::SpawnLockOnMark },
        { "torch", recipe::SpawnTorchSprite },
        { "water splash", recipe::SpawnWaterSplash },
        { "ring sprite", recipe::SpawnRingSprite },
        { "steal", recipe::SpawnStealSparks },
        { "storm gust", [](CQenEffect& e) { recipe::SpawnStormGustShards(e); } },
        { "flare burst", recipe::SpawnScreenFlareBurst },
        { "yellow ring motes", recipe::SpawnYellowRingMotes },
        { "blue ring pulse", recipe::SpawnBlueRingPulse },
        { "soul change", [](CQenEffect& e) { recipe::SpawnSoulChangeSparks(e, 3); } },
        { "dust", recipe::SpawnDustPuffs },
        { "ground dust", recipe::SpawnGroundDustPuffs },
        { "water ball", recipe::LaunchWaterBall },
        { "thunder ball", [](CQenEffect& e) { recipe::LaunchThunderBall(e, 1); } },
    };
    // One scripted list serves the whole table. Since its values are all 1, the number of draws
    // one routine takes does not change what the next one gets.
    ScopedEffectRandom random(std::vector<int>(20000, 1));
    for (const auto& [name, routine] : routines) {
        // Names the entry in a failure message, which would otherwise show only the shared check
        // lines.
        SCOPED_TRACE(name);
        // The effect is made before the world is removed. Its duration of 400 lies beyond the last
        // frame driven, 199, so the run does not reach the end of the effect.
        CQenEffect& effect = Effect(400);
        host.world = nullptr;
        for (int frame = 0; frame < 200; ++frame) {
            effect.m_frameCount = frame;
            // The loop calls the routine directly, so it empties this list itself; otherwise
            // entries from one frame could still be there in the next.
            effect.m_wavesThisStep.clear();
            routine(effect);
        }
        // Must come before the next turn of the loop, which makes its effect with the world
        // present.
        host.world = &world;
        // The list is read once after all frames, so a primitive launched on one frame and still
        // held at the end fails here, whichever frame made it.
        EXPECT_TRUE(effect.m_primList.empty());
        EXPECT_EQ(effect.m_curPrim, nullptr);
        EXPECT_EQ(master->m_pos, kMasterPos);
    }
}

} // namespace
