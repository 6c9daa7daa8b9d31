// The schedules of the recipe routine families: on which frames each routine acts, what it
// launches there (kinds and textures) and which waves it plays. The kinds are blanked for the
// test, so the primitives stay where the routine put them and add no waves or landings.
#include "effect/support/recipeharness.h"

#include "effect/recipes/billboards.h"
#include "effect/recipes/chunks.h"
#include "effect/recipes/hallucinationcopies.h"
#include "effect/recipes/lightcolumns.h"
#include "effect/recipes/flashrays.h"
#include "effect/recipes/groundmarkers.h"
#include "effect/recipes/groundrings.h"
#include "effect/recipes/missiles.h"
#include "effect/recipes/screenbursts.h"
#include "effect/recipes/spikes.h"
#include "effect/recipes/spritesparkles.h"
#include "effect/support/scopedeffectrandom.h"
#include "effect/support/scopedkindoverride.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// What a routine did on one frame.
struct SAct {
    // Steps counted from the first one after the launch, so the first step is frame 0, the same
    // count the expected rows use.
    int frame = 0;
    // In launch order. Equality compares the vectors element by element, so the same kinds
    // launched in another order do not match.
    std::vector<int> kinds;
    // The names of all the frame's primitives run together in launch order, with nothing to mark
    // where one primitive ends. The count can differ from that of the kinds: a kind 5 launch in
    // these rows adds no name, a fire arrow of kind 16 adds six.
    std::vector<std::string> textures;
    std::vector<std::string> waves;
    bool operator==(const SAct&) const = default;
};

// GoogleTest finds this operator through the type's namespace and prints both lists with it when a
// row fails. Without it a mismatch would show as raw bytes.
std::ostream& operator<<(std::ostream& out, const SAct& act)
{
    out << "frame " << act.frame << " kinds";
    for (const int kind : act.kinds) {
        out << ' ' << kind;
    }
    out << " textures";
    for (const std::string& texture : act.textures) {
        out << ' ' << texture;
    }
    out << " waves";
    for (const std::string& wave : act.waves) {
        out << ' ' << wave;
    }
    return out;
}

// One row of the table: a recipe to install, how long to step it and what the trace must hold
// afterwards.
struct SScheduleCase {
    const char* routine;
    // Installed as the effect's recipe. Routines that return bool go in directly, void ones
    // through Keep, and those with a further argument through a lambda that fixes it.
    std::function<bool(CQenEffect&)> run;
    // Frames 0 to steps - 1 are run, so an act on frame 30 needs at least 31 steps. Steps beyond
    // the last act also check that the routine stays quiet there.
    int steps;
    // In rising frame order and without the silent frames, since the recorded list is built that
    // way and the two are compared position by position.
    std::vector<SAct> acts;
    // Set-up of the effect before its first step.
    std::function<void(CQenEffect&)> prepare = {};
};

// Gives a void routine the bool result a recipe needs. Returning true on each step leaves the
// effect running, so a row sees all its steps. The routine is a template argument, which makes
// each instance a plain function that needs no capture.
template <void (*Routine)(CQenEffect&)> bool Keep(CQenEffect& effect)
{
    Routine(effect);
    return true;
}

// Every kind that an expected row names is in this list. A row for a routine that launches a
// further kind needs that kind added here, or its primitives would run their own step and could
// add waves or launches to the trace.
const std::vector<int> kBlankedKinds { 0, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 16, 171 };

// Frames that act every `period` frames from `first` to `last`, each with one primitive.
std::vector<SAct> Every(int first, int last, int period, int kind)
{
    // The last frame is included when the period lands on it and is otherwise just a bound:
    // Every(0, 41, 3, 5) ends at frame 39 with 14 acts, Every(65, 135, 5, 7) ends at 135 with 15.
    // The period must be above zero or the loop would not end.
    std::vector<SAct> acts;
    for (int frame = first; frame <= last; frame += period) {
        acts.push_back({ frame, { kind }, {}, {} });
    }
    return acts;
}

