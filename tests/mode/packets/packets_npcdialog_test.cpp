/*
 * Delivers the packets of NPC dialogs, shops, barter, warps, invitations and party results, and
 * checks the windows they open, close and message. `host.log` holds the order of the window calls,
 * while `messages` holds the values sent with them, rendered as text. Dialog state is read from
 * the mode, goods from the global client state or the barter manager. Tests switch
 * `host.existingWindows` where a handler acts differently on an open window. The code page and the
 * global state are put back in TearDown.
 */
#include "appbase/clientinfo.h"
#include "appbase/languagecodes.h"
#include "gamedata/bartermarketitemmgr.h"
#include "gamedata/mannerwords.h"
#include "gamedata/msgstringtable.h"
#include "itempacketfixture.h"
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The item fixture with every window message recorded with its values, texts read while they
// are valid.
class NpcDialogPacketsTest : public ItemPacketFixture {
protected:
    void SetUp() override
    {
        ItemPacketFixture::SetUp();
        // The code page belongs to the whole process, so the old one is saved before it is changed
        // and restored in TearDown.
        savedCodePage = plat::AnsiCodePage();
        // Texts are cut on the characters of a double-byte page.
        plat::SetAnsiCodePage(949);
        // The values are plain integers that may carry a pointer, so the message pair decides how
        // to read them. A line looks like "17:27 a 0" for a text in the first value, "35:56 44
        // name" for one in the second, and "17:28 500017" otherwise.
        host.onWindowMsg = [this](int id, int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t, std::intptr_t) {
            std::string line = std::to_string(id) + ":" + std::to_string(message);
            if (IsTextMessage(id, message)) {
                line += " " + std::string(reinterpret_cast<const char*>(v1)) + " " + std::to_string(v2);
            } else if (IsTextSecond(id, message)) {
                line += " " + std::to_string(v1) + " " + std::string(reinterpret_cast<const char*>(v2));
            } else {
                line += " " + std::to_string(v1);
            }
            messages.push_back(line);
        };
    }
    void TearDown() override
    {
        SClientInfo& info = const_cast<SClientInfo&>(GetClientInfo());
        info.serviceType = 0;
        g_clientState.m_partyName.clear();
        g_clientState.ClearShopItemLists();
        plat::SetAnsiCodePage(savedCodePage);
        ItemPacketFixture::TearDown();
    }
    // These pairs carry a text pointer in the first value. Listing a pair that sends a number
    // would make the recorder read that number as an address, and leaving out a text pair would
    // record the address instead of the text.
    static bool IsTextMessage(int id, int message)
    {
        return (id == 16 && message == 26) || ((id == 17 || id == 39) && message == 27);
    }
    // The same rule for pairs that send an id first and the text pointer second.
    static bool IsTextSecond(int id, int message)
    {
        return (id == 35 && message == 56) || (id == 104 && message == 90) || (id == 105 && message == 91);
    }
    // A variable packet with an NPC id and a text.
    static ByteWriter NpcText(std::uint16_t id, std::uint32_t npcId, const std::string& text)
    {
        // The 8 bytes are the packet id, the length and the NPC id. The text follows without a
        // terminator, so the handler has to take its end from the length.
        ByteWriter packet;
        packet.U16(id).U16(static_cast<std::uint16_t>(8 + text.size())).U32(npcId).Bytes(text);
        return packet;
    }

    std::vector<std::string> messages;
    int savedCodePage = 0;
};

