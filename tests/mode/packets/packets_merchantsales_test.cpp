/*
 * Feeds shop, buying-store, cash-shop and bargain packets to the game mode and checks which
 * windows, messages, chat lines and sounds follow. The recording host writes these calls to one
 * log, so an expected vector checks their order as well as their content. RecordValues has to run
 * before a packet whose message values matter; it adds indented lines beneath the calls. Lasting
 * results are read from the global client state, which carries over between the steps of a test,
 * so later steps build on earlier ones.
 */
#include "appbase/soundmgr.h"
#include "gamedata/serverlistlimits.h"
#include "mode/game/handlerwindows.h"
#include "shopbookingfixture.h"
#include "ui/window/uiwindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes the place of window 41 when a shop-open result asks for the list to be printed. It writes
// to the same host log as the other calls, which shows that printing falls between making and
// deleting the window.
class SaleListTestWindow final : public UIWindow, public IShopListPrinter {
public:
    explicit SaleListTestWindow(CRecordingGameHost& host) : m_host(host) { }
    void PrintShopList() override { m_host.Log("print list"); }

private:
    CRecordingGameHost& m_host;
};

class MerchantSalePacketsTest : public ShopBookingFixture {
protected:
    void SetUp() override
    {
        ShopBookingFixture::SetUp();
        // Sounds go into the host log too, so their place among the window calls is checked.
        mode->playSkillWave = [this](const SWaveRequest& wave) { host.Log("wave " + std::string(wave.waveName)); };
    }
    // Records the values of the window messages that carry them.
    void RecordValues()
    {
        // For message 23 to windows 257 and 258 the first value is the address of an SItemInfo, so
        // it is read during the call itself. Message 23 to other windows adds no value line; other
        // messages add their first three values.
        host.onWindowMsg = [this](int id, int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t v3, std::intptr_t) {
            if (message == 23 && (id == 257 || id == 258)) {
                const auto* item = reinterpret_cast<const SItemInfo*>(v1);
                host.Log("  log " + item->m_itemId + " x" + std::to_string(item->m_count) + " $"
                    + std::to_string(item->m_price) + " from " + std::to_string(v2) + " at " + std::to_string(v3));
            } else if (message != 23) {
                host.Log("  " + std::to_string(v1) + " " + std::to_string(v2) + " " + std::to_string(v3));
            }
            // The own shop's close button deletes the window, as the real one does.
            if (id == 45 && message == 6 && v1 == 184) {
                host.existingWindows.erase(id);
            }
        };
    }
    // A cash shop tab list (0x08CA) of `records` items from item id `firstId`, the count field
    // saying `count`.
    static ByteWriter CashTab(std::int16_t count, std::int16_t tabNumber, int records, int firstId = 501)
    {
        ByteWriter body;
        body.I16(count).I16(tabNumber);
        for (int n = 0; n < records; ++n) {
            // Prices rise by 100 from record to record, so the second record costs 200 and a
            // misplaced one shows up.
            body.I32(firstId + n).I32(100 * (n + 1));
        }
        return ListPacket(0x08CA, body);
    }
    SaleListTestWindow printer { host };
};

