// Gauges and bar graphs, read from their surfaces.
#include "ui/controls/uibargraph.h"
#include "ui/controls/uibargraph2.h"
#include "ui/controls/uibargraph4.h"
#include "ui/controls/uibargraphhomun.h"
#include "ui/controls/uibargraphplayer.h"
#include "ui/controls/uiint64bargraph.h"
#include "ui/controls/uimonstergage.h"
#include "ui/controls/uipcgage.h"
#include "ui/controls/uipetinfobargraph.h"
#include "ui/controls/uiplayergage.h"
#include "ui/controls/uirechargegage.h"
#include "uicontroltestsupport.h"
#include "uitestsupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace {

// These colours keep red in the lowest byte, so they have to pass through GageRgb before they can
// be compared with a surface pixel.
constexpr std::uint32_t kGageBack = 0x009B1914;
constexpr std::uint32_t kGageTrack = 0x00444444;
constexpr std::uint32_t kGageFill = 0x0025EA16;
constexpr std::uint32_t kGageSecond = 0x00DB651D;
constexpr std::uint32_t kGageLow = 0x001616EA;
constexpr std::uint32_t kGageThird = 0x00E1E4FF;

// A colour value (red in the lowest byte) as the surface stores it (red in the third byte).
std::uint32_t GageRgb(std::uint32_t colour)
{
    // Swaps the outer two bytes and leaves green in place: 0x0025EA16 becomes 0x160000 | 0x00EA00
    // | 0x000025 = 0x16EA25. The top byte is dropped, which matches the mask in GagePixel.
    return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

std::uint32_t GagePixel(const UIWindow& window, int x, int y)
{
    // The top byte is masked off so that only the three colour channels take part in a comparison.
    // The window needs a surface, so Create has to come first.
    return window.Surface()->At(x, y) & 0xFFFFFF;
}

// The pixels of one row from x 0 on, as runs "colour x count" of surface colours.
std::vector<std::pair<std::uint32_t, int>> GageRuns(const UIWindow& window, int y)
{
    std::vector<std::pair<std::uint32_t, int>> runs;
    for (int x = 0; x < window.GetWidth(); ++x) {
        const std::uint32_t pixel = GagePixel(window, x, y);
        // A pixel extends the last run only when its colour is the same; otherwise it opens a new
        // run. Neighbouring runs therefore differ in colour, no run has length 0, and the counts
        // add up to the window width.
        if (!runs.empty() && runs.back().first == pixel) {
            ++runs.back().second;
        } else {
            runs.push_back({ pixel, 1 });
        }
    }
    return runs;
}

using GageRunList = std::vector<std::pair<std::uint32_t, int>>;

// Builds the row a gauge should show, in the form GageRuns returns: one border pixel, the fill,
// the rest of the track, one border pixel. Bar(kGageLow, 12, 60) gives runs of 1, 12, 46 and 1.
GageRunList Bar(std::uint32_t fill, int filled, int width)
{
    GageRunList runs { { GageRgb(kGageBack), 1 } };
    // Empty runs are left out because GageRuns cannot produce them; a run of length 0 would make
    // the comparison fail for an empty bar.
    if (filled > 0) {
        runs.push_back({ GageRgb(fill), filled });
    }
    // The two border pixels are not part of the track. A full bar of 58 in a width of 60 leaves 60
    // - 2 - 58 = 0, so it has no track run.
    if (width - 2 - filled > 0) {
        runs.push_back({ GageRgb(kGageTrack), width - 2 - filled });
    }
    runs.push_back({ GageRgb(kGageBack), 1 });
    return runs;
}

} // namespace

