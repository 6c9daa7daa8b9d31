/*
 * Shop packets are built byte by byte, handed to the game mode through Run, and judged by the log
 * the host keeps of windows, messages, chat lines and sent bytes. Goods and balances land in the
 * global g_clientState, so the tests also read them back from there. The steps of one test build
 * on each other: goods, balances and window settings made for one packet are still in place for
 * the next. Most expectations are whole logs, so they fix the order of the handlers' calls as well
 * as their content.
 */
#include "mode/game/handlerwindows.h"
#include "shopbookingfixture.h"
#include "ui/window/uiwindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Plays the result window that the para shop handler fills. Returning false is how it reports that
// it is full, and accepted items stay here over several packets so that a test can inspect them
// together.
class ParaResultTestWindow final : public UIWindow, public IParaResultWindow {
public:
    bool AddResultItem(const SItemInfo& item) override
    {
        // The limit counts everything taken so far, not the items of one packet. A test that wants
        // room for three more must therefore set it to items.size() + 3.
        if (items.size() >= capacity) {
            return false;
        }
        items.push_back(item);
        return true;
    }
    // A full window refuses what comes after.
    std::size_t capacity = SIZE_MAX;
    std::vector<SItemInfo> items;
};

class CashShopPacketsTest : public ShopBookingFixture {
protected:
    void RecordValues()
    {
        // The host writes its own "window N msg M" line before it calls this, so the indented
        // values stand below the message they belong to. Message 23 gets no value line.
        host.onWindowMsg = [this](int, int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t, std::intptr_t) {
            if (message != 23) {
                host.Log("  " + std::to_string(v1) + " " + std::to_string(v2));
            }
        };
    }
    static std::vector<int> GoodsIndexes()
    {
        std::vector<int> indexes;
        for (int n = 0; n < g_clientState.GetShopGoodsCount(); ++n) {
            indexes.push_back(g_clientState.GetShopGoodsAt(n).m_index);
        }
        return indexes;
    }
};

// A sell record only names an inventory index and its two prices; the item itself is looked up in
// m_itemList. Index 9 matches nothing there and is dropped without disturbing the records around
// it.
TEST_F(CashShopPacketsTest, SellListOffersTheInventoryItemsItNames)
{
    SItemInfo favourite = Item(3, 503, 0, 1);
    favourite.m_stateB = 1;
    g_clientState.m_itemList = { Item(1, 501, 0, 4), Item(2, 502, 0, 1), favourite };
    // The index array has three entries, so records must not exceed 3. The extra zeros make a tail
    // that need not be a whole record.
    const auto sellList = [](int records, std::size_t extra) {
        ByteWriter body;
        const std::int16_t indexes[] = { 1, 9, 3 };
        for (int n = 0; n < records; ++n) {
            body.I16(indexes[n]).I32(10 * (n + 1)).I32(5 * (n + 1));
        }
        body.Zeros(extra);
        return ListPacket(0x00C7, body);
    };
    RecordValues();
    // A 4-byte header and two records of 10 bytes, an I16 and two I32 each, make 4 + 2 * 10 = 24.
    EXPECT_EQ(sellList(2, 0).Size(), 24u);
    EXPECT_EQ(Run(sellList(2, 0)),
        (std::vector<std::string> {
            "make 22", "window 22 msg 36", "  1 0", "window 22 msg 23", "make 24", "window 24 msg 23" }));
    EXPECT_EQ(GoodsIndexes(), (std::vector<int> { 1 }));
    EXPECT_EQ(g_clientState.GetShopGoodsAt(0).m_price, 10);
    EXPECT_EQ(g_clientState.GetShopGoodsAt(0).m_salePrice, 5);
    Run(sellList(1, 9)); // 23 bytes: one record
    // Here 4 + 10 + 9 = 23, so the tail is one byte short of a second record and is ignored. The
    // result is 1 and not 1, 1, which shows that a new list replaces the old one.
    EXPECT_EQ(GoodsIndexes(), (std::vector<int> { 1 }));
    Run(sellList(3, 0));
    EXPECT_EQ(GoodsIndexes(), (std::vector<int> { 1, 3 }));
    // Item 3 has m_stateB set. With this flag on such items are held back, so the same three
    // records now leave only item 1.
    g_clientState.m_bBlockPrivateTab = 1;
    Run(sellList(3, 0));
    EXPECT_EQ(GoodsIndexes(), (std::vector<int> { 1 }));
}

