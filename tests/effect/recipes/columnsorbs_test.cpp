// Glyphs, columns, the note swirl, the frost pillar, electric rings, discs, shards, and thunder
// and red orbs with their count from the launch vector and their spacing.
#include "effect/support/recipecall.h"
#include "effect/support/scopedeffectrandom.h"
#include "effect/support/waverecorder.h"

#include "3dlib/trigtables.h"
#include "effect/recipes/columnsorbs.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// Calls the effect routines directly, with scripted random draws and a known master position, and
// checks what they leave in the effect's primitive list. A test takes an effect from the harness,
// sets its frame counter, launch vector, message parameters or the master's facing, runs a routine
// and reads the launched primitives and their parts back. The static helpers serve the test that
// watches a run of frames: PerFrame drives the routine, and the other three boil its result down
// to frame numbers, texture names and part indices. Inputs have to be in place before the call,
// because the checks read what the launch itself wrote.
class ColumnsOrbsTest : public RecipeCallHarness {
protected:
    void SetUp() override
    {
        RecipeCallHarness::SetUp();
        // The angle tables have to be filled before a routine looks up an angle, or it would work
        // from unfilled entries.
        BuildTrigTables();
    }
    // Runs the routine on frames 0..frames-1 as the steps would (each step may play a wave
    // again); the primitives launched on each frame.
    static std::vector<std::vector<CEffectPrim*>> PerFrame(
        CQenEffect& effect, int frames, const std::function<void(CQenEffect&)>& routine)
    {
        // One entry per frame, empty where nothing was launched, so the index is the frame number.
        // The pointers are borrowed from the effect's list and must not outlive it.
        std::vector<std::vector<CEffectPrim*>> launched;
        for (int frame = 0; frame < frames; ++frame) {
            effect.m_frameCount = frame;
            effect.m_wavesThisStep.clear();
            // A count is kept rather than an iterator, because the routine may grow the list and
            // so invalidate iterators taken before the call. What lies beyond this count
            // afterwards was launched on this frame.
            const std::size_t before = effect.m_primList.size();
            routine(effect);
            launched.emplace_back(effect.m_primList.begin() + std::ptrdiff_t(before), effect.m_primList.end());
        }
        return launched;
    }
    // The frames on which something was launched.
    static std::vector<int> LaunchFrames(const std::vector<std::vector<CEffectPrim*>>& perFrame)
    {
        std::vector<int> frames;
        for (std::size_t frame = 0; frame < perFrame.size(); ++frame) {
            // A frame is listed once however many primitives it launched, so callers that care
            // about the number must check it separately.
            if (!perFrame[frame].empty()) {
                frames.push_back(int(frame));
            }
        }
        return frames;
    }
    // The name in each texture slot; an empty slot gives an empty name.
    static std::vector<std::string> Names(const CEffectPrim& prim)
    {
        std::vector<std::string> names;
        // On a primitive m_frameCount is the number of texture slots, whereas on the effect it is
        // the current frame.
        for (int slot = 0; slot < prim.m_frameCount; ++slot) {
            // An empty slot still adds an entry, so the size of the result equals the slot count
            // even when no texture was loaded.
            names.push_back(prim.TextureAt(slot) ? prim.TextureAt(slot)->Name() : std::string());
        }
        return names;
    }
    // The on parts' indices.
    static std::vector<std::size_t> PartsOn(const CEffectPrim& prim)
    {
        std::vector<std::size_t> on;
        for (std::size_t i = 0; i < prim.m_part.size(); ++i) {
            if (prim.m_part[i].state == 1) {
                on.push_back(i);
            }
        }
        return on;
    }
};

