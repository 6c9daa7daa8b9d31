// Rows of the own switch and group 2 run through the program's table: how often they launch,
// where they hold the effect, and what they ask of the game mode.
#include "effect/support/recipeharness.h"

#include "appmode/modemsg.h"

#include <string>
#include <vector>

namespace {

class OwnSwitchRowsTest : public RecipeHarness {
protected:
    // The number of primitives each of the first `steps` steps launched.
    std::vector<std::size_t> LaunchCounts(int id, int steps)
    {
        // The trace keeps growing across resets, so the size taken after the reset marks where
        // this row's steps begin. Subtracting it makes the index of the result the effect's frame.
        ResetWorld();
        const std::size_t before = Trace().size();
        // EXPECT is used because gtest's ASSERT macros return without a value and so can't stand
        // in a function that returns one.
        EXPECT_NE(Launch(id), nullptr);
        Step(steps);
        std::vector<std::size_t> counts;
        for (std::size_t i = before; i < Trace().size(); ++i) {
            counts.push_back(Trace()[i].prims.size());
        }
        return counts;
    }
    int Sent(int message) const
    {
        // The count covers everything host.sent holds, so a test that wants the messages of one
        // row alone must clear the list first.
        int count = 0;
        for (const auto& sent : host.sent) {
            count += sent.message == message ? 1 : 0;
        }
        return count;
    }
};

TEST_F(OwnSwitchRowsTest, RowsLaunchOnTheirFramesAndCallTheirRoutinesAsOftenAsWritten)
{
    struct SCase {
        int id;
        int steps;
        std::vector<std::pair<int, std::size_t>> launches; // frame, primitives launched
    };
    // The frames picked show both the launches and the gaps between them. Row 171 launches at 0, 5
    // and 10, row 35 every 14 frames, and row 71 again only at 130. Rows 227, 229 and 230 launch
    // 20, 40 and 60 primitives in their first step and none in the next. A row's steps must exceed
    // its last frame, as 11 does for frame 10.
    const SCase cases[] = {
        { 171, 11, { { 0, 1 }, { 1, 0 }, { 4, 0 }, { 5, 1 }, { 10, 1 } } },
        { 1657, 11, { { 0, 1 }, { 3, 0 }, { 5, 1 }, { 10, 1 } } },
        { 343, 3, { { 0, 20 }, { 1, 0 }, { 2, 0 } } },
        { 227, 2, { { 0, 20 }, { 1, 0 } } },
        { 229, 2, { { 0, 40 }, { 1, 0 } } },
        { 230, 2, { { 0, 60 }, { 1, 0 } } },
        { 35, 29, { { 0, 1 }, { 13, 0 }, { 14, 1 }, { 28, 1 } } },
        { 71, 131, { { 0, 1 }, { 129, 0 }, { 130, 1 } } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.id);
        const std::vector<std::size_t> counts = LaunchCounts(c.id, c.steps);
        for (const auto& [frame, count] : c.launches) {
            // at() throws if fewer steps were traced than the row asks for, where plain indexing
            // would read past the end.
            EXPECT_EQ(counts.at(std::size_t(frame)), count) << "frame " << frame;
        }
    }
}

// Rows that launch two figures in one step: every primitive of the first step, in the order
// of the calls, with the waves of that step.
TEST_F(OwnSwitchRowsTest, RowsOfTwoCallsLaunchBothFiguresInTheirFirstStep)
{
    // The veils (kind 90) keep their mode in their first layer.
    snapshot = [](const CEffectPrim& prim) {
        // What this returns is kept in the trace as the primitive's fields. Other kinds give an
        // empty list, which is why their cases have {} for the veil mode.
        return prim.m_kind == 90 ? std::vector<float> { prim.m_part[0].params[4] } : std::vector<float> {};
    };
    struct SPrim {
        int kind;
        std::string texture;
        std::vector<float> veilMode;
    };
    struct SCase {
        int id;
        std::vector<SPrim> prims;
        std::vector<std::string> waves;
    };
    const std::string cross = "effect\\cru_grand cross.wav";
    // The order inside a case matters, as primitives are compared by position. Row 374 launches
    // two veils alike in kind and texture, so only the modes 0 and 1 tell them apart. Its empty
    // wave list, like that of 437, demands silence.
    const SCase cases[] = {
        { 226, { { 34, "effect\\ring_white.tga", {} }, { 37, "effect\\ring_yellow.tga", {} } }, { cross } },
        { 450, { { 34, "effect\\ring_black.tga", {} }, { 37, "effect\\ring_black.tga", {} } }, { cross } },
        { 374, { { 90, "effect\\alpha_down.tga", { 0 } }, { 90, "effect\\alpha_down.tga", { 1 } } }, {} },
        { 437, { { 105, "effect\\ring_blue.tga", {} }, { 104, "effect\\white02.bmp", {} } }, {} },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.id);
        ResetWorld();
        const std::size_t first = Trace().size();
        ASSERT_NE(Launch(c.id), nullptr);
        // The second step is there for the last check of the loop, that the figures are launched
        // once and not on every frame.
        Step(2);
        const SStepTrace& step = Trace()[first];
        // The sizes must agree before the loop, which indexes the traced primitives by the count
        // of the expected ones.
        ASSERT_EQ(step.prims.size(), c.prims.size());
        for (std::size_t i = 0; i < c.prims.size(); ++i) {
            EXPECT_EQ(step.prims[i].kind, c.prims[i].kind) << i;
            EXPECT_EQ(step.prims[i].textures, std::vector<std::string> { c.prims[i].texture }) << i;
            EXPECT_EQ(step.prims[i].fields, c.prims[i].veilMode) << i;
        }
        std::vector<std::string> waves;
        for (const auto& wave : step.waves) {
            waves.push_back(wave.name);
        }
        EXPECT_EQ(waves, c.waves);
        EXPECT_TRUE(Trace()[first + 1].prims.empty());
    }
}