TEST_F(MerchantSalePacketsTest, SellingTheLastItemClosesTheOwnShop)
{
    g_clientState.AddMyShopItem(Item(5, 501, 0, 2));
    host.existingWindows = { 40, 45 };
    RecordValues();
    const std::string name = Item(5, 501, 0, 1).GetFullName();
    // The fields are index 5, count 2, buyer, time and money. The 3000 is logged whole as the
    // price, not divided by the two pieces sold.
    const ByteWriter sale = ByteWriter().U16(0x09E5).U16(5).I16(2).U32(150001).U32(1700000000).I32(3000);
    EXPECT_EQ(Run(sale),
        (std::vector<std::string> { "make 257", "window 257 msg 23", "  log 501 x2 $3000 from 150001 at 1700000000",
            "manager msg 3", "chat FFFF64 m231 " + name + " 2", "window 40 msg 23", "chat 00FF00 m311",
            "window 45 msg 23", "window 45 msg 6", "  184 0 0", "wave effect\\ef_steal.wav" }));
    EXPECT_EQ(g_clientState.GetMyShopItemCount(), 0);

    // The older notice logs money and buyer 0; an unknown index still logs, the sound is off.
    g_clientState.AddMyShopItem(Item(6, 502, 0, 9));
    g_clientState.m_noSoundEffectInItemSellWnd = 0;
    host.log.clear();
    mode->RecordVendingSale(77, 4, 1, 0, 0);
    // No shop item has index 4, so the logged item id is empty, leaving two spaces before x1.
    // Entry 2 is the value line that follows the make and message calls.
    EXPECT_EQ(host.log[2], "  log  x1 $0 from 0 at 77");
    EXPECT_EQ(host.Find("wave effect\\ef_steal.wav"), -1);
    EXPECT_EQ(host.Find("chat 00FF00 m311"), -1);
    EXPECT_EQ(g_clientState.GetMyShopItemAt(0).m_count, 9);
}

TEST_F(MerchantSalePacketsTest, BuyingStoreSaleTouchesTheStoreWindowOnlyWhenOpen)
{
    g_clientState.AddMyShopItem(Item(1, 601, 0, 5));
    host.existingWindows = { 8 };
    RecordValues();
    // This packet names the item by its id 601, not by an index. The 900 shows up nowhere in the
    // log because window 176 is not open.
    const ByteWriter sale = ByteWriter().U16(0x09E6).U32(601).I16(2).I32(40).I32(900).U32(150002).U32(1700000001);
    EXPECT_EQ(Run(sale),
        (std::vector<std::string> {
            "make 258", "window 258 msg 23", "  log 601 x2 $40 from 150002 at 1700000001", "window 8 msg 23" }));
    // 5 wanted less 2 bought leaves 3, which the next packet uses up.
    EXPECT_EQ(g_clientState.GetMyShopItemAt(0).m_count, 3);

    host.existingWindows = { 176 };
    const ByteWriter last = ByteWriter().U16(0x09E6).U32(601).I16(3).I32(40).I32(780).U32(150002).U32(1700000002);
    const std::vector<std::string> log = Run(last);
    // Skips the make, message and value lines of window 258, which the first sale has already
    // checked.
    const std::vector<std::string> tail(log.begin() + 3, log.end());
    EXPECT_EQ(tail,
        (std::vector<std::string> { "window 176 msg 119", "  780 0 0", "window 176 msg 23", "wave effect\\ef_steal.wav",
            "window 176 msg 6", "  184 0 0" }));
}

TEST_F(MerchantSalePacketsTest, AnotherBuyingStoreFillsItsWindows)
{
    RecordValues();
    ByteWriter body;
    body.U32(150003).U32(88).I32(5000);
    // Each record is price, count, a one-byte type and item id: 4 + 2 + 1 + 4 = 11 bytes.
    body.I32(100).I16(3).U8(0).I32(501).I32(200).I16(1).U8(2).I32(1201);
    ByteWriter packet = ListPacket(0x0818, body);
    // The body is 12 bytes plus two records of 11, 34 in all, and ListPacket puts 4 more in front.
    EXPECT_EQ(packet.Size(), 38u);
    EXPECT_EQ(Run(packet),
        (std::vector<std::string> { "make 177", "window 177 msg 23", "window 177 msg 28", "  150003 0 0",
            "window 177 msg 119", "  5000 0 0", "make 178", "window 178 msg 23", "window 178 msg 28", "  150003 88 0",
            "make 179", "window 179 msg 23" }));
    ASSERT_EQ(g_clientState.GetMerchantItemCount(), 2);
    // The second record sits at position 1 but has index 2.
    EXPECT_EQ(g_clientState.GetMerchantItemAt(1).m_index, 2);
    EXPECT_EQ(g_clientState.GetMerchantItemAt(1).ItemIdNumber(), 1201);
    EXPECT_EQ(mode->npcDialogOpen, 1);
    // A 39th byte is no record.
    body.U8(7);
    Run(ListPacket(0x0818, body));
    EXPECT_EQ(g_clientState.GetMerchantItemCount(), 2);
}

