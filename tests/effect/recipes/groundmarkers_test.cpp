// The ground markers: the lock-on signs, the hold under the master on every call and the
// party sign that winds its frame back and never ends by its duration.
#include "routinefixture.h"

#include "effect/recipes/groundmarkers.h"

#include <vector>

namespace {

// Checks the two ground markers both by direct calls and, for the party sign, through the effect's
// own steps. Each routine launches its signs on frame 0 and moves the effect to the master on
// every call. The last test needs real steps because the routine rewrites the frame counter that
// the stepping advances.
class GroundMarkersTest : public RoutineFixture { };

TEST_F(GroundMarkersTest, LockOnLaunchesTwoTurningSignsForTheEffectsLife)
{
    CQenEffect& effect = FreshEffect();
    // Set before the first call, since the signs take their duration from the effect at launch.
    effect.SetDuration(200);
    const auto signs = CallAt(effect, 0, recipe::ProcessLockOnMarker);
    ASSERT_EQ(signs.size(), 2u);
    std::vector<float> angles;
    for (const CEffectPrim* sign : signs) {
        angles.push_back(sign->m_angle);
        EXPECT_EQ(sign->m_duration, 200);
        EXPECT_FLOAT_EQ(sign->m_angleSpeed, 4.5f);
        EXPECT_EQ(sign->m_keyFrame, 20);
        EXPECT_FLOAT_EQ(sign->m_pendingWidthSpeed, 0);
        EXPECT_FLOAT_EQ(sign->m_pendingHeightAccel, 0);
        // Tests the one bit, so other flags on the sign are free to change.
        EXPECT_EQ(sign->m_flags & 0x800u, 0x800u);
        EXPECT_EQ(sign->m_colorStepPeriod, 20);
        EXPECT_EQ(sign->TextureAt(0)->Name(), "effect\\LockOn128.tga");
    }
    EXPECT_EQ(angles, (std::vector<float> { 0, 45 }));
    EXPECT_TRUE(CallAt(effect, 1, recipe::ProcessLockOnMarker).empty());
}

TEST_F(GroundMarkersTest, BothMarkersHoldTheEffectUnderTheMasterOnEveryCall)
{
    for (const auto routine : { recipe::ProcessLockOnMarker, recipe::ProcessPartyMarker }) {
        CQenEffect& effect = FreshEffect();
        for (int frame = 0; frame < 4; ++frame) {
            // The master moves every frame and stands at y 7, so the expected -2 has to come from
            // the ground height of 0 less 2 and not from the master.
            master->m_pos = { 10.0f * float(frame), 7, -3.0f * float(frame) };
            CallAt(effect, frame, routine);
            // No ground in this world: the height is 0 there, as off the map.
            EXPECT_EQ(effect.m_pos, (std::array<float, 3> { master->m_pos[0], -2, master->m_pos[2] }));
        }
    }
}

TEST_F(GroundMarkersTest, PartySignWindsBackAndOverlapsItsOldSign)
{
    UseRecipe([](CQenEffect& e) {
        recipe::ProcessPartyMarker(e);
        return true;
    });
    CQenEffect* effect = Launch(kRoutineId);
    effect->SetDuration(9999);
    Step();
    ASSERT_EQ(effect->m_primList.size(), 1u);
    EXPECT_EQ(effect->m_primList[0]->m_duration, 9999);
    // Jumps close to the end. The next step runs frame 9990, so trace entry 9 is frame 9998.
    effect->m_frameCount = 9990;
    Step(30);
    // Thirty steps from 9990 would pass the duration of 9999; the effect is still there because
    // its frame was wound back.
    ASSERT_NE(world.FindObject(effect->ObjectId()), nullptr);
    EXPECT_LT(effect->m_frameCount, 30);
    // The old sign's own duration has not run out when the new one appears, so both are in the
    // list.
    EXPECT_EQ(effect->m_primList.size(), 2u);
    std::vector<int> launchSteps;
    for (std::size_t i = 0; i < Trace().size(); ++i) {
        if (!Trace()[i].prims.empty()) {
            launchSteps.push_back(int(i));
        }
    }
    EXPECT_EQ(launchSteps, (std::vector<int> { 0, 9 })); // frame 9998 became frame 0
}

} // namespace
