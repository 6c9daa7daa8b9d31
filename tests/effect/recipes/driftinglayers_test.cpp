// Drifting layers: the element orbs' count from the launch vector, the sky drift round the
// player and its wider stars on one map, the wedding wave once per step, waterfalls without a
// texture set.
#include "effect/recipes/routinefixture.h"

#include "effect/recipes/driftinglayers.h"
#include "effect/support/scopedeffectrandom.h"
#include "effect/support/waverecorder.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Checks the drifting-layer routines by calling them at a chosen frame with scripted random draws
// and looking at the primitives the call returns. The launch vector, the host's map name and the
// routine's arguments are the inputs; counts, positions, textures and recorded waves are the
// results. Several routine calls inside one CallAt belong to the same frame, which is how the
// tests for large launches and for the single wave are built.
class DriftingLayersTest : public RoutineFixture { };

TEST_F(DriftingLayersTest, ElementOrbsCountFromTheLaunchVectorAtMostFive)
{
    // Fractions are cut, so 0.5 gives no orb and 7.9 would give seven but for the limit of five.
    // The values of 1e30 either way lie outside the range of int.
    const struct {
        float x;
        std::size_t orbs;
    } cases[] = { { 0.5f, 0 }, { 3, 3 }, { 7.9f, 5 }, { 1e30f, 5 }, { -3, 0 }, { -1e30f, 0 },
        { std::numeric_limits<float>::quiet_NaN(), 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        ScopedEffectRandom random(std::vector<int>(100, 7));
        CQenEffect& effect = FreshEffect();
        effect.m_launchVec = { c.x, 0, 0 };
        EXPECT_EQ(CallAt(effect, 0, [](CQenEffect& e) { recipe::SpawnElementOrbs(e, 3); }).size(), c.orbs);
    }
    ScopedEffectRandom random(std::vector<int>(100, 7));
    CQenEffect& effect = FreshEffect();
    effect.m_launchVec = { 3, 0, 0 };
    const std::vector<CEffectPrim*> orbs = CallAt(effect, 0, [](CQenEffect& e) { recipe::SpawnElementOrbs(e, 3); });
    ASSERT_EQ(orbs.size(), 3u);
    // Three orbs share the full turn evenly, 360 / 3 = 120 apart.
    const std::array<float, 3> spacing { 0, 120, 240 };
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(orbs[i]->m_part[0].params[6], spacing[i]);
        EXPECT_EQ(orbs[i]->m_part[0].bytes[0], 1);
        EXPECT_EQ(orbs[i]->TextureAt(0)->Name(), "effect\\thunder_center.bmp");
    }
    // Elements from 10 on turn each orb further at random and mark it with the element.
    effect.m_launchVec = { 2, 0, 0 };
    // The effect is the one already used above, but CallAt returns just this call's launches,
    // hence two and not five.
    const std::vector<CEffectPrim*> fire = CallAt(effect, 0, [](CQenEffect& e) { recipe::SpawnElementOrbs(e, 10); });
    ASSERT_EQ(fire.size(), 2u);
    // The second orb stands at 72 plus its draw of 7, so 79; an even share between two orbs would
    // have started from 180.
    EXPECT_EQ(fire[1]->m_part[0].params[6], 79);
    EXPECT_EQ(fire[1]->m_part[0].bytes[0], 10);
    EXPECT_EQ(fire[1]->m_part[0].param, 6);
}

