// The airship routes and warp-service destinations that the world map animates, and the two
// script callbacks that fill the warp-service tables.
#include "gamedata/mainlua.h"
#include "support/mainluascope.h"
#include "windows/hud/flyingshiprouteinfo.h"
#include "windows/hud/portermovemapserviceinfo.h"
#include "windows/hud/warpservicetables.h"
#include "windows/hud/worldviewdata.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The warp-service scripts: every run adds yuno's destinations (one twice) and a position.
constexpr const char* kWarpScripts = R"(
function ReadPorterMoveMapServiceInfo()
  AddItmeToporterServiceMapList('yuno.rsw', 'einbroch.rsw')
  AddItmeToporterServiceMapList('yuno.rsw', 'hugel.rsw')
  AddItmeToporterServiceMapList('yuno.rsw', 'einbroch.rsw')
  AddItmeToporterServiceMapList('yuno.rsw', 'far_away.rsw')
end
function ReadPorterMiniMapPosInfo()
  AddItmeToExceptionMiniMapPosList('yuno.rsw', 1, 1)
  AddItmeToExceptionMiniMapPosList('yuno.rsw', 12.7, -3.9)
  AddItmeToExceptionMiniMapPosList('nan.rsw', 0/0, 5)
end
)";

// The first world holds five towns under key 100, each box 20 wide and 100 apart, so yuno lies at
// x 300 to 320. Maps that the routes or scripts name but that are absent here, such as far_away,
// must drop out of the results.
class WorldMapRoutesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMainLuaFunction("AddItmeToporterServiceMapList", &LuaAddPorterServiceMap);
        SetMainLuaFunction("AddItmeToExceptionMiniMapPosList", &LuaAddPorterMiniMapPos);
        // Both callbacks are registered before the scope is made, and TearDown drops the scope
        // before it unregisters them.
        m_lua = std::make_unique<MainLuaScope>();
        // Running the text just defines the two Read functions; the tables stay empty until a
        // CPorterMoveMapServiceInfo is constructed. Run answers an empty string on success.
        ASSERT_EQ(m_lua->Run(kWarpScripts), "");
        g_WorldViewData.Clear();
        SWorldViewWorld& world = g_WorldViewData.AddWorld("Midgard", "mid.bmp");
        int x = 0;
        for (const char* town : { "einbroch.rsw", "lighthalzen.rsw", "hugel.rsw", "yuno.rsw", "zozira.rsw" }) {
            auto map = std::make_unique<SWorldViewMap>();
            map->mapName = town;
            map->box = { x, 0, x + 20, 10 };
            world.AddMap(100, std::move(map));
            x += 100;
        }
    }
    void TearDown() override
    {
        m_lua.reset();
        SetMainLuaFunction("AddItmeToporterServiceMapList", nullptr);
        SetMainLuaFunction("AddItmeToExceptionMiniMapPosList", nullptr);
        // The tables and the world data are global, so what one test leaves here would reach the
        // next.
        ClearWarpServiceTables();
        g_WorldViewData.Clear();
    }

    // The box is yuno's whatever name is passed; for other names it does not match the map's place
    // in the world.
    static SWorldViewMark Hovered(const char* mapName)
    {
        SWorldViewMark mark;
        mark.mapName = mapName;
        mark.mapBox = { 300, 0, 320, 10 };
        return mark;
    }
    // Order and repeats are kept, so a comparison also checks the sequence of stops.
    static std::vector<std::string> Names(const std::vector<SWorldMapPoint>& points)
    {
        std::vector<std::string> names;
        for (const auto& point : points) {
            names.push_back(point.mapName);
        }
        return names;
    }

    std::unique_ptr<MainLuaScope> m_lua;
};

} // namespace

TEST_F(WorldMapRoutesTest, HoveringYunoPreparesBothLines)
{
    CFlyingShipRouteInfo lineA;
    lineA.kind = 1;
    CFlyingShipRouteInfo lineB;
    const SWorldViewMark yuno = Hovered("yuno.rsw");
    ASSERT_TRUE(lineA.Prepare(&yuno));
    ASSERT_TRUE(lineB.Prepare(&yuno));
    EXPECT_EQ(Names(lineA.points),
        (std::vector<std::string> { "yuno.rsw", "einbroch.rsw", "lighthalzen.rsw", "einbroch.rsw", "yuno.rsw",
            "hugel.rsw", "yuno.rsw" }));
    EXPECT_EQ(Names(lineB.points), (std::vector<std::string> { "yuno.rsw", "zozira.rsw", "yuno.rsw" }))
        << "ra_fild12 is missing from the first world and is left out";
    // The centre comes from the map's box: (300 + 320) / 2 = 310.
    EXPECT_FLOAT_EQ(lineA.points[0].centerX, 310.0f);
    EXPECT_FLOAT_EQ(lineA.points[0].width, 20.0f);
}

TEST_F(WorldMapRoutesTest, ATripStaysUntilTheMouseLeavesTheLine)
{
    CFlyingShipRouteInfo line;
    line.kind = 1;
    const SWorldViewMark einbroch = Hovered("einbroch.rsw");
    const SWorldViewMark hugel = Hovered("hugel.rsw");
    const SWorldViewMark prontera = Hovered("prontera.rsw");
    ASSERT_TRUE(line.Prepare(&einbroch));
    // A step of no time covers no distance but starts the trip. The idle line below skips this
    // call, and so keeps its route when the mouse leaves.
    line.Advance(0.0f);
    ASSERT_TRUE(line.Prepare(&hugel));
    EXPECT_EQ(line.points.front().mapName, "einbroch.rsw") << "moved straight on: the first trip stays";
    EXPECT_FALSE(line.Prepare(&prontera));
    EXPECT_FALSE(line.Prepare(nullptr));
    ASSERT_TRUE(line.Prepare(&hugel));
    EXPECT_EQ(line.points.front().mapName, "hugel.rsw");

    CFlyingShipRouteInfo idle;
    idle.kind = 1;
    ASSERT_TRUE(idle.Prepare(&einbroch));
    EXPECT_FALSE(idle.Prepare(&prontera));
    EXPECT_EQ(idle.built, 1) << "a route that never moved is not reset";
}

