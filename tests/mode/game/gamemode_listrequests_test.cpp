#include "gamemodepacketfixture.h"

#include "appmode/modemsg.h"
#include "gamedata/bartermarketitemmgr.h"
#include "gamedata/guildinfo.h"
#include "mode/game/shopplacewindow.h"
#include "ui/controls/chatroominfo.h"
#include "ui/window/uiwindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

class GameModeListRequestsTest : public GameModePacketFixture {
protected:
    void TearDown() override
    {
        g_clientState.ClearShopItemLists();
        g_clientState.m_shopMakeList.clear();
        g_clientState.m_merchantPurchaseList.clear();
        g_GuildInfo.m_isMaster = 0;
        g_GuildInfo.m_pendingPositions.clear();
        GameModePacketFixture::TearDown();
    }

    static SItemInfo ListItem(int index, int count, int price, const char* itemId)
    {
        SItemInfo item;
        item.m_index = index;
        item.m_count = count;
        item.m_price = price;
        item.m_itemId = itemId;
        return item;
    }
    std::vector<std::string> Sent() const { return host.Sent(); }
    std::vector<std::string> Deleted() const
    {
        std::vector<std::string> ids;
        for (const std::string& line : host.log) {
            if (line.rfind("delete ", 0) == 0) {
                ids.push_back(line.substr(7));
            }
        }
        return ids;
    }
    static std::string Zeros(int count)
    {
        std::string hex;
        for (int i = 0; i < count; ++i) {
            hex += " 00";
        }
        return hex;
    }
};

TEST_F(GameModeListRequestsTest, ShopListsAreSentWithTheirLengthAndCleanedUp)
{
    g_clientState.m_purchaseList.push_back(ListItem(0, 2, 0, "501"));
    mode->SendMsg(GMSG_REQ_SHOP_BUY);
    EXPECT_EQ(Sent(), std::vector<std::string> { "C8 00 0A 00 02 00 F5 01 00 00" });
    EXPECT_EQ(Deleted(), (std::vector<std::string> { "25", "22", "23" }));
    EXPECT_EQ(g_clientState.GetPurchaseItemCount(), 0);

    // Empty: no packet, the clean-up still runs.
    host.log.clear();
    g_clientState.m_sellList.push_back(ListItem(1, 1, 0, "1"));
    mode->SendMsg(GMSG_REQ_SHOP_BUY);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(g_clientState.GetSellItemCount(), 0);
    EXPECT_EQ(Deleted(), (std::vector<std::string> { "25", "22", "23" }));

    // 341 entries make 2,050 bytes: nothing at all happens.
    host.log.clear();
    for (int i = 0; i < 341; ++i) {
        g_clientState.m_purchaseList.push_back(ListItem(0, 1, 0, "501"));
    }
    mode->SendMsg(GMSG_REQ_SHOP_BUY);
    EXPECT_TRUE(host.log.empty());
    EXPECT_EQ(g_clientState.GetPurchaseItemCount(), 341);
}

// The exchange sends its kind with the chosen items, or with none as its cancel form; an empty
// choice sends nothing but still empties the lists.
TEST_F(GameModeListRequestsTest, TheExchangeSendsItsKindAndAlwaysEmptiesTheLists)
{
    g_clientState.m_shopItemList.push_back(ListItem(4, 3, 1, "994"));
    g_clientState.m_sellList.push_back(ListItem(4, 2, 1, "994"));
    mode->SendMsg(GMSG_REQ_BUYING_SELL, 1);
    EXPECT_EQ(Sent(), std::vector<std::string> { "E4 07 10 00 01 00 00 00 01 00 00 00 04 00 02 00" });
    EXPECT_EQ(g_clientState.GetShopGoodsCount(), 0);

    host.log.clear();
    g_clientState.m_shopItemList.push_back(ListItem(4, 3, 1, "994"));
    mode->SendMsg(GMSG_REQ_BUYING_SELL, 1);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(g_clientState.GetShopGoodsCount(), 0);

    g_clientState.m_shopItemList.push_back(ListItem(4, 3, 1, "994"));
    mode->SendMsg(GMSG_REQ_BUYING_SELL_NONE, 2);
    EXPECT_EQ(Sent(), std::vector<std::string> { "E4 07 0C 00 02 00 00 00 00 00 00 00" });
    EXPECT_EQ(g_clientState.GetShopGoodsCount(), 0);
}

