// The world map's data read from the world-view scripts: worlds, groups and maps, the
// settings, the navigation marks and the scaling to the screen.
#include "windows/hud/worldviewdata.h"

#include "3dlib/texmgr.h"
#include "gamedata/luabridge.h"
#include "gamedata/msgstringtable.h"
#include "platform/fs.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "support/headlessrendererfixture.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Maps whose name begins with "x" have no display name. The map-info manager answers its
// default text for them: message 187 once it is set up ("xx"), and empty at start-up, when the
// world-view scripts load before it is (any other "x").
std::string FixtureDisplayName(std::string_view mapName)
{
    // The longer prefix has to be tested first, since "xx" also begins with "x" and would
    // otherwise get the empty name.
    if (mapName.starts_with("xx")) {
        return GetMsgString(187);
    }
    // Other maps are shown under their own file name, which is why the tests expect group names
    // such as "prontera.rsw".
    return mapName.starts_with("x") ? std::string() : std::string(mapName);
}

// The five world-view scripts; the list script's tables are filled by each test.
constexpr const char* kQueries = R"(
worlds, maptables, fieldtables, asked = {}, {}, {}, {}
function queryWorld_List(n)
  asked[#asked + 1] = n
  local r = worlds[n]
  if r == nil then return nil, nil, nil, nil end
  return unpack(r)
end
function querymaptable_load(t, i)
  local r = (maptables[t] or {})[i]
  if r == nil then return -1, nil, -1, -1, -1, -1, nil, nil end
  return unpack(r)
end
function queryfieldtable_load(t, i)
  local r = (fieldtables[t] or {})[i]
  if r == nil then return -1, -1, -1, -1, -1, nil, nil end
  return unpack(r)
end
)";

// Each test gets its own install folder, message sink and Lua state, but data refers to the global
// world data, so it is cleared both before and after a test.
class WorldViewDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Changing a copy of the current hooks replaces the display name alone and leaves the
        // other hooks as they were.
        SClientStateHooks hooks = ClientStateHooks();
        hooks.mapDisplayName = &FixtureDisplayName;
        SetClientStateHooks(hooks);
        ASSERT_TRUE(m_lua.Open());
        data.Clear();
    }
    void TearDown() override
    {
        data.Clear();
        SetClientStateHooks({});
    }

    // Writes the five scripts, the last one with `body` after the queries.
    void WriteScripts(const std::string& body)
    {
        const char* names[] = { "worldviewdata_Language", "worldviewdata_list", "worldviewdata_table",
            "worldviewdata_f", "worldviewdata_Info" };
        // All five files have to exist, because the loader loads nothing when one is missing. The
        // Info file is first written as a bare comment and then replaced below.
        for (const char* name : names) {
            root.WriteFile(std::string("data/LuaFiles514/Lua Files/worldviewdata/") + name + ".lua", "-- " + std::string(name));
        }
        // The queries come before the body, so a body can fill their tables, or wrap or redefine
        // their functions.
        root.WriteFile("data/LuaFiles514/Lua Files/worldviewdata/worldviewdata_Info.lua", kQueries + body);
    }

    std::size_t CountErrorBoxes() const
    {
        std::size_t count = 0;
        for (const auto& box : m_sink.Boxes()) {
            count += box.caption == "Error" ? 1 : 0;
        }
        return count;
    }
    // Matches the whole text, so a test that loads twice into the same sink can tell its failures
    // apart.
    std::size_t CountBoxes(const std::string& text) const
    {
        std::size_t count = 0;
        for (const auto& box : m_sink.Boxes()) {
            count += box.caption == "Error" && box.text == text ? 1 : 0;
        }
        return count;
    }

    TempInstallRoot root;
    RecordingMessageSink m_sink;
    // Built from m_sink, so it has to be declared after it; members are also destroyed in reverse
    // order, which ends the scope before the sink goes.
    ScopedMessageSink m_scope { m_sink };
    CLuaBridge m_lua;
    CWorldViewData& data = g_WorldViewData;
};

