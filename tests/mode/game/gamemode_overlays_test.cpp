/*
 * Checks what the game mode draws over the scene: the minimap's view, marks and pings, the
 * counters, and the illustration window. The geometry tests call free functions with plain numbers
 * and need no mode. The other tests use a fixture's mode with a recording host, where
 * existingWindows says which windows are open and onWindowMsg hears what they are sent. Ageing
 * depends on both the hand-moved clock and the number of drawings, so the loops count frames
 * exactly.
 */
#include "actorworldpacketfixture.h"
#include "gamemodemapfixture.h"
#include "mode/game/gamemode.h"
#include "mode/game/minimapgeometry.h"
#include "state/playvalues.h"
#include "ui/window/uiwindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// Glyph action 10 is the colon, and 0 to 9 are the digits themselves. The text follows the order
// of the list, which need not be the order on the screen.
std::string OverlayGlyphText(const std::vector<SCounterGlyph>& glyphs)
{
    std::string text;
    for (const SCounterGlyph& glyph : glyphs) {
        text += glyph.action == 10 ? ':' : char('0' + glyph.action);
    }
    return text;
}

// The illustration window as the mode finds it: 100 x 50 pixels.
class OverlayIllustWnd final : public UIWindow {
public:
    OverlayIllustWnd() { Create(100, 50); }
};

using OverlayTest = ActorWorldPacketFixture;
using OverlayMapTest = GameModeMapFixture;

} // namespace

TEST(MinimapGeometry, TheViewSlidesInsideTheMapAndCellsLandOnTheSquare)
{
    struct SViewCase {
        int cellX;
        int cellY;
        float zoom;
        SMinimapView view;
    };
    // The view is a part of the map from 0 to 1, with y turned over. At zoom 2 it is 0.5 wide:
    // cell 10 of 100 would put its left edge at 0.1 - 0.25 = -0.15, so it slides to 0. Cell y 2
    // lies at 0.98 from the top and gives 0.5 to 1.
    const SViewCase views[] = {
        { 50, 50, 1, { 0, 0, 1, 1 } },
        { 3, 97, 1, { 0, 0, 1, 1 } },
        { 10, 50, 2, { 0, 0.25f, 0.5f, 0.75f } }, // near the left edge: slid, not cut
        { 95, 2, 2, { 0.5f, 0.5f, 1, 1 } },
        { 10, 50, 0, { 0, 0, 1, 1 } }, // a zoom of 0 counts as 1
        { 10, 50, std::numeric_limits<float>::quiet_NaN(), { 0, 0, 1, 1 } },
    };
    for (const SViewCase& c : views) {
        SCOPED_TRACE(std::to_string(c.cellX) + "," + std::to_string(c.cellY));
        const SMinimapView view = MinimapViewWindow(c.cellX, c.cellY, 100, 100, c.zoom);
        EXPECT_FLOAT_EQ(view.left, c.view.left);
        EXPECT_FLOAT_EQ(view.top, c.view.top);
        EXPECT_FLOAT_EQ(view.right, c.view.right);
        EXPECT_FLOAT_EQ(view.bottom, c.view.bottom);
    }

    constexpr int kW = 800;
    const SMinimapView whole;
    const auto centre = MinimapCellPoint(50, 50, 100, 100, whole, kW);
    ASSERT_TRUE(centre);
    // The minimap is a square of 128 pixels, 16 from the top and from the right edge of the
    // screen. Its middle is therefore 16 + 64 = 80 from both.
    EXPECT_FLOAT_EQ(centre->x, kW - 80);
    EXPECT_FLOAT_EQ(centre->y, 80);
    // A wide map is centred in the square: cell (0, 0) is minimap pixel (0, 96).
    const auto corner = MinimapCellPoint(0, 0, 200, 100, whole, kW);
    ASSERT_TRUE(corner);
    EXPECT_FLOAT_EQ(corner->x, kW - 144);
    // 200 x 100 cells on 128 pixels make a strip 64 high with 32 free above it. Cell y 0 is the
    // bottom of that strip: 32 + 64 = 96.
    EXPECT_FLOAT_EQ(corner->y, 16 + 96);
    // A cell off the map and a map without width give no point at all, so the caller must test the
    // result before using it.
    EXPECT_FALSE(MinimapCellPoint(-1, 5, 100, 100, whole, kW));
    EXPECT_FALSE(MinimapCellPoint(5, 5, 0, 100, whole, kW));

    // Beyond the right edge of a zoomed view: clamped on the border with direction 2, unless
    // the mark is one that is skipped outside.
    const SMinimapView zoomed = MinimapViewWindow(10, 50, 100, 100, 2);
    // The view spans 0 to 0.5, so cell 90 falls well outside it. The point is still returned, and
    // keeping or dropping it is left to PlaceMinimapMark.
    const auto beyond = MinimapCellPoint(90, 50, 100, 100, zoomed, kW);
    ASSERT_TRUE(beyond);
    const auto kept = PlaceMinimapMark(*beyond, 4, true, kW);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->x, kW - 16 - 4);
    EXPECT_EQ(kept->direction, 2);
    EXPECT_FALSE(PlaceMinimapMark(*beyond, 2, false, kW));
    const auto above = PlaceMinimapMark({ float(kW - 80), 3 }, 4, true, kW);
    ASSERT_TRUE(above);
    // The mark's half size of 4 is kept clear of the border: 16 + 4 = 20. A point that is not
    // finite gives no mark, even when marks are to be kept.
    EXPECT_EQ(above->y, 20);
    EXPECT_EQ(above->direction, 3);
    EXPECT_FALSE(PlaceMinimapMark({ std::numeric_limits<float>::infinity(), 3 }, 4, true, kW));
}

