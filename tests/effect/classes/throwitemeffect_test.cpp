// Thrown items and the circling knife: aiming, flight frames, start delays, level colours, the
// copies that trail each item, and the orb throw.
#include "effecttestscene.h"
#include "namedtextures.h"

#include "3dlib/trigtables.h"
#include "effect/classes/rotateitemeffect.h"
#include "effect/classes/throwitemeffect.h"
#include "effect/particle.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks how thrown items aim, fly, wait and fade, and how their copies follow them. A throw is
// made through the manager with an owner and a target, and its flight length comes from the
// distance between them. Steps are counted from the throw, so a test that calls MovingFrames and
// then reads an alpha relies on exactly how many frames were spent flying and how many fading. The
// named textures are set up after the base scene and released only once the effects that use them
// are gone.
class ThrowItemEffectTest : public EffectTestScene {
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
    // The level comes as the launcher gives it, once the throw is made.
    CThrowItemEffect* Throw(int effectId, std::int32_t owner, std::int32_t target, int level = 1)
    {
        auto* effect = dynamic_cast<CThrowItemEffect*>(mgr.CreateEffect(owner, effectId, 0, 0, 0, target));
        // Level 1 is what a throw starts with, so SetLevel is called only for a different level.
        if (effect && level != 1) {
            effect->SetLevel(level);
        }
        return effect;
    }
    // The frames in which the first item moved, over `steps` steps.
    std::vector<int> MovingFrames(CThrowItemEffect& effect, int steps)
    {
        std::vector<int> moving;
        const CParticle& item = *effect.Particles()[0];
        for (int frame = 0; frame < steps; ++frame) {
            // For these items m_vel holds the current place, so a change in it means the item
            // moved. Frames are counted from this call and not from the throw, so a second call
            // starts again at 0.
            const std::array<float, 3> before = item.m_vel;
            Step();
            if (item.m_vel != before) {
                moving.push_back(frame);
            }
        }
        return moving;
    }
    static std::vector<int> Range(int first, int last)
    {
        std::vector<int> frames;
        for (int i = first; i <= last; ++i) {
            frames.push_back(i);
        }
        return frames;
    }
};

TEST_F(ThrowItemEffectTest, KnivesWithoutATargetFanOutAndFade)
{
    AddActor(5);
    CThrowItemEffect* fan = Throw(981, 5, 0);
    ASSERT_NE(fan, nullptr);
    ASSERT_EQ(fan->Particles().size(), 32u);
    for (const CParticle* particle : fan->Particles()) {
        // Each row points 45 degrees further, starting at 180: row 3 gives 315, and row 4 wraps to
        // 0.
        ASSERT_EQ(particle->m_iWork[1], (180 + 45 * particle->m_row) % 360);
    }
    EXPECT_EQ(fan->FlightFrames(), 6) << "8 units at 1.5 a frame";
    // 8 / 1.5 is 5.33, rounded up to 6, and the item moves in frames 0 to 6. The three frames left
    // of the ten fade it by 20 each.
    EXPECT_EQ(MovingFrames(*fan, 10), Range(0, 6));
    EXPECT_EQ(fan->Particles()[0]->m_alpha, 255 - 3 * 20);

    // Any other throw without a target actor stays where it starts and fades there, for the
    // whole of its life time.
    CThrowItemEffect* held = Throw(600, 5, 0);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(MovingFrames(*held, 10), std::vector<int> {});
    EXPECT_EQ(held->Particles()[0]->m_alpha, 255 - 9 * 20);
    // Ten steps have already run, so 191 more make 201: 200 frames of life and the step that ends
    // it.
    EXPECT_EQ(StepsLived(held->m_serial), 191) << "200 frames in all";
}

TEST_F(ThrowItemEffectTest, FlightFramesFollowTheSpeedAndTheDistance)
{
    AddActor(5);
    AddActor(6, { 50, 0, 0 });
    AddActor(7, { 500, 0, 0 });
    CThrowItemEffect* potion = Throw(298, 5, 6);
    EXPECT_EQ(potion->FlightFrames(), 26) << "distance / 25 a frame";
    EXPECT_EQ(MovingFrames(*potion, 40), Range(0, 27));
    // The item moves in frames 0 to 27, which leaves 12 of the 40 for the fade: 255 - 240 = 15.
    EXPECT_EQ(potion->Particles()[0]->m_alpha, 255 - 12 * 20);

    CThrowItemEffect* stone = Throw(308, 5, 7);
    EXPECT_EQ(stone->FlightFrames(), 0) << "250 frames away: never aimed";
    EXPECT_EQ(MovingFrames(*stone, 5), (std::vector<int> { 0 }));

    CThrowItemEffect* fire = Throw(539, 5, 6);
    // Five frames pass here without a move. The next call counts from 0 again, so its frames 0 and
    // 1 are the sixth and seventh of the throw.
    EXPECT_EQ(MovingFrames(*fire, 5), std::vector<int> {}) << "held for 5 frames";
    EXPECT_EQ(fire->Particles()[0]->m_state, 0) << "and not drawn";
    EXPECT_EQ(MovingFrames(*fire, 2), (std::vector<int> { 0, 1 }));
}