TEST(UIGage, PcGageBarsFollowTheirPercentages)
{
    struct SCase {
        const char* name;
        int twoBars;
        int current, maximum, secondCurrent, secondMaximum;
        GageRunList firstRow; // y 1
        GageRunList secondRow; // y 3 of the two-bar layout
    };
    // The fill is 60 x whole percent / 100, truncated, less 2: 24 % gives 14 - 2 = 12, 25 % gives
    // 15 - 2 = 13, 100 % gives 58. At 1 % the result is negative and counts as empty. In the large
    // case 50,000,000 x 100 would not fit in 32 bits, yet half a bar is expected.
    const SCase cases[] = {
        { "1 % fills nothing", 0, 1, 100, 0, 0, Bar(kGageFill, 0, 60), {} },
        { "24 % is low", 0, 24, 100, 0, 0, Bar(kGageLow, 12, 60), {} },
        { "25 % is the normal fill", 0, 25, 100, 0, 0, Bar(kGageFill, 13, 60), {} },
        { "a maximum of 0 shows the track", 0, 5, 0, 0, 0, Bar(kGageFill, 0, 60), {} },
        { "large values do not overflow", 0, 50'000'000, 100'000'000, 0, 0, Bar(kGageFill, 28, 60), {} },
        { "two bars", 1, 50, 100, 100, 100, Bar(kGageFill, 28, 60), Bar(kGageSecond, 58, 60) },
        { "either maximum 0 leaves both tracks", 1, 50, 100, 10, 0, Bar(kGageFill, 0, 60), Bar(kGageFill, 0, 60) },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new gauge for each case keeps the layout and values of one case out of the next.
        UIPcGage gage;
        gage.Create(60, 6);
        gage.SetTwoBars(c.twoBars);
        gage.SetValue(c.current, c.maximum);
        gage.SetSecondValue(c.secondCurrent, c.secondMaximum);
        gage.OnDraw();
        EXPECT_EQ(GageRuns(gage, 1), c.firstRow);
        // The one-bar cases leave secondRow empty, so the second row is compared only in the
        // two-bar layout. There y 3 is the border line between the bars.
        if (c.twoBars) {
            EXPECT_EQ(GageRuns(gage, 4), c.secondRow); // h / 2 + 1
            EXPECT_EQ(GagePixel(gage, 1, 3), GageRgb(kGageBack));
        }
        EXPECT_FALSE(gage.IsHitTestable());
    }
}

TEST(UIGage, MonsterAndRechargeGages)
{
    UIMonsterGage monster;
    monster.Create(60, 5);
    monster.SetValue(50'000'000, 100'000'000);
    monster.OnDraw();
    EXPECT_EQ(GagePixel(monster, 0, 0), GageRgb(0x009C1810));
    // The bar starts at x 1, behind the border, so 29 filled pixels end at x 29 and x 30 is the
    // first track pixel.
    EXPECT_EQ(GagePixel(monster, 29, 2), GageRgb(0x00E700FF)); // trunc(58 x 0.5) = 29 pixels
    EXPECT_EQ(GagePixel(monster, 30, 2), GageRgb(0x00424142));
    // 20 % still fills trunc(58 x 0.2) = 11 pixels, so x 1 lies inside the bar and shows its low
    // colour.
    monster.SetValue(20, 100);
    monster.OnDraw();
    EXPECT_EQ(GagePixel(monster, 1, 2), GageRgb(0x0000FFFF)); // below the threshold of 25

    UIRechargeGage recharge;
    recharge.Create(60, 6);
    recharge.SetValue(10, 100); // low percentages keep the one fill colour
    recharge.OnDraw();
    // 60 x 10 / 100 - 2 = 4 pixels. A pc gauge would switch to kGageLow at 10 %; this one has to
    // stay with kGageFill.
    EXPECT_EQ(GageRuns(recharge, 2), Bar(kGageFill, 4, 60));
}

