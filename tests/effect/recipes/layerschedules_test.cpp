// The layered launchers' schedules: on which frames each routine launches (kinds, counted) and
// which waves it plays there, called directly on frames 0 to 109 of a 300-frame effect.
#include "routineschedulefixture.h"

#include "effect/recipes/aimedstreaks.h"
#include "effect/recipes/cardletters.h"
#include "effect/recipes/discswirls.h"
#include "effect/recipes/driftinglayers.h"
#include "effect/recipes/ringcolumns.h"
#include "effect/recipes/ringconelayers.h"
#include "effect/recipes/risingstreaks.h"
#include "effect/recipes/singlesprites.h"
#include "effect/support/scopedeffectrandom.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Records which primitives and waves the layered launchers produce on each frame and compares the
// whole record with a table. Each row pairs a routine with the schedule it should follow;
// RecordSchedule calls the routine frame by frame and builds the same kind of map, so one equality
// check covers launches, counts, waves and quiet frames. Launches tied to a late frame or to the
// end of a very long duration are driven by hand in a second test, where the effect's duration is
// set for the purpose.
class LayerSchedulesTest : public RoutineScheduleFixture {
protected:
    // Frames 0 to 109 are called on an effect lasting 300, so no row comes near the effect's end.
    // The count has to stay above 100, or the flat disc, due on frame 100, would drop out of the
    // record.
    Schedule Run(const Call& routine, int frames = 110) { return RecordSchedule(routine, frames, 300, { 3, 0, 0 }); }
};

// Both ends are included: Each(0, 3, 169) expects one primitive of kind 169 on frames 0, 1, 2 and
// 3. A last frame below the first gives an empty schedule.
Schedule Each(int first, int last, int kind, int count = 1)
{
    Schedule schedule;
    for (int frame = first; frame <= last; ++frame) {
        // The first member maps a kind to its count and the second lists the waves, left empty
        // here; a row with sound adds them afterwards.
        schedule[frame] = { { { kind, count } }, {} };
    }
    return schedule;
}

// Kept at namespace scope so that the captureless lambdas in the table can use it.
constexpr const char* kLayerTexture = "effect\\ring_blue.tga";
// Shared by the rows whose ring pair sounds on frame 0; the row for black spell rings with variant
// 2 expects the same rings in silence.
const std::string kLayerBeginSpell = "effect\\EF_BeginSpell.wav";
// For the glass wall this is due on frame 0, but for both ice wall variants on frame 30, with
// their second launch.
const std::string kLayerGlassWall = "effect\\EF_GlassWall.wav";