// Adds a wave to the act of that frame, or makes an act for it if the frame launches nothing. The
// list is taken by value, so the caller's own list stays as it was and the result has to be used.
std::vector<SAct> WithWave(std::vector<SAct> acts, int frame, const std::string& wave)
{
    for (SAct& act : acts) {
        if (act.frame == frame) {
            // Appended behind the waves already there, and that order is compared. In the
            // ProcessPoisonAttack(0) row the inner call therefore names the wave that plays first.
            act.waves.push_back(wave);
            return acts;
        }
    }
    // A frame that only sounds: no kinds and no textures.
    acts.push_back({ frame, {}, {}, { wave } });
    // The new act was put at the end, while the trace runs in frame order. For the fire ball
    // volley, the wave of frame 5 has to move between the acts of frames 3 and 6.
    std::sort(acts.begin(), acts.end(), [](const SAct& a, const SAct& b) { return a.frame < b.frame; });
    return acts;
}

// The parentheses choose the constructor that takes a count and a value. The rows that build
// std::vector<int>(10, 16) rely on the same: ten times 16, where braces would give the two
// elements 10 and 16.
std::vector<std::string> Repeat(int count, const std::string& name)
{
    return std::vector<std::string>(std::size_t(count), name);
}

// Names are compared as exact strings, case included. The table holds both
// "EFFECT\\alpha_center.tga" and "effect\\alpha_center.tga", and exchanging one for the other
// fails the row.
const char* const kRingBlue = "effect\\ring_blue.tga";
const char* const kRingYellow = "effect\\ring_yellow.tga";
const char* const kAlphaDown = "effect\\alpha_down.tga";
const char* const kExplosion = "effect\\대폭발.tga";
const char* const kFireBallWave = "effect\\EF_FireBall.wav";
const char* const kPoisonWave = "effect\\assasin_enchantpoison.wav";