TEST_F(CashShopPacketsTest, BuyResultsPrintTheirLineAndCloseTheShop)
{
    // Results 0, 10 and 12 print in FFFF00, the others of this table in 0000FF.
    const std::pair<std::uint8_t, std::string> cases[] = { { 0, "chat FFFF00 m54" }, { 1, "chat 0000FF m55" },
        { 3, "chat 0000FF m221" }, { 9, "chat 0000FF m1940" }, { 10, "chat FFFF00 m2917" }, { 11, "chat 0000FF m3554" },
        { 12, "chat FFFF00 m3555" }, { 13, "chat 0000FF m3557" }, { 14, "chat 0000FF m3556" } };
    for (const auto& [result, line] : cases) {
        EXPECT_EQ(Run(ByteWriter().U16(0x00CA).U8(result)),
            (std::vector<std::string> { "manager msg 3", line, "delete 22", "delete 23" }))
            << int(result);
    }
    // Result 4 prints nothing, yet both windows still go: closing must not depend on there being a
    // line.
    EXPECT_EQ(Run(ByteWriter().U16(0x00CA).U8(4)), (std::vector<std::string> { "delete 22", "delete 23" }));
}

TEST_F(CashShopPacketsTest, PointShopListFillsTheShopUnlessRefused)
{
    ByteWriter body;
    // Two balances come first, then records of 13 bytes: an I32, the I32 sale price, a U8 and the
    // I32 item id.
    body.I32(1000).I32(20);
    body.I32(300).I32(250).U8(4).I32(12000);
    const ByteWriter packet = ListPacket(0x0287, body);
    g_clientState.AppendShopGoods(Item(1, 501, 0, 1));
    // While window 318 exists the packet is dropped whole. The item added above shows that not
    // even the goods list is touched.
    host.existingWindows = { 318 };
    EXPECT_TRUE(Run(packet).empty());
    EXPECT_EQ(g_clientState.GetShopGoodsCount(), 1);

    host.existingWindows.clear();
    g_clientState.m_isPortalAccount = 1;
    EXPECT_EQ(Run(packet),
        (std::vector<std::string> {
            "manager msg 3", "chat 0000FF Sorvik 유저는 12월 3일부로 유료아이템 구매가 불가능합니다." }));
    // The refusal comes after the list is emptied, so the old item is gone although nothing
    // replaced it.
    EXPECT_EQ(g_clientState.GetShopGoodsCount(), 0);

    g_clientState.m_isPortalAccount = 0;
    RecordValues();
    EXPECT_EQ(Run(packet),
        (std::vector<std::string> { "make 22", "window 22 msg 36", "  0 1", "window 22 msg 23", "make 23",
            "window 23 msg 36", "  1 0", "window 23 msg 23" }));
    ASSERT_EQ(g_clientState.GetShopGoodsCount(), 1);
    const SItemInfo goods = g_clientState.GetShopGoodsAt(0);
    EXPECT_EQ(goods.ItemIdNumber(), 12000);
    EXPECT_EQ(goods.m_salePrice, 250);
    // Goods from this packet have no place in the inventory, so they carry -1 where sell list
    // goods carry their index.
    EXPECT_EQ(goods.m_index, -1);
    EXPECT_EQ(g_clientState.m_pointBalance, 1000);
    EXPECT_EQ(g_clientState.m_secondBalance, 20);
    EXPECT_EQ(mode->npcDialogOpen, 1);

    // Code 8 prints its line and also stores the new balance, the first I32.
    EXPECT_EQ(Run(ByteWriter().U16(0x0289).I32(7).I32(8).I16(8)),
        (std::vector<std::string> { "manager msg 3", "chat 0000FF m1814" }));
    EXPECT_EQ(g_clientState.m_pointBalance, 7);
    EXPECT_EQ(Run(ByteWriter().U16(0x0289).I32(1).I32(1).I16(6)),
        (std::vector<std::string> { "manager msg 3", "chat 0000FF m1254" }));
    // Code 6 brought a balance of 1, but it is not stored and the 7 from the packet before stays.
    EXPECT_EQ(g_clientState.m_pointBalance, 7);
    EXPECT_TRUE(Run(ByteWriter().U16(0x0289).I32(1).I32(1).I16(10)).empty());
}

