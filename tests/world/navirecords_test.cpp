// The stored forms of search results and of the guide's objects and links: what is written
// reads back, and bytes that break off or lie are refused without reading past them.
#include "nlib/replayblock.h"
#include "world/navirecords.h"

#include <gtest/gtest.h>

TEST(NaviRecords, ObjectAndLinkRecordsReadBackAndEveryCutIsRefused)
{
    const SNaviLinkRecord link { { 200, 7, 6, 5, "west gate", "", "here" }, 1, 2, "there" };
    const std::vector<std::uint8_t> bytes = WriteNaviLinkRecord(link);
    ASSERT_EQ(ReadNaviLinkRecord(bytes), link);
    ASSERT_EQ(ReadNaviObjectRecord(bytes), link.object); // a link begins with its object
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        EXPECT_FALSE(ReadNaviLinkRecord(std::span(bytes).first(cut))) << cut;
    }
}

TEST(NaviRecords, ResultBlocksKeepWhatTheirFieldsHold)
{
    const std::string fits(19, 'm');
    const std::vector<SNaviResultRecord> records { { 0, fits, 10, 20, "a cell" },
        { 1, std::string(20, 'x'), 0, 0, "no room for the terminating zero" }, { 1, "town", -1, -1, "" } };
    const std::vector<std::uint8_t> block = WriteNaviResultBlock(records);
    const auto read = ReadNaviResultBlock(block);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, (std::vector<SNaviResultRecord> { records[0], records[2] }));

    EXPECT_FALSE(ReadNaviResultBlock({}));
    EXPECT_TRUE(WriteNaviResultBlock({}).empty());
    // A count beyond the records and a cut inside the last text keep the whole records only.
    std::vector<std::uint8_t> lying = block;
    lying[0] = 0xFF;
    lying.pop_back();
    lying.pop_back();
    const auto partial = ReadNaviResultBlock(lying);
    ASSERT_TRUE(partial);
    EXPECT_EQ(*partial, (std::vector<SNaviResultRecord> { records[0] }));
}

TEST(NaviRecords, ASectionWalkSaysWhetherItsEndBlockCame)
{
    std::vector<std::uint8_t> section;
    MakeReplayBlock(section, 40, {});
    MakeReplayValueBlock(section, 42, std::int32_t { 5 });
    std::vector<std::uint8_t> ended = section;
    MakeReplayBlock(ended, 41, {});
    std::vector<std::uint8_t> more = ended;
    MakeReplayBlock(more, 43, {});
    struct Case {
        const std::vector<std::uint8_t>& data;
        std::int64_t offset;
        bool ended;
    };
    const Case cases[] = { { section, std::int64_t(section.size()), false },
        { ended, std::int64_t(ended.size()), true }, { more, std::int64_t(ended.size()), true } };
    for (const Case& c : cases) {
        int applied = 0;
        const SReplaySectionRead read = WalkReplaySection(c.data, 40, [&](std::uint16_t, auto) { ++applied; });
        EXPECT_EQ(read.offset, c.offset);
        EXPECT_EQ(read.ended, c.ended);
        EXPECT_EQ(applied, 1);
    }
    EXPECT_EQ(WalkReplaySection(section, 41, [](std::uint16_t, auto) {}).offset, -1);
}
