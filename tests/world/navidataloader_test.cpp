// The navigation graph read from the scripts' query functions: which rows enter the graph,
// how passes, exits and scrolls attach, and how failing or endless queries end cleanly.
#include "world/navidataloader.h"
#include "gamedata/luabridge.h"
#include "support/recordingmessagesink.h"
#include "world/navigationmgr.h"
#include "world/navigraph.h"
#include "world/navilink.h"
#include "world/navimapentry.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <algorithm>
#include <string>

namespace {

// Query functions over plain Lua tables; a test fills the tables and may replace functions.
constexpr const char* kNaviQueryScript = R"(
maps, npcs, mobs, links, picks = {}, {}, {}, {}, {}
dmaps, dlinks, dpass, nmaps, nlinks, npass, scrolls, spass = {}, {}, {}, {}, {}, {}, {}, {}
local function row(t, i, blank) local r = t[i] if r == nil then return unpack(blank) end return unpack(r) end
function queryNavi_MapInfo(i) return row(maps, i, {nil, nil, 0, 0, 0}) end
function queryNavi_NpcInfo(i) return row(npcs, i, {nil, 0, 0, 0, nil, nil, 0, 0}) end
function queryNavi_MobInfo(i) return row(mobs, i, {nil, 0, 0, 0, nil, nil, 0, 0}) end
function queryNavi_LinkInfo(i) return row(links, i, {nil, 0, 0, 0, nil, nil, 0, 0, nil, 0, 0}) end
function queryNavi_PickNpc(i) return row(picks, i, {nil, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) end
function queryNavi_Distance_Map(m) return row(dmaps, m, {nil, 0}) end
function queryNavi_Distance_Link(m, k) return dlinks[m .. '/' .. k] or 0 end
function queryNavi_Distance_Pass(m, k, p) return row(dpass, m .. '/' .. k .. '/' .. p, {'NULL', 0, 0}) end
function queryNavi_NpcDistance_Map(m) return row(nmaps, m, {nil, 0}) end
function queryNavi_NpcDistance_Link(m, k) return nlinks[m .. '/' .. k] or 0 end
function queryNavi_NpcDistance_Pass(m, k, p) return row(npass, m .. '/' .. k .. '/' .. p, {'NULL', 0, 0}) end
function queryNavi_Scroll(i) return row(scrolls, i, {'NULL', 0, 0, 'NULL', 0, 0}) end
function queryNavi_Scroll_Pass(i, p) return row(spass, i .. '/' .. p, {0, 0}) end
)";

// Opens a Lua state with query functions whose tables are all empty, so a query without data gets
// its blank row. A test assigns only the tables it needs, then calls Load and inspects the graph.
// The functions look up the global tables at each call, so assigning a new table is enough and
// they need not be defined again.
class NaviLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_lua.Open());
        Run(kNaviQueryScript);
    }

    void Run(const std::string& source)
    {
        // On failure Lua leaves the error text on top of the stack, and the message prints it. The
        // assertion returns from Run only, not from the calling test. After success the stack is
        // emptied so that the loader starts with a clean one.
        ASSERT_EQ(luaL_dostring(m_lua.GetState(), source.c_str()), 0) << lua_tostring(m_lua.GetState(), -1);
        lua_settop(m_lua.GetState(), 0);
    }
    void Load() { ASSERT_TRUE(m_manager.LoadNaviData(m_lua)); }
    const NaviGraph& Graph() const { return m_manager.Graph(); }
    const NaviMapEntry& Map(const char* name) const
    {
        const NaviMapEntry* map = Graph().FindMap(name);
        // An ASSERT cannot be used in a function that returns a value. The name must be in the
        // graph, since the pointer is dereferenced next.
        EXPECT_NE(map, nullptr) << name;
        return *map;
    }
    std::size_t CountBoxes(const std::string& caption, const std::string& text) const
    {
        const auto boxes = m_sink.Boxes();
        // Caption and text must both match exactly, so a box with another row number or a missing
        // space is not counted.
        return static_cast<std::size_t>(std::count_if(boxes.begin(), boxes.end(),
            [&](const RecordingMessageSink::Box& box) { return box.caption == caption && box.text == text; }));
    }

    RecordingMessageSink m_sink;
    ScopedMessageSink m_scope { m_sink };
    CLuaBridge m_lua;
    CNavigationMgr m_manager;
};

} // namespace

