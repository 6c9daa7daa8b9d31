// The route guide over ASCII maps: the result codes and their causes, which route step is
// guided to, arrival, and the arrows and marker drawn on the ground.
#include "navifixture.h"

#include "gamedata/formatmsg.h"
#include "support/manualclock.h"
#include "3dlib/matrix.h"

#include <set>

namespace {

class NaviGuideTest : public NaviManagerFixture {
protected:
    std::int32_t RequestMap(const std::string& name, std::int32_t kind = NaviDestination::kMap, std::int32_t x = 0,
        std::int32_t y = 0, std::uint8_t options = 0)
    {
        NaviRequest request;
        request.mapName = name;
        request.kind = kind;
        request.x = x;
        request.y = y;
        request.options = options;
        request.quiet = 1;
        navi.SetDestination(request);
        return lastCode();
    }
    // The code the last request printed, read back from its chat line.
    std::int32_t lastCode() const
    {
        for (const auto& [code, id] : kCodes) {
            for (const std::string& line : chat) {
                if (line == FormatMsg(2315, GetMsgString(id))) {
                    return code;
                }
            }
        }
        return 1000;
    }
    static constexpr std::pair<std::int32_t, int> kCodes[] = { { 11, 2314 }, { 9, 2313 }, { 7, 2310 }, { 6, 2309 },
        { 5, 2308 }, { 4, 2307 }, { -93, 2301 }, { -94, 2300 }, { -96, 2298 }, { -97, 2297 }, { -98, 2296 } };
};

} // namespace

TEST_F(NaviGuideTest, TargetsOnTheCurrentMap)
{
    NaviMapEntry* here = AddMap("here");
    AddNpc(here, "Guard", 2, 2);
    // Within one cell of the NPC: no search at all.
    EXPECT_EQ(RequestMap("here", NaviDestination::kNpc, 2, 2), 11);
    EXPECT_TRUE(navi.GetCellPath().Cells().empty());

    chat.clear();
    EXPECT_EQ(RequestMap("here", NaviDestination::kCell, 8, 1), 9);
    EXPECT_EQ(navi.GetGuideState(), CNavigationMgr::kGuiding);
    EXPECT_TRUE(navi.IsTargetHere());
    EXPECT_TRUE(navi.AreArrowsShown());
    ASSERT_EQ(navi.GetCellPath().Cells().back().x, 8);
    const auto& points = navi.GetMinimapPoints();
    EXPECT_EQ(std::set(points.begin(), points.end()).size(), points.size());
    EXPECT_EQ(points.front(), (std::pair { 12, 113 })); // cell (1, 1) of a 10 x 10 map at 12.6 per cell
    EXPECT_EQ(navi.GetRouteCost(), 7);

    // Walking within five cells of the target arrives.
    chat.clear();
    navi.OnPlayerMove(4, 2);
    EXPECT_EQ(chat, std::vector<std::string> { GetMsgString(2309) });
    EXPECT_FALSE(navi.IsTargetHere());
    EXPECT_EQ(navi.GetDestinationKind(), NaviDestination::kNone);
}

TEST_F(NaviGuideTest, FailureCodesFromTheirCauses)
{
    NaviMapEntry* here = AddMap("here");
    NaviMapEntry* there = AddMap("there");
    AddNpc(there, "No passes", 3, 3);
    EXPECT_EQ(RequestMap("there", NaviDestination::kNpc, 3, 3), -97); // no goal set
    chat.clear();
    EXPECT_EQ(RequestMap("there"), -97); // no link enters the map
    chat.clear();
    AddLink(there, there, 1, 1, 2, 2);
    EXPECT_EQ(RequestMap("there"), -98); // no link leaves the current map
    chat.clear();
    NaviMapEntry* island = AddMap("island");
    AddLink(here, island, 5, 5, 1, 1);
    EXPECT_EQ(RequestMap("there"), -96); // nothing leads from the island on
    EXPECT_TRUE(navi.GetRouteLinkCount() == 0);

    chat.clear();
    SetCurrentMap("unknown");
    EXPECT_EQ(RequestMap("there"), -93);
    SetCurrentMap("here");

    gameMode = false;
    navi.Reset(true);
    NaviRequest request;
    request.mapName = "here";
    request.kind = NaviDestination::kCell;
    navi.SetDestination(request);
    EXPECT_EQ(navi.CheckTargetOnCurrentMap(3, 3), -95);
}