TEST_F(WorldMapRoutesTest, TheAirshipFliesTwoHundredPixelsASecondAndWraps)
{
    CFlyingShipRouteInfo line;
    EXPECT_FALSE(line.Advance(1.0f));
    EXPECT_EQ(line.active, 0) << "fewer than two points: no move";
    // Boxes without extent put the points at (0, 0), (400, 0) and (400, 300), giving legs of 400
    // and 300 pixels.
    line.points = { MakeWorldMapPoint("a", { 0, 0, 0, 0 }, 0), MakeWorldMapPoint("b", { 400, 0, 400, 0 }, 0),
        MakeWorldMapPoint("c", { 400, 300, 400, 300 }, 0) };
    // Half a second covers 100 of 400 pixels, hence a progress of 0.25.
    line.Advance(0.5f);
    EXPECT_FLOAT_EQ(line.segmentLength, 400.0f);
    EXPECT_FLOAT_EQ(line.segmentProgress, 0.25f);
    // This adds 320 pixels, 420 in all. The leg changes on the call after the one that passes its
    // end, so segment is still 0.
    line.Advance(1.6f);
    EXPECT_EQ(line.segment, 0);
    line.Advance(0.1f);
    EXPECT_EQ(line.segment, 1) << "past the leg's end: the next leg";
    EXPECT_FLOAT_EQ(line.segmentLength, 300.0f);
    // The distance counts from the start of the new leg, not of the trip.
    EXPECT_FLOAT_EQ(line.travelled, 20.0f);
    // 400 more pixels overrun the 300 of the last leg; the following call wraps to the first.
    line.Advance(2.0f);
    EXPECT_TRUE(line.Advance(0.0f)) << "after the last leg it starts again";
    EXPECT_EQ(line.segment, 0);
    line.Reset();
    EXPECT_EQ(line.active, 0);
    EXPECT_EQ(line.built, 0);
}

TEST_F(WorldMapRoutesTest, WarpTablesRefillWithoutDuplicatesAndArrowsGrowOverASecond)
{
    // Each construction runs the scripts again. Four rows after the second opening, not eight,
    // show that the old ones were dropped; the tables also outlive the object, as the checks after
    // the loop read them.
    for (int opening = 0; opening < 2; ++opening) {
        CPorterMoveMapServiceInfo info;
        ASSERT_EQ(WarpServiceMapList().size(), 1u);
        EXPECT_EQ(WarpServiceMapList().at("yuno.rsw").size(), 4u) << "twice in one run stands twice; no more";
    }
    // The later row for yuno replaces (1, 1). Fractions are cut towards zero, so -3.9 becomes -3
    // and not -4, and 0/0, which is NaN in Lua, is stored as 0.
    EXPECT_EQ(WarpServicePositions().at("yuno.rsw").x, 12);
    EXPECT_EQ(WarpServicePositions().at("yuno.rsw").y, -3);
    EXPECT_EQ(WarpServicePositions().at("nan.rsw").x, 0);
    // hugel is a destination but has no row of its own as an origin.
    EXPECT_FALSE(IsWarpServiceMap("hugel.rsw"));
    EXPECT_EQ(WarpServiceMapList().size(), 1u) << "a look-up adds nothing";

    CPorterMoveMapServiceInfo info;
    const SWorldViewMark yuno = Hovered("yuno.rsw");
    info.Update(&yuno, 0.25f);
    // far_away has no map in the world and is left out, while the repeated einbroch stays.
    EXPECT_EQ(Names(info.destinations),
        (std::vector<std::string> { "einbroch.rsw", "hugel.rsw", "einbroch.rsw" }));
    EXPECT_EQ(info.origin.box, yuno.mapBox);
    EXPECT_FLOAT_EQ(info.progress, 0.25f);
    info.Update(&yuno, 0.75f);
    EXPECT_FLOAT_EQ(info.progress, 1.0f);
    info.Update(&yuno, 0.5f);
    EXPECT_FLOAT_EQ(info.progress, 1.0f) << "and stays there";
    const SWorldViewMark hugel = Hovered("hugel.rsw");
    // hugel offers no warps, so the destinations and the origin's name are emptied. Going back to
    // yuno then counts from 0 again.
    info.Update(&hugel, 0.1f);
    EXPECT_TRUE(info.destinations.empty());
    EXPECT_TRUE(info.originName.empty());
    info.Update(&yuno, 0.1f);
    EXPECT_FLOAT_EQ(info.progress, 0.1f) << "another hovered map restarts it";
}

TEST_F(WorldMapRoutesTest, CallbacksRefuseBadArgumentsWithALuaError)
{
    EXPECT_NE(m_lua->Run("AddItmeToporterServiceMapList('yuno.rsw')"), "");
    EXPECT_NE(m_lua->Run("AddItmeToExceptionMiniMapPosList('yuno.rsw', 'x', 1)"), "");
    // A refused call leaves no entry behind, not even an empty one for yuno.
    EXPECT_TRUE(WarpServiceMapList().empty());
}