TEST(MinimapGeometry, CounterGlyphs)
{
    constexpr int kW = 800;
    constexpr int kH = 600;
    const std::vector<SCounterGlyph> rank = RankCounterGlyphs(12345, 12, kW, kH);
    ASSERT_EQ(rank.size(), 7u);
    // The first number is capped at 9999. The second is listed after the colon with its units
    // first, but each glyph stands further left than the one before, so the screen reads 12:9999.
    EXPECT_EQ(OverlayGlyphText(rank), "9999:21");
    const int xs[] = { kW - 55, kW - 30, kW - 5, kW + 20, kW - 80, kW - 105, kW - 130 };
    const int ys[] = { kH - 30, kH - 30, kH - 30, kH - 30, kH - 40, kH - 50, kH - 50 };
    for (std::size_t i = 0; i < rank.size(); ++i) {
        EXPECT_EQ(rank[i].x, xs[i]) << i;
        EXPECT_EQ(rank[i].y, ys[i]) << i;
    }
    // If either number is zero, the counter is not drawn.
    EXPECT_TRUE(RankCounterGlyphs(0, 12, kW, kH).empty());
    EXPECT_TRUE(RankCounterGlyphs(5, 0, kW, kH).empty());

    // 3,723 s are 1 h, 2 min and 3 s. Eight glyphs, 40 pixels apart, take 320, so the row starts
    // 160 left of the middle.
    const std::vector<SCounterGlyph> time = TimeCounterGlyphsOfMs(3723000, kW);
    EXPECT_EQ(OverlayGlyphText(time), "01:02:03");
    EXPECT_EQ(time.front().x, kW / 2 - 160);
    EXPECT_EQ(time[1].x - time[0].x, 40);
    EXPECT_EQ(time.front().y, 40);
    // Part seconds are dropped, and leading groups that are zero are left out. 90,061 s add a
    // group for one day, and a group above 99 is shown as 99.
    EXPECT_EQ(OverlayGlyphText(TimeCounterGlyphsOfMs(59999, kW)), "59");
    EXPECT_EQ(OverlayGlyphText(TimeCounterGlyphsOfMs(90061000, kW)), "01:01:01:01");
    EXPECT_EQ(OverlayGlyphText(TimeCounterGlyphs(0, 0, 0, 12345, kW)), "99");
}