TEST_F(OwnSwitchRowsTest, MarkersAndDustHoldTheirHeightAboveTheGround)
{
    const struct {
        int id;
        float height;
    } cases[] = { { 159, -2 }, { 160, -2 }, { 1657, -4.5f } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ResetWorld();
        // A master at height 30 keeps the cases honest: an effect that simply took over its
        // master's height would show 30 and not, say, -2.
        master->m_pos[1] = 30;
        CQenEffect* effect = Launch(c.id);
        ASSERT_NE(effect, nullptr);
        // The height is checked after every step, so an effect that is placed rightly once and
        // then drifts or follows the master fails too.
        for (int i = 0; i < 6; ++i) {
            Step();
            EXPECT_EQ(effect->m_pos[1], c.height) << i;
        }
    }
}

TEST_F(OwnSwitchRowsTest, TheLockOnMarkIsColouredByLevelWithinTheByteRange)
{
    snapshot = [](const CEffectPrim& prim) {
        return std::vector<float> { float(prim.m_red), float(prim.m_green), float(prim.m_blue) };
    };
    const struct {
        int level;
        std::vector<float> colour;
    } cases[] = { { 4, { 250, 150, 150 } }, { 11, { 0, 250, 0 } }, { 50, { 250, 0, 0 } } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        ResetWorld();
        const std::size_t before = Trace().size();
        CQenEffect* effect = Launch(159);
        ASSERT_NE(effect, nullptr);
        // The level has to be in place before the first step, because that step launches the mark
        // with its colour.
        effect->m_level = c.level;
        Step();
        ASSERT_EQ(Trace()[before].prims.size(), 1u);
        EXPECT_EQ(Trace()[before].prims[0].textures, std::vector<std::string> { "effect\\LockOn128.tga" });
        EXPECT_EQ(Trace()[before].prims[0].fields, c.colour);
        // Renewed before it could end.
        effect->m_frameCount = 9998;
        Step();
        // A plain step would have made it 9999. The count is put back to 0 and the same step then
        // adds one.
        EXPECT_EQ(effect->m_frameCount, 1);
        EXPECT_TRUE(AnyEffectLeft());
    }
}

TEST_F(OwnSwitchRowsTest, RandomShoutsAreAskedOnlyForTheOwnCharactersEffect)
{
    for (const int id : { 295, 296 }) {
        SCOPED_TRACE(id);
        ResetWorld();
        // Messages are counted over both launches of an id, so the list is emptied once per id and
        // not between them.
        host.sent.clear();
        ASSERT_NE(Launch(id), nullptr);
        Step(3);
        EXPECT_EQ(Sent(GMSG_SAY_RANDOM_LINE), 0);
        // Up to here the effect hung on the harness's usual master, which brings no shout. The
        // same id launched on the player must bring exactly one in three steps, and the total of 1
        // covers both halves.
        master = static_cast<CAbleToMakeEffect*>(world.Player());
        ASSERT_NE(Launch(id), nullptr);
        Step(3);
        EXPECT_EQ(Sent(GMSG_SAY_RANDOM_LINE), 1);
    }
}

TEST_F(OwnSwitchRowsTest, TheFlashyStrikeShakesOnceAndKeepsItsTintAfterItsStretch)
{
    ASSERT_NE(Launch(303), nullptr);
    for (int frame = 0; frame < 130; ++frame) {
        // Marking the master as drawn lets each step clear the old bits, so a bit seen after a
        // step was set in that step. That is how the end of the stretch at frame 120 becomes
        // visible.
        master->m_drawnOnce = 1;
        Step();
        const bool stretch = frame >= 20 && frame <= 120;
        EXPECT_EQ(master->m_renderFlags, stretch ? 0x8u : 0u) << frame;
        // The tint is not cleared along with the bit: from frame 20 on it stays 0xFFFFFF96, even
        // after frame 120 when the flags are back to 0.
        EXPECT_EQ(master->m_tint, frame < 20 ? 0xFFFFFFFFu : 0xFFFFFF96u) << frame;
    }
    EXPECT_EQ(Sent(GMSG_VIEW_SHAKE), 1);
}

TEST_F(OwnSwitchRowsTest, TheQuickenTintColoursEveryFrameWithoutABit)
{
    ASSERT_NE(Launch(369), nullptr);
    // An alpha of 0x80 differs from the usual 0xFF, so the expected 0x80FFFFA0 proves that the row
    // replaces only the colour and keeps the alpha it finds.
    master->m_tint = 0x80000000u;
    for (int frame = 0; frame < 5; ++frame) {
        master->m_drawnOnce = 1;
        Step();
        EXPECT_EQ(master->m_tint, 0x80FFFFA0u);
        EXPECT_EQ(master->m_renderFlags, 0u);
    }
    EXPECT_TRUE(AnyEffectLeft()) << "the clip's result is not used";
}

} // namespace
