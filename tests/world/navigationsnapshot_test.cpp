// The route guide's replay snapshot: the records written, what a block gives back, and how
// blocks from outside that lie or break off are read.
#include "navifixture.h"

#include "nlib/replayblock.h"
#include "support/bytewriter.h"

namespace {

// Checks that the state of the manager survives being written to a block and read into another
// manager. A block is a chain of records, each a two byte tag, a four byte length with the low
// byte first, and the content, between an opening 8000 and a closing 8001. NaviSnapshotTags walks
// that chain and returns the tags, so tests can compare which records are present and in what
// order without looking at their content. The reading manager needs its own graph filled first,
// because maps, links and NPCs are found again there and not carried in the block.
std::vector<std::uint16_t> NaviSnapshotTags(const std::vector<std::uint8_t>& block)
{
    std::vector<std::uint16_t> tags;
    // A header needs six bytes, so a shorter rest ends the walk.
    for (std::size_t at = 0; at + 6 <= block.size();) {
        tags.push_back(static_cast<std::uint16_t>(block[at] | block[at + 1] << 8));
        // The top byte is made unsigned before the shift, since as an int a value of 128 or more
        // would reach the sign bit.
        const std::uint32_t length = static_cast<std::uint32_t>(block[at + 2] | block[at + 3] << 8 | block[at + 4] << 16
            | static_cast<std::uint32_t>(block[at + 5]) << 24);
        at += 6 + length;
    }
    return tags;
}

class NaviSnapshotTest : public NaviManagerFixture {
protected:
    void SetUp() override
    {
        NaviManagerFixture::SetUp();
        here = AddMap("here");
        there = AddMap("there");
        out = AddLink(here, there, 6, 6, 1, 1);
        // The NPC starts without a pass, so a test that wants a route to it has to add one first.
        guard = AddNpc(there, "Guard", 3, 3);
    }
    NaviMapEntry* here = nullptr;
    NaviMapEntry* there = nullptr;
    CNavi_Link* out = nullptr;
    CNavi_Object* guard = nullptr;
};

} // namespace

TEST_F(NaviSnapshotTest, AnEmptyManagerWritesOnlyTheFixedRecords)
{
    // The graph has maps here, but no destination, route or result is set. The order counts too:
    // 8012 comes after 8023, just before the closing record.
    const std::vector<std::uint16_t> expected { 8000, 8002, 8003, 8004, 8005, 8009, 8010, 8011, 8013, 8014, 8016,
        8017, 8018, 8019, 8020, 8023, 8012, 8001 };
    EXPECT_EQ(NaviSnapshotTags(navi.WriteSnapshot()), expected);
}

TEST_F(NaviSnapshotTest, DestinationsRouteAndOptionsComeBack)
{
    NaviRequest request;
    request.mapName = "there";
    request.kind = NaviDestination::kNpc;
    request.x = 3;
    request.y = 3;
    request.options = 5;
    request.quiet = 1;
    guard->AddPass({ out, 4 }); // the link entering the NPC's map, with its walk to the NPC
    navi.SetDestination(request);
    ASSERT_EQ(navi.GetRouteLinkCount(), 1u);
    // Searching after the request puts results and the search text into the same block as the
    // route.
    ASSERT_TRUE(navi.Search("Guard", 0, 1));
    const std::vector<std::uint8_t> block = navi.WriteSnapshot();

    CNavigationMgr other;
    auto copyHere = std::make_unique<NaviMapEntry>(0, 5001, "here", "", 10, 10);
    auto copyThere = std::make_unique<NaviMapEntry>(1, 5001, "there", "", 10, 10);
    copyHere->AddLink(std::make_unique<CNavi_Link>(200, 0, "x", "", copyHere.get(), 6, 6, copyThere.get(), 1, 1));
    copyThere->AddNpc(std::make_unique<CNavi_Object>(100, 55, "Guard", "", copyThere.get(), 3, 3));
    // Taken before the move below, which leaves copyThere null.
    NaviMapEntry* otherThere = copyThere.get();
    other.Graph().AddMap(std::move(copyHere));
    other.Graph().AddMap(std::move(copyThere));
    // The return value is the number of bytes read, here the whole block.
    EXPECT_EQ(other.ReadSnapshot(block), static_cast<std::int32_t>(block.size()));
    ASSERT_EQ(other.GetRouteLinkCount(), 1u);
    EXPECT_EQ(other.GetSavedDestination().kind, NaviDestination::kNpc);
    // The destination points at the NPC of the second graph, not at the one the block was written
    // from.
    EXPECT_EQ(other.GetSavedDestination().object, otherThere->Npcs()[0].get());
    EXPECT_EQ(other.GetResultEntryCount(), navi.GetResultEntryCount());
    EXPECT_EQ(other.GetSearchText(), "Guard");
    const std::vector<std::uint8_t> again = other.WriteSnapshot();
    EXPECT_EQ(NaviSnapshotTags(again), NaviSnapshotTags(block));

    // An NPC of another name on the stored cell is not the stored one.
    CNavigationMgr renamed;
    auto map = std::make_unique<NaviMapEntry>(0, 5001, "there", "", 10, 10);
    map->AddNpc(std::make_unique<CNavi_Object>(100, 55, "Baker", "", map.get(), 3, 3));
    renamed.Graph().AddMap(std::move(map));
    renamed.ReadSnapshot(block);
    EXPECT_FALSE(renamed.GetSavedDestination().HasEntry());
}