// Builds the whole table. Acts with a regular beat come from Every and are then adjusted inside a
// lambda that is called on the spot. The expectations hold for the random script of the test
// below, in which each draw is 1.
std::vector<SScheduleCase> ScheduleCases()
{
    std::vector<SScheduleCase> cases {
        { "ProcessAqua", Keep<recipe::ProcessAqua>, 5, { { 0, { 5 }, {}, { "effect\\EF_Aqua.wav" } } } },
        { "ProcessAspersio", recipe::ProcessAspersio, 141,
            WithWave(Every(65, 135, 5, 7), 70, "effect\\priest_aspersio.wav") },
        { "ProcessChristmasSprite", Keep<recipe::ProcessChristmasSprite>, 5, { { 0, { 5 }, {}, {} } } },
        { "ProcessCoinBurst", recipe::ProcessCoinBurst, 30, { { 20, { 6, 6, 6, 6, 6 }, {}, {} } } },
        { "ProcessSlowOrbit", Keep<recipe::ProcessSlowOrbit>, 250, { { 0, { 7 }, {}, {} }, { 130, { 7 }, {}, {} } } },
        { "ProcessDarkBreath", Keep<recipe::ProcessDarkBreath>, 5, { { 0, { 5 }, {}, {} } } },
        { "ProcessDetoxication", Keep<recipe::ProcessDetoxication>, 11,
            WithWave(Every(0, 10, 5, 5), 0, "effect\\EF_Detoxication.wav") },
        { "SpawnChimneySmoke", Keep<recipe::SpawnChimneySmoke>, 5, { { 0, { 5 }, {}, {} } } },
        { "ProcessEnchantPoison", Keep<recipe::ProcessEnchantPoison>, 42,
            [] {
                // Launches on 0, 3, 6 and so on up to 39, which makes 14 acts in the 42 steps.
                std::vector<SAct> acts = Every(0, 41, 3, 5);
                // The waves keep a beat of their own, with gaps of 5, 6, 7, 8 and 14 frames.
                // Frames 0 and 18 coincide with a launch and share its act; 5, 11, 26 and 40 get
                // acts without kinds, so the list grows from 14 to 18.
                for (const int frame : { 0, 5, 11, 18, 26, 40 }) {
                    acts = WithWave(acts, frame, kPoisonWave);
                }
                return acts;
            }() },
        { "ProcessPoisonAttack(0)", [](CQenEffect& e) { recipe::ProcessPoisonAttack(e, 0); return true; }, 11,
            WithWave(WithWave(Every(0, 10, 5, 5), 0, kPoisonWave), 0, "effect\\EF_PoisonAttack.wav") },
        { "ProcessPoisonAttack(1)", [](CQenEffect& e) { recipe::ProcessPoisonAttack(e, 1); return true; }, 19,
            Every(0, 18, 9, 5) },
        { "ProcessWanderingSpark", Keep<recipe::ProcessWanderingSpark>, 5, { { 0, { 5 }, {}, {} } } },
        { "ProcessFireBall", Keep<recipe::ProcessFireBall>, 40,
            [] {
                // Four launches, on 20, 24, 28 and 32, each with its own wave. The row runs to
                // frame 39, so a fifth launch on 36 would show up as a surplus act.
                std::vector<SAct> acts = Every(20, 32, 4, 5);
                for (SAct& act : acts) {
                    act.waves = { kFireBallWave };
                }
                return acts;
            }() },
        { "ProcessFireBallVolley", Keep<recipe::ProcessFireBallVolley>, 20,
            [] {
                std::vector<SAct> acts;
                // Three fans of four consecutive frames each: 0 to 3, 6 to 9 and 12 to 15.
                for (const int first : { 0, 6, 12 }) {
                    const std::vector<SAct> fan = Every(first, first + 3, 1, 5);
                    acts.insert(acts.end(), fan.begin(), fan.end());
                }
                // Frame 5 lies in the gap between the first two fans, so the wave becomes a
                // thirteenth act of its own. It is heard once, not once per fan.
                return WithWave(acts, 5, kFireBallWave);
            }() },
        { "LaunchSparkFan(3)", [](CQenEffect& e) { recipe::LaunchSparkFan(e, 3); return true; }, 3,
            { { 0, { 8, 8, 8 }, {}, {} } } },
        { "LaunchSparkFanWide", Keep<recipe::LaunchSparkFanWide>, 3, { { 0, { 8, 8, 8 }, {}, {} } } },
        { "ProcessFireArrow", Keep<recipe::ProcessFireArrow>, 45,
            [] {
                // One arrow is a single primitive of kind 16 that carries all six pictures, so
                // each arrow adds six names but one kind.
                const std::vector<std::string> arrow { "effect\\불화살1.tga", "effect\\불화살2.tga",
                    "effect\\불화살3.tga", "effect\\불화살4.tga", "effect\\불화살5.tga", "effect\\불화살6.tga" };
                // The kind 5 launches come on every fourth frame from 4 to 44, eleven in all. The
                // arrows are laid over this beat.
                std::vector<SAct> acts = Every(4, 44, 4, 5);
                for (SAct& act : acts) {
                    // At level 3, set by the row's prepare, arrows leave on 12, 22 and 32. Two of
                    // these fall on the beat of four and join an existing act. The 45 steps reach
                    // past frame 42, where a fourth arrow at the same spacing would show.
                    if (act.frame == 12 || act.frame == 32) {
                        // Put in front because the arrow is launched before the kind 5 primitive
                        // of the same frame.
                        act.kinds.insert(act.kinds.begin(), 16);
                        act.textures = arrow;
                    }
                }
                // Frame 22 is off the beat and needs an act of its own. Five acts precede it (4,
                // 8, 12, 16 and 20), so position 5 keeps the frames in rising order. Changing the
                // beat above moves this position.
                acts.insert(acts.begin() + 5, { 22, { 16 }, arrow, {} });
                // Just the first arrow is heard; the acts on 22 and 32 stay without a wave.
                return WithWave(acts, 12, "effect\\EF_FireArrow2.wav");
            }(),
            [](CQenEffect& e) { e.m_level = 3; } },
        { "ProcessBigExplosion", Keep<recipe::ProcessBigExplosion>, 3, { { 0, { 14 }, { kExplosion }, {} } } },
        { "ProcessBlueRingPair", Keep<recipe::ProcessBlueRingPair>, 8,
            { { 0, { 13, 12 }, { kRingBlue, kRingYellow }, {} }, { 5, { 13 }, { kRingBlue }, {} } } },
        { "ProcessMagnumBreak", recipe::ProcessMagnumBreak, 25,
            { { 7, { 12, 14 }, { kRingYellow, kExplosion }, { "effect\\EF_MagnumBreak.wav" } },
                { 20, { 12, 14 }, { kRingYellow, kExplosion }, { "effect\\EF_MagnumBreak.wav" } } } },
        { "ProcessYellowRingBurst", Keep<recipe::ProcessYellowRingBurst>, 11,
            { { 0, { 12, 13, 16 }, { kRingYellow, kAlphaDown, kAlphaDown }, {} }, { 5, { 16 }, { kAlphaDown }, {} },
                { 10, { 16 }, { kAlphaDown }, {} } } },
        { "ProcessBlueRings", Keep<recipe::ProcessBlueRings>, 3, { { 0, { 13, 13 }, Repeat(2, kRingBlue), {} } } },
        { "ProcessRedRing(0)", [](CQenEffect& e) { recipe::ProcessRedRing(e, 0); return true; }, 3,
            { { 0, { 13, 13, 13 }, Repeat(3, "effect\\magic_red.tga"), {} } } },
        { "ProcessRedRing(1)", [](CQenEffect& e) { recipe::ProcessRedRing(e, 1); return true; }, 3,
            { { 0, { 13, 13, 13 }, Repeat(3, "effect\\ring_white.tga"), {} } } },
        { "ProcessBlessing", Keep<recipe::ProcessBlessing>, 13,
            { { 0, { 12, 5, 5 }, { kAlphaDown }, { "effect\\EF_Blessing.wav" } }, { 3, { 5 }, {}, {} },
                { 4, { 5 }, {}, {} }, { 6, { 5 }, {}, {} }, { 8, { 5 }, {}, {} }, { 9, { 5 }, {}, {} },
                { 12, { 5 }, {}, {} } } },
        { "ProcessBlitzBeat", Keep<recipe::ProcessBlitzBeat>, 45,
            { { 0, std::vector<int>(10, 16), Repeat(10, "effect\\ac_center2.tga"), {} },
                { 5, {}, {}, { "effect\\hunter_blitzbeat_1st.wav" } }, { 30, {}, {}, { "effect\\hunter_blitzbeat.wav" } },
                { 36, { 13 }, { "effect\\magic_green.tga" }, {} }, { 39, { 13 }, { "effect\\magic_green.tga" }, {} } },
            [](CQenEffect& e) { e.m_level = 2; } },
        { "ProcessHeal", Keep<recipe::ProcessHeal>, 19,
            { { 0, { 13, 7 }, { kAlphaDown }, { "_heal_effect.wav" } }, { 9, { 7 }, {}, {} }, { 18, { 7 }, {}, {} } } },
        { "ProcessGreenCross", Keep<recipe::ProcessGreenCross>, 3,
            { { 0, std::vector<int>(4, 15), Repeat(4, "effect\\magic_green.tga"), {} } } },
        { "ProcessVioletCross", Keep<recipe::ProcessVioletCross>, 3,
            { { 0, std::vector<int>(4, 15), Repeat(4, "effect\\magic_violet.tga"), {} } } },
        { "ProcessCurse", Keep<recipe::ProcessCurse>, 3, { { 0, { 15 }, { "effect\\curse.bmp" }, {} } } },
        { "ProcessDetecting(0)", [](CQenEffect& e) { recipe::ProcessDetecting(e, 0); return true; }, 3,
            { { 0, { 15 }, { "effect\\fashasha.tga" }, { "effect\\hunter_detecting.wav" } } } },
        { "ProcessDetecting(3)", [](CQenEffect& e) { recipe::ProcessDetecting(e, 3); return true; }, 3,
            { { 0, { 15 }, { "effect\\fashasha.tga" }, {} } } },
        { "ProcessFireIvy", Keep<recipe::ProcessFireIvy>, 3,
            { { 0, { 15 }, { "effect\\fire_ivy.bmp" }, { "effect\\wizard_fire_ivy.wav" } } } },
        { "ProcessBash", Keep<recipe::ProcessBash>, 3,
            { { 0, [] {
                   // Twenty-one launches: one of kind 4 first, then twenty rays of kind 3. The
                   // names below must keep the same order, as the first primitive has a picture of
                   // its own.
                   std::vector<int> kinds(21, 3);
                   kinds[0] = 4;
                   return kinds;
               }(),
                [] {
                    std::vector<std::string> names = Repeat(21, "EFFECT\\alpha_center.tga");
                    names[0] = kAlphaDown;
                    return names;
                }(),
                { "effect\\EF_Bash.wav" } } } },
        { "ProcessFlasher", Keep<recipe::ProcessFlasher>, 3,
            { { 0, [] {
                   // Built like the Bash row with twenty rays of kind 3, but opened by a kind 15
                   // primitive that has a different picture.
                   std::vector<int> kinds(21, 3);
                   kinds[0] = 15;
                   return kinds;
               }(),
                [] {
                    std::vector<std::string> names = Repeat(21, "EFFECT\\alpha_center.tga");
                    names[0] = "effect\\thunder_center.bmp";
                    return names;
                }(),
                { "effect\\hunter_flasher.wav" } } } },
        { "ProcessIceBurst", Keep<recipe::ProcessIceBurst>, 10,
            { { 0, { 2, 2, 2, 2, 2, 2, 2, 2, 2, 0 }, [] {
                   // Nine ice pictures for the nine kind 2 shards, then the smoke of the kind 0
                   // primitive launched last. Frame 7 brings the smoke again without shards.
                   std::vector<std::string> names = Repeat(9, "effect\\ice.tga");
                   names.push_back("effect\\smoke.tga");
                   return names;
               }(),
                  {} },
                { 7, { 0 }, { "effect\\smoke.tga" }, {} } } },
        { "ProcessDecAgility", Keep<recipe::ProcessDecAgility>, 5,
            { { 0, { 0, 16 }, { "effect\\slow.bmp", "effect\\ac_center2.tga" }, { "effect\\EF_DecAgility.wav" } },
                { 2, { 16 }, { "effect\\ac_center2.tga" }, {} }, { 4, { 16 }, { "effect\\ac_center2.tga" }, {} } } },
        { "ProcessEndure", Keep<recipe::ProcessEndure>, 52,
            [] {
                // One launch on each of the frames 0 to 49. The row steps 52 frames, so 50 and 51
                // have to be silent.
                std::vector<SAct> acts = Every(0, 49, 1, 0);
                for (SAct& act : acts) {
                    act.textures = { kAlphaDown };
                }
                // Frame 0 is replaced as a whole, since it launches two primitives: the endure
                // picture comes first, then the one that recurs on the later frames. It is also
                // the one frame with a wave.
                acts[0] = { 0, { 0, 0 }, { "effect\\endure.tga", kAlphaDown }, { "effect\\EF_Endure.wav" } };
                return acts;
            }() },
        { "ProcessFireRing", Keep<recipe::ProcessFireRing>, 3, { { 0, { 0 }, { "effect\\FireRing.tga" }, {} } } },
        { "ProcessIceWall", Keep<recipe::ProcessIceWall>, 3,
            { { 0, { 9, 9, 9 }, Repeat(3, "effect\\stone.bmp"), { "effect\\wizard_icewall.wav" } } } },
        { "ProcessFrostDiver", Keep<recipe::ProcessFrostDiver>, 3,
            { { 0, std::vector<int>(8, 9), Repeat(8, "effect\\ice.tga"), { "effect\\EF_FrostDiver2.wav" } } } },
        { "ProcessEarthSpikeIce(0)", [](CQenEffect& e) { recipe::ProcessEarthSpikeIce(e, 0); return true; }, 3,
            { { 0, std::vector<int>(7, 9), Repeat(7, "effect\\stone.bmp"), { "effect\\wizard_earthspike.wav" } } } },
        { "ProcessEarthSpikeIce(2)", [](CQenEffect& e) { recipe::ProcessEarthSpikeIce(e, 2); return true; }, 3,
            { { 0, std::vector<int>(7, 9), Repeat(7, "effect\\ice.tga"), { "effect\\EF_IceArrow2.wav" } } } },
        { "ProcessEarthSpikeIce(5)", [](CQenEffect& e) { recipe::ProcessEarthSpikeIce(e, 5); return true; }, 3,
            { { 0, std::vector<int>(7, 9), Repeat(7, "effect\\stone.bmp"), { "effect\\wizard_earthspike.wav" } } } },
        { "ProcessIceBolt", [](CQenEffect& e) { recipe::ProcessIceBolt(e, 0); return true; }, 5,
            [] {
                // One spike on each of the five steps. The row stops while the bolt is still
                // running; how it ends at its target is checked in the screen burst tests.
                std::vector<SAct> acts = Every(0, 4, 1, 9);
                for (SAct& act : acts) {
                    act.textures = { "effect\\ice.tga" };
                }
                return acts;
            }() },
        { "ProcessGlassWall", recipe::ProcessGlassWall, 3,
            { { 0, std::vector<int>(4, 15), Repeat(4, kRingBlue), { "effect\\EF_GlassWall.wav" } } } },
        { "ProcessHealColumns", Keep<recipe::ProcessHealColumns>, 5,
            { { 0, { 13, 13, 13, 7 }, Repeat(3, kAlphaDown), { "_heal_effect.wav" } }, { 2, { 7 }, {}, {} },
                { 4, { 7 }, {}, {} } } },
        { "ProcessKingsGrace", recipe::ProcessKingsGrace, 3,
            { { 0, std::vector<int>(4, 171), Repeat(4, "effect\\lg_kings_grace.tga"), {} } } },
        { "ProcessMagnumBreakBurst", Keep<recipe::ProcessMagnumBreakBurst>, 3,
            { { 0, { 12, 14, 12 }, { kRingYellow, kExplosion, kRingYellow }, { "effect\\EF_MagnumBreak.wav" } } } },
        { "ProcessBlueRingColumns", Keep<recipe::ProcessBlueRingColumns>, 29,
            { { 0, { 13, 13, 12 }, Repeat(3, kRingBlue), {} }, { 14, { 12 }, { kRingBlue }, {} },
                { 28, { 12 }, { kRingBlue }, {} } } },
        { "ProcessReadyPortal", Keep<recipe::ProcessReadyPortal>, 29,
            [] {
                // Frames 0, 14 and 28. The 29 steps are just enough to include the third ring, and
                // each ring plays the wave again.
                std::vector<SAct> acts = Every(0, 28, 14, 12);
                for (SAct& act : acts) {
                    act.textures = { kRingBlue };
                    act.waves = { "effect\\EF_ReadyPortal.wav" };
                }
                return acts;
            }() },
        { "ProcessYellowRingPulse", Keep<recipe::ProcessYellowRingPulse>, 51,
            [] {
                // Frames 0, 25 and 50, so 51 steps are needed to catch the third pulse.
                std::vector<SAct> acts = Every(0, 50, 25, 13);
                for (SAct& act : acts) {
                    act.textures = { kRingYellow };
                }
                return acts;
            }() },
        { "ProcessFrostDiverPath", Keep<recipe::ProcessFrostDiverPath>, 7,
            [] {
                // Frames 0, 3 and 6, one stone spike on each.
                std::vector<SAct> acts = Every(0, 6, 3, 9);
                for (SAct& act : acts) {
                    act.textures = { "effect\\stone.bmp" };
                }
                // The wave belongs to the start of the path; the spikes on 3 and 6 are silent.
                acts[0].waves = { "effect\\EF_FrostDiver.wav" };
                return acts;
            }() },
        { "ProcessOrbitingStones", Keep<recipe::ProcessOrbitingStones>, 3,
            { { 0, { 9, 9, 9 }, Repeat(3, "effect\\stone.bmp"), {} } } },
        { "ProcessEarthSpike", Keep<recipe::ProcessEarthSpike>, 3,
            { { 0, std::vector<int>(25, 9), Repeat(25, "effect\\stone.bmp"), { "effect\\wizard_earthspike.wav" } } } },
        { "ProcessIceArrows", Keep<recipe::ProcessIceArrows>, 45,
            { { 12, { 16 }, { "effect\\icearrow.tga" }, { "effect\\EF_IceArrow2.wav" } },
                { 22, { 16 }, { "effect\\icearrow.tga" }, {} } },
            [](CQenEffect& e) { e.m_level = 2; } },
        { "ProcessIceWallBlocks", Keep<recipe::ProcessIceWallBlocks>, 3,
            { { 0, { 9, 9, 9 }, Repeat(3, "effect\\ice.tga"), { "effect\\wizard_icewall.wav" } } } },
        { "SpawnHallucinationClones", Keep<recipe::SpawnHallucinationClones>, 12, {} },
        { "ProcessAdrenalineRush", Keep<recipe::ProcessAdrenalineRush>, 31,
            { { 0, [] {
                   // Twenty rays of kind 3 followed by four primitives of kind 7. The latter add
                   // no names, which is why the row lists 24 kinds but 20 textures.
                   std::vector<int> kinds(20, 3);
                   kinds.insert(kinds.end(), 4, 7);
                   return kinds;
               }(),
                  Repeat(20, "EFFECT\\alpha_center.tga"), { "effect\\black_adrenalinerush_a.wav" } },
                { 30, {}, {}, { "effect\\black_adrenalinerush_b.wav" } } } },
        { "ProcessIncAgiDex", Keep<recipe::ProcessIncAgiDex>, 3,
            { { 0, { 0, 16 }, { "effect\\dex_agi_up.bmp", "effect\\ac_center2.tga" }, { "effect\\EF_IncAgiDex.wav" } },
                { 2, { 16 }, { "effect\\ac_center2.tga" }, {} } } },
        { "ProcessIncAgility", Keep<recipe::ProcessIncAgility>, 3,
            { { 0, { 0, 16 }, { "effect\\agi_up.bmp", "effect\\ac_center2.tga" }, { "effect\\EF_IncAgility.wav" } },
                { 2, { 16 }, { "effect\\ac_center2.tga" }, {} } } },
        { "ProcessNapalmBurst", Keep<recipe::ProcessNapalmBurst>, 20,
            [] {
                std::vector<std::string> pictures;
                // The pictures are numbered from 1 to 8, and their extension is in capitals,
                // unlike most names in the table.
                for (int i = 1; i <= 8; ++i) {
                    pictures.push_back("effect\\폭발" + std::to_string(i) + ".TGA");
                }
                // Fifteen launches, on frames 0 to 14, and each primitive carries all eight
                // pictures. The steps 15 to 19 check that the burst is over.
                std::vector<SAct> acts = Every(0, 14, 1, 0);
                for (SAct& act : acts) {
                    act.textures = pictures;
                }
                acts[0].waves = { "effect\\EF_NapalmBeat.wav" };
                return acts;
            }() },
        { "ProcessStoneCurseCast", Keep<recipe::ProcessStoneCurseCast>, 3,
            { { 0, { 4 }, { "effect\\alpha_center.tga" }, { "effect\\black_overthrust.wav", "effect\\EF_StoneCurse.wav" } } } },
        { "ProcessStoneCurse", Keep<recipe::ProcessStoneCurse>, 3,
            { { 0, { 4 }, { "effect\\alpha_center.tga" }, { "effect\\EF_StoneCurse.wav" } } } },
        { "ProcessSandDrift", Keep<recipe::ProcessSandDrift>, 62,
            [] {
                // Thirty launches on the even frames 0 to 58. The 62 steps include frame 60, where
                // the next one would fall if the drift went on.
                std::vector<SAct> acts = Every(0, 58, 2, 0);
                for (SAct& act : acts) {
                    act.textures = { "effect\\sand1.bmp" };
                }
                return acts;
            }() },
        { "ProcessSignumCrucis", [](CQenEffect& e) { recipe::ProcessSignumCrucis(e); return true; }, 32,
            { { 30, [] {
                    // Nothing happens before frame 30, then 21 primitives come at once in the
                    // pattern of the Bash row. The row's lambda drops the routine's own result and
                    // returns true, so a report of the end cannot cut the effect short here.
                    std::vector<int> kinds(21, 3);
                    kinds[0] = 4;
                    return kinds;
                }(),
                [] {
                    std::vector<std::string> names = Repeat(21, "EFFECT\\alpha_center.tga");
                    names[0] = kAlphaDown;
                    return names;
                }(),
                { "effect\\EF_Signum.wav", "effect\\EF_Bash.wav" } } } },
        { "ProcessLockOnMarker", Keep<recipe::ProcessLockOnMarker>, 3,
            { { 0, { 15, 15 }, Repeat(2, "effect\\LockOn128.tga"), {} } } },
        { "ProcessPartyMarker", Keep<recipe::ProcessPartyMarker>, 3, { { 0, { 15 }, { "effect\\party.tga" }, {} } } },
    };
    return cases;
}

