/*
 * Checks the packets of the store search: its opening, its result pages and its failures. Pages
 * are built by one helper and gather in a search state that is part of the global client state,
 * which is cleared before and after each test. Whether window 181 exists decides who is told about
 * a page, but not whether its results are kept. The tests run a packet and compare the host log it
 * returns, then look at the stored state.
 */
#include "gamedata/serverlistlimits.h"
#include "infopacketfixture.h"
#include "support/bytewriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class StoreSearchPacketsTest : public InfoPacketFixture {
protected:
    void SetUp() override
    {
        InfoPacketFixture::SetUp();
        g_clientState.m_storeSearch = SStoreSearchState {};
    }
    void TearDown() override
    {
        g_clientState.m_storeSearch = SStoreSearchState {};
        InfoPacketFixture::TearDown();
    }
    // A result page: the flags, the searches left and whole records, plus `extraBytes` of a
    // record that is not whole.
    static std::vector<std::uint8_t> Results(std::uint8_t firstPage, int records, std::size_t extraBytes = 0)
    {
        ByteWriter packet;
        // The fixed part is 7 bytes: id, length, first-page flag, more-pages flag and searches
        // left. A record is 141: 100 up to the refine level, 16 for four cards and 25 for five
        // options of 5 bytes.
        packet.U16(0x0836).U16(static_cast<std::uint16_t>(7 + records * 141 + extraBytes)).U8(firstPage).U8(1).U8(4);
        for (int n = 0; n < records; ++n) {
            // Store ids count up from 100, so the records of one page can be told apart.
            packet.U32(100 + n).U32(2000001).Fixed("Cheap potions", 80).U32(501).U8(0).I32(-5).I16(3).U8(7);
            packet.U32(4001).U32(0).U32(4002).U32(0);
            // Options: the first and third are set, the second empty.
            packet.U16(10).U16(11).U8(1).U16(0).U16(0).U8(0).U16(30).U16(31).U8(3).U16(0).U16(0).U8(0).U16(0).U16(0).U8(0);
        }
        // The extra zeros are counted in the length above, so the packet is well framed and just
        // its last record is cut short.
        return packet.Zeros(extraBytes).Data();
    }
};

TEST_F(StoreSearchPacketsTest, TheOpeningStoresTheSearchValues)
{
    EXPECT_EQ(Run(ByteWriter().U16(0x083A).U16(1).U8(9).Data()), std::vector<std::string> { "make 181" });
    // The two values are stored from the packet that also opens the window, so the window can find
    // them there.
    EXPECT_EQ(g_clientState.m_storeSearch.kind, 1);
    EXPECT_EQ(g_clientState.m_storeSearch.searchesLeft, 9u);
}

TEST_F(StoreSearchPacketsTest, ResultRecordsBecomeEntries)
{
    Run(Results(0, 1));
    const SStoreSearchState& search = g_clientState.m_storeSearch;
    // Must hold before the reference below is taken, because indexing an empty list is undefined.
    ASSERT_EQ(search.results.size(), 1u);
    const SStoreSearchEntry& entry = search.results[0];
    EXPECT_EQ(entry.storeId, 100u);
    EXPECT_EQ(entry.accountId, 2000001u);
    EXPECT_EQ(entry.shopTitle, "Cheap potions");
    // The price is signed: -5 has to survive and not turn into a huge number.
    EXPECT_EQ(entry.price, -5);
    EXPECT_EQ(entry.count, 3);
    EXPECT_EQ(entry.item.GetItemId(), 501);
    // No field of the record supplies this 1; items found by a search count as identified.
    EXPECT_EQ(entry.item.m_isIdentified, 1);
    EXPECT_EQ(entry.item.m_refineLevel, 7);
    // Empty card slots keep their place, while empty options are dropped and the later ones move
    // up: the third option of the record ends at index 1.
    EXPECT_EQ(entry.item.m_cards, (std::array<int, 4> { 4001, 0, 4002, 0 }));
    ASSERT_EQ(entry.item.m_optionCount, 2) << "two options have an id";
    EXPECT_EQ(entry.item.m_options[0], (SItemOption { 10, 11, 1 }));
    EXPECT_EQ(entry.item.m_options[1], (SItemOption { 30, 31, 3 }));
    EXPECT_EQ(search.morePages, 1);
    EXPECT_EQ(search.searchesLeft, 4u);
}