TEST_F(ThrowItemEffectTest, CopiesTrailTheItemWithLessAlpha)
{
    AddActor(5);
    AddActor(6, { 50, 0, 0 });
    CThrowItemEffect* potion = Throw(298, 5, 6);
    Step(3);
    const std::vector<CParticle*>& parts = potion->Particles();
    EXPECT_EQ(parts[0]->m_alpha, 255);
    // The first copy drops by 150 from the item's 255, and each further copy by another 25.
    EXPECT_EQ(parts[1]->m_alpha, 105);
    EXPECT_EQ(parts[2]->m_alpha, 80);
    EXPECT_EQ(parts[3]->m_alpha, 55);
    EXPECT_GT(parts[1]->m_vel[0], parts[0]->m_vel[0]) << "each copy leads by one step";
    EXPECT_EQ(Frame(), 4u);
}

TEST_F(ThrowItemEffectTest, LevelsColourThePotionsAndOrbsFollowTheirOwner)
{
    AddActor(6, { 50, 0, 0 });
    struct Case {
        int level;
        std::uint32_t colour;
        int blend;
    };
    const Case cases[] = { { -1, 0xFF8787u, 6 }, { 2, 0xFFCD87u, 6 }, { 5, 0x8787FFu, 6 }, { 6, 0xFFFFFFu, 2 },
        { 7, 0xFFFFFFu, 6 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const CThrowItemEffect* potion = Throw(299, 0, 6, c.level);
        // The mask removes the alpha byte, so only red, green and blue are compared.
        EXPECT_EQ(potion->Particles()[0]->PackedColor() & 0xFFFFFFu, c.colour);
        EXPECT_EQ(potion->Particles()[0]->m_destBlend, c.blend);
    }

    SceneActor* owner = AddActor(5);
    // Kind and count are set before the throw because the orb effect takes its particles from its
    // owner's orbs when it is made.
    owner->m_sphereKind = 3;
    owner->m_sphereCount = 4;
    const CThrowItemEffect* orbs = Throw(989, 5, 6);
    ASSERT_EQ(orbs->Particles().size(), 4u) << "one particle an orb";
    EXPECT_EQ(orbs->Particles()[0]->Texture()->Name(), "effect\\FireOrb.bmp");
    owner->m_sphereCount = 1000;
    EXPECT_EQ(Throw(989, 5, 6)->Particles().size(), 32u) << "orb counts are capped";

    // A target straight above the thrower: no slope to climb, no NaN.
    AddActor(8, { 0, -30, 0 });
    // The target differs only in height, so the horizontal distance is 0, and a slope divided by
    // it would not be finite.
    CThrowItemEffect* up = Throw(298, 5, 8);
    Step(3);
    for (const float value : up->Particles()[0]->m_vel) {
        EXPECT_TRUE(std::isfinite(value));
    }
}

TEST_F(ThrowItemEffectTest, TheCirclingKnifeWaitsFiveFramesAndTrailsItsCopies)
{
    auto* knife = dynamic_cast<CRotateItemEffect*>(mgr.CreateEffect(0, 984, 0, 0, 0));
    ASSERT_NE(knife, nullptr);
    ASSERT_EQ(knife->Particles().size(), 4u);
    Step(5);
    EXPECT_EQ(Frame(), 0u) << "nothing in the first five frames";
    Step();
    const std::vector<CParticle*>& parts = knife->Particles();
    // The sixth step is the first that shows the knife. The copies lag 5 degrees each behind its
    // 18, so the third stands at 18 - 3 * 5 = 3.
    EXPECT_EQ(parts[0]->m_angle, 18.0f);
    EXPECT_EQ(parts[1]->m_angle, 13.0f);
    EXPECT_EQ(parts[3]->m_angle, 3.0f);
    EXPECT_EQ(Frame(), 4u);
    const std::uint64_t serial = knife->m_serial;
    // Six steps have run, so 55 more make 61: 60 frames and the step that ends the effect.
    EXPECT_EQ(StepsLived(serial), 55) << "60 frames in all";
}

TEST_F(ThrowItemEffectTest, ItemsOnUsedParticlesWaitUndrawnForTheirFirstMove)
{
    AddActor(5);
    AddActor(6, { 50, 0, 0 });
    // Particles from the pool can carry values from their last use. A waiting item must set its
    // own undrawn state when it is made, or the old values would show before its first move.
    LeaveUsedParticlesInThePool();
    ASSERT_NE(mgr.CreateEffect(0, 984, 0, 0, 0), nullptr);
    Step(5);
    EXPECT_EQ(Frame(), 0u) << "the knife waits five frames";

    // Done again so that the fire bottle, too, starts on used particles.
    LeaveUsedParticlesInThePool();
    ASSERT_NE(Throw(539, 5, 6), nullptr);
    Step();
    EXPECT_EQ(Frame(), 0u) << "the fire bottle is held for five frames";
}

} // namespace