TEST_F(NpcDialogPacketsTest, SayTextsAreTaggedOnServiceTenAndCutOnACharacter)
{
    SClientInfo& info = const_cast<SClientInfo&>(GetClientInfo());
    char tag[8];
    // Masking to one byte keeps the tag at three characters, a bar and two hex digits, which fits
    // the buffer with room to spare.
    std::snprintf(tag, sizeof tag, "|%02x", CharsetFromLanguage(31) & 0xFF);
    // A text of two-byte characters shifted by one byte, so that byte 2,047 or 2,050 starts one.
    const std::string longText = "a" + std::string(2999 / 2 * 2, '\xB0');
    struct SCase {
        int service;
        std::string text;
        std::string shown;
    };
    // With one single byte in front, whole characters end at odd lengths: 1 + 2 * 1,024 = 2,049
    // without the tag and 1 + 2 * 1,023 = 2,047 behind it. The tag takes its three bytes from the
    // same space, which costs one character.
    const SCase cases[] = {
        { 0, "Hello", "Hello" },
        { 10, "Hello", std::string(tag) + "Hello" },
        { 0, longText, longText.substr(0, 2049) },
        { 10, longText, std::string(tag) + longText.substr(0, 2047) },
    };
    for (const SCase& c : cases) {
        info.serviceType = c.service;
        messages.clear();
        // Cleared for each case, so that every packet has to open the dialog itself.
        mode->npcDialogOpen = 0;
        DeliverPacket(NpcText(0x00B4, 500017, c.text));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], "16:26 " + c.shown + " 500017") << c.service << " " << c.text.size();
        EXPECT_EQ(mode->npcDialogOpen, 1);
        EXPECT_EQ(mode->npcDialogNpcId, 500017u);
    }
    // Window 16 is not listed as existing, so each of the four packets makes it.
    EXPECT_EQ(host.Count("make 16"), 4);
}

TEST_F(NpcDialogPacketsTest, AMenuSkipsEmptyChoicesAndAnswersTheNpc)
{
    host.existingWindows = { 16 };
    // Colons separate the choices. The empty pieces between "a" and "b" and after the last colon
    // add nothing, which leaves two message 27 calls, followed by the NPC id in message 28.
    DeliverPacket(NpcText(0x00B7, 500017, "a::b:"));
    EXPECT_EQ(host.log,
        (std::vector<std::string> { "delete 17", "make 17", "window 17 msg 27", "window 17 msg 27", "window 17 msg 28",
            "window 16 msg 32" }));
    EXPECT_EQ(messages, (std::vector<std::string> { "17:27 a 0", "17:27 b 0", "17:28 500017", "16:32 0" }));
    EXPECT_EQ(mode->npcDialogOpen, 1);

    // A menu longer than its buffer keeps whole characters only.
    messages.clear();
    // Two single bytes in front make whole characters end at even lengths, here 2 + 2 * 1,022 =
    // 2,046. Without a colon the whole text is a single choice.
    const std::string longMenu = "ab" + std::string(3000, '\xB0');
    DeliverPacket(NpcText(0x00B7, 1, longMenu));
    ASSERT_GE(messages.size(), 1u);
    EXPECT_EQ(messages[0], "17:27 " + longMenu.substr(0, 2046) + " 0");
}

TEST_F(NpcDialogPacketsTest, NextAndCloseFollowTheDialogWindow)
{
    // With no dialog window open, the packet makes one and remembers the NPC.
    DeliverPacket(ByteWriter().U16(0x00B5).U32(7));
    EXPECT_EQ(host.log, (std::vector<std::string> { "make 16", "window 16 msg 25" }));
    EXPECT_EQ(mode->npcDialogNpcId, 7u);

    host.log.clear();
    host.existingWindows = { 16 };
    // While the window is open, a close only sends it two messages. The dialog stays open and
    // keeps NPC 7, although the packet names 8.
    DeliverPacket(ByteWriter().U16(0x00B6).U32(8));
    EXPECT_EQ(host.log, (std::vector<std::string> { "window 16 msg 32", "window 16 msg 63" }));
    EXPECT_EQ(mode->npcDialogOpen, 1);
    EXPECT_EQ(mode->npcDialogNpcId, 7u);

    host.log.clear();
    host.existingWindows.clear();
    // Without the window the same packet ends the dialog at once: both windows are deleted, the
    // open flag falls and the NPC id is taken over.
    DeliverPacket(ByteWriter().U16(0x00B6).U32(8));
    EXPECT_EQ(host.log, (std::vector<std::string> { "delete 16", "delete 17" }));
    EXPECT_EQ(mode->npcDialogOpen, 0);
    EXPECT_EQ(mode->npcDialogNpcId, 8u);
}