// Pages add to the list until a first page empties it; only a window that was open when the
// page came is told, results are stored either way.
TEST_F(StoreSearchPacketsTest, PagesGrowTheListUntilAFirstPage)
{
    struct Case {
        std::uint8_t firstPage;
        int records;
        std::size_t extraBytes;
        bool windowOpen;
        std::size_t listSize;
        std::vector<std::string> log;
    };
    // The cases build on each other's list. The first page has 7 + 141 + 140 = 288 bytes, one
    // short of two records, so one is stored; the next adds two, making 3, and the third makes 4.
    // An empty first page then brings the list to 0, and the last case stores its record although
    // the window is closed.
    const Case cases[] = {
        { 0, 1, 140, false, 1, {} }, // total length 288: one whole record
        { 0, 2, 0, false, 3, {} }, // 289: two
        { 0, 1, 0, true, 4, { "window 181 msg 60" } },
        { 1, 0, 0, true, 0, { "window 181 msg 60", "window 181 msg 60" } },
        { 1, 1, 0, false, 1, {} },
    };
    std::vector<std::intptr_t> pageValues;
    // Collects the second value of each window message. The page with a record sends 167; the
    // empty first page sends 370 and then 167.
    host.onWindowMsg = [&](int, int, std::intptr_t v1, std::intptr_t v2, std::intptr_t, std::intptr_t) {
        EXPECT_EQ(v1, 1);
        pageValues.push_back(v2);
    };
    for (const Case& c : cases) {
        // Windows stay registered between cases, so the set is emptied before each one.
        host.existingWindows.clear();
        if (c.windowOpen) {
            host.existingWindows.insert(181);
        }
        EXPECT_EQ(Run(Results(c.firstPage, c.records, c.extraBytes)), c.log) << c.listSize;
        EXPECT_EQ(g_clientState.m_storeSearch.results.size(), c.listSize);
    }
    EXPECT_EQ(pageValues, (std::vector<std::intptr_t> { 167, 370, 167 }));
}

// A server that pages on for ever fills the list only to its bound; a first page starts again.
TEST_F(StoreSearchPacketsTest, PagesStopAtTheListsBound)
{
    // A page of 400 records is 7 + 400 * 141 = 56407 bytes, which still fits the 16-bit length.
    // Three such pages offer 1200 results, more than the list may hold.
    for (int page = 0; page < 3; ++page) {
        Run(Results(0, 400));
    }
    EXPECT_EQ(g_clientState.m_storeSearch.results.size(), kMaxStoreSearchResults);
    // The full list does not block a first page: it is emptied before the two new records are
    // added.
    Run(Results(1, 2));
    EXPECT_EQ(g_clientState.m_storeSearch.results.size(), 2u);
}

TEST_F(StoreSearchPacketsTest, FailuresGoOnlyToAnOpenWindow)
{
    // With window 181 closed the failure leaves no trace in the log.
    EXPECT_TRUE(Run(ByteWriter().U16(0x0837).U8(3).Data()).empty());
    host.existingWindows.insert(181);
    // Starts at a value the packet does not carry, so a callback that never ran cannot pass for
    // the expected 3.
    std::intptr_t code = -1;
    host.onWindowMsg = [&](int, int, std::intptr_t, std::intptr_t v2, std::intptr_t, std::intptr_t) { code = v2; };
    EXPECT_EQ(Run(ByteWriter().U16(0x0837).U8(3).Data()), std::vector<std::string> { "window 181 msg 60" });
    EXPECT_EQ(code, 3);
}

} // namespace
