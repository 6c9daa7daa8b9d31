// Soft fading puffs: the poison cloud's rising and grid puffs, the powder cloud's smoke and
// powder that restart while the owner lives, and the wandering cloud billboard.
#include "effectsprites.h"
#include "effecttestscene.h"

#include "3dlib/trigtables.h"
#include "effect/classes/cloud.h"
#include "effect/classes/cloudkilleffect.h"
#include "effect/classes/powderingeffect.h"
#include "effect/classes/spriteparticle.h"

#include "effect/support/scopedeffectrandom.h"

#include <cmath>
#include <vector>

namespace smokeclouds {

// Checks how soft puffs fade, get replaced and finally run out. The poison cloud hands spent puffs
// back and emits new ones, while the powder cloud keeps its puffs and restarts each one for as
// long as the owner is in the world. Removing the owner therefore does not end either effect at
// once: the puffs under way finish first. Where a course depends on chance, a scripted random
// source makes it exact. SetUp writes the two particle sprites before any effect can ask for them.
constexpr std::uint32_t kOwnerId = 5;

class SmokeCloudsTest : public EffectTestScene {
protected:
    void SetUp() override
    {
        EffectTestScene::SetUp();
        BuildTrigTables();
        WriteEffectSprite(root, "이팩트\\particle3", 3);
        WriteEffectSprite(root, "이팩트\\particle2", 3);
    }
    void TearDown() override
    {
        mgr.RemoveAllEffects();
        EffectTestScene::TearDown();
    }
    template <class T> T* Make(int effectId, std::int32_t owner, int param = -1)
    {
        return dynamic_cast<T*>(mgr.CreateEffect(owner, effectId, 0, 0, 0, 0, param));
    }
};

TEST_F(SmokeCloudsTest, APoisonPuffFadesInAndOutOverItsShortLife)
{
    AddActor(kOwnerId);
    auto* cloud = Make<CCloudKillEffect>(1080, std::int32_t(kOwnerId));
    ASSERT_NE(cloud, nullptr);
    Step();
    ASSERT_EQ(cloud->RisingPuffs().size(), 1u);
    ASSERT_EQ(cloud->GridPuffs().size(), 36u);
    const CSpriteParticle* rising = cloud->RisingPuffs().front();
    const CSpriteParticle* grid = cloud->GridPuffs().front();
    // The rising puff gains 25 a step from 95 and is capped at 254, since 245 + 25 would pass it.
    // Its last two steps take 127 each, half of 254.
    const std::vector<int> risingAlphas { 95, 120, 145, 170, 195, 220, 245, 254, 127, 0 };
    std::vector<int> seen { rising->m_alpha };
    std::vector<int> gridSeen { grid->m_alpha };
    float lastHeight = rising->m_pos[1];
    for (int update = 2; update <= 10; ++update) {
        Step();
        seen.push_back(rising->m_alpha);
        gridSeen.push_back(grid->m_alpha);
        EXPECT_LT(rising->m_pos[1], lastHeight) << "it rises";
        lastHeight = rising->m_pos[1];
    }
    EXPECT_EQ(seen, risingAlphas);
    EXPECT_EQ(gridSeen, (std::vector<int> { 25, 50, 75, 100, 125, 150, 175, 200, 225, 250 }));
    Step();
    // A spent puff is replaced in its list, so a different pointer at the front means the old one
    // was given back. The pointer may be compared but not read from here on.
    EXPECT_NE(cloud->RisingPuffs().front(), rising) << "given back in its eleventh update";
    EXPECT_EQ(cloud->GridPuffs().front(), grid);
    EXPECT_EQ(grid->m_alpha, 254);
    // Eleven updates have run, so 21 more make the grid puff's age 32. The next update begins its
    // fade at -254 / 8 = -31.75 a step.
    Step(21);
    EXPECT_EQ(grid->m_age, 32);
    Step();
    EXPECT_FLOAT_EQ(grid->m_fWork[0], -31.75f) << "254 over its last 8 steps";
    Step(7);
    EXPECT_EQ(cloud->GridPuffs().front(), grid);
    Step();
    EXPECT_NE(cloud->GridPuffs().front(), grid) << "given back when its age reaches 40";
}

TEST_F(SmokeCloudsTest, ThePoisonCloudStopsEmittingWhenItsOwnerGoes)
{
    SceneActor* owner = AddActor(kOwnerId);
    auto* cloud = Make<CCloudKillEffect>(1080, std::int32_t(kOwnerId));
    ASSERT_NE(cloud, nullptr);
    const std::uint64_t serial = cloud->m_serial;
    Step(20);
    world.RemoveObject(owner);
    // This step lets the cloud notice that its owner has gone. Emission stops, and the 50 steps
    // counted below are the time the remaining puffs take to run out.
    Step();
    EXPECT_FALSE(cloud->IsEmitting());
    EXPECT_EQ(StepsLived(serial), 50);
}

TEST_F(SmokeCloudsTest, ThePowderCloudFillsItsFieldAndRestartsWhileTheOwnerLives)
{
    AddActor(kOwnerId);
    auto* powder = Make<CPowderingEffect>(1104, std::int32_t(kOwnerId), 4);
    ASSERT_NE(powder, nullptr);
    ASSERT_EQ(powder->Smoke().size(), 25u);
    ASSERT_EQ(powder->Powder().size(), 25u);
    for (const CParticle* smoke : powder->Smoke()) {
        for (const float value : { smoke->m_vel[0], smoke->m_vel[2] }) {
            EXPECT_GE(value, -11);
            EXPECT_LE(value, 13);
        }
    }
    for (const CSpriteParticle* sprite : powder->Powder()) {
        for (const float value : { sprite->m_offset[0], sprite->m_offset[2] }) {
            EXPECT_GE(value, -11);
            EXPECT_LE(value, 13);
        }
        EXPECT_LE(sprite->m_offset[1], -7);
        EXPECT_GE(sprite->m_offset[1], -13);
    }
    for (const int side : { 0, 6 }) {
        // Built directly because m_param must be set before Init reads it. Sides 0 and 6 both lie
        // outside what gives puffs, unlike the 4 and 1 used elsewhere.
        CPowderingEffect none(1104);
        none.m_param = side;
        none.Init();
        EXPECT_FALSE(none.IsAlive()) << "no puffs: ends at its first life check";
    }

    CParticle& smoke = *powder->Smoke()[0];
    // The 99 is the draw that raises the top alpha to 149, and the zeros give the shortest values
    // for the rest. The long tail of zeros serves the other puffs, which may also draw while
    // Update runs.
    std::vector<int> script { 0, 0, 99, 0, 0 };
    script.resize(4000, 0);
    ScopedEffectRandom random(script);
    powder->ResetSmoke(smoke);
    EXPECT_EQ(smoke.m_iWork[CPowderingEffect::kFadeFrames], 30);
    EXPECT_EQ(smoke.m_iWork[CPowderingEffect::kTopAlpha], 149);
    // The fade step is 149 / 30 = 4 in whole numbers. After 37 updates alpha is 148; the 38th
    // would make 152, so it is held at 149 and the puff turns to fading out.
    for (int n = 1; n <= 37; ++n) {
        powder->Update();
        ASSERT_EQ(smoke.m_alpha, 4 * n);
    }
    EXPECT_EQ(smoke.m_state, CPowderingEffect::kFadingIn);
    powder->Update();
    EXPECT_EQ(smoke.m_state, CPowderingEffect::kFadingOut);
    EXPECT_EQ(smoke.m_alpha, 149);
}

TEST_F(SmokeCloudsTest, ThePowderCloudEndsOnceEveryPuffFinishedAfterTheOwnerLeft)
{
    SceneActor* owner = AddActor(kOwnerId);
    auto* powder = Make<CPowderingEffect>(1104, std::int32_t(kOwnerId), 1);
    ASSERT_NE(powder, nullptr);
    const std::uint64_t serial = powder->m_serial;
    // Longer than the slowest puff's full course of about 200 steps, so an effect that is still
    // alive must have restarted its puffs.
    Step(300);
    EXPECT_NE(mgr.Resolve(serial), nullptr) << "restarts while the owner lives";
    world.RemoveObject(owner);
    const int lived = StepsLived(serial, 1000);
    EXPECT_GT(lived, 0);
    // The slowest puff climbs to an alpha of 99 and back by 1 a step (its fade of 50 frames),
    // about 200 steps; a puff that started again would outlive the 1000 steps.
    EXPECT_LE(lived, 200) << "each puff only finishes its current fade";
}

TEST_F(SmokeCloudsTest, TheCloudWandersTowardItsGoalsAndShowsNothingAsMade)
{
    CCloud drift(1146);
    drift.SetDrift(0, 100, 100);
    drift.SetDrift(1, 10, 50);
    {
        // Only Wander runs on the scripted value. Index 0 already stands at its goal, so it moves
        // from 100 to 99 and draws a new goal, 359 - 7 = 352. Index 1 is still on its way, so it
        // moves from 10 to 11 and keeps 50.
        ScopedEffectRandom random({ 7 });
        drift.Wander();
    }
    EXPECT_EQ(drift.DriftAngles(), (std::array<int, 2> { 99, 11 }));
    EXPECT_EQ(drift.DriftGoals(), (std::array<int, 2> { 352, 50 })) << "a new goal 359 - random 0..98";

    AddActor(kOwnerId, { 4, 0, 6 });
    auto* cloud = Make<CCloud>(1146, std::int32_t(kOwnerId));
    ASSERT_NE(cloud, nullptr);
    ASSERT_NE(cloud->Particle(), nullptr);
    Step(30);
    EXPECT_EQ(cloud->Particle()->m_alpha, 0);
    EXPECT_EQ(cloud->Particle()->m_size, 0);
    EXPECT_NEAR(cloud->Particle()->m_pos[1], 0, 1e-6) << "its height follows the effect like x and z";
    EXPECT_NEAR(std::fabs(cloud->Particle()->m_pos[0] - 4), 0, 1.6);
}

} // namespace smokeclouds