// Two worlds: an area (key 100) of two maps, a dungeon (key 5) and an area of one map.
constexpr const char* kTwoWorlds = R"(
worlds = { {'Midgard', 'mid', 'midf', 'mid.bmp'}, {'Far', 'far', '', 'far.bmp'} }
maptables.mid = {
  {100, 'prontera.rsw', 10, 10, 50, 40, 'Poring', 'Lv 1'},
  {100, 'prt_fild01.rsw', 40, 30, 90, 80, 'Lunatic', ''},
  {5, 'prt_maze01.rsw', 200, 200, 220, 220, 'Maze', ''},
  {5, 'xnowhere.rsw', 1, 1, 2, 2, '', ''},
  {5, 'xxnowhere.rsw', 3, 3, 4, 4, '', ''},
  {7, 'dungeon_only.rsw', 300, 300, 320, 320, '', ''},
  {7, 'shared.rsw', 330, 330, 340, 340, '', ''},
}
maptables.far = { {101, 'yuno.rsw', 100, 100, 140, 130, '', ''},
  {102, 'shared.rsw', 150, 150, 170, 170, '', ''} }
fieldtables.midf = { {5, 190, 190, 230, 230, 'Maze', 'Deep'}, {99, 0, 0, 1, 1, 'ignored', ''} }
)";

} // namespace

TEST_F(WorldViewDataTest, TheLoaderBuildsWorldsGroupsAndMaps)
{
    WriteScripts(kTwoWorlds);
    data.Load(m_lua);

    ASSERT_EQ(data.GetWorldCount(), 2u);
    const SWorldViewWorld& mid = *data.GetWorld(0);
    EXPECT_EQ(mid.name, "Midgard");
    EXPECT_EQ(mid.imageName, "mid.bmp");
    // The keys 100, 5 and 7 give the groups in order of first appearance. The field row with key
    // 99 matches none of them and adds no group.
    ASSERT_EQ(mid.groups.size(), 3u) << "one group per key; the unnamed maps are skipped";
    const SWorldViewGroup& area = *mid.groups[0];
    EXPECT_EQ(area.name, "prontera.rsw") << "named after the first map";
    // {10, 10, 50, 40} joined with {40, 30, 90, 80} takes the smaller left and top and the larger
    // right and bottom.
    EXPECT_EQ(area.box, (SWorldViewBox { 10, 10, 90, 80 })) << "the union of both maps";
    ASSERT_EQ(area.maps.size(), 2u);
    EXPECT_EQ(area.maps[0]->text, "Poring");
    EXPECT_EQ(area.maps[0]->levelText, "Lv 1");
    const SWorldViewGroup& maze = *mid.groups[1];
    // Without its field row this group would be called "prt_maze01.rsw" and have the box of that
    // one map, 200 to 220.
    EXPECT_EQ(maze.name, "Maze") << "the field row replaces names and box";
    EXPECT_EQ(maze.subName, "Deep");
    EXPECT_EQ(maze.box, (SWorldViewBox { 190, 190, 230, 230 }));
    // "xnowhere" has an empty name and "xxnowhere" the text of message 187; both count as having
    // no display name.
    EXPECT_EQ(maze.maps.size(), 1u) << "the maps without a display name are skipped";
    // Every list here ends with a row of nil or -1 values, which is the normal end and not a
    // failure.
    EXPECT_EQ(CountErrorBoxes(), 0u);
}