TEST_F(GameModeListRequestsTest, TheOwnShopOpensWithItsTitleAndKeepsEmptySlotsAsZeros)
{
    g_clientState.m_shopMakeList = { ListItem(2, 3, 0x100, "501"), ListItem(0, 1, 1, "502") };
    // Not opening: an empty title and flag 0, the items still listed.
    mode->SendMsg(GMSG_REQ_VENDING_OPEN, reinterpret_cast<std::intptr_t>("shop"), 0);
    EXPECT_EQ(Sent(), std::vector<std::string> { "B2 01 65 00" + Zeros(80) + " 00 02 00 03 00 00 01 00 00" + Zeros(8) });
    EXPECT_EQ(g_clientState.GetMyShopMakeItemCount(), 0);

    host.log.clear();
    g_clientState.m_shopMakeList = { ListItem(2, 3, 0x100, "501") };
    mode->SendMsg(GMSG_REQ_VENDING_OPEN, reinterpret_cast<std::intptr_t>("shop"), 1);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].substr(0, 23), "B2 01 5D 00 73 68 6F 70");
    EXPECT_EQ(g_clientState.m_own.m_myShopTitle, "shop");

    // Another player's shop: an entry of slot index 0 stays zero.
    host.log.clear();
    g_clientState.m_merchantPurchaseList = { ListItem(4, 2, 0, "1"), ListItem(0, 9, 0, "1") };
    mode->SendMsg(GMSG_REQ_VENDING_BUY, 7, 8);
    EXPECT_EQ(Sent(), std::vector<std::string> { "01 08 14 00 07 00 00 00 08 00 00 00 02 00 04 00 00 00 00 00" });
}

// A shop-making window as the opening requests read it: its chosen cell.
class ListShopPlaceWindow final : public UIWindow, public IShopPlaceWindow {
public:
    bool IsPlaceMode() const override { return false; }
    void SetPlaceMode(bool) override { }
    void SetChosenCell(std::int16_t x, std::int16_t y) override
    {
        m_x = x;
        m_y = y;
    }
    std::int16_t GetChosenCellX() const override { return m_x; }
    std::int16_t GetChosenCellY() const override { return m_y; }
    void SendReopenRequest() override { }

private:
    std::int16_t m_x = -1;
    std::int16_t m_y = -1;
};

TEST_F(GameModeListRequestsTest, AReopenedShopStandsOnTheCellItsMakingWindowChose)
{
    const auto title = reinterpret_cast<std::intptr_t>("shop");
    const std::string shopTitle = " 73 68 6F 70" + Zeros(76);
    const std::string sellEntry = " 03 00 02 00 F4 01 00 00";
    g_clientState.m_shopMakeList = { ListItem(3, 2, 500, "501") };
    mode->SendMsg(GMSG_REQ_VENDING_OPEN2, title);
    ListShopPlaceWindow selling;
    selling.SetChosenCell(12, 300);
    host.windowObjects[41] = &selling;
    mode->SendMsg(GMSG_REQ_VENDING_OPEN2, title);
    // A buying store's window without a chosen cell sends its -1 words.
    ListShopPlaceWindow buying;
    host.windowObjects[174] = &buying;
    mode->SendMsg(GMSG_REQ_BUYING_OPEN2, title, 1000);
    host.windowObjects.clear();
    EXPECT_EQ(Sent(),
        (std::vector<std::string> { "7F 0A 60 00" + shopTitle + " 00 00 00 00" + sellEntry,
            "7F 0A 60 00" + shopTitle + " 0C 00 2C 01" + sellEntry,
            "92 0A 6A 00 E8 03 00 00 00 00 00 00" + shopTitle + " FF FF FF FF F5 01 00 00 02 00 F4 01 00 00" }));
}

