/*
 * Checks the cool-down gauges: their timing, the triangle fan they are drawn from, and the manager
 * that stores and queues them. Registry gauges are found by id, grow as time passes and queue into
 * the world list; window gauges are built by the caller, shrink and queue into the window list.
 * Colour, duration and vertices are brought up to date when a gauge is laid out, which RenderGauge
 * does, so a test advances the manual clock and draws before it looks at them.
 */
#include "support/manualclock.h"
#include "world/cooltimer.h"
#include "world/cooltimermgr.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class CooltimerTest : public testing::Test {
protected:
    // CreateInstance returns false while an instance exists, so this fails if an earlier test left
    // one behind; TearDown must destroy it.
    void SetUp() override { ASSERT_TRUE(CCooltimerMgr::CreateInstance()); }
    void TearDown() override { CCooltimerMgr::DestroyInstance(); }

    // Lays out the registry gauge of `id` at a drawable place; the queued vertices.
    std::vector<D3DTLVERTEX> DrawRegistryGauge(int id)
    {
        CCooltimer* gauge = g_CooltimerMgr->FindCooltimer(id);
        EXPECT_NE(gauge, nullptr);
        gauge->placeX = 100;
        gauge->placeY = 50;
        g_CooltimerMgr->RenderGauge(0, 0, 16, 16, *gauge, 0, 0, 0);
        // The vertices are copied out before the list is cleared, so each call returns only its
        // own gauge, or nothing if none was queued.
        std::vector<D3DTLVERTEX> queued = g_CooltimerMgr->WorldList().empty() ? std::vector<D3DTLVERTEX> {}
                                                                               : g_CooltimerMgr->WorldList().back();
        g_CooltimerMgr->ClearWorldGauges();
        return queued;
    }

    // Starts 65536 ms before the 32-bit value wraps, so a 90000 ms gauge begun here ends past the
    // wrap and advancing by 80000 ms crosses it.
    ManualClock clock { 0xFFFF0000u };
    ScopedClock scoped { clock };
};

} // namespace

TEST_F(CooltimerTest, RegistryGaugeSwitchesToTheLastMinuteAtTheSameRemainingTime)
{
    const std::uint32_t start = clock.Ms32();
    g_CooltimerMgr->AddCooltimer(7, 90000, start, 0);
    // 60001 ms remain, one more than the switch needs.
    clock.AdvanceMs(29999);
    DrawRegistryGauge(7);
    const CCooltimer& gauge = *g_CooltimerMgr->FindCooltimer(7);
    EXPECT_EQ(gauge.Color(), CCooltimer::kRegistryColor);
    EXPECT_FALSE(gauge.SwitchedToMinute());

    clock.AdvanceMs(1); // 60 s remain; the clock wraps meanwhile
    const std::vector<D3DTLVERTEX> drawn = DrawRegistryGauge(7);
    EXPECT_TRUE(gauge.SwitchedToMinute());
    EXPECT_EQ(gauge.Color(), CCooltimer::kLastMinuteColor);
    // The switch restarts the gauge as a fresh minute: duration 60000, elapsed 0, whatever the
    // original length was.
    EXPECT_EQ(gauge.Duration(), 60000u);
    EXPECT_EQ(gauge.Elapsed(clock.Ms32()), 0u);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front().diffuse, CCooltimer::kLastMinuteColor);

    clock.AdvanceMs(30000);
    DrawRegistryGauge(7);
    EXPECT_EQ(gauge.Elapsed(clock.Ms32()), 30000u);
    // Half of the new minute is 180 degrees, and at 45 degrees a sector that is sector 4.
    EXPECT_EQ(gauge.Sector(), 4u);

    // A gauge of a minute or less switches on its first layout, from its own remaining time.
    g_CooltimerMgr->AddCooltimer(8, 40000, clock.Ms32(), 10000);
    // 40000 ms with 10000 already elapsed leaves 30000, which on the one-minute scale reads as
    // 30000 elapsed.
    DrawRegistryGauge(8);
    const CCooltimer& short_ = *g_CooltimerMgr->FindCooltimer(8);
    EXPECT_TRUE(short_.SwitchedToMinute());
    EXPECT_EQ(short_.Duration(), 60000u);
    EXPECT_EQ(short_.Elapsed(clock.Ms32()), 30000u);
}