// Several routines appear with more than one argument because the argument changes the schedule.
// White streaks launch on frame 0 alone for 0, on 0 and 1 for 1, and on 0 to 4 for 3. The ice wall
// launches on 0, 30 and 60 for 0 but stops after 30 for 1. When adding a variant, give it its own
// row instead of assuming that it shares the frames of its neighbour.
TEST_F(LayerSchedulesTest, EveryLauncherActsOnItsFrames)
{
    const struct {
        const char* name;
        Call routine;
        // This is the full record, not a minimum: a frame absent from the map must have neither
        // launch nor wave, and a count of 2 means exactly two primitives of that kind on the
        // frame.
        Schedule expected;
    } cases[] = {
        { "target arc", [](CQenEffect& e) { recipe::SpawnTargetArc(e, kLayerTexture); }, At({ 0 }, 98) },
        { "cloud rings", [](CQenEffect& e) { recipe::SpawnCloudRings(e, kLayerTexture); }, At({ 0, 4 }, 106) },
        { "screen rings", [](CQenEffect& e) { recipe::SpawnScreenRings(e, kLayerTexture); }, At({ 0 }, 105) },
        { "rising halos", [](CQenEffect& e) { recipe::SpawnRisingHalos(e, kLayerTexture, 0, 2); }, At({ 0 }, 89) },
        { "black ring pair", [](CQenEffect& e) { recipe::SpawnBlackRingPair(e, kLayerTexture); }, At({ 1, 2 }, 107) },
        { "layered veil", [](CQenEffect& e) { recipe::SpawnLayeredVeil(e, kLayerTexture, 0); }, At({ 0 }, 90) },
        { "fire wall cones", [](CQenEffect& e) { recipe::SpawnFireWallCones(e, kLayerTexture, 33); },
            WithWave(At({ 0 }, 118), 0, "effect\\EF_FireWall.wav") },
        { "pulsing halo", [](CQenEffect& e) { recipe::SpawnPulsingHalo(e, kLayerTexture, 0); }, Each(0, 3, 169) },
        { "tinted ring", [](CQenEffect& e) { recipe::SpawnTintedRing(e, kLayerTexture, 14); }, At({ 0 }, 36) },
        { "shockwave cross", [](CQenEffect& e) { recipe::SpawnShockwaveCross(e, 30); }, At({ 0 }, 54) },
        { "rising beams", [](CQenEffect& e) { recipe::SpawnRisingBeams(e, kLayerTexture, 0); }, At({ 0 }, 129) },
        { "light pillar", [](CQenEffect& e) { recipe::SpawnLightPillar(e, 5); }, At({ 0 }, 71) },
        { "freeze card", [](CQenEffect& e) { recipe::SpawnFreezeCard(e, kLayerTexture); }, At({ 0 }, 131) },
        { "spinning flake", [](CQenEffect& e) { recipe::SpawnSpinningFlake(e, kLayerTexture); }, At({ 0 }, 114) },
        { "variant swirl", [](CQenEffect& e) { recipe::SpawnVariantSwirl(e, kLayerTexture, 3); }, At({ 0 }, 39) },
        { "twirl cone", [](CQenEffect& e) { recipe::SpawnTwirlCone(e, kLayerTexture, 8); }, At({ 0 }, 50) },
        { "glow disc", [](CQenEffect& e) { recipe::SpawnGlowDisc(e, kLayerTexture, 4); }, At({ 0 }, 64) },
        { "flat disc", [](CQenEffect& e) { recipe::SpawnFlatDisc(e, kLayerTexture); }, At({ 100 }, 74) },
        { "double ring wave", recipe::CastDoubleRingWave, At({ 0 }, 30, 2) },
        { "blue ring wave", recipe::CastBlueRingWave, WithWave(At({ 0 }, 30, 2), 0, kLayerBeginSpell) },
        { "asura glyphs", [](CQenEffect& e) { recipe::CastAsuraGlyphs(e, 0); },
            [] {
                // The glyph row joins two patterns: the ring pair with its wave on frame 0, then
                // one primitive of kind 68 on frames 1 and 21, the same frames the soul link
                // letters use. The lambda is called on the spot, since the schedule needs several
                // statements to build.
                Schedule s = WithWave(At({ 0 }, 30, 2), 0, kLayerBeginSpell);
                // Assigning replaces a whole frame entry, which does no harm here because frames 1
                // and 21 are not yet in the map and frame 0 is left alone.
                s[1] = { { { 68, 1 } }, {} };
                s[21] = { { { 68, 1 } }, {} };
                return s;
            }() },
        { "soul link letters", recipe::SpellSoulLinkLetters, At({ 1, 21 }, 68) },
        { "icon card", [](CQenEffect& e) { recipe::SpawnIconCard(e, kLayerTexture, 0, 0); }, At({ 0 }, 68) },
        { "waterfall", [](CQenEffect& e) { recipe::SpawnWaterfall(e, 0, 0, 0); }, At({ 0 }, 79) },
        { "floating symbol", [](CQenEffect& e) { recipe::SpawnFloatingSymbol(e, kLayerTexture, 8); }, At({ 0 }, 47) },
        { "safeline marks", [](CQenEffect& e) { recipe::SpawnSafelineMarks(e, kLayerTexture, 0); }, At({ 0 }, 49) },
        { "scatter quads", [](CQenEffect& e) { recipe::SpawnScatterQuads(e, kLayerTexture, 1); }, At({ 0 }, 48) },
        { "element orbs", [](CQenEffect& e) { recipe::SpawnElementOrbs(e, 3); }, At({ 0 }, 32, 3) },
        { "repeating rings", [](CQenEffect& e) { recipe::SpawnRepeatingRings(e, kLayerTexture, 0); }, At({ 0, 10 }, 132) },
        { "sky drift", [](CQenEffect& e) { recipe::SpawnSkyDrift(e, 0); }, At({ 0 }, 33) },
        { "snow drift", [](CQenEffect& e) { recipe::SpawnSnowDrift(e, 0); }, At({ 0 }, 134) },
        { "wedding sparkles", [](CQenEffect& e) { recipe::SpawnWeddingSparkles(e, kLayerTexture, 0); },
            WithWave(At({ 0 }, 78), 0, "effect\\wedding.wav") },
        { "slash streaks", [](CQenEffect& e) { recipe::SpawnSlashStreaks(e, 1); }, At({ 40 }, 55) },
        { "line streaks", [](CQenEffect& e) { recipe::SpawnRandomLineStreaks(e, 11); }, At({ 0 }, 56) },
        { "monster skill sprite", [](CQenEffect& e) { recipe::SpawnMonsterSkillSprite(e, 0); },
            WithWave(At({ 0 }, 46), 0, "effect\\mon_침투경.wav") },
        { "thunder column", recipe::SpawnThunderParticleColumn, At({ 0 }, 127) },
        { "begin spell rings", [](CQenEffect& e) { recipe::LaunchBeginSpellRings(e, kLayerTexture); },
            WithWave(At({ 0 }, 30, 2), 0, kLayerBeginSpell) },
        { "black spell rings 0", [](CQenEffect& e) { recipe::LaunchBlackSpellRings(e, 0); },
            WithWave(At({ 0 }, 30, 2), 0, kLayerBeginSpell) },
        { "black spell rings 2", [](CQenEffect& e) { recipe::LaunchBlackSpellRings(e, 2); }, At({ 0 }, 30, 2) },
        { "quad ring column", [](CQenEffect& e) { recipe::LaunchQuadRingColumn(e, kLayerTexture); }, At({ 0 }, 24) },
        { "portal rings", recipe::LaunchPortalRings, WithWave(At({ 0 }, 60), 0, "effect\\EF_Portal.wav") },
        { "teleport rings", [](CQenEffect& e) { recipe::LaunchTeleportRings(e, kLayerTexture); },
            WithWave(At({ 0 }, 60), 0, "effect\\EF_Teleportation.wav") },
        { "spiral ring set", [](CQenEffect& e) { recipe::LaunchSpiralRingSet(e, kLayerTexture, 4, 1); }, At({ 0 }, 108) },
        { "tilted ring stack", [](CQenEffect& e) { recipe::LaunchTiltedRingStack(e, kLayerTexture); }, At({ 0 }, 113) },
        { "glass wall", [](CQenEffect& e) { recipe::LaunchGlassWallRings(e, kLayerTexture); },
            WithWave(At({ 0 }, 60), 0, kLayerGlassWall) },
        { "ice wall 0", [](CQenEffect& e) { recipe::LaunchIceWallRings(e, kLayerTexture, 0); },
            WithWave(At({ 0, 30, 60 }, 60), 30, kLayerGlassWall) },
        { "ice wall 1", [](CQenEffect& e) { recipe::LaunchIceWallRings(e, kLayerTexture, 1); },
            WithWave(At({ 0, 30 }, 60), 30, kLayerGlassWall) },
        { "camera ring", [](CQenEffect& e) { recipe::LaunchCameraRing(e, kLayerTexture, 10, -10); }, At({ 0 }, 110) },
        { "restarting ring stack", [](CQenEffect& e) { recipe::LaunchRestartingRingStack(e, kLayerTexture, 1); },
            At({ 0 }, 23) },
        { "demonstration sprite", recipe::LaunchDemonstrationSprite, At({ 0 }, 51) },
        { "ghost sprites", [](CQenEffect& e) { recipe::LaunchGhostBatSprites(e, 0); }, Each(0, 9, 84) },
        { "sakura petals", recipe::LaunchSakuraPetals,
            [] {
                // Twenty frames, 0 to 19, launch one petal primitive each.
                Schedule s = Each(0, 19, 124);
                for (int frame = 12; frame <= 15; ++frame) {
                    // The wave is appended to entries that already hold a launch. Assigning a new
                    // entry would lose the kind 124 expected on frames 12 to 15.
                    s[frame].waves.push_back("effect\\EF_FireArrow2.wav");
                }
                return s;
            }() },
        { "super streaks", [](CQenEffect& e) { recipe::LaunchSuperStreaks(e, 2, 2); }, At({ 0 }, 99) },
        { "wide super streaks", [](CQenEffect& e) { recipe::LaunchWideSuperStreaks(e, 4, 0); }, At({ 0 }, 35) },
        { "white streaks 0", [](CQenEffect& e) { recipe::LaunchWhiteStreaks(e, 0); }, At({ 0 }, 100) },
        { "white streaks 1", [](CQenEffect& e) { recipe::LaunchWhiteStreaks(e, 1); }, Each(0, 1, 100) },
        { "white streaks 3", [](CQenEffect& e) { recipe::LaunchWhiteStreaks(e, 3); }, Each(0, 4, 100) },
        { "delayed white streaks", [](CQenEffect& e) { recipe::LaunchDelayedWhiteStreaks(e, 3); }, Each(6, 9, 100) },
        { "white streaks away", [](CQenEffect& e) { recipe::LaunchWhiteStreaksAway(e, 3); }, Each(0, 2, 100) },
        { "white streak burst", [](CQenEffect& e) { recipe::LaunchWhiteStreakBurst(e, 8); }, Each(0, 3, 70) },
        { "white shards", [](CQenEffect& e) { recipe::LaunchWhiteShards(e, 2); }, At({ 0 }, 43) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new script for each row keeps the draws of one routine from using up those of the
        // next. With 7 as the scripted value throughout, the result does not depend on how many
        // draws came before.
        ScopedEffectRandom random(std::vector<int>(4000, 7));
        EXPECT_EQ(Run(c.routine), c.expected);
    }
}

// The flat disc needs an effect that lives past frame 100; the endless routines start again
// after the wrap.
TEST_F(LayerSchedulesTest, TheFlatDiscNeedsFrame100AndEndlessStacksRelaunchAfterTheWrap)
{
    // The two durations sit on either side of the limit: 100 covers frames 0 to 99 and launches
    // nothing, while 101 adds frame 100 and with it the single disc.
    for (const int duration : { 100, 101 }) {
        SCOPED_TRACE(duration);
        CQenEffect& effect = FreshEffect();
        effect.SetDuration(duration);
        std::size_t launched = 0;
        for (int frame = 0; frame < duration; ++frame) {
            // Launches are summed over the whole life, so a disc on a wrong frame would make the
            // 100 case fail, and a second one the 101 case.
            launched += CallAt(effect, frame, [](CQenEffect& e) { recipe::SpawnFlatDisc(e, kLayerTexture); }).size();
        }
        EXPECT_EQ(launched, duration == 101 ? 1u : 0u);
    }
    ScopedEffectRandom random(std::vector<int>(100, 7));
    CQenEffect& effect = FreshEffect();
    effect.SetDuration(99999999);
    // Frame 99999998 is the last one before the duration of 99999999. Calling it directly reaches
    // the wrap without stepping through the frames before it.
    const std::vector<CEffectPrim*> again
        = CallAt(effect, 99999998, [](CQenEffect& e) { recipe::LaunchRestartingRingStack(e, kLayerTexture, 0); });
    EXPECT_EQ(again.size(), 1u);
    // The routine itself sets the counter back to 0 and launches in the same call. The duration
    // stays as it was, so the effect does not end here and can reach the wrap again.
    EXPECT_EQ(effect.m_frameCount, 0);
    EXPECT_EQ(effect.GetDuration(), 99999999);
}

} // namespace
