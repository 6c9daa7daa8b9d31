/*
 * Follows the vending packets from opening a shop, through its sign and item lists, to purchases
 * and sales. The handlers write to global shop lists and tell windows about them; the tests read
 * the lists directly and see the windows through the host log and a recorder of window messages.
 * Message texts are replaced by their numbers, so an expected line names the message itself. The
 * lists are cleared around each test, and the ordinary texts are loaded again at the end.
 */
#include "actorworldpacketfixture.h"
#include "gamedata/replayflag.h"
#include "mode/game/handlerwindows.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/packetview.h"
#include "support/bytewriter.h"
#include "support/numberedmsgtable.h"
#include "ui/window/uiwindow.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Stands in for the shop making window. It has both base classes so that a handler holding it as a
// window can reach the set-up call, which is merely counted.
class VendingShopMakeWnd final : public UIWindow, public IVendingShopSetUp {
public:
    void SetUpVendingShop() override { ++setUps; }
    int setUps = 0;
};

// The vending handlers over a world with the own player and three actors: empty shop lists,
// the numbered message texts ("m<id>") and the sale-log windows' time values.
class VendingPacketsTest : public ActorWorldPacketFixture {
protected:
    void SetUp() override
    {
        ActorWorldPacketFixture::SetUp();
        root.emplace();
        LoadNumberedMsgTable(*root);
        ClearShopLists();
        // The host hands out this object for window 41, which lets the tests see the set-up call.
        host.windowObjects[41] = &shopMake;
        host.onWindowMsg = [this](int id, int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t v3, std::intptr_t) {
            // A record reads "window message v2" and then one more value: v3 for the sale logs 257
            // and 258, where the time is passed, and v1 for the rest. Note that v2 comes before
            // v1.
            windowMsgs.push_back(std::to_string(id) + " " + std::to_string(message) + " " + std::to_string(v2) + " "
                + (id == 257 || id == 258 ? std::to_string(v3) : std::to_string(v1)));
        };
    }
    void TearDown() override
    {
        ClearShopLists();
        g_clientState.m_sellShopSlotCount = 0;
        // The temporary root has to go before the message table is loaded again; otherwise the
        // numbered texts could stay for later tests.
        root.reset();
        LoadMsgStringTable();
        ActorWorldPacketFixture::TearDown();
    }
    static void ClearShopLists()
    {
        g_clientState.ClearMerchantLists();
        g_clientState.ClearMyShopList();
        g_clientState.ClearMyShopMakeList();
    }
    void Send(const ByteWriter& packet) { Deliver(packet.Data()); }
    static ByteWriter ListOf(std::uint16_t id, const ByteWriter& body)
    {
        ByteWriter packet;
        // The length counts the 4 bytes of id and length as well as the body.
        packet.U16(id).U16(static_cast<std::uint16_t>(4 + body.Size()));
        for (const std::uint8_t b : body.Data()) {
            packet.U8(b);
        }
        return packet;
    }
    // The item part shared by both shop records (type to options): item 1201, identified,
    // flag 2, refine 4, cards 4001 to 4004, options 1 and 3 (the second empty).
    static ByteWriter& ShopItem(ByteWriter& out)
    {
        // This part takes 49 bytes: 8 up to the refine level, 16 for the cards and 25 for five
        // options of 5 bytes each.
        out.U8(4).I32(1201).U8(1).U8(1).U8(4).I32(4001).I32(4002).I32(4003).I32(4004);
        return out.U16(1).U16(10).U8(1).Zeros(5).U16(3).U16(30).U8(3).Zeros(10);
    }

    std::optional<TempInstallRoot> root;
    VendingShopMakeWnd shopMake;
    std::vector<std::string> windowMsgs;
};

TEST_F(VendingPacketsTest, ShopMakingOpensItsWindowUnlessAnIconIsDraggedOrAChatRoomIsOpen)
{
    // The slot count is kept in bounds: 20 is held to 13, and further down 1 is raised to 3.
    Send(ByteWriter().U16(0x012D).I16(20));
    EXPECT_EQ(g_clientState.m_sellShopSlotCount, 13);
    EXPECT_EQ(host.log, (std::vector<std::string> { "make 41" }));
    EXPECT_EQ(shopMake.setUps, 1);
    Send(ByteWriter().U16(0x012D).I16(1));
    EXPECT_EQ(g_clientState.m_sellShopSlotCount, 3);

    host.log.clear();
    // An old entry is put in the list to show that it gets cleared. With window 28 open the player
    // sees a box and the cancel 2E 01 is sent.
    g_clientState.m_shopMakeList = { SItemInfo {} };
    host.existingWindows = { 28 };
    Send(ByteWriter().U16(0x012D).I16(5));
    EXPECT_EQ(host.log,
        (std::vector<std::string> { std::string("box ") + kBoxTitle + " 280x120 m587", "send 2E 01" }));
    EXPECT_TRUE(g_clientState.m_shopMakeList.empty());

    host.log.clear();
    // While an icon is dragged the request is cancelled without a box. The count stays at 5 from
    // the packet before, so the 7 was never stored, and the set-up count is still 2.
    mode->Drag().m_kind = 1;
    Send(ByteWriter().U16(0x012D).I16(7));
    EXPECT_EQ(host.log, (std::vector<std::string> { "send 2E 01" }));
    EXPECT_EQ(g_clientState.m_sellShopSlotCount, 5);
    EXPECT_EQ(shopMake.setUps, 2);
    mode->ClearDrag();
}