TEST_F(CooltimerTest, WindowGaugeNeverSwitchesAndIsDrawnOnlyAboveTheRowLimit)
{
    CCooltimer gauge(3, 5, 5, 30000, clock.Ms32(), 0, CCooltimer::kWindowStyle);
    // One second remains, far below the minute at which a registry gauge would have switched.
    clock.AdvanceMs(29000);
    g_CooltimerMgr->RenderGauge(0, 0, 16, 16, gauge, 0, 0, 0);
    EXPECT_EQ(gauge.Color(), CCooltimer::kWindowColor);
    EXPECT_FALSE(gauge.SwitchedToMinute());
    ASSERT_EQ(g_CooltimerMgr->WindowList().size(), 1u);
    EXPECT_TRUE(g_CooltimerMgr->WorldList().empty());

    struct SRowLimitCase {
        int placeX, placeY, rowLimit;
        bool drawn;
    };
    // With limit 0, row 5 is still drawn and row 6 is not; limit 10 lets row 6 through. A
    // coordinate of zero or less is not drawn whatever the limit.
    const SRowLimitCase cases[] = {
        { 5, 5, 0, true },
        { 5, 6, 0, false },
        { 5, 6, 10, true },
        { 0, 5, 0, false },
        { 5, 0, 0, false },
        { -1, 5, 10, false },
    };
    for (const SRowLimitCase& c : cases) {
        // The queue is emptied for each case, so its size is 1 or 0 for this gauge alone.
        g_CooltimerMgr->FlushWindowGauges();
        gauge.placeX = c.placeX;
        gauge.placeY = c.placeY;
        g_CooltimerMgr->RenderGauge(0, 0, 16, 16, gauge, c.rowLimit, 0, 0);
        EXPECT_EQ(g_CooltimerMgr->WindowList().size(), c.drawn ? 1u : 0u)
            << c.placeX << "," << c.placeY << " limit " << c.rowLimit;
    }
}

TEST_F(CooltimerTest, SectorsVertexCountsAndGoldenSweepPositions)
{
    // 44.9 degrees stays in sector 0, 45 starts sector 1.
    CCooltimer window(1, 1, 1, 3600, clock.Ms32(), 449, CCooltimer::kWindowStyle);
    window.Layout(0, 0, 16, 16, clock.Ms32());
    EXPECT_EQ(window.Sector(), 0u);
    EXPECT_EQ(window.VertexCount(), 24u);
    // A full turn takes 3600 ms here, so 450 ms is exactly 45 degrees. A window gauge drops one
    // triangle per sector passed, from 24 vertices to 21.
    CCooltimer next(1, 1, 1, 3600, clock.Ms32(), 450, CCooltimer::kWindowStyle);
    next.Layout(0, 0, 16, 16, clock.Ms32());
    EXPECT_EQ(next.Sector(), 1u);
    EXPECT_EQ(next.VertexCount(), 21u);

    // At 22.5 degrees the sweeping vertex has moved 16 / tan(67.5) along the top edge: to the
    // right of the middle for both styles (the window gauge's last triangle shrinks, the
    // registry gauge's first one grows).
    const float swept = 16.0f / std::tan(67.5f * 3.14159265f / 180.0f);
    // 1000 of 16000 ms is a sixteenth of a turn, 22.5 degrees; the registry gauge below reaches
    // the same angle with 10000 of 160000.
    CCooltimer shrinking(1, 1, 1, 16000, clock.Ms32(), 1000, CCooltimer::kWindowStyle);
    shrinking.Layout(0, 0, 16, 16, clock.Ms32());
    const auto& w = shrinking.Vertices();
    // Eight triangles, each starting at the centre and running from the top middle towards
    // negative x. Only the very last vertex is off its fixed place, at about 6.63.
    const float windowGolden[][2] = { { 0, 0 }, { 0, -16 }, { -16, -16 }, { 0, 0 }, { -16, -16 }, { -16, 0 }, { 0, 0 },
        { -16, 0 }, { -16, 16 }, { 0, 0 }, { -16, 16 }, { 0, 16 }, { 0, 0 }, { 0, 16 }, { 16, 16 }, { 0, 0 },
        { 16, 16 }, { 16, 0 }, { 0, 0 }, { 16, 0 }, { 16, -16 }, { 0, 0 }, { 16, -16 }, { swept, -16 } };
    for (std::size_t i = 0; i < 24; ++i) {
        EXPECT_NEAR(w[i].x, windowGolden[i][0], 1e-3) << "vertex " << i;
        EXPECT_NEAR(w[i].y, windowGolden[i][1], 1e-3) << "vertex " << i;
        EXPECT_EQ(w[i].diffuse, CCooltimer::kWindowColor);
        EXPECT_FLOAT_EQ(w[i].z, 0.000001f);
    }
    CCooltimer growing(1, 1, 1, 160000, clock.Ms32(), 10000, CCooltimer::kRegistryStyle);
    growing.Layout(0, 0, 16, 16, clock.Ms32());
    EXPECT_EQ(growing.VertexCount(), 3u);
    // The registry fan mirrors the window fan in x, apart from vertex 2, which sweeps, and vertex
    // 23, which rests at the top middle. All 24 positions are compared although only the first 3
    // count for drawing in sector 0.
    for (std::size_t i = 0; i < 24; ++i) {
        const float x = i == 2 ? swept : (i == 23 ? 0.0f : -windowGolden[i][0]);
        EXPECT_NEAR(growing.Vertices()[i].x, x, 1e-3) << "vertex " << i;
        EXPECT_NEAR(growing.Vertices()[i].y, i == 2 ? -16.0f : windowGolden[i][1], 1e-3) << "vertex " << i;
    }
}