// Runs each recipe through the normal launch and step of the harness and reads the result back
// from its trace, instead of calling the routine by hand.
class RoutineSchedulesTest : public RecipeHarness {
protected:
    void SetUp() override
    {
        RecipeHarness::SetUp();
        // An empty row replaces each kind's own behaviour. The overrides are held in a member and
        // so last through the test body; a local object would be gone at the end of its loop turn.
        for (const int kind : kBlankedKinds) {
            m_blanked.push_back(std::make_unique<ScopedKindOverride>(kind, SPrimKindRow {}));
        }
    }

    // The acting frames since the trace index `first`.
    std::vector<SAct> ActsSince(std::size_t first) const
    {
        // Turns the trace into the form of the expected rows. Index `first` becomes frame 0, so
        // the caller must take it right before the first step it wants counted.
        std::vector<SAct> acts;
        for (std::size_t i = first; i < Trace().size(); ++i) {
            const SStepTrace& step = Trace()[i];
            // Silent steps are left out, which lets a row list just the frames that act. An act on
            // a frame the row does not expect still fails, as it makes the list longer or shifts
            // it.
            if (step.prims.empty() && step.waves.empty()) {
                continue;
            }
            SAct act { int(i - first), {}, {}, {} };
            for (const SPrimTrace& prim : step.prims) {
                act.kinds.push_back(prim.kind);
                // Joined without regard to which primitive a name came from; a primitive without
                // textures adds nothing.
                act.textures.insert(act.textures.end(), prim.textures.begin(), prim.textures.end());
            }
            for (const auto& wave : step.waves) {
                act.waves.push_back(wave.name);
            }
            acts.push_back(std::move(act));
        }
        return acts;
    }

private:
    // Owned through pointers, so the vector can grow without copying or moving an override that is
    // in force.
    std::vector<std::unique_ptr<ScopedKindOverride>> m_blanked;
};