TEST_F(CashShopPacketsTest, CashShopOpensClosesAndReports)
{
    RecordValues();
    EXPECT_EQ(Run(ByteWriter().U16(0x0845).U32(500).U32(60)),
        (std::vector<std::string> { "make 318", "window 318 msg 120", "  500 60" }));
    // From here on the host reports window 318 as present, which the close and update packets
    // below rely on.
    host.existingWindows = { 318 };
    EXPECT_EQ(Run(ByteWriter().U16(0x0A2B).U32(500).U32(60).U32(0)), (std::vector<std::string> { "delete 318" }));
    EXPECT_EQ(
        Run(ByteWriter().U16(0x08D3).U32(4).U32(5)), (std::vector<std::string> { "window 318 msg 122", "  4 5" }));
    EXPECT_EQ(Run(ByteWriter().U16(0x0849).U32(0).I16(8).U32(4).U32(5)),
        (std::vector<std::string> { "window 318 msg 122", "  4 5", "manager msg 3", "chat 0000FF m1814" }));
    // Code 5 carries the same 4 and 5 as code 8 above, but the window is not given them.
    EXPECT_EQ(Run(ByteWriter().U16(0x0849).U32(0).I16(5).U32(4).U32(5)),
        (std::vector<std::string> { "manager msg 3", "chat 0000FF m57" }));
    // Only the last line is compared, so this does not settle whether code 11 updates the window.
    EXPECT_EQ(Run(ByteWriter().U16(0x0849).U32(0).I16(11).U32(4).U32(5)).back(), "chat 0000FF m1946");
}

// A host that cannot make the cash shop window: the packet tells the server the shop is shut.
TEST_F(CashShopPacketsTest, CashShopThatCannotOpenSendsItsCloseRequest)
{
    host.unmakeableWindows.insert(318);
    // Packet ids are written low byte first, so 44 08 is id 0x0844. Message 120 is missing because
    // there is no window to take the two values.
    EXPECT_EQ(Run(ByteWriter().U16(0x0845).U32(500).U32(60)), (std::vector<std::string> { "make 318", "send 44 08" }));
}

TEST_F(CashShopPacketsTest, ParaShopResultSizesItsWindowByTheRecords)
{
    ParaResultTestWindow window;
    host.windowObjects[256] = &window;
    std::vector<std::intptr_t> heights;
    // Message 36 carries the window height in its first value; the heights of all the runs gather
    // in one list.
    host.onWindowMsg = [&heights](int, int message, std::intptr_t v1, std::intptr_t, std::intptr_t, std::intptr_t) {
        if (message == 36) {
            heights.push_back(v1);
        }
    };
    const auto result = [](std::int16_t code, int records) {
        ByteWriter body;
        body.I16(code);
        for (int n = 0; n < records; ++n) {
            body.I32(700 + n).I16(static_cast<std::int16_t>(n + 1)).I32(50);
        }
        return ListPacket(0x0B4E, body);
    };
    EXPECT_EQ(Run(result(0, 5)).front(), "manager msg 3");
    EXPECT_EQ(host.log[1], "chat FFFF00 m54");
    Run(result(-1, 2));
    EXPECT_EQ(host.log[1], "chat 0000FF m3043");
    // The items of both packets are here, 5 + 2, so index 4 is the last record of the first one:
    // id 700 + 4 and count 4 + 1.
    ASSERT_EQ(window.items.size(), 7u);
    EXPECT_EQ(window.items[4].ItemIdNumber(), 704);
    EXPECT_EQ(window.items[4].m_count, 5);
    EXPECT_EQ(window.items[4].m_salePrice, 50);
    // Five records and room for three: the window is sized for three.
    window.capacity = window.items.size() + 3;
    Run(result(0, 5));
    // The heights follow 56 + 32 per accepted item: 5 give 216, 2 give 120 and 3 give 152. Sizing
    // by the records sent would make the last one 216 again.
    EXPECT_EQ(heights, (std::vector<std::intptr_t> { 216, 120, 152 }));
    // Code 7 without records only sends packet 0x09D8; it prints no line and sends the window
    // nothing.
    EXPECT_EQ(Run(result(7, 0)), (std::vector<std::string> { "send D8 09" }));
}

} // namespace
