// The level aura and its orbs: the looks that the aura's creator gives it, the ring arches, the
// pulse of the glow squares and the orbs' rise and fade.
#include "effecttestscene.h"
#include "namedtextures.h"

#include "3dlib/trigtables.h"
#include "effect/classes/level99effect.h"
#include "effect/classes/level99orbeffect.h"
#include "effect/particle.h"

#include "effect/support/scopedeffectrandom.h"

#include <memory>
#include <string>
#include <vector>

namespace {

class Level99EffectTest : public EffectTestScene {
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
    static std::vector<CParticle*> Parts(const CLevel99Effect& aura)
    {
        std::vector<CParticle*> parts = aura.Flashes();
        parts.insert(parts.end(), aura.Rings().begin(), aura.Rings().end());
        return parts;
    }
};

TEST_F(Level99EffectTest, TheAurasCreatorRetexturesAndRecoloursAllItsParts)
{
    SceneActor* actor = AddActor(5);
    mgr.CreateLevel99Aura(actor, true, 0);
    auto* aura = dynamic_cast<CLevel99Effect*>(mgr.FindEffect(5, 200));
    ASSERT_NE(aura, nullptr);
    ASSERT_EQ(Parts(*aura).size(), 68u);
    for (const CParticle* part : Parts(*aura)) {
        ASSERT_EQ(part->Texture()->Name(), "effect\\번개3.bmp");
        ASSERT_EQ(part->PackedColor() & 0xFFFFFFu, 0x5050FFu);
    }
    EXPECT_EQ(mgr.CreateEffect(5, 978, 0, 0, 0), nullptr) << "refused while the aura lives";

    auto* plain = dynamic_cast<CLevel99Effect*>(mgr.CreateEffect(6, 200, 0, 0, 0));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Flashes()[0]->Texture()->Name(), "effect\\pikapika2.bmp");
    EXPECT_EQ(plain->Flashes()[0]->PackedColor() & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(plain->Rings()[0]->Texture()->Name(), "effect\\ring_blue.tga");
    EXPECT_EQ(plain->Rings()[0]->PackedColor() & 0xFFFFFFu, 0x6464FFu);
    plain->SetColor(-1, -1, -1);
    EXPECT_EQ(plain->Rings()[0]->PackedColor() & 0xFFFFFFu, 0x6464FFu) << "-1 keeps every component";
}

TEST_F(Level99EffectTest, RingsArchOverTheGroundAndShareTheirEdges)
{
    auto* aura = dynamic_cast<CLevel99Effect*>(mgr.CreateEffect(0, 200, 0, 0, 0));
    ASSERT_EQ(aura->Rings().size(), 66u);
    const std::vector<CParticle*>& rings = aura->Rings();
    for (int k = 0; k < 3; ++k) {
        for (int j = 1; j < 22; ++j) {
            const CParticle& segment = *rings[std::size_t(22 * k + j)];
            const CParticle& previous = *rings[std::size_t(22 * k + j - 1)];
            ASSERT_EQ(segment.m_corners[0].y, previous.m_corners[1].y) << k << " " << j;
            ASSERT_EQ(segment.m_corners[2].x, previous.m_corners[3].x) << k << " " << j;
        }
        // Highest (most negative y) at j = 10; the last segment dips just below the ground.
        EXPECT_LT(rings[std::size_t(22 * k + 10)]->m_corners[1].y, rings[std::size_t(22 * k + 5)]->m_corners[1].y);
        EXPECT_GT(rings[std::size_t(22 * k + 21)]->m_corners[1].y, 0.0f);
        EXPECT_LT(rings[std::size_t(22 * k + 21)]->m_corners[1].y, 2.0f) << "a sixth of the arch at most";
    }
    // The rings turn by 3, 4 and 5 degrees a step; the glow squares pulse in opposite phase.
    Step();
    EXPECT_EQ(rings[0]->m_angle, 3.0f);
    EXPECT_EQ(rings[22]->m_angle, 94.0f);
    EXPECT_EQ(rings[44]->m_angle, 185.0f);
    EXPECT_EQ(aura->Flashes()[0]->m_iWork[1], 3);
    EXPECT_EQ(aura->Flashes()[1]->m_iWork[1], 183);
    EXPECT_EQ(Frame(), 2u + 63u) << "segment 0 of each ring is never drawn";
}

TEST_F(Level99EffectTest, OrbsRiseBrightFadeAndStartOver)
{
    // Every orb starts 10 units below the position with drift angles 0, 0 and targets 0, 0.
    CLevel99OrbEffect* orbs = nullptr;
    {
        std::vector<int> draws;
        for (int orb = 0; orb < CLevel99OrbEffect::kOrbCount; ++orb) {
            draws.insert(draws.end(), { 10, 0, 0, 0, 0 });
        }
        ScopedEffectRandom random(draws);
        orbs = dynamic_cast<CLevel99OrbEffect*>(mgr.CreateEffect(0, 976, 0, 0, 0));
    }
    ASSERT_NE(orbs, nullptr);
    ASSERT_EQ(orbs->Orbs().size(), 16u);
    EXPECT_EQ(orbs->OrbOffset(5)[1], 10.0f);
    const CParticle& orb = *orbs->Orbs()[0];
    // 0.15 a step: below the position for 67 steps, unseen.
    Step(67);
    EXPECT_EQ(orb.m_alpha, 0);
    EXPECT_LT(orbs->OrbOffset(0)[1], 0.0f);
    Step();
    EXPECT_EQ(orb.m_alpha, 255) << "bright once above its position";
    // Steering with c = 0 and d = 0: the angle steps to -2, whose sine is that of 358.
    EXPECT_EQ(orb.m_fWork[0], -2.0f);
    EXPECT_NE(orbs->OrbOffset(0)[0], 0.0f);
}

} // namespace