TEST(UIGage, NewValuesRedrawOnlyWhenTheBarsChange)
{
    // Steps build on each other: each is compared with what the step before it left drawn, so
    // their order matters.
    struct SStep {
        const char* name;
        int current, maximum;
        int twoBars; // set before the values, without a redraw of its own
        bool redraws;
    };
    // A 60-pixel pc gauge fills 60 x whole percent / 100 - 2 pixels; the monster gauge
    // 58 x exact percent / 100.
    const SStep pcSteps[] = {
        { "the first values", 500, 1000, 0, true },
        { "the same whole percent", 505, 1000, 0, false },
        { "a percent that moves no pixel", 510, 1000, 0, false },
        { "a percent that moves the bar", 520, 1000, 0, true },
        { "below the low mark", 240, 1000, 0, true },
        { "a maximum of 0", 240, 0, 0, true },
        { "the two-bar layout on the same values", 240, 0, 1, true },
    };
    // Here the percentage is not cut to a whole number first: 50 % is 29 pixels, 51 % is 29.58 and
    // stays at 29, 52 % is 30.16 and moves to 30. The layout flag is the same in all three steps,
    // so the last two differ only in their values.
    const SStep monsterSteps[] = {
        { "the first values", 1000, 2000, 1, true },
        { "a fraction of a pixel", 1020, 2000, 1, false },
        { "a whole pixel more", 1040, 2000, 1, true },
    };
    UIPcGage pc;
    pc.Create(60, 6);
    UIMonsterGage monster;
    monster.Create(60, 5);
    // Both gauges are driven through UIPcGage pointers, so one loop body serves both and the
    // monster gauge has to apply its own rule behind the same calls.
    for (const auto& [gauge, steps] : { std::pair<UIPcGage*, std::span<const SStep>> { &pc, pcSteps },
             std::pair<UIPcGage*, std::span<const SStep>> { &monster, monsterSteps } }) {
        // Clears the dirty state left by creation; without it the first step would report a redraw
        // whatever SetValue did.
        gauge->DrawIfDirty();
        for (const SStep& step : steps) {
            SCOPED_TRACE(step.name);
            gauge->SetTwoBars(step.twoBars);
            gauge->SetValue(step.current, step.maximum);
            // Has to be read before DrawIfDirty below, which clears the state for the next step.
            EXPECT_EQ(gauge->IsDirty(), step.redraws);
            EXPECT_EQ(gauge->GetHpGageValue(), step.current); // stored either way
            gauge->DrawIfDirty();
        }
    }
}

TEST(UIGage, PlayerGageReadsThroughItsPointers)
{
    // The gauge reads these variables at each draw, so they must outlive it; being declared first,
    // they are destroyed after it.
    std::int32_t hp = 50, hpMax = 0, sp = 10, spMax = 100, third = 100, thirdMax = 100;
    UIPlayerGage gage;
    gage.Create(60, 13);
    gage.SetLayout(UIPlayerGage::kThreeBars);
    gage.OnDraw(); // no pointers: nothing at all, not even the background
    const std::uint32_t untouched = GagePixel(gage, 0, 0);
    // Makes sure the untouched pixel can be told from a drawn background; otherwise the next
    // comparison would prove nothing.
    EXPECT_NE(untouched, GageRgb(kGageBack));

    gage.SetFirstValuePointers(&hp, &hpMax);
    gage.SetSecondValuePointers(&sp, &spMax);
    gage.OnDraw(); // the third pair is still missing in layout 8
    EXPECT_EQ(GagePixel(gage, 0, 0), untouched);

    gage.BindBar3(&third, &thirdMax);
    gage.OnDraw();
    // Rows at y 1, 5 and 9, 3 high; a maximum of 0 with a current of 50 is a full bar.
    std::vector<std::uint32_t> column;
    // x 1 is the first pixel inside the border, so even a short bar shows its fill there and one
    // column reveals all three rows.
    for (int y = 0; y < 13; ++y) {
        column.push_back(GagePixel(gage, 1, y));
    }
    const std::uint32_t b = GageRgb(kGageBack), f = GageRgb(kGageFill), s = GageRgb(kGageSecond),
                        t = GageRgb(kGageThird);
    EXPECT_EQ(column, (std::vector<std::uint32_t> { b, f, f, f, b, s, s, s, b, t, t, t, b }));
    // The full first bar covers x 1 to 58 and leaves x 59 to the border.
    EXPECT_EQ(GagePixel(gage, 58, 2), f);
    EXPECT_EQ(GagePixel(gage, 59, 2), b);
    // 60 x 10 / 100 - 2 = 4 pixels cover x 1 to 4, which makes x 5 the first track pixel.
    EXPECT_EQ(GagePixel(gage, 5, 6), GageRgb(kGageTrack)); // 10 % of the second: 4 pixels

    hp = 10; // live values show at the next draw
    hpMax = 100;
    gage.OnDraw();
    EXPECT_EQ(GagePixel(gage, 1, 2), GageRgb(kGageLow));
    // hp and hpMax were changed above without any call to the gauge, so it gets no setter call
    // that could mark it dirty.
    EXPECT_TRUE(gage.WantsFullRedraw());
}

