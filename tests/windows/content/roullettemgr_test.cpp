// The roulette manager: the highlight quad, the spin's passes and their timing across the
// clock's wrap, the stop, the prizes and the values from the server it refuses.
#include "windows/content/roullettemgr.h"

#include "infowindowtestsupport.h"
#include "state/displaysettings.h"
#include "support/manualclock.h"
#include "ui/manager/roulettewindow.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

namespace {

// Window 269 as the roulette sees it: its ready flag and messages.
class ReadyRecorder final : public UIWindow, public IRouletteWindow {
public:
    // Ready changes and messages go into one log, so a test can check their order against each
    // other.
    void SetReady(bool ready) override { log.push_back(ready ? "ready" : "busy"); }
    std::intptr_t SendMsg(UIWindow*, int message, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) override
    {
        log.push_back("msg " + std::to_string(message));
        return 0;
    }
    std::vector<std::string> log;
};

// Each test gets a fresh manager in g_RoulletteMgr. The members are built before the constructor
// body and destroyed after the destructor body, so the manager lives entirely within the life of
// the clock and the host.
class RoulletteMgr : public ::testing::Test {
protected:
    RoulletteMgr()
    {
        g_screenWidth = 1024;
        g_screenHeight = 768;
        EXPECT_TRUE(CRoulletteMgr::CreateInstance());
        // The pointer stays null until the host runs this factory; a test that reads the log must
        // have window 269 made first.
        host.factories[CRoulletteMgr::kWindowId] = [this] {
            window = new ReadyRecorder;
            return window;
        };
    }
    ~RoulletteMgr() override { CRoulletteMgr::DestroyInstance(); }
    // The centre of the highlight in window coordinates.
    static std::pair<float, float> WindowCentre(const CRoulletteMgr::Quad& quad)
    {
        // Corners 0 and 1 are the two ends of the bottom edge. Their mean is the centre across,
        // and half of 36 above them is the centre down; 192 and 144 are the window's place.
        // Corners 455 and 491 at 520 give 281 and 358.
        return { (quad[0].x + quad[1].x) / 2 - 192, quad[0].y - 18 - 144 };
    }

