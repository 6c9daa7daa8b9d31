/*
 * Checks the barter market's two lists, the goods on offer and the goods picked for purchase, and
 * the parser that turns an item list packet into market entries. A good is identified by its item
 * id together with its price item. The fixture gives each test a fresh global manager and hooks
 * that record which windows are told to refresh. Price totals are a separate result that has to be
 * rebuilt after the purchase list changes.
 */
#include "gamedata/bartermarketitemmgr.h"
#include "scopedhooks.h"
#include "support/bytewriter.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// Shared by all tests through the hook, so the fixture clears it before each one.
std::vector<int> s_refreshedWindows;

SGameDataHooks BarterWindowHooks()
{
    SGameDataHooks hooks;
    hooks.sendWindowMsg = [](int windowId, int message, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) {
        EXPECT_EQ(message, 23);
        s_refreshedWindows.push_back(windowId);
        return true;
    };
    return hooks;
}

// A stock of -1 marks the good as unlimited.
SBarterMarketEntry BarterEntry(const char* itemId, int stock, int priceItemId, int priceAmount, int weight = 0)
{
    SBarterMarketEntry entry;
    entry.itemIdText = itemId;
    entry.stock = stock;
    entry.priceItemId = priceItemId;
    entry.priceAmount = priceAmount;
    entry.unitWeight = weight;
    return entry;
}

// Leaves the price amount and the weight at their defaults, so tests that need either must set it
// afterwards.
SBarterItem BarterGood(const char* itemId, int priceItemId, int quantity)
{
    SBarterItem good;
    good.item.m_itemId = itemId;
    good.priceItemId = priceItemId;
    good.item.m_count = quantity;
    return good;
}

class BarterMarket : public ::testing::Test {
protected:
    BarterMarket()
    {
        s_refreshedWindows.clear();
        CBarterMarketItemMgr::CreateInstance();
    }
    ~BarterMarket() override { CBarterMarketItemMgr::DestroyInstance(); }

    CBarterMarketItemMgr& mgr() { return *g_BarterMarketItemMgr; }

    // Members are built before the constructor's body runs and destroyed after the destructor's
    // body, so the hooks are in place while the manager is created and destroyed.
    ScopedGameDataHooks hooks { BarterWindowHooks() };
};

TEST_F(BarterMarket, UnlimitedStockNeverChanges)
{
    mgr().AddMarketItem(BarterEntry("501", -1, 900, 2));
    mgr().TakeFromMarket(BarterGood("501", 900, 5));
    mgr().ReturnToMarket(BarterGood("501", 900, 5));
    ASSERT_EQ(mgr().GetMarketItemList().size(), 1u);
    // Taking 5 from a stock of -1 and returning 5 both leave it at -1.
    EXPECT_EQ(mgr().GetMarketStock("501", 900), -1);
    EXPECT_TRUE(mgr().GetMarketItemList().front().unlimited);
    EXPECT_TRUE(s_refreshedWindows.empty());
    SBarterItem picked = mgr().GetMarketItemList().front();
    picked.item.m_count = 5;
    mgr().AddToPurchase(picked);
    mgr().AddToPurchase(picked);
    EXPECT_EQ(mgr().GetPurchaseCount("501", 900), 10) << "picked from an unlimited good";

    // The same item for another price item is another good.
    mgr().AddMarketItem(BarterEntry("501", 10, 901, 2));
    // Only the good priced in item 901 is touched: 10 less 4 leaves 6.
    mgr().TakeFromMarket(BarterGood("501", 901, 4));
    EXPECT_EQ(mgr().GetMarketStock("501", 901), 6);
}

TEST_F(BarterMarket, TakingSkipsAnUnlimitedFirstGoodAndErasesAtZero)
{
    mgr().AddMarketItem(BarterEntry("501", -1, 900, 2));
    mgr().AddMarketItem(BarterEntry("501", 3, 900, 2));
    // The search passes over the unlimited good and takes from the second one, whose stock drops
    // from 3 to 2. No refresh is sent while some stock remains.
    mgr().TakeFromMarket(BarterGood("501", 900, 1));
    EXPECT_EQ(mgr().GetMarketItemList().back().item.m_count, 2);
    mgr().TakeFromMarket(BarterGood("777", 900, 1));
    EXPECT_TRUE(s_refreshedWindows.empty()) << "a missing good changes and refreshes nothing";
    // Takes the last 2, so the good is erased and window 334 is refreshed once. Emptying the
    // purchase list below does the same for window 335.
    mgr().TakeFromMarket(BarterGood("501", 900, 2));
    EXPECT_EQ(mgr().GetMarketItemList().size(), 1u);
    EXPECT_EQ(s_refreshedWindows, std::vector<int> { 334 });

    mgr().AddToPurchase(BarterGood("501", 900, 2));
    mgr().TakeFromPurchase(BarterGood("501", 900, 2));
    EXPECT_EQ(mgr().GetItemListCount(), 0);
    EXPECT_EQ(s_refreshedWindows, (std::vector<int> { 334, 335 }));
}