namespace {

// Unlike the gauge colours, these are already in surface order and are compared without GageRgb.
// Each piece has a colour of its own, so one pixel tells which picture was drawn there.
constexpr std::uint32_t kGraphBg = 0x202020;
constexpr std::uint32_t kGraphLeft = 0x00AA00;
constexpr std::uint32_t kGraphMid = 0x0000AA;
constexpr std::uint32_t kGraphRight = 0xAAAA00;
constexpr std::uint32_t kGraphRedMid = 0xAA0000;

// The skin pictures of the three-piece bars and the colour chips.
class BarGraphTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_files.Write("basic_interface/gze_bg.bmp", 108, 9, kGraphBg);
        m_files.Write("basic_interface/gze_bg1.bmp", 108, 9, 0x303030);
        for (const char* colour : { "blue", "red" }) {
            const std::string stem = std::string("basic_interface/gze") + colour;
            m_files.Write(stem + "_left.bmp", 4, 9, kGraphLeft);
            // The middle picture is one pixel wide, so its pixels in a row count the pieces drawn.
            // Only this picture differs between the blue and red skins. The std::string makes ==
            // compare the text instead of two pointers.
            m_files.Write(stem + "_mid.bmp", 1, 9, std::string(colour) == "red" ? kGraphRedMid : kGraphMid);
            m_files.Write(stem + "_right.bmp", 4, 9, kGraphRight);
        }
        // The chips are stored row by row, so y * 32 + x addresses a pixel: 2 * 32 + 26 is x 26 in
        // row 2. The value bars take their frame, track and bar colours from these spots.
        std::vector<std::uint32_t> chips(32 * 8, 0);
        chips[2 * 32 + 26] = 0x111111; // frame
        chips[2 * 32 + 30] = 0x222222; // track
        chips[6 * 32 + 2] = 0x00CC00; // bar
        m_files.WritePixels("colorchip.bmp", 32, 8, chips);
    }

    // The x of the last pixel of that colour in row 4, -1 for none.
    static int LastOf(const UIWindow& window, std::uint32_t rgb)
    {
        // The scan runs on to the right edge, so a colour that appears in several places yields
        // its rightmost x. Row 4 is the middle of the 9-pixel-high bars.
        int last = -1;
        for (int x = 0; x < window.GetWidth(); ++x) {
            if (GagePixel(window, x, 4) == rgb) {
                last = x;
            }
        }
        return last;
    }

    ControlHost m_host;
    FakeTextScope m_text;
    UIBitmapFiles m_files;
};

} // namespace

TEST_F(BarGraphTest, PiecesFollowThePercentage)
{
    UIBarGraph graph;
    graph.Create(108, 9);
    graph.SetRatio(99.9f); // 99 x 100 / 100 middle pieces
    graph.OnDraw();
    // The left piece takes x 0 to 3, the 99 middle pieces x 4 to 102, and the right piece starts
    // at x 103.
    EXPECT_EQ(LastOf(graph, kGraphMid), 4 + 99 - 1);
    EXPECT_EQ(GagePixel(graph, 4 + 99, 4), kGraphRight);
    // The fraction is cut off, giving 24 pieces, and a value below 25 switches to the red skin;
    // the check for kGraphMid shows that no blue piece remains.
    graph.SetRatio(24.9f);
    graph.OnDraw();
    EXPECT_EQ(LastOf(graph, kGraphRedMid), 4 + 24 - 1);
    EXPECT_EQ(LastOf(graph, kGraphMid), -1);
    graph.SetRatio(0.0f);
    graph.OnDraw();
    // At 0 the end pieces are missing too, so the background shows at x 0.
    EXPECT_EQ(GagePixel(graph, 0, 4), kGraphBg);
    graph.SetRatio(1.0e9f); // a huge percentage is clipped, not looped over
    graph.OnDraw();
    // The middle pieces run on to the last column, x 107, where a bar of 100 % would have its
    // right piece.
    EXPECT_EQ(GagePixel(graph, 107, 4), kGraphMid);
}