TEST_F(VendingPacketsTest, SignsShowOverTheMerchantAndGo)
{
    ByteWriter sign;
    // The text fills all 80 bytes and has no terminator, so the handler must stop at the end of
    // the field and keep every letter.
    sign.U16(0x0131).U32(kActorWorldMemberId).Bytes(std::string(80, 'T'));
    Send(sign);
    Send(ByteWriter().U16(0x0131).U32(99).Fixed("lost", 80)); // nobody in view
    Send(ByteWriter().U16(0x0132).U32(kActorWorldMemberId));
    // One text in total: the sign for id 99 went to nobody. Taking the sign down arrives as actor
    // message 54.
    EXPECT_EQ(actors[0]->texts, (std::vector<std::string> { std::string(80, 'T') }));
    EXPECT_EQ(actorLog.back(), "msg 54 0 0 0 0");
}

TEST_F(VendingPacketsTest, AnotherMerchantsListFillsTheBrowseAndPurchaseWindows)
{
    ByteWriter body;
    // The merchant comes first and then the shop id 77, which is handed on with the purchase.
    body.U32(kActorWorldMemberId).U32(77);
    body.I32(500).I16(2).I16(9);
    ShopItem(body).I32(0x22).U16(6);
    // A record is 8 + 49 + 6 = 63 bytes, so 62 more fall one short and must not become a second
    // item.
    body.Zeros(62); // less than a record
    Send(ListOf(0x0800, body));
    ASSERT_EQ(g_clientState.GetMerchantItemCount(), 1);
    const SItemInfo item = g_clientState.GetMerchantItemAt(0);
    EXPECT_EQ(item.m_price, 500);
    EXPECT_EQ(item.m_salePrice, 500);
    EXPECT_EQ(item.m_count, 2);
    EXPECT_EQ(item.m_index, 9);
    EXPECT_EQ(item.m_itemType, 4);
    EXPECT_EQ(item.ItemIdNumber(), 1201);
    EXPECT_EQ(item.m_isIdentified, 1);
    EXPECT_EQ(item.m_isDamaged, 1);
    EXPECT_EQ(item.m_refineLevel, 4);
    EXPECT_EQ(item.m_cards, (std::array<int, 4> { 4001, 4002, 4003, 4004 }));
    EXPECT_EQ(item.m_optionCount, 2);
    // The empty second option is dropped, so option 3 of the record is found at index 1.
    EXPECT_EQ(item.m_options[1], (SItemOption { 3, 30, 3 }));
    EXPECT_EQ(item.m_location, 0x22);
    EXPECT_EQ(item.m_viewKind, 6);
    // Both windows are reset with message 23 before message 28 names the merchant. Window 44 also
    // receives the shop id, while window 43 gets 0.
    EXPECT_EQ(windowMsgs,
        (std::vector<std::string> { "43 23 0 0", "43 28 0 2000002", "44 23 0 0", "44 28 77 2000002" }));
    EXPECT_EQ(mode->npcDialogOpen, 1);

    // The oldest form at its shortest holds no shop id and no records: the list empties.
    windowMsgs.clear();
    // A length of 8 ends right after the merchant's id. The shop id must then be taken as 0 and
    // not read past the packet.
    Send(ByteWriter().U16(0x0133).U16(8).U32(kActorWorldMemberId));
    EXPECT_EQ(g_clientState.GetMerchantItemCount(), 0);
    EXPECT_EQ(windowMsgs,
        (std::vector<std::string> { "43 23 0 0", "43 28 0 2000002", "44 23 0 0", "44 28 0 2000002" }));
}