TEST_F(ColumnsOrbsTest, EachShapeRoutineLaunchesItsKindAndTexturesOnItsFramesOnly)
{
    // One row per routine: the frames on which it may launch, then what each launched primitive
    // must hold. The textures field counts slots, and first and last name the two ends of the
    // sequence, so a numbered series is checked by its length and its ends.
    struct SCase {
        const char* name;
        std::function<void(CQenEffect&)> routine;
        std::vector<int> frames;
        int kind;
        std::size_t textures;
        std::string first;
        std::string last;
        float scale;
        std::vector<std::size_t> partsOn;
    };
    // Held in a local because the pillar row uses it three times; its lambda captures it by
    // reference, which works since the rows are run inside this same test.
    const std::string pillar = "effect\\freezing_stick.bmp";
    const SCase cases[] = {
        { "glyph", [](CQenEffect& e) { recipe::SpawnSpinningGlyph(e, "effect\\priest_spell.bmp", 1, 0); }, { 0 }, 147,
            1, "effect\\priest_spell.bmp", "effect\\priest_spell.bmp", 0, { 0 } },
        { "dust column", [](CQenEffect& e) { recipe::SpawnTextureColumn(e, "", 0, 0); }, { 0 }, 143, 9,
            "effect\\dust01.bmp", "effect\\dust09.bmp", 0, { 0 } },
        { "torch column", [](CQenEffect& e) { recipe::SpawnTextureColumn(e, "", 1, 120); }, { 0 }, 143, 13,
            "effect\\torch_red01.bmp", "effect\\torch_red13.bmp", 0, { 0 } },
        { "water column", [](CQenEffect& e) { recipe::SpawnTextureColumn(e, "", 2, 0); }, { 0 }, 143, 51,
            "effect\\W_c_00.tga", "effect\\W_c_50.tga", 0, { 0 } },
        { "twin column",
            [](CQenEffect& e) {
                recipe::SpawnTwinTextureColumn(e, "effect\\W_Comp_00.tga", "effect\\W_Comp_24.tga", 0);
            },
            { 0 }, 148, 2, "effect\\W_Comp_00.tga", "effect\\W_Comp_24.tga", 0, { 0 } },
        { "notes", [](CQenEffect& e) { recipe::SpawnNoteSwirl(e, "effect\\melody_a.bmp", 1); }, { 0 }, 156, 1,
            "effect\\melody_a.bmp", "effect\\melody_a.bmp", 0, { 0 } },
        { "tree", [](CQenEffect& e) { recipe::SpawnEpiTreeColumn(e, "effect\\ef_epitree.tga", 30); }, { 0 }, 160, 1,
            "effect\\ef_epitree.tga", "effect\\ef_epitree.tga", 0, { 0 } },
        { "vortex 4", [](CQenEffect& e) { recipe::SpawnTetraVortexColumns(e, 4); }, { 0, 25, 50, 75 }, 140, 8,
            "effect\\tv-1.bmp", "effect\\tv-8.bmp", 0, { 0 } },
        { "vortex 0", [](CQenEffect& e) { recipe::SpawnTetraVortexColumns(e, 0); }, { 0, 25, 50, 75 }, 140, 1, "", "",
            0, { 0 } },
        { "pillar", [&](CQenEffect& e) { recipe::SpawnFrostPillar(e, pillar, 0); }, { 0 }, 141, 1, pillar, pillar, 0,
            { 0, 1, 2, 3 } },
        { "electric", [](CQenEffect& e) { recipe::SpawnElectricRings(e, 0, 1); }, { 0 }, 135, 1, "effect\\elec1.tga",
            "effect\\elec1.tga", 0, { 0, 1, 2, 3 } },
        { "flash", [](CQenEffect& e) { recipe::SpawnCircleFlash(e, "effect\\cir0002.bmp", 3); }, { 0 }, 161, 1,
            "effect\\cir0002.bmp", "effect\\cir0002.bmp", 18, { 0, 1 } },
        { "shards", [](CQenEffect& e) { recipe::SpawnFreezeShards(e, "effect\\freeze_a.bmp", 2); }, { 0, 10 }, 132, 1,
            "effect\\freeze_a.bmp", "effect\\freeze_a.bmp", 1, { 0, 1, 2, 3 } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each row, so a routine's draws don't depend on how many the row before it
        // used up.
        ScopedEffectRandom random(std::vector<int>(200, 7));
        CQenEffect& effect = Effect(300);
        // Cleared so that the comparison after the run shows the routine itself wrote the master's
        // position.
        effect.m_pos = {};
        // A hundred frames reach past the latest expected launch, frame 75 of the vortex rows, so
        // a repeat at 25-frame steps that failed to stop at four would have to come at 100 or
        // later to be missed.
        const auto launched = PerFrame(effect, 100, c.routine);
        // The effect follows the master on every call.
        EXPECT_EQ(effect.m_pos, kMasterPos);
        EXPECT_EQ(LaunchFrames(launched), c.frames);
        for (const auto& frame : launched) {
            // The frame list above doesn't show how many primitives a frame launched; together
            // with this limit it means exactly one on each listed frame.
            ASSERT_LE(frame.size(), 1u);
            for (const CEffectPrim* prim : frame) {
                EXPECT_EQ(prim->m_kind, c.kind);
                EXPECT_EQ(prim->m_renderFlags, 5);
                // Matches the 300 handed to Effect() above.
                EXPECT_EQ(prim->m_duration, 300);
                EXPECT_EQ(prim->m_scale, c.scale);
                const std::vector<std::string> names = Names(*prim);
                // This has to stop the test on a mismatch, because front() and back() below are
                // undefined on an empty vector.
                ASSERT_EQ(names.size(), c.textures);
                EXPECT_EQ(names.front(), c.first);
                EXPECT_EQ(names.back(), c.last);
                EXPECT_EQ(PartsOn(*prim), c.partsOn);
            }
        }
    }
}

TEST_F(ColumnsOrbsTest, TetraVortexPlaysItsWavesAndStandsItsColumnsAtTheTarget)
{
    // The look depends on the effect id as well as the variant: with variant 4, ids 970 to 973
    // give 20, 18, 17 and 19 while 804 gives 0, and 804 with variant 0 gives 17 and a wider arc of
    // 135.
    struct SCase {
        int effectId;
        int variant;
        int look;
        int arc;
    };
    const SCase cases[] = { { 970, 4, 20, 120 }, { 971, 4, 18, 120 }, { 972, 4, 17, 120 }, { 973, 4, 19, 120 },
        { 804, 4, 0, 120 }, { 804, 0, 17, 135 } };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.effectId);
        // Every draw is 33, which is the value the columns must carry in index below.
        ScopedEffectRandom random(std::vector<int>(10, 33));
        WaveRecorder waves;
        CQenEffect& effect = Effect(300);
        effect.m_effectId = c.effectId;
        // The three components differ, so a column that mixed up its axes would fail the position
        // check.
        effect.m_launchVec = { 300, 40, 500 };
        std::vector<std::pair<int, std::string>> played;
        std::vector<CEffectPrim*> columns;
        // The loop is written out here instead of using PerFrame because each wave must be paired
        // with the frame that played it. It runs on to frame 119, so a wave repeated 30 frames
        // after the last one at 80 would show up.
        for (int frame = 0; frame < 120; ++frame) {
            const std::size_t before = waves.waves.size();
            effect.m_frameCount = frame;
            // The list of waves already played is emptied as a new step would do it; otherwise the
            // repeated vortex wave could be held back as a duplicate.
            effect.m_wavesThisStep.clear();
            const std::size_t primsBefore = effect.m_primList.size();
            recipe::SpawnTetraVortexColumns(effect, c.variant);
            columns.insert(
                columns.end(), effect.m_primList.begin() + std::ptrdiff_t(primsBefore), effect.m_primList.end());
            for (std::size_t w = before; w < waves.waves.size(); ++w) {
                played.emplace_back(frame, waves.waves[w].name);
            }
        }
        const std::string vortex = "effect\\wl_tetravortex.wav";
        // The order counts, also between the two waves of frame 0. The vortex wave keeps its own
        // rhythm of 10, 20, 50 and 80, apart from the column launches at 0, 25, 50 and 75.
        const std::vector<std::pair<int, std::string>> expected { { 0, "effect\\wizard_meteo.wav" },
            { 0, "effect\\hunter_blastmine.wav" }, { 10, vortex }, { 20, vortex }, { 50, vortex }, { 80, vortex } };
        EXPECT_EQ(played, expected);
        ASSERT_EQ(columns.size(), 4u);
        for (const CEffectPrim* column : columns) {
            const SPrimPart& part = column->m_part[0];
            EXPECT_EQ(part.bytes[2], c.look);
            EXPECT_EQ(part.spin, c.arc);
            EXPECT_EQ(part.params[10], c.variant == 4 ? 1 : 0);
            EXPECT_EQ(part.bytes[4], c.variant);
            EXPECT_EQ(part.param, 30);
            EXPECT_EQ(part.alpha, 200);
            EXPECT_EQ(part.index, 33);
            // The column takes x and z from the launch vector but not its height: y is 5 here, not
            // 40.
            EXPECT_EQ(part.quad.p[0], (std::array<float, 3> { 300, 5, 500 }));
            EXPECT_EQ(part.quad.p[2][1], kMasterPos[1] - 10);
        }
    }
}