// All rows run inside one test. The scoped trace adds the routine's name to a failure, which would
// otherwise show just the two lists.
TEST_F(RoutineSchedulesTest, EveryRoutineActsOnItsFramesWithItsNames)
{
    for (const SScheduleCase& c : ScheduleCases()) {
        SCOPED_TRACE(c.routine);
        // Each row starts from a new world, so effects and primitives of the row before cannot add
        // to its trace.
        ResetWorld();
        // Made anew for each row: the draws one routine takes do not shift those of the next, and
        // a choice made by chance comes out the same on each run.
        ScopedEffectRandom random(std::vector<int>(20000, 1));
        UseRecipe(c.run);
        CQenEffect* effect = Launch(kRoutineId);
        // The pointer is used below, so a failed launch has to stop here. This leaves the whole
        // test, and the rows after it do not run.
        ASSERT_NE(effect, nullptr);
        // Most rows have no preparation, and calling an empty std::function would throw. It runs
        // after the launch but before the first step, in time for a level that the routine reads
        // on its first frame.
        if (c.prepare) {
            c.prepare(*effect);
        }
        // Taken after the launch, so that the first entry made by Step below counts as frame 0.
        const std::size_t first = Trace().size();
        Step(c.steps);
        // A mismatch does not stop the loop, so one run reports all the rows that differ.
        EXPECT_EQ(ActsSince(first), c.acts);
    }
}

} // namespace
