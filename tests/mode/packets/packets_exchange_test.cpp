/*
 * Feeds raw exchange packets to the game mode and compares the host log, the mode's exchange
 * fields and the shared g_clientState with what should follow. A request answer may print a line
 * or open window 31; answers to own offers then move the remembered amount out of the inventory,
 * and the partner's offers fill the other side. Tests seed that state directly, so none depends on
 * another having run.
 */
#include "gamedata/formatmsg.h"
#include "itempacketfixture.h"

#include <gtest/gtest.h>

namespace {

using ExchangePacketsTest = ItemPacketFixture;

// The host's lines of the game mode closing the trade windows before an exchange starts,
// followed by `rest`.
std::vector<std::string> ExchangeAfterClosingTradeWindows(std::vector<std::string> rest)
{
    // Logs are compared whole, so the order counts: 254, 256, 255 is how the deletes arrive, and
    // sorting the ids would fail both callers.
    std::vector<std::string> lines;
    for (const int id : { 16, 17, 25, 22, 23, 24, 43, 44, 12, 50, 177, 178, 179, 254, 256, 255, 334, 335 }) {
        lines.push_back("delete " + std::to_string(id));
    }
    lines.insert(lines.end(), rest.begin(), rest.end());
    return lines;
}

TEST_F(ExchangePacketsTest, RequestAnswersPrintTheirLineOrStartTheExchange)
{
    mode->exchangePartnerName = "Ann";
    struct SCase {
        std::vector<std::uint8_t> packet;
        std::vector<std::string> log;
    };
    const std::string red = "chat 0000FF ";
    // Both ids are stored low byte first, and byte 2 is the result in either form. Result 5 prints
    // a line only in the longer one. Accepting comes last, so no refusal runs with an exchange
    // open.
    const SCase cases[] = {
        { { 0xE7, 0x00, 0 }, { "manager msg 3", red + GetMsgString(70) } },
        { { 0xE7, 0x00, 1 }, { "manager msg 3", red + GetMsgString(71) } },
        { { 0xE7, 0x00, 2 }, { "manager msg 3", red + GetMsgString(72) } },
        { { 0xE7, 0x00, 4 }, { "manager msg 3", red + GetMsgString(69) } },
        { { 0xE7, 0x00, 5 }, {} },
        { { 0xE7, 0x00, 6 }, {} },
        { { 0xF5, 0x01, 5, 1, 0, 0, 0, 9, 0 }, { "manager msg 3", red + FormatMsg(1708, "Ann") } },
        { { 0xF5, 0x01, 1, 1, 0, 0, 0, 9, 0 }, { "manager msg 3", red + GetMsgString(71) } },
        { { 0xE7, 0x00, 3 }, ExchangeAfterClosingTradeWindows({ "make 31", "window 31 msg 50" }) },
    };
    for (const SCase& c : cases) {
        host.log.clear();
        ASSERT_TRUE(host.connection.InjectReceived(c.packet));
        mode->ProcessPackets();
        EXPECT_EQ(host.log, c.log) << int(c.packet[2]);
    }
}

TEST_F(ExchangePacketsTest, AnAcceptedExchangeStartsEmptyEvenWithAWindowOpen)
{
    // Without these leftovers the zero checks below would pass even if nothing was cleared.
    g_clientState.m_tradeMySlots[0] = Item(3, 501, 0, 2);
    g_clientState.m_tradeYourSlots[0] = Item(-1, 502, 0, 2);
    g_clientState.m_tradeMyDazo = 10;
    g_clientState.m_tradeYourDazo = 20;
    host.existingWindows = { 31 };
    mode->exchangePartnerName = "Ann";
    std::string partner;
    // v1 points at the name, so its text is copied while the call lasts.
    host.onWindowMsg = [&partner](int, int, std::intptr_t v1, std::intptr_t v2, std::intptr_t v3, std::intptr_t) {
        partner = std::string(reinterpret_cast<const char*>(v1)) + " " + std::to_string(v2) + " " + std::to_string(v3);
    };
    ByteWriter accepted;
    accepted.U16(0x01F5).U8(3).U32(150001).I16(99);
    DeliverPacket(accepted);
    EXPECT_EQ(host.log, ExchangeAfterClosingTradeWindows({ "delete 31", "make 31", "window 31 msg 50" }));
    EXPECT_EQ(partner, "Ann 150001 99");
    EXPECT_EQ(mode->exchangeOpen, 1);
    EXPECT_EQ(g_clientState.GetTradeMyItem(0).m_count, 0);
    EXPECT_EQ(g_clientState.GetTradeYourItem(0).m_count, 0);
    EXPECT_EQ(g_clientState.m_tradeMyDazo, 0);
    EXPECT_EQ(g_clientState.m_tradeYourDazo, 0);
}

TEST_F(ExchangePacketsTest, OwnOffersTakeItemsAndMoneyOutOfTheInventory)
{
    g_clientState.m_itemList = { Item(5, 501, 0, 10) };
    g_clientState.m_own.m_money = 5000;
    g_clientState.m_tradeMyDazo = 200;
    mode->exchangeOfferPending = 1;
    mode->exchangeOfferedCount = 1000;
    ByteWriter money;
    // The answer carries an index and a result but no amount. Index 0 means money, and
    // exchangeOfferedCount supplies the sum: 5000 - 1000 = 4000 and 200 + 1000 = 1200.
    money.U16(0x00EA).I16(0).U8(0);
    DeliverPacket(money);
    EXPECT_EQ(g_clientState.m_own.m_money, 4000);
    EXPECT_EQ(g_clientState.m_tradeMyDazo, 1200);
    EXPECT_EQ(mode->exchangeOfferPending, 0);
    // The answer lets the next quick move into the trade go.
    EXPECT_TRUE(mode->TakeItemMoveReady());
    EXPECT_FALSE(mode->TakeItemMoveReady());

    mode->exchangeOfferedCount = 4;
    ByteWriter item;
    item.U16(0x00EA).I16(5).U8(0);
    DeliverPacket(item);
    EXPECT_EQ(g_clientState.GetItemByIndex(5).m_count, 6);
    EXPECT_EQ(g_clientState.GetTradeMyItem(0).m_count, 4);

    host.log.clear();
    const std::pair<int, int> refusals[] = { { 1, 73 }, { 3, 1938 }, { 4, 1939 }, { 2, 0 } };
    for (const auto& [result, msg] : refusals) {
        ByteWriter refused;
        refused.U16(0x00EA).I16(5).U8(static_cast<std::uint8_t>(result));
        DeliverPacket(refused);
        if (msg != 0) {
            EXPECT_EQ(host.log.back(), "chat 0000FF " + std::string(GetMsgString(msg)));
        }
    }
    // Results 1, 3 and 4 log two entries each and result 2 none, hence 6.
    EXPECT_EQ(host.log.size(), 6u);
    EXPECT_EQ(g_clientState.GetTradeMyItem(0).m_count, 4);
}

TEST_F(ExchangePacketsTest, ThePartnersOffersFillTheirSlotsAndMoney)
{
    ByteWriter item;
    item.U16(0x0A09).U32(1201).U8(4).I32(-1).U8(1).U8(0).U8(7).I32(4001).I32(0).I32(0).I32(0);
    // Five option records of 5 bytes, of which only the first and third are filled. Empty ones are
    // skipped and the rest close up, so the third lands in m_options[1].
    item.U16(5).U16(50).U8(1).Zeros(5).U16(7).U16(70).U8(2).Zeros(10);
    DeliverPacket(item);
    const SItemInfo offered = g_clientState.GetTradeYourItem(0);
    EXPECT_EQ(offered.m_itemId, "1201");
    EXPECT_EQ(offered.m_count, -1); // reported to the mode, and still added
    EXPECT_EQ(offered.m_index, -1);
    EXPECT_EQ(offered.m_refineLevel, 7);
    EXPECT_EQ(offered.m_cards[0], 4001);
    EXPECT_EQ(offered.m_optionCount, 2);
    EXPECT_EQ(offered.m_options[1], (SItemOption { 7, 70, 2 }));

    ByteWriter money;
    // Item id 0 turns the count into money, so 777 misses the slots and slot 1 stays empty.
    money.U16(0x080F).U32(0).U8(0).I32(777).Zeros(19);
    DeliverPacket(money);
    EXPECT_EQ(g_clientState.m_tradeYourDazo, 777);
    EXPECT_EQ(g_clientState.GetTradeYourItem(1).m_count, 0);
}

} // namespace
