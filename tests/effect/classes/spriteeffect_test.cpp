// The sprite-animation effect: its lifts, its ends by id and play-once bursts that end on time
// even while hidden.
#include "effectsprites.h"
#include "effecttestscene.h"

#include "effect/classes/spriteeffect.h"
#include "effect/classes/spriteparticle.h"

#include <string>

namespace {

// Checks where sprite effects place their particle and when each kind of id ends. Up is negative y
// in this world, so a lift is the effect's y minus the particle's y, and LiftOf needs an effect
// with at least one particle. Lifetimes are followed by serial, because the effect's pointer is no
// longer valid once the manager has dropped it. Every call to StepsLived advances the whole scene,
// so the order of those calls matters to the other effects.
class SpriteEffectTest : public EffectTestScene {
protected:
    void TearDown() override
    {
        mgr.RemoveAllEffects();
        EffectTestScene::TearDown();
    }
    CSpriteEffect* Sprite(int effectId, std::int32_t owner, std::array<float, 3> at = {})
    {
        return dynamic_cast<CSpriteEffect*>(mgr.CreateEffect(owner, effectId, at[0], at[1], at[2]));
    }
    float LiftOf(const CSpriteEffect& effect) const { return effect.m_pos[1] - effect.Particles()[0]->m_pos[1]; }
};

TEST_F(SpriteEffectTest, TheLiftFollowsTheOwnersMountOrStaysWithoutOne)
{
    SceneActor* rider = AddActor(5, { 1, 0, 2 });
    rider->m_job = 13; // a mounted job: mount offset 6
    struct Case {
        int effectId;
        std::int32_t owner;
        float lift;
    };
    // With the mounted owner the mount offset adds to the id's own lift, so 1130 gives 6 + 8 = 14;
    // without an owner the same id gives only 8.
    const Case cases[] = {
        { 1130, 5, 6 + 8 },
        { 1151, 5, 6 + 25 },
        { 1212, 5, 6 + 8 },
        { 1130, 0, 8 },
        { 1160, 0, 25 },
        { 1147, 0, 10 },
        { 1231, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effectId);
        CSpriteEffect* effect = Sprite(c.effectId, c.owner, { 1, 0, 2 });
        ASSERT_NE(effect, nullptr);
        ASSERT_EQ(effect->Particles().size(), 1u);
        mgr.ProcessEffects();
        EXPECT_FLOAT_EQ(LiftOf(*effect), c.lift);
        // Clears the scene so that each case is processed alone.
        mgr.RemoveAllEffects();
    }

    // Without an owner the subject aura keeps the place Init gave it.
    CSpriteEffect* aura = Sprite(1211, 0, { 3, 4, 5 });
    // Moves the effect after Init. The particle must still stand at 3, 4, 5, whereas a following
    // sprite would go to 9, 9, 9.
    aura->m_pos = { 9, 9, 9 };
    Step(3);
    EXPECT_EQ(aura->Particles()[0]->m_pos, (std::array<float, 3> { 3, 4, 5 }));
    EXPECT_EQ(aura->Particles()[0]->m_actionIndex, 2);
}

TEST_F(SpriteEffectTest, EachIdEndsByItsOwnRule)
{
    AddActor(5);
    const std::uint64_t timed = Sprite(990, 0)->m_serial;
    const std::uint64_t noItem = Sprite(1192, 0)->m_serial;
    const std::uint64_t noSprite = Sprite(1184, 0)->m_serial;
    const std::uint64_t owned = Sprite(1617, 5)->m_serial;
    EXPECT_EQ(StepsLived(noItem), 1) << "a marker on no dropped item ends at once";
    EXPECT_EQ(mgr.Resolve(noSprite), nullptr) << "an id without a sprite has nothing to play";
    // One step has run: 990 goes in its 101st, once 100 frames have run.
    EXPECT_EQ(StepsLived(timed), 100);
    ASSERT_NE(mgr.Resolve(owned), nullptr);
    world.RemoveObject(world.GetGameActorByAID(5));
    // The owned effect has outlived more than 100 steps by now, so ending one step after the
    // removal is due to the missing owner and not to a time limit.
    EXPECT_EQ(StepsLived(owned), 1);
}

TEST_F(SpriteEffectTest, APlayOnceBurstEndsAfterItsLastFrameShownOrHidden)
{
    WriteEffectSprite(root, CSpriteEffect::SpriteFileStem(1233), 3);
    // Delay 4: frames 0, 1 and 2 show four steps each from the first step on.
    int shown = 0;
    // The shown run goes first because its step count is what the hidden run is compared with.
    for (const int effectOption : { 1, 0 }) {
        SCOPED_TRACE(effectOption);
        g_clientState.m_isEffectOn = effectOption;
        CSpriteEffect* burst = Sprite(1233, 0);
        ASSERT_NE(burst->Particles()[0]->Sprite(), nullptr);
        EXPECT_EQ(Frame(), 0u) << "not drawn before its first step";
        const std::uint64_t serial = burst->m_serial;
        int steps = 0;
        // The limit of 200 keeps a burst that never ends from hanging the test, and the check for
        // fewer than 200 shows that the burst itself ended the loop.
        while (mgr.Resolve(serial) && steps < 200) {
            Step();
            Frame();
            ++steps;
        }
        if (effectOption == 1) {
            shown = steps;
            EXPECT_LT(steps, 200);
        } else {
            EXPECT_EQ(steps, shown) << "hidden, it ends on the same step";
        }
    }
}

} // namespace
