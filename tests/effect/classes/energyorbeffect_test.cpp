// The energy orbs: where the orbs start, how the spirit spheres move, and orb counts that
// replace rather than add.
#include "effecttestscene.h"

#include "effect/classes/energyorbeffect.h"
#include "effect/effectlimits.h"
#include "effect/particle.h"

#include "effect/support/scopedeffectrandom.h"

#include <vector>

namespace {

// Creates orb effects by id, sets their orb count and reads the particles behind them. Each orb is
// a pair of particles, one per layer, so particle counts are twice the orb counts. Movement is
// checked by stepping the scene and comparing with the angle, height and alpha worked out by hand.
class EnergyOrbEffectTest : public EffectTestScene {
protected:
    CEnergyOrbEffect* Orbs(int effectId, int count)
    {
        auto* orbs = dynamic_cast<CEnergyOrbEffect*>(mgr.CreateEffect(0, effectId, 0, 0, 0));
        if (orbs) {
            orbs->SetOrbCount(count);
        }
        return orbs;
    }
    // The start angle of each orb (its first layer).
    static std::vector<float> OrbAngles(const CEnergyOrbEffect& orbs)
    {
        std::vector<float> angles;
        for (const CParticle* particle : orbs.Particles()) {
            // Keeps one particle per orb; counting both layers would not give one angle for each
            // orb.
            if (particle->m_index == 0) {
                angles.push_back(particle->m_angle);
            }
        }
        return angles;
    }
};

TEST_F(EnergyOrbEffectTest, OrbsStartEvenlyRoundTheOwnerInWholeDegrees)
{
    const CEnergyOrbEffect* three = Orbs(737, 3);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->Particles().size(), 6u) << "two layers an orb";
    EXPECT_EQ(OrbAngles(*three), (std::vector<float> { 0, 120, 240 }));
    const CEnergyOrbEffect* seven = Orbs(228, 7);
    // The spacing is cut to whole degrees before it is multiplied: 360 / 7 gives 51, so the last
    // orb is at 6 * 51 = 306 and the gap back to the first is 54.
    EXPECT_EQ(OrbAngles(*seven), (std::vector<float> { 0, 51, 102, 153, 204, 255, 306 }));
    EXPECT_EQ(seven->Particles()[0]->PackedColor() & 0xFFFFFFu, 0x0000FFu) << "228's first layer is blue";
    EXPECT_EQ(seven->Particles()[1]->PackedColor() & 0xFFFFFFu, 0xFFFF00u);
    EXPECT_EQ(seven->Particles()[0]->m_destBlend, 6);
}

TEST_F(EnergyOrbEffectTest, SpiritSpheresNeverBobAndCircleAtAThirdOfTheSpeed)
{
    CEnergyOrbEffect* spheres = Orbs(1005, 2);
    CEnergyOrbEffect* water = Orbs(737, 2);
    Step(30);
    const CParticle& sphere = *spheres->Particles()[0];
    const CParticle& orb = *water->Particles()[0];
    // Thirty steps turn the sphere 7.5 degrees and the water orb 22.5.
    EXPECT_NEAR(sphere.m_angle, 30 * 0.05f * 5, 1e-3);
    EXPECT_NEAR(orb.m_angle, 30 * 0.15f * 5, 1e-3);
    EXPECT_EQ(sphere.m_fWork[1], 0.0f);
    // The sphere's height stays at -8 whatever its wobble.
    EXPECT_FLOAT_EQ(sphere.m_matrix.m[10], -8.0f);
    EXPECT_EQ(sphere.m_alpha, 30);
    Step(300);
    // Alpha gains 1 a step, 30 after 30 steps, and holds at 201 however long the effect runs on.
    EXPECT_EQ(sphere.m_alpha, 201) << "the fade-in stops after 200 steps";
    EXPECT_GT(Frame(), 0u);
}

TEST_F(EnergyOrbEffectTest, ASecondCountReplacesTheOrbsAndTheSameCountChangesNothing)
{
    const std::size_t freeBefore = g_EffectMemoryMgr->FreeCount(CParticle::kKind);
    CEnergyOrbEffect* orbs = Orbs(735, 3);
    // Ages the orbs, so that a rebuild would show as an age back at 0.
    Step(5);
    const std::vector<CParticle*> particles = orbs->Particles();
    orbs->SetOrbCount(3);
    EXPECT_EQ(orbs->Particles(), particles);
    EXPECT_EQ(orbs->Particles()[0]->m_age, 5) << "nothing was rebuilt";
    orbs->SetOrbCount(5);
    EXPECT_EQ(orbs->Particles().size(), 10u) << "replaced, not added";
    EXPECT_EQ(orbs->Particles()[0]->m_age, 0);
    orbs->SetOrbCount(1000);
    // A count above the limit is cut to it, and 0 below leaves no particles at all.
    EXPECT_EQ(orbs->OrbCount(), kMaxOrbCount);
    orbs->SetOrbCount(0);
    EXPECT_TRUE(orbs->Particles().empty());
    mgr.RemoveAllEffects();
    // The largest set was two layers for each of kMaxOrbCount orbs, and all of it must be back in
    // the pool.
    EXPECT_GE(g_EffectMemoryMgr->FreeCount(CParticle::kKind), freeBefore + 2 * kMaxOrbCount);
}

} // namespace