TEST_F(NpcDialogPacketsTest, ShopGoodsFillTheGoodsListAndOpenTheShopWindows)
{
    // A good left from before, so that the count of 2 below proves that the list is replaced and
    // not extended.
    g_clientState.AppendShopGoods(Item(-1, 999, 0, 1));
    ByteWriter body;
    // A record is 13 bytes: price, sale price, type and item id. It has no index or identified
    // field, so the goods get index -1 and count as identified.
    body.U32(1200).U32(1100).U8(0).U32(501);
    body.U32(0xFFFFFFFF).U32(5).U8(4).U32(1201);
    body.U8(0xEE); // a byte short of a record
    DeliverPacket(ListPacket(0x00C6, body));
    ASSERT_EQ(g_clientState.GetShopGoodsCount(), 2);
    const SItemInfo first = g_clientState.GetShopGoodsAt(0);
    EXPECT_EQ(first.m_itemId, "501");
    EXPECT_EQ(first.m_price, 1200);
    EXPECT_EQ(first.m_salePrice, 1100);
    EXPECT_EQ(first.m_index, -1);
    EXPECT_EQ(first.m_isIdentified, 1);
    EXPECT_EQ(g_clientState.GetShopGoodsAt(1).m_itemType, 4);
    EXPECT_EQ(host.log,
        (std::vector<std::string> {
            "make 22", "window 22 msg 36", "window 22 msg 23", "make 23", "window 23 msg 36", "window 23 msg 23" }));

    host.log.clear();
    ByteWriter market;
    // A market record is 15 bytes: item id, type, price, stock and weight. The single price fills
    // both price fields, and the weight is in tenths with the remainder dropped, so 25 becomes 2.
    market.U32(501).U8(0).U32(300).U32(40).U16(25);
    DeliverPacket(ListPacket(0x09D5, market));
    ASSERT_EQ(g_clientState.GetShopGoodsCount(), 1);
    const SItemInfo goods = g_clientState.GetShopGoodsAt(0);
    EXPECT_EQ(goods.m_price, 300);
    EXPECT_EQ(goods.m_salePrice, 300);
    EXPECT_EQ(goods.m_count, 40);
    EXPECT_EQ(goods.m_weight, 2);
    EXPECT_EQ(host.Find("window 255 msg 23"), 5);
}

TEST_F(NpcDialogPacketsTest, ASaleResultEmptiesTheShopListsWhateverItSays)
{
    struct SCase {
        std::uint8_t result;
        std::string line;
    };
    const SCase cases[] = {
        { 0, "chat FFFF00 " + std::string(GetMsgString(54)) },
        { 1, "chat 0000FF " + std::string(GetMsgString(57)) },
        { 5, "" },
    };
    for (const SCase& c : cases) {
        host.log.clear();
        // Put back for each case, since the packet before has emptied the list.
        g_clientState.AppendShopGoods(Item(-1, 501, 0, 1));
        DeliverPacket(ByteWriter().U16(0x00CB).U8(c.result));
        std::vector<std::string> expected;
        // Result 5 has no line, and then the manager message is missing as well. The two windows
        // are deleted for every result tested.
        if (!c.line.empty()) {
            expected = { "manager msg 3", c.line };
        }
        expected.insert(expected.end(), { "delete 22", "delete 24" });
        EXPECT_EQ(host.log, expected) << int(c.result);
        EXPECT_EQ(g_clientState.GetShopGoodsCount(), 0);
    }
}