// Each kind's rule, started just before the clock wraps.
TEST(MinimapGeometry, TimeDisplayStepsByItsKind)
{
    constexpr int kW = 800;
    // 4,096 ms before the 32-bit clock wraps to 0. The step at 4,999 ms already lies behind the
    // wrap, so elapsed time must come from unsigned subtraction and not from comparing times.
    constexpr std::uint32_t kStart = 0xFFFFF000u;
    struct SStep {
        std::uint32_t afterMs;
        const char* shown; // null: hidden from this drawing on
    };
    struct SCase {
        const char* what;
        STimeDisplay display;
        std::vector<SStep> steps;
    };
    const auto timer = [](std::uint32_t startMs, std::uint32_t lengthMs) {
        SMsTimer made;
        made.Start(startMs, lengthMs);
        return made;
    };
    // Kind 0 shows its fixed 7000 ms as 07 and uses the timer just for hiding. Kind 1 was started
    // 60 s early, so 61 s later it shows 121 s. Kind 2 still shows 00 with 999 ms left and goes
    // once the time has run out.
    const SCase cases[] = {
        { "kind 0 shows its value for 5 s", { 0, 7000, timer(kStart, 5000), true },
            { { 0, "07" }, { 4999, "07" }, { 5000, nullptr } } },
        { "kind 1 counts up", { 1, 0, timer(kStart - 60000, 0), true }, { { 0, "01:00" }, { 61000, "02:01" } } },
        { "kind 2 counts down and hides once run out", { 2, 0, timer(kStart, 90000), true },
            { { 0, "01:30" }, { 89001, "00" }, { 90017, nullptr } } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A working copy, because each step may change the display. The steps of a case share it
        // and must run in rising time.
        STimeDisplay display = c.display;
        for (const SStep& step : c.steps) {
            const std::string shown = OverlayGlyphText(StepTimeDisplay(display, kStart + step.afterMs, kW));
            EXPECT_EQ(shown, step.shown ? step.shown : "") << step.afterMs;
            EXPECT_EQ(display.shown, step.shown != nullptr) << step.afterMs;
        }
    }
    // Kind 3 with 2 seconds stores 89: 2 for 30 drawings, 1 for 30, then hidden.
    STimeDisplay countDown { 3, 89, {}, true };
    std::string drawn;
    // The time passed in stays the same, so only the number of drawings moves this kind on: 89 to
    // 60 divided by 30 gives 2, and 59 to 30 gives 1. The substr drops the leading zero, and the
    // dash marks the drawing that hides it.
    while (countDown.shown) {
        const std::string glyphs = OverlayGlyphText(StepTimeDisplay(countDown, kStart, kW));
        drawn += glyphs.empty() ? "-" : glyphs.substr(1);
    }
    EXPECT_EQ(drawn, std::string(30, '2') + std::string(30, '1') + "-");
}

TEST_F(OverlayTest, TheOldestPingGoesWhenThePingsAreFull)
{
    // One more than the 256 pings that fit, so the last call must push out exactly id 1 and leave
    // id 2 in place.
    for (std::uint32_t id = 1; id <= 257; ++id) {
        mode->SetPositionPing(id, 1, 1);
    }
    EXPECT_FALSE(mode->HasPositionPing(1)) << "the oldest went";
    EXPECT_TRUE(mode->HasPositionPing(2));
    EXPECT_TRUE(mode->HasPositionPing(257));
}

TEST_F(OverlayMapTest, PingsAndTemporaryBlinkMarksAgeOnlyWhileTheMinimapIsDrawn)
{
    EnterMap({ "....", "....", "....", "...." }, 1, 1);
    host.existingWindows = { 14 };
    mode->SetPositionPing(7, 3, 3);
    // Starts at 1, so it draws 119 times. The single call after the check is the 120th and removes
    // the ping.
    for (int frame = 1; frame < 120; ++frame) {
        mode->DrawMinimap();
    }
    EXPECT_TRUE(mode->HasPositionPing(7)) << "drawn 119 times of 120";
    mode->DrawMinimap();
    EXPECT_FALSE(mode->HasPositionPing(7));

    mode->SetPositionPing(8, 3, 3);
    mode->SetBlinkMark(1, 2, 2, 0, 0xFF);
    mode->SetBlinkMark(2, 2, 3, 1, 0xFF00);
    clock.AdvanceMs(15000);
    // At exactly 15,000 ms both marks are still there. The limit is passed with the next
    // millisecond, but a mark goes only in a drawing with the minimap open.
    mode->DrawMinimap();
    EXPECT_EQ(mode->BlinkMarkCount(), 2u);
    clock.AdvanceMs(1);
    // With the minimap closed, nothing is drawn and nothing ages.
    host.existingWindows.clear();
    for (int frame = 0; frame < 200; ++frame) {
        mode->DrawMinimap();
    }
    EXPECT_TRUE(mode->HasPositionPing(8));
    EXPECT_EQ(mode->BlinkMarkCount(), 2u);
    host.existingWindows = { 14 };
    mode->DrawMinimap();
    EXPECT_EQ(mode->BlinkMarkCount(), 1u) << "the temporary one went";
    // Removing mark 2 empties the list, which proves that the one that expired was mark 1, set
    // with 0 as its fourth argument.
    mode->RemoveBlinkMark(2);
    EXPECT_EQ(mode->BlinkMarkCount(), 0u);
}

TEST_F(OverlayTest, TheMinimapWindowHearsOfPartyAndGuildMarks)
{
    host.existingWindows = { 273 };
    std::vector<std::string> heard;
    host.onWindowMsg
        = [&heard](int id, int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t v3, std::intptr_t v4) {
              heard.push_back(std::to_string(id) + " " + std::to_string(message) + " " + std::to_string(v1) + " "
                  + std::to_string(v2) + " " + std::to_string(v3) + " " + std::to_string(v4));
          };
    mode->PartyMarks()[1] = { 10, 11, 0xFF };
    mode->PartyMarks()[2] = { 20, 21, 0xFF };
    // Id 2 is in both lists on purpose. It is sent as a party mark and not repeated as a guild
    // mark, though the guild count of 2 and the index 1 of mark 3 still include it.
    mode->OtherMarks()[2] = { 20, 21, 0xFF00 };
    mode->OtherMarks()[3] = { 30, 31, 0xFF00 };
    mode->DrawMemberAndQuestMarks({});
    EXPECT_EQ(heard,
        (std::vector<std::string> {
            "273 467 0 2 0 0", "273 467 1 2 0 0", "273 466 0 0 10 11", "273 466 0 1 20 21", "273 466 1 1 30 31" }));

    heard.clear();
    host.existingWindows.clear();
    mode->DrawMemberAndQuestMarks({});
    EXPECT_TRUE(heard.empty());
}

TEST_F(OverlayTest, TheIllustrationIsPlacedByItsPositionCodeAndNotShownTwice)
{
    OverlayIllustWnd window;
    host.windowObjects[78] = &window;
    // The values the window reads: message 34's layout value and message 78's picture name.
    std::vector<std::string> values;
    // Message 34 carries a plain number, while message 78 carries a pointer to the name, which is
    // copied here so that it can be compared after the call.
    host.onWindowMsg = [&values](int id, int message, std::intptr_t value1, std::intptr_t, std::intptr_t,
                           std::intptr_t) {
        if (id == 78 && message == 34) {
            values.push_back(std::to_string(value1));
        } else if (id == 78 && message == 78) {
            values.emplace_back(reinterpret_cast<const char*>(value1));
        }
    };
    struct SCase {
        int position;
        std::vector<std::string> log;
        std::vector<std::string> values;
    };
    // Without a renderer the screen is 0 x 0 with its centre at (0, 0).
    const SCase cases[] = {
        { 0, { "make 78", "window 78 msg 34", "window 78 msg 78", "move 78 150 -50" }, { "-1", "npc0.bmp" } },
        { 1, { "make 78", "window 78 msg 34", "window 78 msg 78", "move 78 -50 -50" }, { "-1", "npc1.bmp" } },
        { 2, { "make 78", "window 78 msg 34", "window 78 msg 78", "move 78 -250 -50" }, { "-1", "npc2.bmp" } },
        { 3,
            { "make 78", "window 78 msg 34", "window 78 msg 34", "window 78 msg 78", "window 78 msg 34",
                "move 78 -50 -25" },
            { "-1", "-2", "npc3.bmp", "3" } },
        { 4, { "make 78", "window 78 msg 34", "window 78 msg 78", "window 78 msg 34", "move 78 -50 -25" },
            { "-1", "npc4.bmp", "4" } },
        { 7, { "make 78", "window 78 msg 34", "move 78 110 0" }, { "-1" } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.position);
        host.log.clear();
        values.clear();
        // No window counts as open, so each row must make it again. Name and position also differ
        // from row to row, so none is taken for a repeat.
        host.existingWindows.clear();
        mode->illustName = "npc" + std::to_string(c.position) + ".bmp";
        mode->illustPos = c.position;
        mode->ShowIllustration();
        EXPECT_EQ(host.log, c.log);
        EXPECT_EQ(values, c.values);
    }
    host.onWindowMsg = nullptr;

    host.existingWindows = { 78 };
    host.log.clear();
    mode->ShowIllustration();
    EXPECT_TRUE(host.log.empty()) << "the same request again";
    // Position -1 takes the illustration away: the open window is deleted and nothing new is made.
    mode->illustPos = -1;
    mode->ShowIllustration();
    EXPECT_EQ(host.log, std::vector<std::string> { "delete 78" });
}