TEST_F(BarterMarket, MovesRefuseQuantitiesOfZeroOrLessAndSaturate)
{
    mgr().AddMarketItem(BarterEntry("501", 10, 900, 2));
    // A negative quantity must not turn a move around: taking -5 from a stock of 10 would
    // otherwise raise it to 15.
    for (const int quantity : { 0, -5 }) {
        mgr().AddToPurchase(BarterGood("501", 900, quantity));
        mgr().TakeFromMarket(BarterGood("501", 900, quantity));
        mgr().ReturnToMarket(BarterGood("501", 900, quantity));
        mgr().TakeFromPurchase(BarterGood("501", 900, quantity));
    }
    EXPECT_EQ(mgr().GetItemListCount(), 0);
    EXPECT_EQ(mgr().GetMarketStock("501", 900), 10);

    const int most = std::numeric_limits<int>::max();
    // 10 plus the largest int would overflow, so the stock stops at the largest int.
    mgr().ReturnToMarket(BarterGood("501", 900, most));
    EXPECT_EQ(mgr().GetMarketStock("501", 900), most);
    mgr().ReturnToMarket(BarterGood("502", 900, 3));
    EXPECT_EQ(mgr().GetMarketStock("502", 900), 3) << "a missing good is appended";
}

TEST_F(BarterMarket, TotalsFollowThePurchaseListOnlyOnRebuild)
{
    mgr().AddToPurchase(BarterGood("501", 900, 3));
    mgr().AddToPurchase(BarterGood("502", 800, 1));
    mgr().AddToPurchase(BarterGood("501", 900, 2));
    EXPECT_TRUE(mgr().GetPriceTotals().empty()) << "stale until rebuilt";
    // A copy is needed because Clear empties the list it comes from. The two adds of item 501 have
    // merged by now, so the copy holds 501 with a count of 5 and then 502.
    std::list<SBarterItem> picked = mgr().GetItemList();
    picked.front().priceAmount = 4;
    std::next(picked.begin())->priceAmount = 7;
    mgr().Clear();
    for (SBarterItem& good : picked) {
        mgr().AddToPurchase(good);
    }
    SBarterItem huge = BarterGood("503", 900, 30000);
    huge.priceAmount = std::numeric_limits<int>::max();
    mgr().AddToPurchase(huge);
    // Three goods of the largest count at the largest price pass the 64-bit range: the total
    // stays at its end.
    for (const char* itemId : { "504", "505", "506" }) {
        // Two such goods would still fit, since twice (2^31 - 1) squared is 2^63 - 2^33 + 2; the
        // third one takes the sum past the end.
        SBarterItem largest = BarterGood(itemId, 700, std::numeric_limits<int>::max());
        largest.priceAmount = std::numeric_limits<int>::max();
        mgr().AddToPurchase(largest);
    }
    mgr().RebuildPriceTotals();
    // Totals are kept by price item. For 900 they add 5 goods at 4, which is 20, to 30000 goods at
    // 2147483647; for 800 there is one good at 7.
    const std::map<int, std::int64_t> expected { { 700, std::numeric_limits<std::int64_t>::max() }, { 800, 7 },
        { 900, 20 + std::int64_t(2147483647) * 30000 } };
    EXPECT_EQ(mgr().GetPriceTotals(), expected);
    EXPECT_EQ(mgr().GetPurchaseCount("501", 900), 5);
    EXPECT_EQ(mgr().GetPurchaseCountById("501"), 5);
    EXPECT_TRUE(mgr().IsInPurchaseList("502"));
    // "50" is only the start of the ids in the list, so ids must be compared whole.
    EXPECT_FALSE(mgr().IsInPurchaseList("50"));
}

TEST_F(BarterMarket, WeightsAndQueriesOfMissingGoods)
{
    mgr().AddMarketItem(BarterEntry("501", 10, 900, 2, 15));
    EXPECT_FLOAT_EQ(mgr().GetMarketWeight("501", 900), 15.0f);
    // A missing good has weight -1 but stock 0, so the two queries signal absence differently.
    EXPECT_FLOAT_EQ(mgr().GetMarketWeight("501", 901), -1.0f);
    EXPECT_EQ(mgr().GetMarketStock("9", 900), 0);
    EXPECT_EQ(mgr().GetPurchaseCount("9", 900), 0);
    SBarterItem good = mgr().GetMarketItemList().front();
    good.item.m_count = 3;
    mgr().AddToPurchase(good);
    good.unitWeight = 0.5f;
    // Another price item makes this a second good, so the weights add up as 3 * 15 + 3 * 0.5 =
    // 46.5.
    good.priceItemId = 901;
    mgr().AddToPurchase(good);
    EXPECT_FLOAT_EQ(mgr().GetPurchaseWeight(), 46.5f);
}