TEST_F(MerchantSalePacketsTest, BuyingStoreSignCarriesItsTitleEndedAtItsField)
{
    // The title fills its 80 bytes and leaves no room for a closing zero, so a reader that looked
    // for one would run past the field.
    const std::string title(80, 'T');
    Deliver(ByteWriter().U16(0x0814).U32(kActorWorldStrangerId).Fixed(title, 80).Data());
    ASSERT_EQ(actors[2]->texts.size(), 1u);
    EXPECT_EQ(actors[2]->texts[0], title);
    EXPECT_EQ(actorLog.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the text after the message number is left open.
    EXPECT_EQ(actorLog[0].rfind("msg 141 ", 0), 0u);
}

TEST_F(MerchantSalePacketsTest, ShopOpenResultOpensOrUndoesTheShop)
{
    // The host hands this object out as window 41, so the print call lands in the log.
    host.windowObjects[41] = &printer;
    EXPECT_EQ(Run(ByteWriter().U16(0x0A28).U8(0)),
        (std::vector<std::string> { "make 45", "window 45 msg 23", "make 41", "print list", "delete 41" }));
    EXPECT_EQ(mode->npcDialogOpen, 1);
    // Result 2 makes no host call at all.
    EXPECT_TRUE(Run(ByteWriter().U16(0x0A28).U8(2)).empty());

    g_clientState.AddMyShopItem(Item(1, 501, 0, 1));
    std::vector<std::string> log = Run(ByteWriter().U16(0x0A28).U8(1));
    // Only the last four calls are compared. The shop list must have an item beforehand, or the
    // count of 0 below would prove nothing.
    EXPECT_EQ(std::vector<std::string>(log.end() - 4, log.end()),
        (std::vector<std::string> { "delete 43", "delete 44", "box 메시지 280x120 m2639", "delete 41" }));
    EXPECT_EQ(g_clientState.GetMyShopItemCount(), 0);
    EXPECT_EQ(mode->npcDialogOpen, 0);
    log = Run(ByteWriter().U16(0x0A28).U8(3));
    EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()),
        (std::vector<std::string> { "delete 41", "chat 0000FF m3229" }));
}

TEST_F(MerchantSalePacketsTest, ItemChoiceListKeepsTheItemsOfItsType)
{
    // Index 2 is left out as the current ammunition and index 0 as no valid place. Type 3 takes
    // the other three items, while types 1 and 2 take one each.
    g_clientState.m_itemList = { Item(1, 994, 3, 5), Item(2, 995, 3, 5), Item(3, 501, 0, 5), Item(0, 996, 3, 1),
        Item(4, 990, 3, 1) };
    g_clientState.m_ammoIndex = 2;
    const auto goods = [] {
        std::vector<int> indexes;
        for (int n = 0; n < g_clientState.GetShopGoodsCount(); ++n) {
            indexes.push_back(g_clientState.GetShopGoodsAt(n).m_index);
        }
        return indexes;
    };
    RecordValues();
    EXPECT_EQ(Run(ByteWriter().U16(0x07E3).I32(1)),
        (std::vector<std::string> { "make 160", "window 160 msg 36", "  1 0 0", "window 160 msg 23", "make 161",
            "window 161 msg 23" }));
    EXPECT_EQ(goods(), (std::vector<int> { 1 }));
    EXPECT_EQ(g_clientState.GetShopGoodsAt(0).m_price, 1);
    EXPECT_EQ(g_clientState.GetShopGoodsAt(0).m_salePrice, 2);
    Run(ByteWriter().U16(0x07E3).I32(2));
    // The list is replaced by each packet: index 1 from the request before is gone.
    EXPECT_EQ(goods(), (std::vector<int> { 4 }));
    Run(ByteWriter().U16(0x07E3).I32(3));
    EXPECT_EQ(goods(), (std::vector<int> { 1, 3, 4 }));
}