TEST_F(DriftingLayersTest, SkyDriftStartsAroundThePlayerAndSpreadsStarsWiderOnOneMap)
{
    // Per part: start angle, height, x, z, the two mirror draws, four angles, size, angle.
    const std::vector<int> perPart { 5, 3, 350, 100, 1, 0, 1, 2, 3, 4, 6, 8 };
    for (const char* map : { "prontera.rsw", "ecl_fild01.rsw" }) {
        SCOPED_TRACE(map);
        // Set before the launch, since the routine picks the spread by map name.
        host.mapFileName = map;
        std::vector<int> script;
        for (int part = 0; part < 4; ++part) {
            script.insert(script.end(), perPart.begin(), perPart.end());
        }
        ScopedEffectRandom random(script);
        CQenEffect& effect = FreshEffect();
        const std::vector<CEffectPrim*> made = CallAt(effect, 0, [](CQenEffect& e) { recipe::SpawnSkyDrift(e, 9); });
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(effect.m_pos, kPlayerPos);
        const bool wide = std::string(map) == "ecl_fild01.rsw";
        const SPrimPart& star = made[0]->m_part[2];
        // x mirrored, z kept.
        EXPECT_EQ(star.quad.p[0][0], kPlayerPos[0] - float(wide ? 375 : 175));
        EXPECT_EQ(star.quad.p[0][2], kPlayerPos[2] + float(100 + 25));
        EXPECT_EQ(star.quad.p[0][1], 83);
        EXPECT_EQ(star.index, 305);
        EXPECT_EQ(star.bytes[2], 23);
        EXPECT_EQ(made[0]->m_frameCount, 6);
        EXPECT_EQ(made[0]->TextureAt(5)->Name(), "effect\\star06.bmp");
    }
    // Puts the host's map name back to empty once both maps are done.
    host.mapFileName.clear();
}

TEST_F(DriftingLayersTest, OneSkyDriftFrameOfId1115LaunchesOneHundredSixtyPrimitives)
{
    ScopedEffectRandom random(std::vector<int>(20000, 7));
    CQenEffect& effect = FreshEffect();
    const std::vector<CEffectPrim*> made = CallAt(effect, 0, [](CQenEffect& e) {
        // Four modes with forty calls each, one primitive per call, make the 160 expected below.
        for (const std::uint8_t mode : { 11, 12, 13, 14 }) {
            for (int i = 0; i < 40; ++i) {
                recipe::SpawnSkyDrift(e, mode);
            }
        }
    });
    EXPECT_EQ(made.size(), 160u);
    EXPECT_TRUE(CallAt(effect, 1, [](CQenEffect& e) { recipe::SpawnSkyDrift(e, 11); }).empty());
}

TEST_F(DriftingLayersTest, FiftyWeddingCallsPlayTheWaveOnceAndOddTextureSetsLeaveSlotsEmpty)
{
    ScopedEffectRandom random(std::vector<int>(2000, 7));
    WaveRecorder waves;
    CQenEffect& effect = FreshEffect();
    // All fifty calls run within one step, so the wave must be held back after the first while
    // each call still launches its primitive.
    const std::vector<CEffectPrim*> made = CallAt(effect, 0, [](CQenEffect& e) {
        for (int i = 0; i < 50; ++i) {
            recipe::SpawnWeddingSparkles(e, "effect\\white02.bmp", 0);
        }
    });
    EXPECT_EQ(made.size(), 50u);
    ASSERT_EQ(waves.waves.size(), 1u);
    EXPECT_EQ(waves.waves[0].name, "effect\\wedding.wav");

    // Set 1 has textures, numbered from 1 after the set's digit 3, so slot 0 is waterfall31.tga.
    // Set 7 has none, yet the sheet must still be launched with its three slots, all null.
    for (const int set : { 1, 7 }) {
        SCOPED_TRACE(set);
        const std::vector<CEffectPrim*> sheets
            = CallAt(effect, 0, [set](CQenEffect& e) { recipe::SpawnWaterfall(e, 0, 1, std::uint8_t(set)); });
        ASSERT_EQ(sheets.size(), 1u);
        // Checked first so that the loop stays within the slots the sheet has.
        ASSERT_EQ(sheets[0]->m_frameCount, 3);
        for (int slot = 0; slot < 3; ++slot) {
            const CTexture* texture = sheets[0]->TextureAt(slot);
            if (set == 1) {
                ASSERT_NE(texture, nullptr);
                EXPECT_EQ(texture->Name(), "effect\\waterfall3" + std::to_string(slot + 1) + ".tga");
            } else {
                EXPECT_EQ(texture, nullptr);
            }
        }
        EXPECT_EQ(sheets[0]->m_part[3].size, 12);
    }
}

} // namespace