TEST_F(NaviSnapshotTest, ScrollsInARouteAreNotRestored)
{
    // The scroll has no map to leave from, just a target, unlike the link from "here" that reaches
    // the same map.
    auto scroll = std::make_unique<CNavi_Link>(CNavi_Link::kScroll, 0, "Fire", "", nullptr, 0, 0, there, 4, 4);
    navi.Graph().AddScroll(std::move(scroll));
    NaviRequest request;
    request.mapName = "there";
    request.kind = NaviDestination::kMap;
    // Option 2 lets the route use scrolls; the check below makes sure that one was chosen.
    request.options = 2;
    request.quiet = 1;
    navi.SetDestination(request);
    ASSERT_EQ(navi.GetRouteLink(0)->GetKind(), CNavi_Link::kScroll);
    CNavigationMgr other;
    other.Graph().AddMap(std::make_unique<NaviMapEntry>(0, 5001, "there", "", 10, 10));
    other.ReadSnapshot(navi.WriteSnapshot());
    EXPECT_EQ(other.GetRouteLinkCount(), 0u);
    EXPECT_EQ(other.GetRouteIndex(), -1); // a step beyond the restored route is dropped
}

// The current destination of a guided step is the route link to use next; it is stored as its
// kind alone and comes back as that kind, which cannot be saved.
TEST_F(NaviSnapshotTest, ARouteLinkDestinationComesBackAsARouteLink)
{
    std::vector<std::uint8_t> block;
    MakeReplayBlock(block, 8000, {});
    MakeReplayValueBlock(block, 8007, NaviDestination::kLink);
    MakeReplayBlock(block, 8001, {});
    navi.ReadSnapshot(block);
    EXPECT_EQ(navi.GetDestinationKind(), NaviDestination::kLink);
    EXPECT_EQ(navi.SaveDestination(), -92);
}

TEST_F(NaviSnapshotTest, BadBlocksStopCleanly)
{
    // A block that is empty or does not open with 8000 is refused with -1, while later errors
    // still return a byte count.
    EXPECT_EQ(navi.ReadSnapshot({}), -1);
    std::vector<std::uint8_t> other;
    MakeReplayBlock(other, 8002, {});
    EXPECT_EQ(navi.ReadSnapshot(other), -1);

    std::vector<std::uint8_t> block;
    MakeReplayBlock(block, 8000, {});
    const std::uint8_t two[] = { 2 };
    MakeReplayBlock(block, 8002, two);
    // These three values are out of range. The read still succeeds, and the guide state, search
    // kind and route index end up as reset, 0 and -1.
    MakeReplayValueBlock(block, 8012, std::int32_t { 7 });
    MakeReplayValueBlock(block, 8014, std::int32_t { 9 });
    MakeReplayValueBlock(block, 8020, std::int32_t { 3 });
    // Marks the block without its closing record, so that a broken record can be appended in its
    // place below.
    const std::size_t beforeEnd = block.size();
    MakeReplayBlock(block, 8001, {});
    EXPECT_EQ(navi.ReadSnapshot(block), static_cast<std::int32_t>(block.size()));
    EXPECT_EQ(navi.GetGuideState(), CNavigationMgr::kGuideReset);
    EXPECT_EQ(navi.GetSearchKind(), 0);
    EXPECT_EQ(navi.GetRouteIndex(), -1);
    const std::vector<std::uint8_t> written = navi.WriteSnapshot();
    // The empty 8000 record takes 6 bytes and the header of 8002 another 6, so its content is at
    // 12. It was read as 2 and is written as 1.
    EXPECT_EQ(written[6 + 6], 1); // the services flag is a clean 1

    // A record whose length runs past the block ends the read; a lying object stops inside.
    std::vector<std::uint8_t> lying(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(beforeEnd));
    ByteWriter head;
    // Four bytes follow a length of 0xFFFFFFF0. Added to a 32-bit position of 16 or more, that
    // length would wrap round to a small number and seem to fit.
    head.U16(8007).U32(0xFFFFFFF0).U32(2);
    lying.insert(lying.end(), head.Data().begin(), head.Data().end());
    EXPECT_EQ(navi.ReadSnapshot(lying), static_cast<std::int32_t>(lying.size()));
    ByteWriter object;
    // The name claims 0xFFFF bytes and two follow. Both readers get the same bytes, and neither
    // returns a partly read object.
    object.U32(2).U32(100).U32(0).U32(3).U32(3).U16(0xFFFF).Bytes("Gu");
    EXPECT_FALSE(navi.ReadDestination(object.Data()).HasEntry());
    EXPECT_EQ(navi.ReadLink(object.Data()), nullptr);
}
