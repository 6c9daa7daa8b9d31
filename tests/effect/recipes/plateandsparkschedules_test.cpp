// The schedules of the plate, sprite, spark, throw, light, portal, flare, wind, ivy and
// waterfall routines: on which frames each launches (kinds, counted) and which waves it plays,
// called directly frame by frame on a long-lived effect.
#include "routineschedulefixture.h"

#include "effect/recipes/animatedsprites.h"
#include "effect/recipes/flarestreaks.h"
#include "effect/recipes/ivytongues.h"
#include "effect/recipes/lightrays.h"
#include "effect/recipes/magiccircles.h"
#include "effect/recipes/portalclouds.h"
#include "effect/recipes/sparksfireworks.h"
#include "effect/recipes/thrownobjects.h"
#include "effect/recipes/waterfalls.h"
#include "effect/recipes/windstorms.h"
#include "effect/support/scopedeffectrandom.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// A named namespace: the test files are compiled in batches, and file-local helpers must not
// meet another file's of the same name.
namespace platesparkschedules {

// Checks when a large set of routines act, by recording a schedule for each and comparing it with
// an expected one. A Schedule maps a frame to the kinds launched there, with their counts, and to
// the waves played. Expected schedules are put together from small pieces: Every gives one
// primitive of a kind at a steady period, and With lays one schedule over another. The recording
// goes through Run, and the scripted random numbers are renewed for each routine so that one case
// cannot disturb the next.
Schedule Every(int first, int last, int period, int kind)
{
    Schedule schedule;
    // The last frame is included when the period lands on it: Every(0, 198, 2, 40) has 100
    // entries, and Every(0, 12, 3, 116) has five.
    for (int frame = first; frame <= last; frame += period) {
        schedule[frame].kinds[kind] = 1;
    }
    return schedule;
}

// Adds the second schedule to a copy of the first, leaving both arguments as they were. Entries on
// the same frame are merged, not replaced.
Schedule With(Schedule schedule, const Schedule& more)
{
    for (const auto& [frame, acts] : more) {
        for (const auto& [kind, count] : acts.kinds) {
            // Counts of the same kind add up, and a kind or frame not seen before starts from 0.
            schedule[frame].kinds[kind] += count;
        }
        for (const std::string& wave : acts.waves) {
            // Waves are appended, so those of the first schedule stay ahead of those of the
            // second; keep that order if waves of one frame are compared as a list.
            schedule[frame].waves.push_back(wave);
        }
    }
    return schedule;
}

class PlateAndSparkSchedulesTest : public RoutineScheduleFixture {
protected:
    // Fixes the last two arguments of the recording, so that the cases differ only in their
    // routine and the number of frames.
    Schedule Run(const Call& routine, int frames) { return RecordSchedule(routine, frames, 400, { 160, -20, 90 }); }
};

// Handed to the routines that want a texture name; the schedules do not depend on which one it is.
constexpr const char* kTexture = "effect\\ring_blue.tga";
constexpr const char* kWind = "effect\\270바람.tga";
// Expected from both the shield boomerang and the spinning object, on frame 0.
const std::string kBoomerangWave = "effect\\cru_shield boomerang.wav";

TEST_F(PlateAndSparkSchedulesTest, EveryRoutineActsOnItsFrames)
{
    // Several routines appear more than once because a variant shifts or changes their schedule.
    // Firework pops start on frame 35 for variant 0, on frame 0 for variant 1 and on frame 7 for
    // variant 7. Pop sparks run from 0 to 80 for variant 1, and the same run comes 40 frames later
    // for variant 2. Angel variants 0 and 10 add kind 75 on frames 65 and 66, variants 1 and 11
    // repeat kind 85 every three frames, and variants 2 and 7 launch it once.
    const struct {
        const char* name;
        // Routines with extra arguments are wrapped in a lambda that fixes them; those that take
        // the effect alone are named directly.
        Call routine;
        // The comparison covers the whole recording, so a frame missing here must neither launch
        // nor play anything. Waves may fall on frames without launches: the cloud streaks launch
        // on 0 and 1 but sound on 10, 20 and 30. An empty schedule, as for id 357, asks for a
        // routine that does nothing at all.
        Schedule expected;
    } cases[] = {
        { "magic circle", [](CQenEffect& e) { recipe::LaunchMagicCircle(e, kTexture, 4); }, At({ 0 }, 26) },
        { "spark layer", [](CQenEffect& e) { recipe::LaunchCircleSparkLayer(e, kTexture, 2, 0); }, At({ 0 }, 27) },
        { "pulsing plates", [](CQenEffect& e) { recipe::LaunchPulsingPlates(e, kTexture); }, At({ 0 }, 28) },
        { "maple leaves", recipe::DropMapleLeaves, Every(0, 198, 2, 40) },
        { "sakura petals", recipe::DropSakuraPetals, Every(0, 298, 2, 40) },
        { "stop sprite", [](CQenEffect& e) { recipe::LaunchStopSprite(e, 0); }, At({ 0 }, 51) },
        { "angel", [](CQenEffect& e) { recipe::LaunchAngelSprite(e, 0); }, With(At({ 0 }, 85), At({ 65, 66 }, 75)) },
        { "angel wings", [](CQenEffect& e) { recipe::LaunchAngelSprite(e, 1); }, Every(0, 18, 3, 85) },
        { "hanbok wings", [](CQenEffect& e) { recipe::LaunchAngelSprite(e, 11); }, Every(0, 18, 3, 85) },
        { "hanbok angel", [](CQenEffect& e) { recipe::LaunchAngelSprite(e, 10); },
            With(At({ 0 }, 85), At({ 65, 66 }, 75)) },
        { "feather", [](CQenEffect& e) { recipe::LaunchAngelSprite(e, 2); }, At({ 0 }, 85) },
        { "no sprite", [](CQenEffect& e) { recipe::LaunchAngelSprite(e, 7); }, At({ 0 }, 85) },
        { "valentine", [](CQenEffect& e) { recipe::LaunchValentineSprite(e, 1); },
            WithWave(At({ 0 }, 5), 0, "effect\\vallentine.wav") },
        { "thunder sparks", recipe::LaunchThunderSparks, At({ 0 }, 59) },
        { "ball sparks", [](CQenEffect& e) { recipe::LaunchBallSparks(e, "", 1); }, At({ 0 }, 59) },
        { "pop sparks", [](CQenEffect& e) { recipe::LaunchPopSparks(e, "", 1); }, Every(0, 80, 4, 59) },
        { "late pop sparks", [](CQenEffect& e) { recipe::LaunchPopSparks(e, "", 2); }, Every(40, 120, 4, 59) },
        { "firework pops", [](CQenEffect& e) { recipe::LaunchFireworkPops(e, kTexture, 90, 0); }, At({ 35 }, 94) },
        { "early firework pops", [](CQenEffect& e) { recipe::LaunchFireworkPops(e, kTexture, 90, 1); }, At({ 0 }, 94) },
        { "firework pops 7", [](CQenEffect& e) { recipe::LaunchFireworkPops(e, kTexture, 0, 7); }, At({ 7 }, 94) },
        { "arc flash", [](CQenEffect& e) { recipe::LaunchArcFlash(e, kTexture); }, At({ 35 }, 95) },
        { "glitter", [](CQenEffect& e) { recipe::LaunchFireworkGlitter(e, kTexture, 0); }, At({ 35 }, 96) },
        { "glitter 7", [](CQenEffect& e) { recipe::LaunchFireworkGlitter(e, kTexture, 7); }, At({ 7 }, 96) },
        { "firework shells", recipe::LaunchFireworkShells, At({ 0 }, 52) },
        { "target sparks", recipe::LaunchTargetSparks, At({ 0 }, 45) },
        { "tossed icon", [](CQenEffect& e) { recipe::LaunchTossedIcon(e, kTexture, 4); }, At({ 0 }, 87) },
        { "flying icons", [](CQenEffect& e) { recipe::LaunchFlyingIcons(e, kTexture, 5, 7); }, At({ 0 }, 43) },
        { "flying coins", [](CQenEffect& e) { recipe::LaunchFlyingCoins(e, kTexture); }, At({ 0 }, 43) },
        { "boomerangs", [](CQenEffect& e) { recipe::ThrowShieldBoomerang(e, kTexture); },
            WithWave(Every(0, 12, 3, 116), 0, kBoomerangWave) },
        { "spinning object", [](CQenEffect& e) { recipe::ThrowSpinningObject(e, kTexture); },
            WithWave(At({ 0 }, 42), 0, kBoomerangWave) },
        { "ivy bolt", recipe::ShootIvyBolt, At({ 0 }, 97) },
        { "spirit bolt", recipe::ShootSpiritBolt, WithWave(At({ 0 }, 42), 0, "effect\\mon_탄지신통.wav") },
        { "item icon", [](CQenEffect& e) { recipe::ThrowItemIcon(e, kTexture, 3); }, At({ 0 }, 53) },
        { "id 539 bottles", [](CQenEffect& e) {
             // Both calls are made on every frame of the same effect, yet they act on different
             // ones: together they give one icon on frame 5 and one on frame 10.
             recipe::ThrowItemIcon(e, kTexture, 10);
             recipe::ThrowItemIcon(e, kTexture, 11);
         },
            At({ 5, 10 }, 53) },
        { "potions", [](CQenEffect& e) { recipe::RainPotions(e, 2); }, At({ 0 }, 123) },
        { "light burst", [](CQenEffect& e) { recipe::LaunchLightBurst(e, kTexture); }, At({ 30 }, 115) },
        { "light pillar", [](CQenEffect& e) { recipe::LaunchLightPillar(e, kTexture); }, At({ 0 }, 109) },
        { "light rays", [](CQenEffect& e) { recipe::LaunchLightRays(e, kTexture, 3); }, At({ 0 }, 111) },
        { "summon portal", [](CQenEffect& e) { recipe::LaunchSummonPortal(e, 0); },
            With(At({ 0 }, 60), With(At({ 1 }, 63), At({ 2 }, 62))) },
        { "wide portal", [](CQenEffect& e) { recipe::LaunchWidePortal(e, 1); }, With(At({ 0 }, 60), At({ 2 }, 62)) },
        { "cloud rings", [](CQenEffect& e) { recipe::LaunchCloudRings(e, 1); }, At({ 0 }, 62) },
        { "ready portal", recipe::LaunchReadyPortal,
            [] {
                // Built in place by a lambda that is called at once, because the portal launches
                // only on frame 0 while its wave goes on repeating.
                Schedule s = At({ 0 }, 63);
                // The bound has to match the 320 frames recorded below. It gives 23 waves, on
                // frames 0, 14 and so on up to 308; a longer recording would hold waves that this
                // loop leaves out.
                for (int frame = 0; frame < 320; frame += 14) {
                    s[frame].waves.push_back("effect\\EF_ReadyPortal.wav");
                }
                return s;
            }() },
        { "pulse rings", recipe::LaunchPulseRings, Every(0, 300, 100, 63) },
        { "level teleport rings", [](CQenEffect& e) { recipe::LaunchLevelTeleportRings(e, kTexture, 0); },
            WithWave(At({ 0 }, 57), 0, "effect\\EF_Teleportation.wav") },
        { "heal clouds", recipe::LaunchHealClouds, WithWave(At({ 0 }, 62), 0, "_heal_effect.wav") },
        { "particle fountain", [](CQenEffect& e) { recipe::LaunchParticleFountain(e, kTexture, 0); },
            With(Every(0, 310, 10, 7), With(At({ 0 }, 12), At({ 1, 2 }, 65))) },
        { "facing flare", [](CQenEffect& e) { recipe::LaunchFacingFlare(e, kTexture); }, At({ 0 }, 93) },
        { "lens flashes", [](CQenEffect& e) { recipe::LaunchLensFlashes(e, kTexture, 1); }, At({ 0 }, 44) },
        { "lens glints", [](CQenEffect& e) { recipe::LaunchLensGlints(e, kTexture, 2); }, At({ 0 }, 44) },
        { "streak volley", recipe::LaunchStreakVolley, Every(0, 3, 1, 69) },
        { "streak shower", recipe::LaunchStreakShower, Every(0, 8, 1, 69) },
        { "cloud streaks", recipe::LaunchCloudStreaks,
            WithWave(WithWave(WithWave(Every(0, 1, 1, 69), 10, "effect\\EF_hit2.wav"), 20, "effect\\EF_hit4.wav"), 30,
                "effect\\EF_hit2.wav") },
        { "wind cone", [](CQenEffect& e) { recipe::LaunchWindCone(e, kTexture); }, At({ 0 }, 121) },
        { "marked wind cone", recipe::LaunchMarkedWindCone, At({ 0 }, 121) },
        { "wind column", [](CQenEffect& e) { recipe::LaunchWindColumn(e, 99); }, At({ 0 }, 120) },
        { "wind swirl", [](CQenEffect& e) { recipe::LaunchWindSwirl(e, kWind, 4); }, At({ 0 }, 122) },
        { "wind gust", [](CQenEffect& e) { recipe::LaunchWindGust(e, kWind, 1); }, At({ 0 }, 125) },
        { "wind burst", [](CQenEffect& e) { recipe::LaunchWindBurst(e, kWind); }, Every(0, 4, 1, 126) },
        { "wind trail", [](CQenEffect& e) { recipe::LaunchWindTrail(e, kWind); }, At({ 0 }, 119) },
        { "purple slash", [](CQenEffect& e) { recipe::LaunchPurpleSlash(e, 45); }, At({ 0 }, 92) },
        { "sonic wave", [](CQenEffect& e) { recipe::LaunchSonicWave(e, 1); }, At({ 0 }, 86) },
        { "storm vortex", [](CQenEffect& e) { recipe::LaunchStormVortex(e, "effect\\storm2.tga", 10); }, At({ 0 }, 103) },
        { "id 435: vortex and cloud rings", [](CQenEffect& e) {
             // Three calls on one frame: the vortex gives one primitive of kind 103 and the two
             // cloud rings add up to a count of 2 for kind 62.
             recipe::LaunchStormVortex(e, "effect\\storm2.tga", 0);
             recipe::LaunchCloudRings(e, 2);
             recipe::LaunchCloudRings(e, 3);
         },
            With(At({ 0 }, 103), At({ 0 }, 62, 2)) },
        { "fire ivy", [](CQenEffect& e) { recipe::LaunchFireIvy(e, "effect\\fire_ivy.bmp", 9); }, At({ 0 }, 91) },
        { "ivy tongues", [](CQenEffect& e) { recipe::LaunchIvyTongues(e, "effect\\blue_ivy.bmp", 9, 0); }, At({ 0 }, 77) },
        { "waterfall", [](CQenEffect& e) { recipe::LaunchWaterfall(e, "", 0, 1, 1); }, At({ 0 }, 79) },
        { "water splash", [](CQenEffect& e) { recipe::LaunchWaterSplash(e, 1, 0); }, At({ 0 }, 80) },
        { "waterfall 352", [](CQenEffect& e) { recipe::LaunchWaterfallOfId(e, 352); }, With(At({ 0 }, 79), At({ 0 }, 80, 20)) },
        { "not a waterfall id", [](CQenEffect& e) { recipe::LaunchWaterfallOfId(e, 357); }, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new script for each case, so that the draws used by one routine do not shift those of
        // the next. The fixed 7 keeps the runs repeatable.
        ScopedEffectRandom random(std::vector<int>(4000, 7));
        // 320 frames reach past the last launch of the longest finite run in the table, the
        // petals, which end on frame 298.
        EXPECT_EQ(Run(c.routine, 320), c.expected);
    }
}

// The falling sprites start their run again after the endless wrap.
TEST_F(PlateAndSparkSchedulesTest, FallingSpritesRestartAfterTheWrap)
{
    // The totals follow from the schedules above: one leaf every second frame from 0 to 198 makes
    // 100, and one petal every second frame from 0 to 298 makes 150.
    const struct {
        const char* name;
        Call routine;
        int perRun;
    } cases[] = { { "leaves", recipe::DropMapleLeaves, 100 }, { "petals", recipe::DropSakuraPetals, 150 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEffectRandom random(std::vector<int>(4000, 7));
        // One effect serves the whole case, since the restart is a matter of state carried from
        // the wrap into the following frames.
        CQenEffect& effect = FreshEffect();
        effect.SetDuration(99999999);
        // The last frame of the endless duration. The routine wraps here and launches at once, as
        // on frame 0 of a new run.
        EXPECT_EQ(CallAt(effect, 99999998, c.routine).size(), 1u);
        // The wrap must leave the duration alone, or the effect could not come round again.
        EXPECT_EQ(effect.GetDuration(), 99999999);
        // The sprite launched at the wrap stands for frame 0, so the count begins at 1 and the
        // loop at frame 1. For the leaves, frames 2 to 198 then add 99, which makes 100.
        std::size_t launched = 1;
        // Goes on well past frame 298, so a run that failed to stop would push the total over the
        // expected number.
        for (int frame = 1; frame < 400; ++frame) {
            launched += CallAt(effect, frame, c.routine).size();
        }
        EXPECT_EQ(launched, std::size_t(c.perRun));
    }
}

} // namespace platesparkschedules
