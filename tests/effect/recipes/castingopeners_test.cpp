// The spell openers as the program's table runs them: casting openers follow their master and
// open once with the casting wave; cone sets open once, silently, where they were launched.
#include "effect/support/recipeharness.h"

#include <string>
#include <vector>

namespace {

// The openers are launched by id through the effect table and stepped by the manager, while the
// harness records the primitives and waves of each step. The tests read that trace from the
// position it had before the launch. A snapshot function, set before stepping, picks the primitive
// values that are stored in the trace.
class CastingOpenersTest : public RecipeHarness { };

TEST_F(CastingOpenersTest, OpenersLaunchOnceOnFrameZeroAndFollowTheirMaster)
{
    // A negative preset means that the scale isn't compared, as for the ring waves of kind 30. The
    // wave and follows flags separate the casting openers, which sound and move with their master,
    // from the silent cone sets that stay put.
    struct SCase {
        int id;
        int kind;
        int count;
        const char* texture;
        float preset;
        bool wave;
        bool follows;
    };
    const SCase cases[] = {
        { 54, 23, 1, "effect\\ring_blue.tga", 2, true, true },
        { 55, 23, 1, "effect\\ring_yellow.tga", 1, true, true },
        { 56, 25, 1, "effect\\Magic_Green.tga", 0, true, true },
        { 57, 23, 1, "effect\\ring_yellow.tga", 0, true, true },
        { 59, 25, 1, "effect\\Magic_Violet.tga", 0, true, true },
        { 58, 30, 2, "effect\\ring_white.tga", -1, true, true },
        { 12, 30, 2, "effect\\ring_yellow.tga", -1, true, true },
        { 172, 23, 1, "effect\\ring_black.tga", 3, false, false },
        { 173, 23, 1, "effect\\ring_red.tga", 3, false, false },
        { 174, 23, 1, "effect\\ring_blue.tga", 3, false, false },
        { 175, 23, 1, "effect\\ring_yellow.tga", 3, false, false },
        { 176, 23, 1, "effect\\ring_jadu.tga", 3, false, false },
        { 177, 23, 1, "effect\\ring_brown.tga", 3, false, false },
        { 178, 23, 1, "effect\\ring_white.tga", 3, false, false },
        { 179, 23, 1, "effect\\ring_purple.tga", 3, false, false },
    };
    snapshot = [](const CEffectPrim& prim) { return std::vector<float> { prim.m_scale }; };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.id);
        ResetWorld();
        // The trace keeps growing over the cases, so its length before the launch is the index of
        // this effect's first step.
        const std::size_t before = Trace().size();
        CQenEffect* effect = Launch(c.id);
        ASSERT_NE(effect, nullptr);
        const std::array<float, 3> launchedAt = effect->m_pos;
        Step();
        // The master moves after the opener has launched. Ten steps later a follower must be at
        // the new place, and a cone set must still be where it was before its first step.
        master->m_pos = { 10, 0, 20 };
        Step(10);
        const SStepTrace& first = Trace()[before];
        ASSERT_EQ(first.prims.size(), std::size_t(c.count));
        for (const SPrimTrace& prim : first.prims) {
            EXPECT_EQ(prim.kind, c.kind);
            ASSERT_EQ(prim.textures, std::vector<std::string> { c.texture });
            if (c.preset >= 0) {
                EXPECT_EQ(prim.fields[0], c.preset);
            }
        }
        ASSERT_EQ(first.waves.size(), c.wave ? 1u : 0u);
        if (c.wave) {
            EXPECT_EQ(first.waves[0].name, "effect\\EF_BeginSpell.wav");
        }
        // The remaining ten steps must be empty in both lists, which proves that neither the
        // primitives nor the wave are repeated.
        for (std::size_t i = before + 1; i < Trace().size(); ++i) {
            EXPECT_TRUE(Trace()[i].prims.empty() && Trace()[i].waves.empty()) << i;
        }
        const std::array<float, 3> expected = c.follows ? master->m_pos : launchedAt;
        EXPECT_EQ(effect->m_pos, expected);
    }
}

TEST_F(CastingOpenersTest, RingWaveOpenersLaunchTheBrighterWaveFirst)
{
    snapshot = [](const CEffectPrim& prim) { return std::vector<float> { float(prim.m_part[0].alpha) }; };
    for (const int id : { 12, 58 }) {
        SCOPED_TRACE(id);
        ResetWorld();
        const std::size_t before = Trace().size();
        CQenEffect* effect = Launch(id);
        ASSERT_NE(effect, nullptr);
        // A long effect shows each wave's alpha base in its first band.
        effect->SetDuration(200);
        Step();
        const SStepTrace& first = Trace()[before];
        ASSERT_EQ(first.prims.size(), 2u);
        // Both have taken their first step; the alpha bases stay 20 apart.
        EXPECT_EQ(first.prims[0].fields[0] - first.prims[1].fields[0], 45 - 25);
    }
}

} // namespace