    // The clock starts 4096 ms before its 32-bit wrap, so a spin of several seconds runs across
    // it.
    ManualClock clock { 0xFFFFF000u };
    ScopedClock scopedClock { clock };
    InfoWndHost host;
    ReadyRecorder* window = nullptr;
};

TEST_F(RoulletteMgr, TheHighlightIsA36PixelSquareAtTheFrontAndSixPixelsLowerAt800x600)
{
    CRoulletteMgr& mgr = *g_RoulletteMgr;
    mgr.SetHighlight(281, 341, 192, 144);
    const CRoulletteMgr::Quad& quad = mgr.CurrentQuad();
    // Two triangles that share the diagonal from bottom left to top right. The left edge is 281 +
    // 192 - 18 = 455, and the bottom edge is 341 + 144 + 35 = 520.
    const float corners[6][2] = { { 455, 520 }, { 491, 520 }, { 491, 484 }, { 455, 520 }, { 491, 484 }, { 455, 484 } };
    for (std::size_t i = 0; i < quad.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(quad[i].x, corners[i][0]);
        EXPECT_EQ(quad[i].y, corners[i][1]);
        // Depth and rhw are compared as bits, so a value that is merely close fails.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(quad[i].z), 0x358637BDu);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(quad[i].rhw), 0x3F7FFFEFu);
        EXPECT_EQ(quad[i].diffuse, 0x44FFFFFFu);
        EXPECT_EQ(quad[i].specular, 0xFF000000u) << "the specular stays";
    }
    // The screen size is read at the call: the same arguments now put the bottom edge at 526
    // instead of 520.
    g_screenWidth = 800;
    g_screenHeight = 600;
    mgr.SetHighlight(281, 341, 192, 144);
    EXPECT_EQ(mgr.CurrentQuad()[0].y, 526.0f);
}

TEST_F(RoulletteMgr, ASpinRunsSevenSlowingPassesThenStopsOnTheServersColumnAcrossTheWrap)
{
    host.MakeWindow(CRoulletteMgr::kWindowId);
    CRoulletteMgr& mgr = *g_RoulletteMgr;
    mgr.SetStage(0);
    // The stop slot is given before the spin starts, so the last pass already knows where to end.
    mgr.SetStopSlot(3, false, false);
    mgr.StartSpin(461, 341, 192, 144);
    EXPECT_EQ(window->log, (std::vector<std::string> { "busy", "msg 60" }));
    EXPECT_TRUE(mgr.IsSpinning());

    std::vector<std::uint32_t> expected;
    // Each pass waits about a third longer per step than the one before. Seven passes of eight
    // steps take 5336 ms, and the five steps of the last one add 1285 ms, so the wrap after 4096
    // ms falls inside the seventh pass.
    for (const std::uint32_t interval : { 35u, 46u, 61u, 81u, 108u, 144u, 192u }) {
        expected.insert(expected.end(), 8, interval);
    }
    expected.insert(expected.end(), 5, 257u);
    std::vector<std::uint32_t> intervals;
    std::uint32_t lastMove = clock.Ms32();
    int lastSteps = 0;
    // Steps of 1 ms make the measured intervals exact. The limit of 20000 ends the loop if the
    // spin does not stop; the checks below then fail instead of the test hanging.
    for (int ms = 0; ms < 20000 && mgr.IsSpinning(); ++ms) {
        clock.AdvanceMs(1);
        mgr.Step();
        if (mgr.GetSteps() > lastSteps) {
            // Unsigned subtraction stays right across the wrap: from 0xFFFFFFF0 to 0x20 it gives
            // 0x30, which is 48 ms.
            intervals.push_back(clock.Ms32() - lastMove);
            lastMove = clock.Ms32();
        }
        // Taken on every turn, moved or not, so a step count that falls back is followed and its
        // next rise still counts as a move.
        lastSteps = mgr.GetSteps();
    }
    EXPECT_LT(clock.Ms32(), 0x10000u) << "the clock wrapped during the spin";
    EXPECT_EQ(intervals, expected);
    EXPECT_FALSE(mgr.IsSpinning());
    EXPECT_TRUE(mgr.IsStopped());
    EXPECT_EQ(WindowCentre(mgr.CurrentQuad()), (std::pair { 281.0f, 358.0f }));
    EXPECT_EQ(window->log.back(), "ready");
}

TEST_F(RoulletteMgr, ResetClearsTheSpinAndKeepsCountersAndPrizes)
{
    CRoulletteMgr& mgr = *g_RoulletteMgr;
    mgr.AddPrize(2, 1, 501, 3);
    mgr.SetCoins(2, 40);
    mgr.SetStage(2);
    mgr.SetStopSlot(1, true, true);
    mgr.StartSpin(461, 261, 192, 144);
    mgr.Reset();
    // Reset zeroes whole vertices, even the specular that SetHighlight leaves as it is.
    for (const D3DTLVERTEX& vertex : mgr.CurrentQuad()) {
        EXPECT_EQ(vertex.x, 0.0f);
        EXPECT_EQ(vertex.diffuse, 0u);
        EXPECT_EQ(vertex.specular, 0u);
    }
    EXPECT_EQ(mgr.GetStage(), 0);
    EXPECT_FALSE(mgr.IsSpinning());
    EXPECT_EQ(mgr.GetCoins(2), 40);
    EXPECT_EQ(mgr.GetStopColumn(), 1);
    EXPECT_TRUE(mgr.IsFinal());
    EXPECT_FALSE(mgr.IsPrizeTableEmpty());
    // The stage is 0 again, and the only prize was added under stage 2. The slot's record must
    // therefore have outlived the reset; a new search by stage 0 and column 1 would find nothing.
    EXPECT_EQ(mgr.SlotPrize().m_itemId, "501");
}

TEST_F(RoulletteMgr, OfTwoPrizesWithOneKeyTheHitFindsTheFirstAndTheStopTakesTheLast)
{
    CRoulletteMgr& mgr = *g_RoulletteMgr;
    mgr.AddPrize(0, 3, 601, 1);
    mgr.AddPrize(0, 3, 602, 2);
    mgr.AddPrize(0, 2, 603, 5);
    EXPECT_EQ(mgr.FindPrize(0, 3).m_itemId, "601");
    EXPECT_EQ(mgr.FindPrize(1, 3).m_itemId, "") << "no prize there";
    // Stage 0 and column 3 match both 601 and 602. FindPrize returns the earlier entry, while the
    // stop slot takes the later one with its count of 2.
    mgr.SetStopSlot(3, true, false);
    EXPECT_EQ(mgr.SlotPrize().m_itemId, "602");
    EXPECT_EQ(mgr.SlotPrize().m_count, 2);
    EXPECT_EQ(mgr.SlotPrize().m_isIdentified, 1);

    mgr.SetServerPrize(603);
    EXPECT_EQ(mgr.ServerPrize().m_itemId, "603");
    // The id and the record can differ: 999 is stored as the id although no entry has it, and the
    // record of 603 stays. Only -1 empties the record here.
    mgr.SetServerPrize(999);
    EXPECT_EQ(mgr.ServerPrize().m_itemId, "603") << "an unknown prize keeps the record";
    EXPECT_EQ(mgr.GetServerPrize(), 999);
    mgr.SetServerPrize(-1);
    EXPECT_EQ(mgr.ServerPrize().m_itemId, "");
}

TEST_F(RoulletteMgr, TheTableHoldsOnePacketsEntriesAndTheBoardShowsOnlyItsOwnCells)
{
    CRoulletteMgr& mgr = *g_RoulletteMgr;
    for (int n = 0; n < 1000; ++n) {
        // The remainders give 56 different pairs of stage and column, more than the table can
        // hold.
        mgr.AddPrize(n % 7, n % 8, 700 + n, 1);
    }
    EXPECT_EQ(mgr.Prizes().size(), 42u) << "one packet's table at most";
    int shown = 0;
    mgr.ForEachShownPrize([&](int, int, const CRoulletteMgr::SPrize&) { ++shown; });
    EXPECT_LE(shown, 42) << "the board has 42 cells";

    mgr.ClearPrizes();
    EXPECT_TRUE(mgr.IsPrizeTableEmpty());
    // Two items share cell 0,0 and both must be visited. Column 8 of stage 0 and column 2 of stage
    // 6 are still shown; stage 7, the negative values and 32767 are not.
    const struct {
        int stage;
        int column;
        int item;
    } entries[] = { { 0, 0, 801 }, { 0, 0, 802 }, { 0, 7, 803 }, { 0, 8, 804 }, { 6, 1, 805 }, { 6, 2, 806 },
        { 7, 0, 807 }, { -1, 0, 808 }, { 2, -1, 809 }, { 32767, 32767, 810 } };
    for (const auto& entry : entries) {
        mgr.AddPrize(entry.stage, entry.column, entry.item, 1);
    }
    std::vector<std::string> visited;
    mgr.ForEachShownPrize([&](int stage, int column, const CRoulletteMgr::SPrize& prize) {
        visited.push_back(std::to_string(stage) + "," + std::to_string(column) + ":" + std::to_string(prize.itemId));
    });
    EXPECT_EQ(visited, (std::vector<std::string> { "0,0:801", "0,0:802", "0,7:803", "0,8:804", "6,1:805", "6,2:806" }))
        << "every entry of a cell in arrival order, and only cells the stages' rows show";
}

TEST_F(RoulletteMgr, StagesAndStopColumnsOutsideTheBoardAreRefused)
{
    CRoulletteMgr& mgr = *g_RoulletteMgr;
    // Stage 6 is the last one accepted. A refused stage leaves the old one in place.
    mgr.SetStage(6);
    for (const int bad : { -1, 7, 300 }) {
        mgr.SetStage(bad);
        EXPECT_EQ(mgr.GetStage(), 6);
    }
    // Unlike a refused stage, a refused column does not keep the old value: 3 comes right after 2
    // and gives 255.
    const struct {
        int column;
        int kept;
    } cases[] = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 255 }, { -1, 255 }, { 255, 255 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        mgr.SetStopSlot(c.column, true, false);
        EXPECT_EQ(mgr.GetStopColumn(), c.kept) << "stage 6 shows two slots and the cell a pass starts on";
    }
}

} // namespace