TEST_F(WorldViewDataTest, RowsStopAtTheirLimitAndFailuresBoxOnceAndEndOneList)
{
    // Every world row answers; the map table of world 2 fails at its second row.
    WriteScripts(R"(
setmetatable(worlds, { __index = function(t, n) return {'W' .. n, n == 2 and 'bad' or '', '', 'w.bmp'} end })
maptables.bad = { {100, 'prontera.rsw', 1, 1, 5, 5, '', ''} }
local load = querymaptable_load
function querymaptable_load(t, i) if t == 'bad' and i == 2 then error('broken') end return load(t, i) end
)");
    data.Load(m_lua);

    // The metatable answers for any row number, so it is the loader's own limit that ends the
    // list. World 2's failing map table does not stop the worlds after it.
    EXPECT_EQ(data.GetWorldCount(), 399u);
    EXPECT_EQ(m_lua.GetTableNumber("asked", 399), 399);
    // The query logs each row it is asked for in asked; -1 is the answer for an entry that is not
    // there.
    EXPECT_EQ(m_lua.GetTableNumber("asked", 400), -1) << "row 400 is never asked for";
    // The line number is the row being read when the script raised its error, counted from 1,
    // while GetWorld below counts from 0.
    EXPECT_EQ(CountBoxes("querymaptable_load // bad Line 2 읽기 실패"), 1u);
    EXPECT_EQ(data.GetWorld(1)->groups.size(), 1u) << "the rows before the failure stay";

    // Load is called on an emptied container, so the count of 0 below belongs to the second
    // script. Running the queries again also replaces the worlds table and its metatable.
    data.Clear();
    WriteScripts("function queryWorld_List(n) error('broken') end");
    data.Load(m_lua);
    EXPECT_EQ(CountBoxes("queryWorld_List // Line 1 읽기 실패"), 1u);
    EXPECT_EQ(data.GetWorldCount(), 0u);
}

TEST_F(WorldViewDataTest, AMissingScriptLoadsNothingAndShowsNoBox)
{
    WriteScripts(kTwoWorlds);
    // One missing file out of five is enough, although the Info script with all the rows is still
    // there. Unlike an error raised inside a script, it shows no message box.
    ASSERT_TRUE(plat::DeleteFile("data\\LuaFiles514\\Lua Files\\worldviewdata\\worldviewdata_Language.lua"));
    data.Load(m_lua);
    EXPECT_FALSE(data.HasWorld());
    EXPECT_TRUE(m_sink.Boxes().empty());
    EXPECT_EQ(data.FindCurrentWorld(), 0) << "no world: nothing indexed";
}