TEST_F(NaviLoaderTest, RowsEnterTheGraphOnlyWhenTheirMapsExist)
{
    // Row 4 of maps is absent, so its query gives a nil name and ends the list before row 5. The
    // npcs, mobs and links are tied to maps by name, and the rows naming 'nowhere' have no map to
    // go to.
    Run(R"(
maps = { {'prt_fild01', 'Field', 5001, 40, 30}, {'raduveri', 'Home', 5002, 10, 10}, {'gef', 'Town', 5001, 20, 20} }
maps[5] = {'late', 'Never read', 5001, 1, 1}
npcs = { {'prt_fild01', 7, 102, 45, 'Guard', 'G2', 3, 4}, {'nowhere', 8, 100, 1, 'Lost', '', 1, 1},
         {'gef', 9, 100, 46, 'Smith', '', 5, 6} }
mobs = { {'prt_fild01', 1, 300, 50 * 65536 + 7, 'Slime', 'SLIME', 12, 0x170307} }
links = { {'prt_fild01', 1, 200, 0, 'to gef', '', 10, 10, 'gef', 2, 2},
          {'prt_fild01', 2, 201, 0, 'to nowhere', '', 11, 11, 'nowhere', 1, 1},
          {'gef', 1, 209, 0, 'back', '', 2, 2, 'prt_fild01', 10, 10},
          {'gef', 2, 206, 0, 'other', '', 3, 3, 'raduveri', 5, 5} }
picks = { {'gef', 5, 6, 1, 2, 3, 4, 5, 6, 7, 8, 9} }
)");
    Load();

    ASSERT_EQ(Graph().Maps().size(), 3u);
    EXPECT_EQ(Graph().FindMap("late"), nullptr);
    EXPECT_EQ(Graph().GetHomeMap(), Graph().FindMap("raduveri"));
    // Script rows count from 1 but map indexes from 0, so the third row has index 2.
    EXPECT_EQ(Map("gef").GetIndex(), 2);
    EXPECT_EQ(Map("prt_fild01").GetWidth(), 40);

    ASSERT_EQ(Map("prt_fild01").Npcs().size(), 1u);
    ASSERT_EQ(Map("gef").Npcs().size(), 1u); // the row after the unknown map is still read
    const CNavi_Object& guard = *Map("prt_fild01").Npcs()[0];
    EXPECT_EQ(guard.GetId(), 7);
    EXPECT_EQ(guard.GetKind(), 102);
    EXPECT_STREQ(guard.GetName2(), "G2");
    // The pick row names a map and a cell, here gef (5, 6), where Smith stands. Its nine remaining
    // numbers become that NPC's extras 0 to 8.
    EXPECT_EQ(Map("gef").Npcs()[0]->GetExtra(0), 1);
    EXPECT_EQ(Map("gef").Npcs()[0]->GetExtra(8), 9);

    // The script packs two numbers into one: 50 x 65536 + 7 has 7 in its low 16 bits, which is the
    // value searched for, and 50 above them.
    const CNavi_Object& slime = *Map("prt_fild01").FindMonsterByValue(7);
    EXPECT_EQ(slime.GetUpperValue(), 50);
    EXPECT_EQ(Map("prt_fild01").FindMonsterByName("Slime"), &slime);

    ASSERT_EQ(Map("prt_fild01").GetLinkCount(), 1u); // the link to an unknown map is not made
    const CNavi_Link& toGef = *Map("prt_fild01").FindLink(1, true);
    EXPECT_EQ(toGef.GetDestMap(), &Map("gef"));
    EXPECT_EQ(toGef.GetDestMapName(), "gef");
    EXPECT_EQ(Map("gef").FindLink(1, true)->GetKind(), 209); // the kind is kept as the script gives it
}