// The position edits go out as the server's own position records are laid out, since it reads
// them so: the position id first, the number third. The bytes sent, read back as the server's
// answer (0x0174), give the same position.
TEST_F(GameModeListRequestsTest, GuildListsNeedTheMasterAndEmptyAfterTheSend)
{
    SGuildPositionInfo third;
    third.rankOrder = 1;
    third.positionId = 2;
    third.title = "Cook";
    third.storageRight = 1;
    third.tributePercent = 5;
    g_GuildInfo.m_pendingPositions[2] = third;
    mode->SendMsg(GMSG_REQ_GUILD_POSITION_INFO);
    EXPECT_TRUE(Sent().empty());
    g_GuildInfo.m_isMaster = 1;
    mode->SendMsg(GMSG_REQ_GUILD_POSITION_INFO);
    ASSERT_EQ(Sent(),
        std::vector<std::string> {
            "61 01 2C 00 02 00 00 00 00 01 00 00 01 00 00 00 05 00 00 00 43 6F 6F 6B" + Zeros(20) });
    EXPECT_TRUE(g_GuildInfo.m_pendingPositions.empty());
    std::vector<std::uint8_t> answer;
    for (std::size_t at = 0; at < Sent()[0].size(); at += 3) {
        answer.push_back(static_cast<std::uint8_t>(std::stoi(Sent()[0].substr(at, 2), nullptr, 16)));
    }
    answer[0] = 0x74;
    SGuildPositionInfo stored;
    stored.positionId = 2;
    g_GuildInfo.m_positions = { stored };
    g_GuildInfo.m_requestFlags[CGuildInfo::kPagePositions] = 1;
    Deliver(answer);
    ASSERT_EQ(g_GuildInfo.m_positions.size(), 1u);
    const SGuildPositionInfo& read = g_GuildInfo.m_positions.front();
    EXPECT_EQ(read.positionId, 2);
    EXPECT_EQ(read.rankOrder, 1);
    EXPECT_EQ(read.tributePercent, 5);
    EXPECT_EQ(read.storageRight, 1);
    EXPECT_EQ(read.title, "Cook");
    g_GuildInfo.m_positions.clear();
    g_GuildInfo.m_positionNames.clear();
    g_GuildInfo.m_requestFlags = {};

    // An emblem of a negative or too large size is not sent.
    host.log.clear();
    const std::uint8_t emblem[] = { 1, 2 };
    mode->SendMsg(GMSG_REQ_EMBLEM_UPLOAD, reinterpret_cast<std::intptr_t>(emblem), -1);
    mode->SendMsg(GMSG_REQ_EMBLEM_UPLOAD, reinterpret_cast<std::intptr_t>(emblem), 2045);
    mode->SendMsg(GMSG_REQ_EMBLEM_UPLOAD, reinterpret_cast<std::intptr_t>(emblem), 2);
    EXPECT_EQ(Sent(), std::vector<std::string> { "53 01 06 00 01 02" });
}

TEST_F(GameModeListRequestsTest, MailAndChatRoomCarryTheirTextsWithTheirLengths)
{
    SMailSendRecord mail;
    mail.receiverId = 9;
    mail.receiverName = "Bo";
    mail.body = "hi";
    mail.money = 3;
    mode->SendMsg(GMSG_REQ_MAIL_SEND, reinterpret_cast<std::intptr_t>(&mail));
    ASSERT_EQ(Sent().size(), 1u);
    const std::string packet = Sent()[0];
    EXPECT_EQ(packet.substr(0, 12), "6E 0A 48 00 ");
    // Title length 1 and body length 3, the receiver id, an empty title, then the body.
    EXPECT_EQ(packet.substr(52 * 3), "03 00 00 00 00 00 00 00 01 00 03 00 09 00 00 00 00 68 69 00");
    EXPECT_EQ(Deleted(), std::vector<std::string> { "264" });

    // Negative money is refused silently.
    host.log.clear();
    mail.money = -1;
    mode->SendMsg(GMSG_REQ_MAIL_SEND, reinterpret_cast<std::intptr_t>(&mail));
    EXPECT_TRUE(host.log.empty());

    // A room of five title bytes is 20 bytes; the password stays in its 8-byte field.
    SChatRoomInfo room;
    room.title = "hello";
    room.password = "0123456789";
    room.kindFlag = 1;
    room.memberLimit = 20;
    mode->SendMsg(GMSG_REQ_CHATROOM_CREATE, reinterpret_cast<std::intptr_t>(&room));
    EXPECT_EQ(Sent(), std::vector<std::string> { "D5 00 14 00 14 00 01 30 31 32 33 34 35 36 37 68 65 6C 6C 6F" });
    EXPECT_EQ(mode->CurrentChatRoom().title, "hello");
    // A change needs the room window.
    host.log.clear();
    mode->SendMsg(GMSG_REQ_CHATROOM_CHANGE, reinterpret_cast<std::intptr_t>(&room));
    EXPECT_TRUE(Sent().empty());
}