TEST_F(VendingPacketsTest, AFailedPurchaseNamesTheItemAndWhy)
{
    SItemInfo chosen;
    chosen.m_index = 9;
    chosen.SetItemId(501);
    chosen.m_isIdentified = 1;
    chosen.m_count = 1;
    // The failure packet carries an index and no item id, so the item has to be found in this
    // list.
    g_clientState.m_merchantPurchaseList = { chosen };
    // Eight reasons give seven lines, so one of them prints nothing; the chat window is still
    // brought up eight times.
    for (const std::uint8_t reason : { 1, 2, 3, 4, 5, 6, 7, 8 }) {
        Send(ByteWriter().U16(0x0135).I16(9).I16(3).U8(reason));
    }
    EXPECT_EQ(Chat(),
        (std::vector<std::string> { "chat 6464FF m229", "chat 6464FF m229", "chat 6464FF m240", "chat 6464FF m281",
            "chat 6464FF m1695", "chat 0000FF m1797", "chat 6464FF m229" }));
    EXPECT_EQ(host.Count("manager msg 3"), 8);

    // An index not chosen for purchase only brings up the chat window.
    host.log.clear();
    Send(ByteWriter().U16(0x0135).I16(8).I16(3).U8(4));
    EXPECT_EQ(host.log, (std::vector<std::string> { "manager msg 3" }));
}

TEST_F(VendingPacketsTest, TheOwnShopListFillsTheShopOrEndsTheShopState)
{
    ByteWriter body;
    body.U32(0);
    // Here the index comes before the count, the reverse of another merchant's list. The values 9
    // and 2 differ so that a mix-up would show.
    body.I32(700).I16(9).I16(2);
    ShopItem(body);
    Send(ListOf(0x0136, body));
    ASSERT_EQ(g_clientState.GetMyShopItemCount(), 1);
    EXPECT_EQ(g_clientState.GetMyShopItemAt(0).m_index, 9);
    EXPECT_EQ(g_clientState.GetMyShopItemAt(0).m_count, 2);
    EXPECT_EQ(g_clientState.GetMyShopItemAt(0).m_salePrice, 700);
    EXPECT_EQ(g_clientState.GetMyShopItemAt(0).m_optionCount, 2);
    EXPECT_TRUE(host.Sent().empty());

    // Fills the other merchant's list and sets the dialog flag, so that the empty shop list below
    // has something to undo.
    g_clientState.m_merchantItemList = { SItemInfo {} };
    mode->npcDialogOpen = 1;
    host.log.clear();
    // In playback (which reads no live packets) the shop opening request goes out first.
    const ByteWriter empty = ListOf(0x0136, ByteWriter().U32(0));
    g_ReplayPlaying = true;
    // Calls the handler directly, because packets delivered the usual way would not be read during
    // playback. The flag is global and is set back at once.
    mode->OnRecvMyShopItemList(CPacketView(empty.Data()));
    g_ReplayPlaying = false;
    EXPECT_EQ(g_clientState.GetMyShopItemCount(), 0);
    EXPECT_EQ(g_clientState.GetMerchantItemCount(), 0);
    EXPECT_EQ(mode->npcDialogOpen, 0);
    ASSERT_EQ(host.Sent().size(), 1u);
    // Eleven characters cover the first four bytes of the packet; the rest of it is not checked.
    EXPECT_EQ(host.Sent()[0].substr(0, 11), "B2 01 55 00");
    const int deleted43 = host.Find("delete 43");
    ASSERT_GE(deleted43, 0);
    // The search goes on one entry after the first hit, since starting at the same place would
    // find it again.
    EXPECT_GE(host.Find("delete 43", deleted43 + 1), 0); // message 40 closes it, then the list does
    EXPECT_GE(host.Find("delete 44", deleted43 + 1), 0);
}

TEST_F(VendingPacketsTest, SaleNoticesGoToTheSaleLogsWithTheCurrentTime)
{
    SItemInfo offered;
    offered.m_index = 9;
    offered.SetItemId(501);
    offered.m_count = 5;
    g_clientState.m_myShopItemList = { offered };
    // Fixes the clock, so the time passed to the sale logs can be compared exactly.
    clock.SetUnixTime(1'800'000'000);
    // The notice names the item by index and sells 2 of the 5, leaving 3 in the shop list.
    Send(ByteWriter().U16(0x0137).U16(9).U16(2));
    EXPECT_EQ(g_clientState.GetMyShopItemAt(0).m_count, 3);
    Send(ByteWriter().U16(0x081B).I32(501).I16(1).I32(40));
    // Each sale log gets message 23 once, with the time from the fixed clock as its last value.
    EXPECT_EQ(windowMsgs, (std::vector<std::string> { "257 23 0 1800000000", "258 23 0 1800000000" }));
}

} // namespace