TEST_F(NpcDialogPacketsTest, BarterGoodsKeepEveryFieldAndUnlimitedStock)
{
    ASSERT_TRUE(CBarterMarketItemMgr::CreateInstance());
    ByteWriter body;
    // The weight is again divided by ten and cut towards zero before it becomes a float: -15 gives
    // -1.0 and not -1.5. A stock of -1 is kept as the count and also sets the unlimited flag.
    body.U32(501).U8(3).I32(-1).I32(7000).I32(4).I32(-15).I32(9);
    DeliverPacket(ListPacket(0x0B0E, body));
    const auto& goods = g_BarterMarketItemMgr->GetMarketItemList();
    ASSERT_EQ(goods.size(), 1u);
    const SBarterItem& good = goods.front();
    EXPECT_EQ(good.item.m_itemId, "501");
    EXPECT_EQ(good.item.m_itemType, 3);
    EXPECT_EQ(good.item.m_count, -1);
    EXPECT_TRUE(good.unlimited);
    EXPECT_EQ(good.priceItemId, 7000);
    EXPECT_EQ(good.priceAmount, 4);
    EXPECT_EQ(good.unitWeight, -1.0f);
    EXPECT_EQ(good.index, 9);
    EXPECT_EQ(host.log, (std::vector<std::string> { "make 334", "window 334 msg 23", "make 335", "window 335 msg 23" }));
    CBarterMarketItemMgr::DestroyInstance();
}

TEST_F(NpcDialogPacketsTest, GoodsListsAtTheLongestAPacketCarriesKeepEveryGood)
{
    ASSERT_TRUE(CBarterMarketItemMgr::CreateInstance());
    const struct {
        std::uint16_t id;
        std::size_t recordBytes;
        // The barter count goes through the manager pointer only when it is called, so the
        // instance has to exist by then.
        std::size_t (*count)();
    } lists[] = {
        { 0x00C6, 13, [] { return std::size_t(g_clientState.GetShopGoodsCount()); } },
        { 0x09D5, 15, [] { return std::size_t(g_clientState.GetShopGoodsCount()); } },
        { 0x0B0E, 25, [] { return g_BarterMarketItemMgr->GetMarketItemList().size(); } },
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.id);
        // The length field has 16 bits and counts the 4 header bytes, which leaves 65,531 for
        // records: 5,040 of 13 bytes, 4,368 of 15 or 2,621 of 25.
        const std::size_t records = (0xFFFF - 4) / list.recordBytes;
        ByteWriter body;
        for (std::size_t n = 0; n < records; ++n) {
            // Each record opens with an item id of its own (the market and barter lists) or ends
            // with one (the NPC shop); the rest is zeros.
            std::vector<std::uint8_t> record(list.recordBytes, 0);
            // In the NPC shop record two prices and a type byte come first, 4 + 4 + 1 = 9 bytes.
            const std::size_t at = list.id == 0x00C6 ? 9 : 0;
            const std::uint32_t itemId = 501 + std::uint32_t(n);
            for (int b = 0; b < 4; ++b) {
                // The id is written with its low byte first, so 501 becomes F5 01 00 00.
                record[at + std::size_t(b)] = std::uint8_t(itemId >> (8 * b));
            }
            for (const std::uint8_t byte : record) {
                body.U8(byte);
            }
        }
        DeliverPacket(ListPacket(list.id, body));
        // The first two lists share one goods list, so the second count is right only if its
        // packet replaced the goods of the first.
        EXPECT_EQ(list.count(), records);
    }
    CBarterMarketItemMgr::DestroyInstance();
}

TEST_F(NpcDialogPacketsTest, WarpDestinationsListTheNamedMapsThenCancel)
{
    ByteWriter packet;
    // The packet holds four names of 16 bytes. The last fills its field completely, 15 characters
    // and the "q" below, so it has no terminator and must end at the field's edge. The empty
    // second name is skipped.
    packet.U16(0x011C).U16(27).Fixed("prontera.gat", 16).Fixed("", 16).Fixed("geffen.gat", 16).Bytes("morocc.gat_xyzw");
    packet.U8('q');
    DeliverPacket(packet);
    EXPECT_EQ(messages,
        (std::vector<std::string> { "39:59 27", "39:27 prontera.gat 0", "39:27 geffen.gat 0",
            "39:27 morocc.gat_xyzwq 0", "39:27 cancel 0" }));
    EXPECT_EQ(host.log.front(), "delete 39");
}