TEST_F(ColumnsOrbsTest, ColumnsTakeTheMapsHeightAndStartAngleWithTheirFallbacks)
{
    // NaN fails every ordered comparison, so a range test written as "below 0 or at least 360"
    // would let it through; the "water nan angle" row covers that.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The map field holds the height and start angle given by the map. A height under 5 falls back
    // to 20, while 5 itself is kept. An angle from 0 up to but not including 360 is cut to a whole
    // number, so 359.5 gives 359, and anything else becomes 45. An unset pair therefore yields
    // height 20 but angle 0, since zero is a valid angle.
    struct SCase {
        const char* name;
        std::function<void(CQenEffect&)> routine;
        std::array<float, 2> map;
        float height;
        int start;
        float still;
    };
    // The 200 passed here turns up in no expected row: the water column starts at the map's angle.
    // The dust row shows the contrary case, where the argument 240 is used and the map's 10 is
    // ignored.
    const auto water = [](CQenEffect& e) { recipe::SpawnTextureColumn(e, "", 2, 200); };
    const auto twin = [](CQenEffect& e) { recipe::SpawnTwinTextureColumn(e, "effect\\a.tga", "effect\\b.tga", 0); };
    const SCase cases[] = {
        { "water unset", water, { 0, 0 }, 20, 0, 1 },
        { "water low and negative", water, { 4.9f, -1 }, 20, 45, 1 },
        { "water set", water, { 5, 359.5f }, 5, 359, 1 },
        { "water a turn", water, { 60, 360 }, 60, 45, 1 },
        { "water nan angle", water, { 60, nan }, 60, 45, 1 },
        { "dust ignores the map", [](CQenEffect& e) { recipe::SpawnTextureColumn(e, "", 0, 240); }, { 60, 10 }, 18, 240,
            0 },
        { "twin unset", twin, { 0, 0 }, 20, 0, 0 },
        { "twin set", twin, { 30, 400 }, 30, 45, 0 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A single scripted draw, which has to end up in the part's shortParam.
        ScopedEffectRandom random({ 77 });
        CQenEffect& effect = Effect(100);
        effect.m_msgParam = { c.map[0], c.map[1], 0, 0 };
        c.routine(effect);
        ASSERT_EQ(effect.m_primList.size(), 1u);
        const SPrimPart& part = effect.m_primList[0]->m_part[0];
        EXPECT_EQ(part.param, c.height);
        EXPECT_EQ(part.index, c.start);
        EXPECT_EQ(part.params[2], c.still);
        EXPECT_EQ(part.shortParam, 77);
        EXPECT_EQ(part.params[0], -2);
    }
}

TEST_F(ColumnsOrbsTest, ShapesHandOverTheirVariantsValues)
{
    // Each case: what the routine's first switched-on part (or the one named) must hold.
    struct SExpect {
        std::size_t part;
        float height;
        int alpha;
        int age;
        int arc;
        // Index into the part's bytes of the one value worth checking, because the shapes keep
        // their distinguishing value in different bytes.
        std::size_t byte;
        int byteValue;
        float below; // the column point's depth under the effect (NaN: no column point)
    };
    // NaN marks a shape without a column point because 0 can't: it is a real depth, used by the
    // trees 30 and 31 and by the pillar's last part.
    const float none = std::numeric_limits<float>::quiet_NaN();
    struct SCase {
        const char* name;
        std::function<void(CQenEffect&)> routine;
        std::vector<SExpect> expect;
    };
    const char* tex = "effect\\t.bmp";
    // The pillar rows form a staircase: part k starts at age -10k and lies 30 - 10k below the
    // effect, so part 2 has age -20 and depth 10. Part 1 is checked on byte 2 instead of the
    // variant's byte 4, and flash 3 lists just its second disc, whose height is 24 while the first
    // test expects a scale of 18.
    const SCase cases[] = {
        { "glyph 0", [&](CQenEffect& e) { recipe::SpawnSpinningGlyph(e, tex, 0, 0); },
            { { 0, 13, 0, 0, 0, 4, 5, none } } },
        { "glyph 1", [&](CQenEffect& e) { recipe::SpawnSpinningGlyph(e, tex, 1, 0); },
            { { 0, 21, 0, 0, 0, 4, 6, none } } },
        { "glyph 2", [&](CQenEffect& e) { recipe::SpawnSpinningGlyph(e, tex, 2, 0); },
            { { 0, 21, 0, 0, 0, 4, 7, none } } },
        { "notes", [&](CQenEffect& e) { recipe::SpawnNoteSwirl(e, tex, 2); }, { { 0, 6, 120, 0, 45, 1, 2, 6 } } },
        { "tree 30", [&](CQenEffect& e) { recipe::SpawnEpiTreeColumn(e, tex, 30); },
            { { 0, 36, 0, 0, 135, 2, 19, 0 } } },
        { "tree 31", [&](CQenEffect& e) { recipe::SpawnEpiTreeColumn(e, tex, 31); },
            { { 0, 36, 0, 0, 135, 2, 21, 0 } } },
        { "tree other", [&](CQenEffect& e) { recipe::SpawnEpiTreeColumn(e, tex, 3); },
            { { 0, 5, 0, 0, 135, 2, 2, 10 } } },
        { "pillar", [&](CQenEffect& e) { recipe::SpawnFrostPillar(e, tex, 9); },
            { { 0, 20, 255, 0, 215, 4, 9, 30 }, { 1, 20, 255, -10, 215, 2, 2, 20 }, { 2, 20, 255, -20, 215, 4, 9, 10 },
                { 3, 20, 255, -30, 215, 4, 9, 0 } } },
        { "flash 1", [&](CQenEffect& e) { recipe::SpawnCircleFlash(e, tex, 1); },
            { { 0, 15, 200, 0, 0, 0, 0, none }, { 1, 15, 200, 0, 0, 0, 0, none } } },
        { "flash 3", [&](CQenEffect& e) { recipe::SpawnCircleFlash(e, tex, 3); },
            { { 1, 24, 200, 0, 0, 0, 0, none } } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEffectRandom random(std::vector<int>(10, 5));
        CQenEffect& effect = Effect(100);
        c.routine(effect);
        ASSERT_EQ(effect.m_primList.size(), 1u);
        for (const SExpect& e : c.expect) {
            SCOPED_TRACE(e.part);
            const SPrimPart& part = effect.m_primList[0]->m_part[e.part];
            EXPECT_EQ(part.state, 1);
            EXPECT_EQ(part.param, e.height);
            EXPECT_EQ(part.alpha, e.alpha);
            EXPECT_EQ(part.age, e.age);
            EXPECT_EQ(part.spin, e.arc);
            EXPECT_EQ(part.bytes[e.byte], e.byteValue);
            // The test has to be isnan, as comparing with none would be unequal even for NaN
            // itself.
            if (!std::isnan(e.below)) {
                EXPECT_EQ(part.quad.p[0][0], kMasterPos[0]);
                EXPECT_EQ(part.quad.p[0][2], kMasterPos[2]);
                EXPECT_EQ(part.quad.p[2][1], kMasterPos[1] - e.below);
            }
        }
    }
}

TEST_F(ColumnsOrbsTest, CircleFlashTurnsItsSecondDiscAndSizesByVariant)
{
    // Variant 9 stands for a value without a size of its own and gets 4, the same as variant 0.
    const std::pair<int, float> scales[] = { { 0, 4 }, { 1, 15 }, { 2, 17 }, { 3, 18 }, { 9, 4 } };
    for (const auto& [variant, scale] : scales) {
        SCOPED_TRACE(variant);
        CQenEffect& effect = Effect(100);
        recipe::SpawnCircleFlash(effect, "effect\\cir0002.bmp", variant);
        ASSERT_EQ(effect.m_primList.size(), 1u);
        const CEffectPrim& flash = *effect.m_primList[0];
        EXPECT_EQ(flash.m_scale, scale);
        EXPECT_EQ(flash.m_part[0].shortParam, 0);
        // The second disc starts half a turn from the first.
        EXPECT_EQ(flash.m_part[1].shortParam, 180);
        EXPECT_EQ(flash.m_part[1].params[0], -1);
    }
}

TEST_F(ColumnsOrbsTest, ElectricRingsTurnAQuarterBackFromTheMastersFacing)
{
    // The tilt is the facing plus 270, wrapped to one turn and cut to a whole number: 30 gives
    // 300, 100 gives 370 and so 10, and 359.9 gives 269.9 and so 269, where rounding would give
    // 270.
    const std::pair<float, int> facings[] = { { 30, 300 }, { 100, 10 }, { 90, 0 }, { 359.9f, 269 } };
    for (const auto& [facing, tilt] : facings) {
        SCOPED_TRACE(facing);
        master->m_dirAngle = facing;
        // One draw per ring, read in hundredths: 4 becomes a wobble of 0.04 and 10 becomes 0.1.
        ScopedEffectRandom random({ 0, 4, 10, 7 });
        CQenEffect& effect = Effect(100);
        recipe::SpawnElectricRings(effect, 0, 3);
        ASSERT_EQ(effect.m_primList.size(), 1u);
        const auto& parts = effect.m_primList[0]->m_part;
        const std::array<int, 4> alphas { 250, 110, 80, 50 };
        const std::array<float, 4> wobble { 0, 0.04f, 0.1f, 0.07f };
        for (std::size_t j = 0; j < parts.size(); ++j) {
            SCOPED_TRACE(j);
            const SPrimPart& part = parts[j];
            EXPECT_EQ(part.alpha, alphas[j]);
            EXPECT_EQ(part.shortParam, tilt);
            EXPECT_FLOAT_EQ(part.size, 0.1f);
            EXPECT_EQ(part.param, 20);
            EXPECT_EQ(part.yaw, 3);
            EXPECT_EQ(part.quad.p[0], (std::array<float, 3> { kMasterPos[0], kMasterPos[1] - 10, kMasterPos[2] }));
            EXPECT_FLOAT_EQ(part.quad.p[1][0], wobble[j]);
            EXPECT_EQ(part.quad.p[1][1], 20);
        }
    }
}

TEST_F(ColumnsOrbsTest, FreezeShardsLaunchAgainOnFrameTenWithFreshValues)
{
    std::vector<int> script;
    // The values 1, 11, 21 up to 151 all differ, so a draw used twice or in the wrong order shows
    // up. Sixteen are needed: two launches of four shards with two draws each.
    for (int i = 0; i < 16; ++i) {
        script.push_back(10 * i + 1);
    }
    ScopedEffectRandom random(script);
    CQenEffect& effect = Effect(100);
    for (const int frame : { 0, 10 }) {
        effect.m_frameCount = frame;
        recipe::SpawnFreezeShards(effect, "effect\\freeze_a.bmp", 5);
    }
    EXPECT_EQ(random.Draws(), 16u);
    ASSERT_EQ(effect.m_primList.size(), 2u);
    for (std::size_t n = 0; n < 2; ++n) {
        const auto& parts = effect.m_primList[n]->m_part;
        for (std::size_t k = 0; k < parts.size(); ++k) {
            SCOPED_TRACE(4 * n + k);
            const SPrimPart& part = parts[k];
            // The shards are staggered by 20, the last starting at -60. Without the cast, k is
            // unsigned and the product would wrap to a huge number.
            EXPECT_EQ(part.age, -20 * int(k));
            // Launch n begins at draw 8n and shard k takes two draws, spin first and index second.
            // For n = 1 and k = 2 these are entries 12 and 13, so 121 and 131.
            EXPECT_EQ(part.spin, script[8 * n + 2 * k]);
            EXPECT_EQ(part.index, script[8 * n + 2 * k + 1]);
            EXPECT_EQ(part.size, 10);
            EXPECT_EQ(part.alpha, 100);
            EXPECT_EQ(part.params[3], float(k));
            EXPECT_EQ(part.params[4], 10);
            EXPECT_EQ(part.params[5], 5);
        }
    }
}

TEST_F(ColumnsOrbsTest, ThunderOrbsCountAndSpacing)
{
    struct SCase {
        float value;
        std::size_t orbs;
    };
    // The count is the value cut to a whole number and held to at most five; zero, negative and
    // NaN values give no orbs. 1e30 doesn't fit an int, so the limit has to be applied before any
    // conversion.
    const SCase cases[]
        = { { 0, 0 }, { -3, 0 }, { std::numeric_limits<float>::quiet_NaN(), 0 }, { 3, 3 }, { 7.9f, 5 }, { 1e30f, 5 } };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.value);
        ScopedEffectRandom random(std::vector<int>(200, 5));
        CQenEffect& effect = Effect(100);
        effect.m_launchVec[0] = c.value;
        recipe::SpawnThunderOrbs(effect, 0);
        ASSERT_EQ(effect.m_primList.size(), c.orbs);
        for (std::size_t k = 0; k < c.orbs; ++k) {
            const CEffectPrim& orb = *effect.m_primList[k];
            EXPECT_EQ(orb.m_kind, 145);
            // The spacing divides by the launch value itself, not by the number of orbs: at 7.9
            // the second orb stands at about 45.6 degrees, not 72. Values of 0 or NaN don't get
            // here, as they launch nothing.
            EXPECT_FLOAT_EQ(orb.m_part[0].params[6], 360.0f * float(k) / c.value);
            EXPECT_EQ(orb.m_part[0].state, 1);
            // At launch just the first part is on; the other three wait with ages of -20, -40 and
            // -60.
            for (std::size_t i = 1; i < 4; ++i) {
                EXPECT_EQ(orb.m_part[i].state, 0);
                EXPECT_EQ(orb.m_part[i].age, -20 * int(i));
                EXPECT_EQ(orb.m_part[i].shortParam, 200);
            }
            EXPECT_EQ(orb.m_part[0].params[7], -15);
            EXPECT_EQ(orb.TextureAt(1)->Name(), "effect\\freeze_a.bmp");
        }
    }
}

TEST_F(ColumnsOrbsTest, RedOrbsTurnSeventyTwoApartWithTheSecondSlotOnlyForVariantTen)
{
    for (const int variant : { 0, 10 }) {
        ScopedEffectRandom random(std::vector<int>(100, 330));
        CQenEffect& effect = Effect(100);
        effect.m_launchVec[0] = 2;
        recipe::SpawnRedOrbs(effect, variant);
        ASSERT_EQ(effect.m_primList.size(), 2u);
        EXPECT_EQ(effect.m_primList[0]->m_part[0].params[6], 330);
        // Both orbs draw 330, and the second adds a fixed 72: 402 wraps to 42. Dividing the turn
        // by the two orbs would add 180 instead.
        EXPECT_EQ(effect.m_primList[1]->m_part[0].params[6], 42);
        EXPECT_EQ(effect.m_primList[1]->m_part[0].bytes[0], variant);
        // The second texture slot stays null for variant 0, so code that reads it has to allow for
        // that.
        EXPECT_EQ(effect.m_primList[0]->TextureAt(1) != nullptr, variant == 10);
    }
}

} // namespace