TEST_F(NaviGuideTest, CrossMapRoutesGuideToTheNextLink)
{
    NaviMapEntry* here = AddMap("here");
    NaviMapEntry* there = AddMap("there");
    CNavi_Link* out = AddLink(here, there, 6, 6, 1, 1);
    EXPECT_EQ(RequestMap("there"), 5);
    ASSERT_EQ(navi.GetRouteLinkCount(), 1u);
    EXPECT_EQ(navi.GetRouteLink(0), out);
    EXPECT_EQ(navi.GetRouteIndex(), 0);
    EXPECT_EQ(navi.GetDestinationKind(), NaviDestination::kLink);
    EXPECT_EQ(chat.back(), GetMsgString(2320)); // the warp's follow-up line
    EXPECT_EQ(navi.GetStepPlaceText(), "here 6 6");

    // Arriving on the target map ends the guide with code 6.
    chat.clear();
    SetCurrentMap("there");
    EXPECT_EQ(navi.StartGuide(), 6);
}

TEST_F(NaviGuideTest, AFailedRouteSearchKeepsTheRouteButNotItsCost)
{
    NaviMapEntry* here = AddMap("here");
    NaviMapEntry* there = AddMap("there");
    NaviMapEntry* far = AddMap("far");
    AddLink(here, there, 6, 6, 1, 1);
    AddLink(AddMap("elsewhere"), far, 1, 1, 2, 2);
    ASSERT_EQ(RequestMap("there"), 5);
    ASSERT_GT(navi.GetRouteCost(), 0);

    chat.clear();
    EXPECT_EQ(RequestMap("far"), -96); // nothing leads from "there" on
    EXPECT_EQ(navi.GetRouteLinkCount(), 1u);
    EXPECT_EQ(navi.GetRouteCost(), 0);
}

TEST_F(NaviGuideTest, APlayerOnAnArrivalCellIsGuidedToTheNextLinkOfThatRoute)
{
    // A wall splits "here": the player starts on the left and reaches the right half only
    // through "a". Both halves hold a link of the route.
    const std::string walled = "....#.....";
    attr = AsciiAttr({ walled, walled, walled, walled, walled, walled, walled, walled, walled, walled });
    NaviMapEntry* here = AddMap("here", 5000);
    NaviMapEntry* a = AddMap("a");
    NaviMapEntry* t = AddMap("t");
    CNavi_Link* first = AddLink(here, a, 2, 2, 1, 1);
    CNavi_Link* back = AddLink(a, here, 3, 3, 7, 7);
    CNavi_Link* last = AddLink(here, t, 8, 8, 1, 1);
    first->AddExit({ back, 1 });
    back->AddExit({ last, 1 });
    EXPECT_EQ(RequestMap("t"), 5);
    ASSERT_EQ(navi.GetRouteLinkCount(), 3u);
    EXPECT_EQ(navi.GetRouteIndex(), 0);
    // Callers that speak of route steps get the same links, each on the map it leaves from.
    ASSERT_EQ(navi.GetRouteStepCount(), 3u);
    EXPECT_EQ(navi.GetRouteStepMap(1), a);
    EXPECT_EQ(navi.GetRouteStepMap(3), nullptr);

    // Back on "here" at the arrival cell of "back", with the wall gone: the next link of the
    // route wins over the first one, though both can be walked to.
    attr = AsciiAttr({ "..........", "..........", "..........", "..........", "..........", "..........",
        "..........", "..........", "..........", ".........." });
    ASSERT_TRUE(navi.FindRouteStep(here, 7, 7));
    EXPECT_EQ(navi.GetRouteIndex(), 2);
    EXPECT_EQ(navi.GetRouteLink(2), last);
    ASSERT_TRUE(navi.FindRouteStep(here, 6, 6));
    EXPECT_EQ(navi.GetRouteIndex(), 0); // elsewhere the first link of the map on the route comes first
}