TEST_F(NaviLoaderTest, PassesExitsAndScrollsAttachToTheirLinks)
{
    // The keys are positions joined by slashes: '1/1/3' is the third pass of the first link of the
    // first map. dlinks and nlinks give the id of the link or NPC at a position. In dpass, 'P'
    // names a link on the same map and 'E' one on the destination map, each followed by the link's
    // id and a distance.
    Run(R"(
maps = { {'a', 'A', 5001, 40, 30}, {'b', 'B', 5001, 20, 20} }
npcs = { {'a', 5, 100, 1, 'Guide', '', 3, 3} }
links = { {'a', 1, 200, 0, 'a1', '', 1, 1, 'b', 2, 2}, {'a', 2, 200, 0, 'a2', '', 9, 9, 'b', 8, 8},
          {'b', 1, 200, 0, 'b1', '', 2, 3, 'a', 1, 2}, {'b', 2, 200, 0, 'b2', '', 8, 9, 'a', 9, 8} }
dmaps[1] = {'a', 1}
dmaps[4] = {'ghost', 3}
dlinks['1/1'] = 1
dpass['1/1/1'] = {'P', 2, 17}
dpass['1/1/2'] = {'E', 1, 4}
dpass['1/1/3'] = {'E', 99, 4}
dpass['1/1/4'] = {'X', 2, 1}
dpass['1/1/5'] = {'E', 2, 6}
dpass['1/1/6'] = {'NULL', 0, 0}
dpass['1/1/7'] = {'P', 2, 50}
nmaps[1] = {'a', 1}
nlinks['1/1'] = 5
npass['1/1/1'] = {'a', 2, 12}
npass['1/1/2'] = {'missing', 3, 40}
npass['1/1/3'] = {'a', 0, 0}
npass['1/1/4'] = {'a', 1, 1}
scrolls = { {'Fire Scroll', 3, 601, 'b', 5, 5}, {'NULL', 4, 602, 'b', 6, 6}, {'Lost', 5, 603, 'nowhere', 1, 1},
            {'NULL', 0, 0, 'NULL', 0, 0}, {'After end', 6, 604, 'b', 7, 7} }
spass['1/1'] = {2, 11}
spass['1/2'] = {0, 0}
spass['1/3'] = {1, 3}
)");
    Load();

    const CNavi_Link& a1 = *Map("a").FindLink(1, true);
    const CNavi_Link* a2 = Map("a").FindLink(2, true);
    ASSERT_EQ(a1.GetPassCount(), 1u); // the pass after "NULL" is not read
    EXPECT_EQ(a1.Passes()[0].target, a2);
    EXPECT_EQ(a1.Passes()[0].distance, 17);
    ASSERT_EQ(a1.Exits().size(), 2u); // the exit to a missing link and the unknown tag add nothing
    // Rows 2 and 5 give the exits: link 1 of map b at distance 4 and link 2 at distance 6. Row 3
    // asks for link 99, which b does not have, and row 4 has the tag 'X'.
    EXPECT_EQ(a1.Exits()[0].target, Map("b").FindLink(1, true));
    EXPECT_EQ(a1.Exits()[1].distance, 6);
    // Link a2 stands at (9, 9) and leads to (8, 8). The first search compares the target's own
    // cell and the second its destination, so (9, 9) finds nothing as a destination.
    EXPECT_EQ(a1.FindPassByPos(9, 9), &a1.Passes()[0]);
    EXPECT_EQ(a1.FindPassByDest(8, 8), &a1.Passes()[0]);
    EXPECT_EQ(a1.FindPassByDest(9, 9), nullptr);

    // The NPC's pass to an unknown map falls back to the scroll of that id; (0, 0) ends.
    const CNavi_Object& guide = *Map("a").FindNpc(5, true);
    // Row 3 has id 0 and distance 0 and ends the list, so the pass to a1 in row 4 is not added.
    ASSERT_EQ(guide.GetPassCount(), 2u);
    EXPECT_EQ(guide.Passes()[0].target, a2);
    EXPECT_EQ(guide.Passes()[1].target, Graph().FindScroll(3, true));
    EXPECT_EQ(guide.Passes()[1].distance, 40);

    // Fire Scroll and the row named 'NULL' are kept, so that name alone does not end the list. The
    // row to an unknown map adds nothing, and neither does the one after the blank row.
    ASSERT_EQ(Graph().Scrolls().size(), 2u);
    // With false the number is a position counted from 0; with true, as above, it is the scroll's
    // id. The first scroll is therefore both position 0 and id 3.
    const CNavi_Link& fire = *Graph().FindScroll(0, false);
    EXPECT_EQ(fire.GetKind(), CNavi_Link::kScroll);
    EXPECT_EQ(fire.GetValue(), 601);
    // The first scroll pass names link 2 of the scroll's map b. The (0, 0) after it ends the list
    // before the third.
    ASSERT_EQ(fire.Exits().size(), 1u);
    EXPECT_EQ(fire.Exits()[0].target, Map("b").FindLink(2, true));
    EXPECT_STREQ(Graph().FindScroll(1, false)->GetName(), "NULL");
    // Both maps are of type 5001, and the graph has no home map without one of type 5002.
    EXPECT_EQ(Graph().GetHomeMap(), nullptr);
}