TEST_F(GameModeListRequestsTest, AnEmptyCashPurchaseClosesTheShopInstead)
{
    mode->SendMsg(GMSG_REQ_CASH_BUY);
    EXPECT_TRUE(Sent().empty());
    ASSERT_FALSE(Deleted().empty());
    EXPECT_EQ(Deleted()[0], "255");
    EXPECT_EQ(Deleted()[1], "16");

    host.log.clear();
    g_clientState.m_purchaseList.push_back(ListItem(3, 2, 0, "501"));
    mode->SendMsg(GMSG_REQ_CASH_BUY2);
    EXPECT_EQ(Sent(), std::vector<std::string> { "AA 0A 0E 00 F5 01 00 00 02 00 00 00 03 00" });
    EXPECT_EQ(Deleted(), (std::vector<std::string> { "12", "254" }));
    EXPECT_EQ(g_clientState.GetPurchaseItemCount(), 0);
}

// The barter purchase: 14 bytes a good, the price item's 16-bit inventory index 0xFFFF when the
// inventory has none and the offer key whole as the market list gave it; 146 goods fill the 2,048 bytes, a 147th sends nothing, and neither an
// empty purchase nor a dead character sends one.
TEST_F(GameModeListRequestsTest, TheBarterPurchaseIsSentUpTo2048Bytes)
{
    const bool ownManager = g_BarterMarketItemMgr == nullptr;
    if (ownManager) {
        ASSERT_TRUE(CBarterMarketItemMgr::CreateInstance());
    }
    g_BarterMarketItemMgr->Clear();
    mode->SendMsg(GMSG_REQ_BARTER_BUY);
    EXPECT_TRUE(Sent().empty());

    const auto choose = [](int itemId) {
        SBarterItem good;
        good.item.m_index = 1;
        good.item.m_itemId = std::to_string(itemId);
        good.item.m_count = 2;
        good.priceItemId = 7001;
        good.index = 70000;
        g_BarterMarketItemMgr->AddToPurchase(good);
    };
    choose(601);
    mode->SendMsg(GMSG_REQ_BARTER_BUY);
    EXPECT_EQ(Sent(), std::vector<std::string> { "0F 0B 12 00 59 02 00 00 02 00 00 00 FF FF 70 11 01 00" });

    host.log.clear();
    mode->playerDead = 1;
    mode->SendMsg(GMSG_REQ_BARTER_BUY);
    EXPECT_TRUE(Sent().empty());
    mode->playerDead = 0;

    for (int n = 1; n < 146; ++n) {
        choose(601 + n);
    }
    mode->SendMsg(GMSG_REQ_BARTER_BUY);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].substr(0, 11), "0F 0B 00 08");
    EXPECT_EQ((Sent()[0].size() + 1) / 3, 2048u);

    host.log.clear();
    choose(601 + 146);
    mode->SendMsg(GMSG_REQ_BARTER_BUY);
    EXPECT_TRUE(Sent().empty());
    g_BarterMarketItemMgr->Clear();
    if (ownManager) {
        CBarterMarketItemMgr::DestroyInstance();
    }
}

} // namespace