TEST_F(WorldViewDataTest, SettingsGettersFillTheirFieldsAndFailingOnesKeepThem)
{
    WriteScripts(R"(
function Get_Worldview_info_Dungeon() return 0x11, 0x22, 0x33, 0x80 end
function Get_Worldview_info_Dungeon_FontColor() return 1, 2, 3, 4, 5, 6 end
function Get_Worldview_info_Dungeon_SelectColor() return 0x10, 0x20, 0x130 end
function Get_Worldview_info_Mob_font() error('broken') end
function Get_Worldview_info_Sreach_Alpha() return 1, 2, 3, 4, 5, 6, 7 end
function Get_Worldview_info_Sreach_Color(s) if s == 3 then error('broken') end return s, 0, 0 end
function Get_Worldview_info_Run() return 1, 2, 3, 0x44 end
)");
    data.Load(m_lua);
    const SWorldViewSettings& s = data.Settings();
    // The script returns red, green, blue and then alpha; the alpha 0x80 goes to the top byte.
    EXPECT_EQ(s.dungeonColor, 0x80112233u);
    // The icon takes the same alpha on white.
    EXPECT_EQ(s.dungeonIconColor, 0x80FFFFFFu);
    // 1, 2, 3 become 0x030201, with the first value in the lowest byte.
    EXPECT_EQ(s.dungeonTextColor, 0x030201u) << "texts are BGR";
    EXPECT_EQ(s.dungeonShadowColor, 0x060504u);
    // 0x130 is cut to 0x30. The same three values are stored twice, once in each byte order.
    EXPECT_EQ(s.dungeonSelectRgb, 0x102030u) << "the low 8 bits of each value";
    EXPECT_EQ(s.dungeonSelectBgr, 0x302010u);
    // The getter raises an error, so the four sizes keep their value of 10.
    EXPECT_EQ(s.mobFontSize, (SWorldViewSettings::FontSizes { 10, 10, 10, 10 }));
    // The alphas come from one call and the colours from one call per slot, which answers the slot
    // number as red. Slot 0 gets alpha 1 and red 0.
    EXPECT_EQ(s.searchColors[0], 0x01000000u);
    EXPECT_EQ(s.searchColors[2], 0x03020000u);
    EXPECT_EQ(s.searchColors[3], 0x04000000u) << "a failing colour keeps the alpha";
    // The seventh alpha goes to slot 10, not to slot 6; red is the slot number 10, or 0x0A.
    EXPECT_EQ(s.searchColors[10], 0x070A0000u);
    // The colour is added to the default: 0xEEFFFFFF plus 0x00070000 is 0xEF06FFFF, as the sum
    // carries out of the red byte into the alpha.
    EXPECT_EQ(s.searchColors[7], 0xEEFFFFFFu + 0x00070000u) << "a slot without an alpha keeps its default";
    // The copy includes the result of the failed colour call for slot 3.
    EXPECT_EQ(s.searchColors[13], s.searchColors[3]) << "slots 11-15 copy 1-5";
    EXPECT_EQ(s.runColor, 0x44010203u);
    // None of the functions in this script fills it, so it stays 0.
    EXPECT_EQ(s.selectBoxColor, 0u);
    EXPECT_EQ(s.iconNames[13], "유저인터페이스\\worldview_interface\\wv_SreachNpc_Mob3.bmp");
    EXPECT_EQ(s.iconNames[8], "유저인터페이스\\worldview_interface\\wv_SreachNoImage.bmp");
}

TEST_F(WorldViewDataTest, MarksMergeAndSelectOnlyAreaMaps)
{
    WriteScripts(kTwoWorlds);
    data.Load(m_lua);

    EXPECT_FALSE(data.SelectByMapName("prt_maze01.rsw")) << "a dungeon map";
    EXPECT_FALSE(data.AddPathMark("dungeon_only.rsw"));
    EXPECT_FALSE(data.AddStepMark("dungeon_only.rsw", 3));
    // "shared.rsw" is under key 7 in Midgard and under key 102 in Far. The search passes over the
    // first hit, and the selection gets the indexes and the box from Far.
    ASSERT_TRUE(data.SelectByMapName("shared.rsw")) << "a dungeon hit moves on to the next world";
    EXPECT_EQ(data.GetSelection().world, 1);
    EXPECT_EQ(data.GetSelection().group, 1);
    EXPECT_EQ(data.GetSelection().mapBox, (SWorldViewBox { 150, 150, 170, 170 }));

    EXPECT_TRUE(data.AddPathMark("prontera.rsw"));
    // A repeated mark still answers true, but the list does not grow.
    EXPECT_TRUE(data.AddPathMark("prontera.rsw"));
    EXPECT_EQ(data.GetPathMarkCount(), 1);

    struct Merge {
        int first, second, stored;
    };
    // In these cases the 10000 part survives from either side and the larger remainder wins: 10010
    // with 30 gives 10030, and 30 with 12 stays 30.
    for (const Merge merge : { Merge { 10000, 30, 10030 }, Merge { 30, 10000, 10030 }, Merge { 30, 12, 30 },
             Merge { 10010, 30, 10030 } }) {
        // Empties the step marks, so each pair starts from none. The path mark set above survives
        // it and is read again at the end.
        data.ClearSubList();
        ASSERT_TRUE(data.AddStepMark("yuno.rsw", merge.first));
        ASSERT_TRUE(data.AddStepMark("yuno.rsw", merge.second));
        ASSERT_EQ(data.GetStepMarkCount(), 1);
        EXPECT_EQ(data.GetStepMark(0, false)->value, merge.stored) << merge.first << " then " << merge.second;
    }

    struct Slot {
        int value, slot;
    };
    // 4 and 5 lie on either side of a step between slots 1 and 2. A value with 10000 in it lands
    // ten slots higher: 0 gives slot 0 and 10000 gives slot 10.
    for (const Slot slot : { Slot { 10030, 13 }, Slot { 4, 1 }, Slot { 0, 0 }, Slot { 100, 5 }, Slot { 50, 4 },
             Slot { 5, 2 }, Slot { 10000, 10 } }) {
        EXPECT_EQ(CWorldViewData::IconSlot(0, slot.value), slot.slot) << slot.value;
    }

    // The last argument of the box getters limits the answer to marks in the current world. The
    // mark on yuno left by the last merge holds 10030 and lies in world 1.
    data.SetCurrentWorld(0);
    int slot = 0;
    EXPECT_EQ(data.GetStepMarkBox(slot, 0, true), nullptr) << "yuno lies in the second world";
    ASSERT_NE(data.GetStepMarkBox(slot, 0, false), nullptr);
    // The slot is an output of the call; 10030 gives 13, as in the table above.
    EXPECT_EQ(slot, 13);
    EXPECT_NE(data.GetPathMarkBox(0, true), nullptr);
    // Only index 0 exists, so one past the end and a negative index both answer null.
    EXPECT_EQ(data.GetPathMarkBox(1, false), nullptr);
    EXPECT_EQ(data.GetPathMarkBox(-1, false), nullptr);
}