TEST_F(NaviGuideTest, AScrollAtTheFirstStepAsksForTheItem)
{
    AddMap("here");
    NaviMapEntry* far = AddMap("far");
    auto scroll = std::make_unique<CNavi_Link>(CNavi_Link::kScroll, 0, "Fire", "", nullptr, 0, 0, far, 4, 4);
    navi.Graph().AddScroll(std::move(scroll));
    AddLink(AddMap("elsewhere"), far, 1, 1, 2, 2);
    // Scrolls on: a scroll into the target map is a route of one link even without a link here.
    NaviMapEntry* here = navi.Graph().FindMap("here");
    AddLink(here, navi.Graph().FindMap("elsewhere"), 9, 9, 1, 1);
    EXPECT_EQ(RequestMap("far", NaviDestination::kMap, 0, 0, 2), 4);
    EXPECT_EQ(navi.GetRouteIndex(), 0);
    EXPECT_EQ(navi.GetRouteLink(0)->GetKind(), CNavi_Link::kScroll);
}

TEST_F(NaviGuideTest, ArrowsAndMarkerOnTheGround)
{
    ManualClock clock(1100);
    ScopedClock scope(clock);
    AddMap("here");
    const CMatrix view;
    RequestMap("here", NaviDestination::kCell, 8, 1);
    // Two cells on the path: nothing is drawn, not even the marker.
    ASSERT_TRUE(navi.FindCellPath(6, 1, 7, 1, true));
    ASSERT_EQ(navi.GetCellPath().Cells().size(), 2u);
    navi.RenderGuide(view);
    EXPECT_TRUE(ground.arrows.empty());
    EXPECT_TRUE(ground.markers.empty());

    ASSERT_TRUE(navi.FindCellPath(1, 1, 8, 1, true));
    const std::size_t cells = navi.GetCellPath().Cells().size();
    ASSERT_EQ(cells, 8u);
    navi.RenderGuide(view);
    ASSERT_EQ(ground.arrows.size(), 3u); // cells 1, 3 and 5
    EXPECT_EQ(ground.arrows[0].color, 0xEEFFFFFFu); // 100 ms into the second: cell 1 is the bright one
    EXPECT_EQ(ground.arrows[1].color, 0x99FFFFFFu);
    EXPECT_EQ(ground.arrows[0].x, 2);
    ASSERT_EQ(ground.markers.size(), 1u);
    EXPECT_EQ(ground.markers[0].x, 8);
    EXPECT_EQ(navi.GetMarkerFrame(), 2);

    ground.arrows.clear();
    clock.AdvanceMs(149);
    navi.RenderGuide(view);
    EXPECT_EQ(navi.GetMarkerFrame(), 2);
    EXPECT_EQ(ground.arrows[0].color, 0x99FFFFFFu);
    for (int frame : { 3, 4, 1 }) {
        clock.AdvanceMs(150);
        navi.RenderGuide(view);
        EXPECT_EQ(navi.GetMarkerFrame(), frame);
    }

    // A player more than ten cells from every arrow cell gets a new path to the path's end.
    attr = AsciiAttr({ std::string(40, '.'), std::string(40, '.') });
    ASSERT_TRUE(navi.FindCellPath(1, 1, 12, 1, true));
    playerX = 35;
    playerY = 1;
    navi.RenderGuide(view);
    EXPECT_EQ(navi.GetCellPath().Cells().front().x, 35);
    EXPECT_EQ(navi.GetCellPath().Cells().back().x, 12);
}