TEST_F(NpcDialogPacketsTest, InvitationsAndProposalsKeepTheirValuesAndAsk)
{
    // A filtered word is replaced by as many stars as it has letters, so "so bad" is kept and
    // shown as "so ***".
    g_MannerWords.Add("bad");
    for (const std::uint16_t id : { 0x00FE, 0x02C6 }) {
        messages.clear();
        g_clientState.m_partyName.clear();
        ByteWriter invite;
        invite.U16(id).U32(44).Fixed("so bad", 24);
        DeliverPacket(invite);
        EXPECT_EQ(g_clientState.m_partyName, "so ***");
        EXPECT_EQ(messages, (std::vector<std::string> { "35:56 44 so ***" }));
    }
    // The word list is global, so the added word is removed before it can touch other texts.
    g_MannerWords.Clear();

    messages.clear();
    DeliverPacket(ByteWriter().U16(0x01E2).U32(2000001).U32(150001).Fixed("Ann", 24));
    // The second proposal overwrites the first, so the mode ends with the ids of "Bo". The window
    // itself only gets the character id and the name.
    DeliverPacket(ByteWriter().U16(0x01F6).U32(2000002).U32(150002).Fixed("Bo", 24));
    EXPECT_EQ(messages, (std::vector<std::string> { "104:90 150001 Ann", "105:91 150002 Bo" }));
    EXPECT_EQ(mode->proposerAccountId, 2000002u);
    EXPECT_EQ(mode->proposerCharId, 150002u);

    messages.clear();
    host.log.clear();
    // The value is a signed byte and has to arrive as -2, not as 254.
    DeliverPacket(ByteWriter().U16(0x0253).I8(-2));
    DeliverPacket(ByteWriter().U16(0x0AA0));
    DeliverPacket(ByteWriter().U16(0x09BD));
    EXPECT_EQ(messages, (std::vector<std::string> { "119:91 -2" }));
    EXPECT_EQ(host.log, (std::vector<std::string> { "make 119", "window 119 msg 91", "make 295", "delete 252" }));
}

TEST_F(NpcDialogPacketsTest, PartyCreationResultsShowTheirLine)
{
    struct SCase {
        std::uint8_t result;
        std::vector<std::string> log;
    };
    // Every result sends the manager message first. Only a success goes on to make window 34, and
    // result 4 adds no chat line at all.
    const SCase cases[] = {
        { 0, { "manager msg 3", "chat FFFF00 " + std::string(GetMsgString(77)), "make 34" } },
        { 1, { "manager msg 3", "chat 0000FF " + std::string(GetMsgString(78)) } },
        { 2, { "manager msg 3", "chat 0000FF " + std::string(GetMsgString(79)) } },
        { 3, { "manager msg 3", "chat 0000FF " + std::string(GetMsgString(1387)) } },
        { 4, { "manager msg 3" } },
    };
    for (const SCase& c : cases) {
        host.log.clear();
        DeliverPacket(ByteWriter().U16(0x00FA).U8(c.result));
        EXPECT_EQ(host.log, c.log) << int(c.result);
    }
}

TEST_F(NpcDialogPacketsTest, BuyOrSellAsksForTheNpcAndClosesTheShopWindows)
{
    // Besides asking in window 25, the packet deletes the three shop windows, so goods of an
    // earlier visit do not stay on screen.
    DeliverPacket(ByteWriter().U16(0x00C4).U32(500017));
    EXPECT_EQ(host.log,
        (std::vector<std::string> { "make 25", "window 25 msg 28", "delete 22", "delete 23", "delete 24" }));
    EXPECT_EQ(messages, (std::vector<std::string> { "25:28 500017" }));
    EXPECT_EQ(mode->npcDialogOpen, 1);
}

} // namespace