// Builds a packet with a 4-byte header, made of an id and the declared length, and 25 bytes for
// each element. The extra amount changes only the declared length and the trailing bytes only the
// real one, so a test can make the two disagree.
std::vector<std::uint8_t> BarterPacket(int elements, int declaredExtra = 0, int trailingBytes = 0)
{
    ByteWriter packet;
    packet.U16(0x0B0E);
    packet.U16(static_cast<std::uint16_t>(4 + 25 * elements + declaredExtra));
    const std::int32_t weights[] = { 15, -15, 100 };
    for (int i = 0; i < elements; ++i) {
        packet.U32(501u + std::uint32_t(i));
        packet.U8(3);
        packet.I32(i == 0 ? -1 : 7);
        packet.I32(900);
        packet.I32(2);
        packet.I32(weights[i % 3]);
        packet.I32(40 + i);
    }
    for (int i = 0; i < trailingBytes; ++i) {
        packet.U8(0xEE);
    }
    return packet.Data();
}

TEST(BarterPacket, ElementsAreReadWhileWholeAndPresent)
{
    const auto entries = ParseBarterItemList(BarterPacket(2, 0, 24));
    ASSERT_EQ(entries.size(), 2u) << "trailing bytes are ignored";
    EXPECT_EQ(entries[0].itemIdText, "501");
    EXPECT_EQ(entries[0].itemType, 3);
    EXPECT_EQ(entries[0].stock, -1);
    EXPECT_EQ(entries[0].priceItemId, 900);
    EXPECT_EQ(entries[0].priceAmount, 2);
    // The packet carries weights in tenths and the division drops the fraction toward zero: 15
    // becomes 1 and -15 becomes -1.
    EXPECT_EQ(entries[0].unitWeight, 1);
    EXPECT_EQ(entries[1].unitWeight, -1);
    EXPECT_EQ(entries[1].index, 41);

    struct SCase {
        std::vector<std::uint8_t> bytes;
        std::size_t entries;
    };
    // Declares 79 bytes but holds 78, so the third element lacks its last byte and only two are
    // read.
    std::vector<std::uint8_t> lyingLength = BarterPacket(3);
    lyingLength.resize(lyingLength.size() - 1);
    std::vector<std::uint8_t> shortPacket = BarterPacket(1);
    shortPacket.resize(28);
    // In each case the smaller of the declared and the real length sets the count: less the 4-byte
    // header, only whole elements of 25 bytes are read. A declared length of 28 therefore gives
    // none although all 29 bytes are there, and one of 254 with 54 bytes present gives two.
    const SCase cases[] = {
        { {}, 0 },
        { shortPacket, 0 },
        { BarterPacket(1, -1), 0 },
        { lyingLength, 2 },
        { BarterPacket(2, 200), 2 },
    };
    for (const SCase& test : cases) {
        EXPECT_EQ(ParseBarterItemList(test.bytes).size(), test.entries) << test.bytes.size();
    }

    // This test has no fixture, so it creates the manager itself and must destroy it at the end.
    // The reference to the first good points into the manager's list and must not be used after
    // that.
    CBarterMarketItemMgr::CreateInstance();
    g_BarterMarketItemMgr->AddMarketItem(entries[0]);
    g_BarterMarketItemMgr->AddMarketItem(entries[1]);
    const SBarterItem& first = g_BarterMarketItemMgr->GetMarketItemList().front();
    EXPECT_EQ(first.item.m_itemId, "501");
    // The good's item gets index 1 here, while the index from the packet is kept in the good's own
    // field, checked below as 41.
    EXPECT_EQ(first.item.m_index, 1);
    EXPECT_EQ(first.item.m_isIdentified, 1);
    EXPECT_TRUE(first.unlimited);
    EXPECT_FLOAT_EQ(first.unitWeight, 1.0f);
    EXPECT_FLOAT_EQ(g_BarterMarketItemMgr->GetMarketItemList().back().unitWeight, -1.0f);
    EXPECT_EQ(g_BarterMarketItemMgr->GetMarketItemList().back().index, 41);
    CBarterMarketItemMgr::DestroyInstance();
}

} // namespace