TEST_F(BarGraphTest, PointerGraphsDrawNothingAboveTheirMaximum)
{
    std::int32_t current = 4, maximum = 3;
    UIBarGraph4 value;
    // Leaves the low warning on, so that the draw at a fifth below shows red.
    value.SetNoLowWarning(false);
    value.Create(102, 9);
    UIBarGraphHomun homun;
    homun.Create(108, 9);
    UIBarGraphPlayer player;
    player.Create(108, 9);
    for (UIWindow* graph : std::initializer_list<UIWindow*> { &value, &homun, &player }) {
        graph->OnDraw(); // no pointers yet
    }
    value.SetValuePointers(&current, &maximum);
    homun.SetValuePointers(&current, &maximum);
    player.SetValuePointers(&current, &maximum);
    // The draws so far had no pointers, so this pixel shows what an undrawn surface looks like. A
    // current value of 4 against a maximum of 3 has to leave all three graphs in that state.
    const std::uint32_t untouched = GagePixel(value, 0, 0);
    for (UIWindow* graph : std::initializer_list<UIWindow*> { &value, &homun, &player }) {
        graph->OnDraw();
        EXPECT_EQ(GagePixel(*graph, 0, 0), untouched);
    }

    current = 1; // a fifth: red unless the warning is off
    maximum = 5;
    value.OnDraw();
    EXPECT_EQ(GagePixel(value, 0, 0), 0x111111u);
    // The width of 102 less the two frame pixels leaves 100 for the bar, so a fifth covers x 1 to
    // 20 and x 21 is track.
    EXPECT_EQ(GagePixel(value, 20, 4), 0xFF0000u); // trunc(100 / 5)
    EXPECT_EQ(GagePixel(value, 21, 4), 0x222222u);
    value.SetNoLowWarning(true);
    value.OnDraw();
    EXPECT_EQ(GagePixel(value, 1, 4), 0x00CC00u);
    current = 2;
    maximum = 3;
    // The text log is shared by all controls; clearing it here makes the size check count only the
    // homun graph's draw.
    FakeTextBackend::Log().clear();
    homun.OnDraw();
    EXPECT_EQ(LastOf(homun, kGraphMid), 4 + 66 - 1); // trunc(100 x 2 / 3)
    ASSERT_EQ(FakeTextBackend::Log().size(), 1u);
    // Each number is padded to three characters: "  2", then "  /  ", then "  3".
    EXPECT_EQ(FakeTextBackend::Log()[0].text, "  2  /    3");
    player.OnDraw();
    // The pieces end at 4 + 66 + 4 = 74 pixels, so x 106 shows bare background, here the one from
    // gze_bg1.bmp.
    EXPECT_EQ(GagePixel(player, 106, 4), 0x303030u);
}

TEST_F(BarGraphTest, HoverShowsTruncatedTenths)
{
    MsgRecorderWindow parent;
    parent.Create(300, 300);
    // The offset position makes screen and local coordinates differ. The bars sit at (110, 220)
    // and (110, 240) on the screen, and the balloons are expected 16 pixels above them.
    parent.Move(100, 200);
    std::int32_t current = 2, maximum = 3;
    auto* value = new UIBarGraph4;
    value->Create(102, 9);
    value->Move(10, 20);
    parent.AddChild(value);
    auto* wide = new UIINT64BarGraph;
    wide->Create(112, 6);
    wide->Move(10, 40);
    parent.AddChild(wide);

    value->OnMouseHover(0, 0); // no pointers: no balloon
    value->SetValuePointers(&current, &maximum);
    value->OnMouseHover(0, 0);
    // Shifted by 32 bits, both values have a low half of 0. A graph that looked only at the low
    // halves would see 0 of 0, so 66.6 % needs the high halves.
    const std::int64_t two = std::int64_t(2) << 32, three = std::int64_t(3) << 32;
    wide->SetFourValues(std::uint32_t(two), std::int32_t(two >> 32), std::uint32_t(three), std::int32_t(three >> 32));
    wide->OnMouseHover(0, 0);
    maximum = 0;
    value->OnMouseHover(0, 0);
    // 2 / 3 is 66.66... %, which rounding would turn into 66.7. Four hovers leave two balloons:
    // the one without pointers and the one with a maximum of 0 add none.
    EXPECT_EQ(m_host.balloons, (std::vector<SShownBalloon> { { "66.6 %", 110, 204 }, { "66.6 %", 110, 224 } }));
}