TEST_F(WorldViewDataTest, HitTestsAreStrictAndTheFirstContainingGroupDecides)
{
    SWorldViewWorld& world = data.AddWorld("W", "w.bmp");
    auto map = [](const char* name, SWorldViewBox box) {
        auto made = std::make_unique<SWorldViewMap>();
        made->mapName = name;
        made->box = box;
        return made;
    };
    // The keys differ, so a and b are separate groups although b lies wholly inside a. The point
    // (20, 20) is in both.
    world.AddMap(100, map("a.rsw", { 0, 0, 50, 50 }));
    world.AddMap(101, map("b.rsw", { 10, 10, 40, 40 }));
    world.AddMap(3, map("d.rsw", { 60, 60, 70, 70 }));

    int group = -1;
    EXPECT_EQ(world.HitTestMap(group, 20, 20)->mapName, "a.rsw") << "the later group is not tried";
    // x = 50 is the right edge of a and already beyond b, which ends at 40.
    EXPECT_EQ(world.HitTestMap(group, 50, 20), nullptr) << "the edge is outside";
    // The point lies in area groups alone, and key 3 makes the third group the dungeon.
    EXPECT_EQ(world.HitTestDungeon(group, 20, 20), nullptr);
    ASSERT_NE(world.HitTestDungeon(group, 65, 65), nullptr);
    EXPECT_EQ(group, 2);
    EXPECT_NE(world.HitTestGroup(group, 20, 20), nullptr);
    // group still held 2 from the dungeon hit, so 0 shows that this call wrote it.
    EXPECT_EQ(group, 0);
}

namespace {

class WorldViewScalingTest : public HeadlessRendererFixture {
protected:
    void SetUp() override { ASSERT_TRUE(StartHeadlessRenderer(64, 64)); }
    void TearDown() override
    {
        // The worlds may still hold texture uses, so they are cleared while the renderer is
        // running.
        g_WorldViewData.Clear();
        StopHeadlessRenderer();
    }
    CWorldViewData& data = g_WorldViewData;
};

} // namespace

