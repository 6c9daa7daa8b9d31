// The cart cannon's straight flight after its start delay, and the cat-grass field whose size
// follows the skill level.
#include "effecttestscene.h"
#include "runningclip.h"

#include "effect/classes/cartcannon.h"
#include "effect/classes/ez2strparticle.h"
#include "effect/classes/nyanggrasseffect.h"

#include <cmath>

namespace cannongrass {

constexpr const char* kShell = "new_cart_cannon\\new_cart_cannon\\new_cart_cannon.str";

// Writes the clips the effects play, the shell's in both its normal and its minimal-mode folder,
// and clears the effects and the map's mode after each test.
class CannonGrassTest : public EffectTestScene {
protected:
    void SetUp() override
    {
        EffectTestScene::SetUp();
        WriteClip(kShell, RunningClip(10));
        WriteClip(std::string("mineffect\\") + kShell, RunningClip(10));
        WriteClip("su_nyanggrass\\su_nyanggrass.str", RunningClip(10));
    }
    void TearDown() override
    {
        g_clientState.m_mapSession.alternateEffect = 0;
        mgr.RemoveAllEffects();
        EffectTestScene::TearDown();
    }
    template <class T> T* Make(int effectId, std::int32_t owner, std::array<float, 3> at, std::int32_t target, int param = -1)
    {
        // Gives null when the id makes another class, so a wrong registration shows as a failed
        // null check.
        return dynamic_cast<T*>(mgr.CreateEffect(owner, effectId, at[0], at[1], at[2], target, param));
    }
};

TEST_F(CannonGrassTest, TheShellWaitsItsDelayThenFliesAtMostElevenSteps)
{
    AddActor(6, { 100, 0, 0 });
    auto* far = Make<CCartCannon>(1357, 0, {}, 6);
    ASSERT_NE(far, nullptr);
    far->SetStartDelay(200);
    // A step takes 16 ms off the delay. The thirteenth still finds 200 - 12 * 16 = 8 ms and holds
    // the shell, so the next step is the first to fly.
    Step(13);
    EXPECT_EQ(far->Counter(), 0) << "200, 184, ..., 8 are each still above 0";
    // The serial is kept because the pointer is no longer valid once the shell has been deleted.
    const std::uint64_t serial = far->m_serial;
    // Counters 0..10 are flown; the life check after the eleventh move ends it.
    EXPECT_EQ(StepsLived(serial), 12);

    AddActor(7, { 20, 0, 0 });
    auto* near = Make<CCartCannon>(1357, 0, {}, 7);
    ASSERT_NE(near, nullptr);
    EXPECT_FLOAT_EQ(near->SpeedFactor(), 2) << "a 20-unit shot moves 4 units a step";
    EXPECT_FLOAT_EQ(near->StepVector()[0], 4);
    EXPECT_FLOAT_EQ(near->m_pos[0], 4) << "the shell starts 4 units along its path";
    // Negative y is up in this world.
    EXPECT_FLOAT_EQ(near->m_pos[1], -10) << "and 10 units up";
    EXPECT_FLOAT_EQ(near->Particle()->m_clipRotation, 270) << "along +x at view angle 0";
    // Six moves for counters 0 to 5, then the seventh step ends it.
    EXPECT_EQ(StepsLived(near->m_serial), 7) << "counters 0..5 are flown";
}

TEST_F(CannonGrassTest, ShotsWithoutAWayOrATargetEndCleanly)
{
    // Only the serial is kept, since this shell is gone after the next step.
    const std::uint64_t lost = Make<CCartCannon>(1357, 0, {}, 77)->m_serial;
    AddActor(7, { 0, 10, 0 });
    // Start and target coincide, so the path has no length. Dividing by that length would put NaN
    // into the step, the position and the rotation, which the checks below rule out.
    auto* onTheSpot = Make<CCartCannon>(1357, 0, { 0, 10, 0 }, 7);
    ASSERT_NE(onTheSpot, nullptr);
    EXPECT_EQ(onTheSpot->StepVector(), (std::array<float, 3> {}));
    EXPECT_TRUE(std::isfinite(onTheSpot->Particle()->m_clipRotation));
    for (float value : onTheSpot->m_pos) {
        EXPECT_TRUE(std::isfinite(value));
    }
    const std::uint64_t spot = onTheSpot->m_serial;
    // The step taken here also ages the second shell, which must still exist afterwards and go in
    // the following step.
    EXPECT_EQ(StepsLived(lost), 1) << "no target actor: it would fly to the origin";
    EXPECT_NE(mgr.Resolve(spot), nullptr);
    Step();
    EXPECT_EQ(mgr.Resolve(spot), nullptr) << "one position where it is";
}

TEST_F(CannonGrassTest, TheMinimalEffectModeOfTheMapChoosesTheShellClip)
{
    AddActor(6, { 100, 0, 0 });
    g_clientState.m_cmdMinEffect = 1;
    EXPECT_EQ(Make<CCartCannon>(1357, 0, {}, 6)->Particle()->FileName(), kShell) << "the player's setting alone";
    // Cleared so that the map's flag acts alone below, and because TearDown resets only that flag.
    g_clientState.m_cmdMinEffect = 0;
    g_clientState.m_mapSession.alternateEffect = 1;
    EXPECT_EQ(Make<CCartCannon>(1357, 0, {}, 6)->Particle()->FileName(), std::string("mineffect\\") + kShell);
}

TEST_F(CannonGrassTest, TheGrassFieldFollowsTheLevelAndStaysInPlace)
{
    SceneActor* owner = AddActor(5, { 10, 0, 20 });
    auto* field = Make<CNyanggrassEffect>(1125, 5, { 10, 0, 20 }, 0, 4);
    ASSERT_NE(field, nullptr);
    // Level 4 gives a grid of seven by seven clumps.
    ASSERT_EQ(field->Clumps().size(), 49u);
    for (std::size_t n = 0; n < 49; ++n) {
        const CEZ2STRParticle& clump = *field->Clumps()[n];
        // Clumps stand 5 units apart and the grid is centred on the field: columns run from 10 -
        // 15 = -5 to 10 + 30 - 15 = 25. Clump 8 is in column 1 and row 1, so it stands at x 0, z
        // 10.
        EXPECT_FLOAT_EQ(clump.m_pos[0], 10.0f + 5.0f * float(n % 7) - 15.0f);
        EXPECT_FLOAT_EQ(clump.m_pos[2], 20.0f + 5.0f * float(n / 7) - 15.0f);
        EXPECT_TRUE(clump.m_endless);
    }
    // A copy, so that it still holds the old position after the steps.
    const std::array<float, 3> first = field->Clumps()[0]->m_pos;
    owner->m_pos = { 50, 0, 50 };
    Step(3);
    EXPECT_EQ(field->Clumps()[0]->m_pos, first);

    // Levels 0 and 6 give a field without clumps, which must still be created and live.
    for (const int level : { 0, 6 }) {
        auto* empty = Make<CNyanggrassEffect>(1125, 5, {}, 0, level);
        ASSERT_NE(empty, nullptr);
        EXPECT_TRUE(empty->Clumps().empty());
        EXPECT_TRUE(empty->IsAlive()) << "lives while its owner exists";
    }
}

} // namespace cannongrass