TEST_F(MerchantSalePacketsTest, CashTabItemsAndSaleCounts)
{
    const auto tab
        = [](std::int16_t count, std::int16_t tabNumber, int records) { return CashTab(count, tabNumber, records); };
    EXPECT_TRUE(Run(tab(2, 3, 2)).empty());
    ASSERT_EQ(g_clientState.GetCashShopTabCount(3), 2);
    const SItemInfo second = g_clientState.GetCashShopItemAt(3, 1);
    EXPECT_EQ(second.m_saleState, 3);
    // A cash shop item has no place in the inventory, hence index -1.
    EXPECT_EQ(second.m_index, -1);
    EXPECT_EQ(second.m_itemType, 4);
    EXPECT_EQ(second.m_salePrice, 200);
    EXPECT_EQ(second.GetAuxText(), second.GetBaseName());
    Run(tab(5, 8, 1)); // the count lies: only the record present is read
    ASSERT_EQ(g_clientState.GetCashShopTabCount(8), 1);
    EXPECT_EQ(g_clientState.GetCashShopItemAt(8, 0).m_saleState, -1);
    Run(tab(1, 12, 1));
    // A negative count reads no record, although one is present.
    Run(tab(-1, 4, 1));
    EXPECT_EQ(g_clientState.GetCashShopTabCount(4), 0);

    // No tab holds item 777, so its sale count is dropped without a call.
    EXPECT_TRUE(Run(ByteWriter().U16(0x09C4).U32(777).U32(3)).empty());
    host.existingWindows = { 318 };
    EXPECT_EQ(Run(ByteWriter().U16(0x09C4).U32(501).U32(3)), (std::vector<std::string> { "window 318 msg 23" }));
    EXPECT_EQ(g_clientState.FindCashShopItem(8, 501)->m_count, 3);
}

// The tab lists take every list packet until a shop packet empties them: each tab keeps what its
// longest packet carries and no more.
TEST_F(MerchantSalePacketsTest, EachCashTabStopsAtItsBound)
{
    constexpr int kFull = int(kMaxCashShopTabItems);
    Run(CashTab(std::int16_t(kFull), 3, kFull));
    // Tab 3 is already full, so these five are dropped and its last id stays 501 + kFull - 1. The
    // same five fit in tab 4, which shows that the bound counts per tab.
    Run(CashTab(5, 3, 5, 90000));
    Run(CashTab(5, 4, 5, 90000));
    ASSERT_EQ(g_clientState.GetCashShopTabCount(3), kFull);
    EXPECT_EQ(g_clientState.GetCashShopItemAt(3, kFull - 1).ItemIdNumber(), 501 + kFull - 1);
    EXPECT_EQ(g_clientState.GetCashShopTabCount(4), 5);
}

TEST_F(MerchantSalePacketsTest, BargainAnswersReachOnlyAnOpenTool)
{
    EXPECT_TRUE(Run(ByteWriter().U16(0x09AD).I16(0).U32(501).I32(70)).empty());
    host.existingWindows = { 252 };
    RecordValues();
    // Entry 1 is the value line under the window message. A result of 1 replaces the item id with
    // 0, while result 0 passes 501 on; the leading 0, 1 or 2 tells the three answers apart.
    EXPECT_EQ(Run(ByteWriter().U16(0x09AD).I16(1).U32(501).I32(70))[1], "  0 0 70");
    EXPECT_EQ(Run(ByteWriter().U16(0x09AD).I16(0).U32(501).I32(70))[1], "  0 501 70");
    EXPECT_EQ(Run(ByteWriter().U16(0x09AF).I16(2))[1], "  1 2 0");
    EXPECT_EQ(Run(ByteWriter().U16(0x09B1).I16(1))[1], "  2 1 0");
}

} // namespace