TEST_F(WorldViewScalingTest, ScalingRunsOncePerProcessAndSkipsPlaceholderImages)
{
    auto map = [](SWorldViewBox box) {
        auto made = std::make_unique<SWorldViewMap>();
        made->mapName = "m.rsw";
        made->box = box;
        return made;
    };
    SWorldViewWorld& shown = data.AddWorld("A", "a.bmp");
    shown.AddMap(100, map({ 10, 20, 30, 40 }));
    // shown is used again after this call, so adding a world must not move the ones already there.
    SWorldViewWorld& missing = data.AddWorld("B", "b.bmp");
    missing.AddMap(100, map({ 10, 20, 30, 40 }));
    // 1024 / 512 = 2 across. Of the screen height, 17 pixels lie above the picture, so 512 / 256 =
    // 2 down.
    const auto image = g_TexMgr.CreateTexture(512, 256, 0);
    const auto placeholder = g_TexMgr.CreateTexture(1, 1, 0);
    ASSERT_NE(image, nullptr);
    ASSERT_NE(placeholder, nullptr);
    shown.texture = CTextureUse(image.get());
    missing.texture = CTextureUse(placeholder.get());

    // The flag belongs to the process and may be set by an earlier test; ScaleToScreen would then
    // leave the boxes alone.
    g_clientState.m_worldMapScaled = false;
    data.ScaleToScreen(1024, 17 + 512);
    // sx = 2, sy = 2: x' = trunc(2x + 0.5), y' = trunc(2y + 0.5) + 17.
    EXPECT_EQ(shown.groups[0]->maps[0]->box, (SWorldViewBox { 20, 57, 60, 97 }));
    // The group's box has to follow its maps, or hit tests on groups and maps would disagree.
    EXPECT_EQ(shown.groups[0]->box, (SWorldViewBox { 20, 57, 60, 97 }));
    EXPECT_EQ(missing.groups[0]->maps[0]->box, (SWorldViewBox { 10, 20, 30, 40 })) << "the 1 x 1 placeholder";
    EXPECT_TRUE(g_clientState.IsWorldMapScaled());
    // A second scaling would turn the left edge 20 into 40 and the top 57 into 131.
    data.ScaleToScreen(1024, 17 + 512);
    EXPECT_EQ(shown.groups[0]->maps[0]->box, (SWorldViewBox { 20, 57, 60, 97 })) << "once per process";
    // The textures belong to the local pointers, which go at the end of this body and before
    // TearDown clears the worlds, so the uses are dropped first.
    shown.texture.Reset();
    missing.texture.Reset();
}

// A picture whose sides are no powers of two lies padded in its texture: the boxes, in the
// picture's pixels, are scaled by the picture's size, not the texture's.
TEST_F(WorldViewScalingTest, APaddedPictureScalesTheBoxesByItsOwnSize)
{
    SWorldViewWorld& world = data.AddWorld("A", "a.bmp");
    auto map = std::make_unique<SWorldViewMap>();
    map->mapName = "m.rsw";
    map->box = { 10, 20, 30, 40 };
    world.AddMap(100, std::move(map));
    // 384 is no power of two, so the texture is made higher than its picture.
    const auto image = g_TexMgr.CreateTexture(512, 384, 0);
    ASSERT_NE(image, nullptr);
    const std::vector<std::uint32_t> pixels(512 * 384, 0xFF808080u);
    // Reads 512 x 384 pixels, the size of the buffer above.
    ASSERT_TRUE(image->Update(0, 0, 512, 384, pixels.data(), false, 0));
    ASSERT_EQ(image->UsedHeight(), 384u);
    // With equal heights, scaling by the texture would give the same boxes and the test would
    // prove nothing. Were the texture 512 high, the factor would be 768 / 512 = 1.5 and the top 47
    // instead of 57.
    ASSERT_GT(image->Height(), 384u) << "the device no longer pads: the case shows nothing";
    world.texture = CTextureUse(image.get());

    g_clientState.m_worldMapScaled = false;
    data.ScaleToScreen(1024, 17 + 768);
    // sx = 1024 / 512 = 2, sy = 768 / 384 = 2.
    EXPECT_EQ(world.groups[0]->maps[0]->box, (SWorldViewBox { 20, 57, 60, 97 }));
    world.texture.Reset();
}