TEST_F(BarGraphTest, SixtyFourBitGraphComparesAboveTwoToTheThirtyTwo)
{
    UIINT64BarGraph graph;
    graph.SetNoLowWarning(true);
    graph.Create(112, 6);
    // 5,000,000,000 splits into a high half of 1 and a low half of 705,032,704, while
    // 4,000,000,000 fits in the low half alone. Comparing low halves would rank them the wrong way
    // round, and reading the low half as signed would make the smaller one negative.
    const std::int64_t five = 5'000'000'000, four = 4'000'000'000;
    graph.SetValues(std::uint32_t(five), std::int32_t(five >> 32), std::uint32_t(four), std::int32_t(four >> 32));
    EXPECT_EQ(graph.GetCurrent(), five);
    graph.OnDraw();
    const std::uint32_t untouched = GagePixel(graph, 0, 0);
    EXPECT_NE(untouched, 0x111111u);
    // With the values swapped the current one is below the maximum, so the frame appears and 80 %
    // of the inner 110 pixels is filled, x 1 to 88.
    graph.SetValues(std::uint32_t(four), std::int32_t(four >> 32), std::uint32_t(five), std::int32_t(five >> 32));
    graph.OnDraw();
    EXPECT_EQ(GagePixel(graph, 0, 0), 0x111111u);
    EXPECT_EQ(GagePixel(graph, 88, 2), 0x00CC00u); // trunc(110 x 0.8) = 88
    EXPECT_EQ(GagePixel(graph, 89, 2), 0x222222u);
}

TEST_F(BarGraphTest, SolidAndPetGraphs)
{
    UIBarGraph2 solid;
    solid.Create(240, 15);
    solid.SetRatio(50.0f);
    FakeTextBackend::Log().clear();
    solid.OnDraw();
    EXPECT_EQ(GagePixel(solid, 0, 0), 0x00FFFFu);
    // trunc(240 x 0.5) = 120 puts the edge between x 119 and x 120.
    EXPECT_EQ(GagePixel(solid, 119, 7), 0x2A4B8Fu); // bar (42, 75, 143)
    EXPECT_EQ(GagePixel(solid, 120, 7), 0x8E8E8Eu);
    ASSERT_EQ(FakeTextBackend::Log().size(), 1u);
    EXPECT_EQ(FakeTextBackend::Log()[0].text, " 50%");
    EXPECT_EQ(FakeTextBackend::Log()[0].x, 100);
    solid.SetVertical(1);
    solid.OnDraw();
    EXPECT_EQ(GagePixel(solid, 5, 7), 0x8E8E8Eu);
    // The vertical bar grows from the bottom: 15 - 7 = 8 is its first row, and the ratio set
    // earlier still applies.
    EXPECT_EQ(GagePixel(solid, 5, 8), 0x2A4B8Fu); // the lower trunc(15 x 0.5) = 7 rows

    m_files.Write("basic_interface/gze_bg_left.bmp", 3, 9, 0x010101);
    m_files.Write("basic_interface/gze_bg_mid.bmp", 1, 9, 0x020202);
    m_files.Write("basic_interface/gze_bg_right.bmp", 3, 9, 0x030303);
    UIPetInfoBarGraph pet;
    pet.Create(50, 9);
    pet.SetPercent(50);
    pet.OnDraw();
    // The 3-pixel right background piece starts at 50 - 3 = 47, so x 46 is the last middle pixel.
    EXPECT_EQ(GagePixel(pet, 46, 4), 0x020202u);
    EXPECT_EQ(GagePixel(pet, 47, 4), 0x030303u);
    // The two 4-pixel end pieces leave 50 - 8 = 42 pixels for the middle. Half of that covers x 4
    // to 24, and the right piece follows at x 25.
    EXPECT_EQ(LastOf(pet, kGraphMid), 4 + 21 - 1); // trunc(42 x 0.5)
    EXPECT_EQ(GagePixel(pet, 25, 4), kGraphRight);
}
