/*
 * Runs AddTownInfo rows through the manager's table load and reads the marks back by map name and
 * index. Each map keeps its own list in row order, and a lookup that finds nothing returns a mark
 * filled with -1 and empty strings.
 */
#include "gamedata/towninfomgr.h"
#include "tablemgrtest.h"

#include <string>
#include <vector>

namespace {

class TownInfoMgr : public TableMgrTest {
protected:
    bool Load(std::string_view rows) { return LoadRows(towns, "System/Towninfo.lub", rows); }

    CTownInfoMgr towns;
};

TEST_F(TownInfoMgr, MarksComeBackPerMapInTheOrderAdded)
{
    ASSERT_TRUE(Load(R"(
        AddTownInfo('prontera', 'Tool Shop', 150, 200, 0)
        AddTownInfo('prontera', 'Inn', 10.9, -20.9, '5')
        AddTownInfo('prontera', 'Inn', 10.9, -20.9, 5)
        AddTownInfo('abc.rsw', 'Guide', 1, 2, 4)
        AddTownInfo('morocc', 'Quest', 3, 4, 9.9))"));
    const STownInfo first = towns.GetTownInfo("prontera.rsw", 0);
    EXPECT_EQ(first.kind, 0);
    EXPECT_EQ(first.name, "Tool Shop");
    EXPECT_EQ(first.x, 150);
    EXPECT_EQ(first.y, 200);
    EXPECT_EQ(first.imageName, "유저인터페이스\\Information\\Store.bmp");
    EXPECT_TRUE(first.IsFound());
    // The extension of the requested name is ignored. Coordinates lose their fraction towards
    // zero, 10.9 to 10 and -20.9 to -20, and the kind may arrive as the string '5'.
    const STownInfo second = towns.GetTownInfo("prontera.gat", 1);
    EXPECT_EQ(second.kind, 5);
    EXPECT_EQ(second.x, 10);
    EXPECT_EQ(second.y, -20);
    EXPECT_EQ(second.imageName, "유저인터페이스\\Information\\Inn.bmp");
    EXPECT_EQ(towns.GetTownInfo("prontera", 2).name, "Inn") << "the same mark twice is kept twice";
    EXPECT_EQ(towns.GetTownInfo("morocc", 0).imageName, "유저인터페이스\\minimap\\Quest.bmp");

    // The row added as 'abc.rsw' is found under neither spelling, because only the requested name
    // loses its extension. The largest 32-bit index must count as past the end, not wrap to a
    // valid one.
    for (const auto& [map, index] : std::vector<std::pair<const char*, std::uint32_t>> {
             { "prontera", 3 }, { "abc.rsw", 0 }, { "abc", 0 }, { "nowhere", 0 }, { "prontera", 4294967295u } }) {
        const STownInfo none = towns.GetTownInfo(map, index);
        EXPECT_EQ(none.kind, -1) << map;
        EXPECT_EQ(none.x, -1) << map;
        EXPECT_EQ(none.y, -1) << map;
        EXPECT_EQ(none.name, "") << map;
        EXPECT_EQ(none.imageName, "") << map;
        EXPECT_FALSE(none.IsFound()) << map;
    }
}

TEST_F(TownInfoMgr, MarksBeforeAFailureStay)
{
    // The row runs before the script error, so its mark is already stored when the load reports
    // failure.
    EXPECT_FALSE(Load("AddTownInfo('a', 'b', 1, 2, 3) error('stop')"));
    ASSERT_EQ(BoxTexts("CTownInfoMgr").size(), 1u);
    EXPECT_EQ(towns.GetTownInfo("a", 0).name, "b");
}

} // namespace
