// Rows run through their effect ids: the settings of what they launch, where they leave it, the
// spears' sprite action, and how the blades they launch fade in under the effects option.
#include "effect/support/recipeharness.h"

#include "actor/actormsg.h"
#include "effect/support/scopedeffectrandom.h"
#include "effect/support/scopedprimenvadapter.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

class RowLaunchesTest : public RecipeHarness { };

// What each id launches on its frame, as the values the case reads from every primitive.
TEST_F(RowLaunchesTest, RowsLaunchWithTheSettingsOfTheirRoutines)
{
    using Fields = std::function<std::vector<float>(const CEffectPrim&)>;
    const Fields durations = [](const CEffectPrim& p) {
        return std::vector<float> { float(p.m_kind), float(p.m_duration) };
    };
    const Fields flags = [](const CEffectPrim& p) {
        return std::vector<float> { float(p.m_kind), float(p.m_renderFlags) };
    };
    // The column's height after its first step: 10, plus the rate grown by its acceleration.
    const Fields column = [](const CEffectPrim& p) { return std::vector<float> { float(p.m_kind), p.m_height }; };
    const Fields plate = [](const CEffectPrim& p) { return std::vector<float> { float(p.m_kind), p.m_part[0].param }; };
    struct SCase {
        int id;
        std::array<float, 4> mapParams; // the map maker's values, sent before the first step
        int frame;
        Fields fields;
        std::vector<std::vector<float>> launched;
    };
    const SCase cases[] = {
        { 221, {}, 0, column, { { 13, 10 + (1.0f + 0.01f) } } },
        { 221, {}, 7, column, { { 13, 10 + (1.0f + 0.01f) } } },
        // The thunder ball's core lasts 20 frames, its shell the default 100.
        { 93, {}, 0, durations, { { 15, 20 }, { 15, 100 } } },
        // The slash streaks of both sides keep the default flags with 0x200.
        { 303, {}, 40, flags, { { 55, 0x201 }, { 55, 0x201 } } },
        // The plates of variants 4 and 14 take the map's size with its fraction.
        { 687, { 12.5f }, 0, plate, { { 26, 12.5f }, { 26, 12.5f }, { 26, 12.5f } } },
        { 688, { 0.5f }, 0, plate, { { 26, 0.5f }, { 26, 0.5f }, { 26, 0.5f } } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " frame " << c.frame);
        ResetWorld();
        snapshot = c.fields;
        const std::size_t first = Trace().size();
        CQenEffect* effect = Launch(c.id);
        ASSERT_NE(effect, nullptr);
        effect->SendMsg(nullptr, AMSG_EFFECT_PARAMS, std::intptr_t(c.mapParams.data()), 0, 0, 0);
        Step(c.frame + 1);
        std::vector<std::vector<float>> launched;
        for (const SPrimTrace& prim : Trace()[first + std::size_t(c.frame)].prims) {
            launched.push_back(prim.fields);
        }
        EXPECT_EQ(launched, c.launched);
    }
}

// The cones and the crossed panes turn to the back of the master's exact facing and cut the
// result to whole degrees, so a facing of 30.5 gives 149, not 150.
TEST_F(RowLaunchesTest, ConesAndPanesCutTheBackOfTheExactFacing)
{
    const std::pair<int, std::vector<float>> cases[] = {
        { 73, { 149, 0 } }, // the cone, then the ground ring, which keeps no yaw
        { 137, { 239, 149, 239, 149 } },
        { 114, { 239, 149, 239, 149 } },
    };
    for (const auto& [id, yaws] : cases) {
        SCOPED_TRACE(id);
        ResetWorld();
        master->m_dirAngle = 30.5f;
        snapshot = [](const CEffectPrim& p) { return std::vector<float> { p.m_angle }; };
        ASSERT_NE(Launch(id), nullptr);
        Step();
        std::vector<float> launched;
        for (const SPrimTrace& prim : Trace().back().prims) {
            launched.push_back(prim.fields[0]);
        }
        EXPECT_EQ(launched, yaws);
    }
}

// The arcs, ring bursts and the water column open where the master stood on the launch frame
// and stay there when it walks on.
TEST_F(RowLaunchesTest, RingsPlacedOnTheLaunchFrameStayWhenTheMasterMoves)
{
    for (const int id : { 832, 943, 718, 800, 899, 821 }) {
        SCOPED_TRACE(id);
        ResetWorld();
        CQenEffect* effect = Launch(id);
        ASSERT_NE(effect, nullptr);
        Step();
        ASSERT_FALSE(Trace().back().prims.empty());
        master->m_pos = { kMasterPos[0] + 40, kMasterPos[1], kMasterPos[2] - 30 };
        Step(5);
        EXPECT_EQ(effect->m_pos[0], kMasterPos[0]);
        EXPECT_EQ(effect->m_pos[2], kMasterPos[2]);
    }
}

// The spears of id 80 keep their sprite's first action whichever way the master faces.
TEST_F(RowLaunchesTest, SpearsKeepTheirFirstActionWhereverTheMasterFaces)
{
    master->m_dirAngle = 135;
    ASSERT_NE(master->GetViewDirection(master->m_dirAngle), 0);
    CQenEffect* effect = Launch(80, { kMasterPos[0], 0, kMasterPos[2] + 40 });
    ASSERT_NE(effect, nullptr);
    Step(13);
    ASSERT_EQ(effect->m_primList.size(), 4u);
    for (const CEffectPrim* spear : effect->m_primList) {
        EXPECT_EQ(spear->m_kind, 5);
        EXPECT_EQ(spear->m_curAction, 0);
    }
}

// The lens flashes of id 262 fade in by 8 a step while effects are shown and by 15 while they
// are off.
TEST_F(RowLaunchesTest, LensFlashesFadeInGentlyWhileEffectsAreShown)
{
    ScopedPrimEnvAdapter programEnv;
    for (const int shown : { 1, 0 }) {
        SCOPED_TRACE(shown);
        ResetWorld();
        // Every delay -10: each flash reaches its 20th step on the 30th.
        ScopedEffectRandom random(std::vector<int>(400, 0));
        CQenEffect* effect = Launch(262);
        ASSERT_NE(effect, nullptr);
        g_clientState.m_isEffectOn = shown;
        Step(30);
        g_clientState.m_isEffectOn = 1;
        ASSERT_EQ(effect->m_primList.size(), 20u);
        for (const CEffectPrim* prim : effect->m_primList) {
            for (const SPrimPart& flash : prim->m_part) {
                ASSERT_EQ(flash.age, 20);
                EXPECT_EQ(flash.alpha, shown ? 80 : 150);
            }
        }
    }
}

} // namespace
