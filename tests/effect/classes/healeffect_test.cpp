// The heal aura: its spawn schedule, how a band grows, holds and fades, the sparkles' twinkle
// and the alpha cap of one map.
#include "effecttestscene.h"
#include "namedtextures.h"

#include "3dlib/trigtables.h"
#include "effect/classes/healeffect.h"
#include "effect/particle.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Creates auras by effect id through the manager, advances them with Step and reads band, sparkle
// and fade state straight from the effect. The schedule test counts what each id has spawned after
// 99 steps, while the others follow single particles of ids 312, 313 and 325 step by step. The
// trig tables and texture hooks are set up before an effect is made, and effects are removed
// before the textures they draw are released.
class HealEffectTest : public EffectTestScene {
protected:
    std::unique_ptr<ScopedNamedTextures> textures;

    void SetUp() override
    {
        EffectTestScene::SetUp();
        BuildTrigTables();
        textures = std::make_unique<ScopedNamedTextures>();
    }
    void TearDown() override
    {
        mgr.RemoveAllEffects();
        textures.reset();
        EffectTestScene::TearDown();
    }
    CHealEffect* Heal(int effectId) { return dynamic_cast<CHealEffect*>(mgr.CreateEffect(0, effectId, 0, 0, 0)); }
    // Height grows towards negative y, so foot minus top gives a positive length.
    static float BandHeight(const CParticle& band) { return band.m_corners[3].y - band.m_corners[1].y; }
};

TEST_F(HealEffectTest, SparkleBatchesFollowTheIdsSchedule)
{
    struct Case {
        int effectId;
        std::size_t uprightBands;
        std::size_t slantedBands;
        std::size_t sparkles;
    };
    // Sparkles come four to a batch: 36 is nine batches, 20 is five, and the 60 of id 325 is (9 +
    // 6) x 4.
    const Case cases[] = {
        { 253, 42, 42, 0 },
        { 312, 42, 0, 36 },
        { 320, 42, 0, 20 }, // batches at 0..24 only
        { 325, 84, 84, 60 }, // nine batches of kind 1, six of kind 2 at 2, 11, ..., 47
        { 1144, 42, 0, 36 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effectId);
        CHealEffect* heal = Heal(c.effectId);
        ASSERT_NE(heal, nullptr);
        // Taken while the effect lives, because the pointer must not be used once the effect has
        // ended.
        const std::uint64_t serial = heal->m_serial;
        Step(99);
        EXPECT_EQ(heal->UprightBands().size(), c.uprightBands);
        EXPECT_EQ(heal->SlantedBands().size(), c.slantedBands);
        EXPECT_EQ(heal->Sparkles().size(), c.sparkles);
        EXPECT_EQ(StepsLived(serial), 2) << "100 frames";
    }
}

TEST_F(HealEffectTest, BandsGrowFromTheGroundHoldAndFadeFromTheirSetsStart)
{
    CHealEffect* heal = Heal(325);
    Step();
    const CParticle& upright = *heal->UprightBands()[1];
    const CParticle& slanted = *heal->SlantedBands()[1];
    // Alpha rises by 5 a step, so it reaches 80 on the 16th step and then holds.
    EXPECT_EQ(upright.m_alpha, 5);
    EXPECT_FLOAT_EQ(BandHeight(upright), 0) << "sin 0 on the first update";
    Step(15);
    EXPECT_EQ(upright.m_alpha, 80);
    EXPECT_GT(BandHeight(upright), 0.0f);
    EXPECT_EQ(heal->UprightFadeStart(), 40);
    EXPECT_EQ(heal->SlantedFadeStart(), 30) << "the kind built last decides for the whole set";
    Step(14);
    EXPECT_EQ(slanted.m_alpha, 80);
    // This is the 31st step, the one that updates age 30; the ten after it reach age 40 for the
    // upright set.
    Step();
    EXPECT_EQ(slanted.m_alpha, 78) << "the slanted set fades from age 30";
    EXPECT_EQ(upright.m_alpha, 80);
    Step(10);
    EXPECT_EQ(upright.m_alpha, 78) << "the upright set from age 40";
    // Two builds of two rings in each set; segment 0 of a ring only seeds the strip.
    const std::size_t bands = 8 * 20;
    EXPECT_EQ(Frame(), bands + heal->Sparkles().size());
}

TEST_F(HealEffectTest, SparklesTwinkleLastFirstExceptFor312AndAreCappedOnOneMap)
{
    CHealEffect* heal = Heal(313);
    CHealEffect* plain = Heal(312);
    Step(15);
    const CParticle& last = *heal->Sparkles()[3];
    EXPECT_EQ(last.Texture()->Name(), "effect\\pok3.tga") << "i = 3 twinkles at ages 14 and 15";
    EXPECT_EQ(heal->Sparkles()[0]->Texture()->Name(), "effect\\pok1.tga");
    Step(30);
    for (const CParticle* sparkle : plain->Sparkles()) {
        ASSERT_EQ(sparkle->Texture()->Name(), "effect\\pok1.tga");
    }

    host.mapFileName = "ecl_fild01.rsw";
    CHealEffect* capped = Heal(313);
    int brightest = 0;
    for (int step = 0; step < 40; ++step) {
        Step();
        for (const CParticle* sparkle : capped->Sparkles()) {
            brightest = std::max(brightest, sparkle->m_alpha);
        }
    }
    // An exact maximum over 40 steps shows both that the cap is reached and that it is not passed.
    EXPECT_EQ(brightest, 100);
    EXPECT_EQ(capped->UprightBands()[1]->m_alpha, 80) << "bands are not capped";
}

} // namespace