TEST_F(NaviLoaderTest, AnNpcPassToAScrollThatNamesNoMapIsKeptAndTheListGoesOn)
{
    // In an NPC's list 'NULL' with id 3 is a pass, not an end: the name matches no map, so scroll
    // 3 is taken. Only the blank row, with id and distance both 0, ends this list, whereas a
    // link's list ends at 'NULL'.
    Run(R"(
maps = { {'a', 'A', 5001, 40, 30} }
npcs = { {'a', 5, 100, 1, 'Guide', '', 3, 3} }
links = { {'a', 1, 200, 0, 'a1', '', 1, 1, 'a', 2, 2} }
nmaps[1] = {'a', 1}
nlinks['1/1'] = 5
npass['1/1/1'] = {'NULL', 3, 25}
npass['1/1/2'] = {'a', 1, 7}
scrolls = { {'Fire Scroll', 3, 601, 'a', 5, 5} }
)");
    Load();

    const CNavi_Object& guide = *Map("a").FindNpc(5, true);
    ASSERT_EQ(guide.GetPassCount(), 2u);
    EXPECT_EQ(guide.Passes()[0].target, Graph().FindScroll(3, true));
    EXPECT_EQ(guide.Passes()[0].distance, 25);
    EXPECT_EQ(guide.Passes()[1].target, Map("a").FindLink(1, true));
}

TEST_F(NaviLoaderTest, AFailingQueryShowsOneBoxAndTheNextQueryStillRuns)
{
    // Two queries raise an error and one function is removed altogether. The mobs, links and
    // scrolls are filled in to show that loading carries on past each of these.
    Run(R"(
maps = { {'a', 'A', 5001, 40, 30} }
function queryNavi_NpcInfo(i) error('broken npc table') end
mobs = { {'a', 1, 300, 7, 'Slime', 'SLIME', 12, 0} }
function queryNavi_PickNpc(i) error('broken') end
links = { {'a', 1, 200, 0, 'loop', '', 1, 1, 'a', 2, 2} }
dmaps[1] = {'a', 1}
dlinks['1/1'] = 1
queryNavi_Distance_Pass = nil
scrolls = {}
for i = 1, 250 do scrolls[i] = {'S' .. i, i, 0, 'a', 1, 1} end
)");
    Load();

    EXPECT_EQ(CountBoxes("Error", "Npc 루아 읽기 실패 1"), 1u);
    // The space at the end of the caption is part of the text compared.
    EXPECT_EQ(CountBoxes("Error queryNavi_PickNpc ", "Failed to read Link lua 1"), 1u);
    EXPECT_EQ(Map("a").Npcs().size(), 0u);
    EXPECT_EQ(Map("a").Monsters().size(), 1u);
    // A missing pass function ends the pass list instead of asking for ever.
    EXPECT_EQ(Map("a").FindLink(1, true)->GetPassCount(), 0u);
    // All 250 rows name a known map, so the count of 199 comes from the loader's own limit on
    // scroll rows.
    EXPECT_EQ(Graph().Scrolls().size(), 199u);
}

TEST_F(NaviLoaderTest, ASecondLoadReplacesTheGraph)
{
    Run("maps = { {'a', 'A', 5001, 1, 1}, {'b', 'B', 5001, 1, 1} }");
    Load();
    Run("maps = { {'c', 'C', 5001, 1, 1} }");
    Load();
    ASSERT_EQ(Graph().Maps().size(), 1u);
    EXPECT_EQ(Graph().FindMap("a"), nullptr);
    // Index 0 shows that numbering starts again with the new graph instead of going on after a and
    // b.
    EXPECT_EQ(Map("c").GetIndex(), 0);
}