TEST_F(CooltimerTest, FinishedGaugesAreWholeOrGone)
{
    g_CooltimerMgr->AddCooltimer(9, 70000, clock.Ms32(), 0);
    // 80000 ms is past the 70000 ms duration, and the registry gauge then stays a full fan of 24
    // vertices.
    clock.AdvanceMs(80000);
    const std::vector<D3DTLVERTEX> whole = DrawRegistryGauge(9);
    ASSERT_EQ(whole.size(), 24u);
    // The last triangle reaches the middle of the top edge (moved by the placement 100, 50).
    EXPECT_NEAR(whole[23].x, 100.0f, 1e-3);
    EXPECT_NEAR(whole[23].y, 34.0f, 1e-3);

    CCooltimer window(2, 1, 1, 5000, clock.Ms32(), 0, CCooltimer::kWindowStyle);
    clock.AdvanceMs(6000);
    // The offsets 3 and 4 put the centre at 1 + 12 + 3 = 16 and 1 + 12 + 4 = 17.
    g_CooltimerMgr->RenderGauge(0, 0, 16, 16, window, 0, 3, 4);
    ASSERT_EQ(g_CooltimerMgr->WindowList().size(), 1u);
    const std::vector<D3DTLVERTEX>& last = g_CooltimerMgr->WindowList().front();
    ASSERT_EQ(last.size(), 3u);
    // Placed at 1 + 12 + offset; the remaining triangle has shrunk onto its edge.
    EXPECT_NEAR(last[0].x, 16.0f, 1e-3);
    EXPECT_NEAR(last[0].y, 17.0f, 1e-3);
    // Two corners coincide, so the one triangle still queued covers no area.
    EXPECT_NEAR(last[2].x, last[1].x, 1e-3);
}

TEST_F(CooltimerTest, RegistryReplacesByIdAndSurvivesASecondCreate)
{
    g_CooltimerMgr->AddCooltimer(4, 1000, 0, 0);
    // The same id overwrites the entry, duration and starting elapsed time included, rather than
    // adding a second one.
    g_CooltimerMgr->AddCooltimer(4, 5000, 10, 20);
    ASSERT_EQ(g_CooltimerMgr->Registry().size(), 1u);
    EXPECT_EQ(g_CooltimerMgr->FindCooltimer(4)->Duration(), 5000u);
    EXPECT_EQ(g_CooltimerMgr->FindCooltimer(4)->ElapsedAtStart(), 20u);

    CCooltimerMgr* before = g_CooltimerMgr;
    // A refused second create must leave both the instance and its stored gauges as they were.
    EXPECT_FALSE(CCooltimerMgr::CreateInstance());
    EXPECT_EQ(g_CooltimerMgr, before);
    EXPECT_EQ(g_CooltimerMgr->Registry().size(), 1u);

    CCooltimer gauge(5, 2, 2, 1000, 0, 0, CCooltimer::kWindowStyle);
    g_CooltimerMgr->RenderGauge(0, 0, 8, 8, gauge, 0, 0, 0);
    g_CooltimerMgr->FlushWindowGauges();
    EXPECT_TRUE(g_CooltimerMgr->WindowList().empty());
}
