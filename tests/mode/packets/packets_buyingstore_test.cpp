/*
 * Checks the buying-store packets from both sides: opening and closing one's own store, selling
 * into another player's, the shop signs, and the lists of the item making window. A packet goes
 * through Run, which yields the host log, so window calls and chat lines are compared in their
 * order. Results that leave no log entry are read from g_clientState and from the mode's
 * npcDialogOpen flag. The log can be widened with the values carried by window messages, which
 * RecordValues must switch on before the delivery.
 */
#include "mode/game/handlerwindows.h"
#include "mode/packets/packetview.h"
#include "net/replaymgr.h"
#include "shopbookingfixture.h"
#include "ui/window/uiwindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A buying-store making window that records its printout into the host log.
class BuyListTestWindow final : public UIWindow, public IShopListPrinter {
public:
    explicit BuyListTestWindow(CRecordingGameHost& host) : m_host(host) { }
    void PrintShopList() override { m_host.Log("print list"); }

private:
    CRecordingGameHost& m_host;
};

class BuyingStorePacketsTest : public ShopBookingFixture {
protected:
    // Records the window messages' first value (item ids of the making list by address).
    void RecordValues(bool byAddress)
    {
        host.onWindowMsg = [this, byAddress](int id, int message, std::intptr_t v1, std::intptr_t, std::intptr_t, std::intptr_t) {
            const std::intptr_t value = byAddress && message == 31 ? *reinterpret_cast<const std::uint32_t*>(v1) : v1;
            // The two leading spaces mark these entries, and LogValues picks them out by that
            // mark.
            host.Log("  " + std::to_string(id) + ":" + std::to_string(message) + " " + std::to_string(value));
        };
    }
    std::vector<std::string> LogValues() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : host.log) {
            if (line.starts_with("  ")) {
                lines.push_back(line);
            }
        }
        return lines;
    }
    // Built on the fixture's host, so "print list" lands in the same log as the window calls and
    // its place among them can be checked.
    BuyListTestWindow printer { host };
};

TEST_F(BuyingStorePacketsTest, OwnStoreListPrintsTheSetUpListAndFillsTheStore)
{
    host.windowObjects[174] = &printer;
    // A set-up list is left over from making the store; the reply has to empty it once the store
    // is open.
    g_clientState.m_shopMakeList = { Item(3, 501, 0, 1) };
    RecordValues(false);
    ByteWriter body;
    body.U32(7).I32(250000);
    // Each record is price, count, type and item id, 4 + 2 + 1 + 4 = 11 bytes.
    body.I32(1200).I16(5).U8(0).I32(501).I32(90).I16(1).U8(3).I32(909);
    // The list is printed before window 174 is deleted, because that window does the printing. The
    // packet's 250000 then reaches the new window 176 with message 119.
    EXPECT_EQ(Run(ListPacket(0x0813, body)),
        (std::vector<std::string> { "print list", "delete 174", "delete 175", "make 176", "window 176 msg 23",
            "  176:23 0", "window 176 msg 119", "  176:119 250000" }));
    EXPECT_TRUE(g_clientState.m_shopMakeList.empty());
    ASSERT_EQ(g_clientState.GetMyShopItemCount(), 2);
    const SItemInfo second = g_clientState.GetMyShopItemAt(1);
    // The index is not in the packet but follows the place in the list, counted from 1. The
    // identified flag below is likewise set without a field for it.
    EXPECT_EQ(second.m_index, 2);
    EXPECT_EQ(second.m_price, 90);
    EXPECT_EQ(second.m_salePrice, 90);
    EXPECT_EQ(second.m_itemType, 3);
    EXPECT_EQ(second.ItemIdNumber(), 909);
    EXPECT_EQ(second.m_isIdentified, 1);
    EXPECT_EQ(mode->npcDialogOpen, 1);

    // An empty store still opens, and a replay prints nothing.
    mode->npcDialogOpen = 0;
    ASSERT_TRUE(CReplayMgr::CreateInstance());
    g_ReplayPlaying = true;
    host.log.clear();
    const std::vector<std::uint8_t> empty = ListPacket(0x0813, ByteWriter().U32(7).I32(5)).Data();
    mode->OnRecvMyBuyingStoreList(CPacketView(empty));
    // With the printer still registered, "delete 174" as the first entry shows that the replay
    // skipped the printout.
    EXPECT_EQ(host.log.front(), "delete 174");
    CReplayMgr::DestroyInstance();
    // The two items of the first reply are gone: a new list replaces the old one even when it is
    // empty.
    EXPECT_EQ(g_clientState.GetMyShopItemCount(), 0);
    EXPECT_EQ(mode->npcDialogOpen, 1);
}

TEST_F(BuyingStorePacketsTest, OpenFailureFollowsItsResult)
{
    g_clientState.m_own.m_weight = 900;
    g_clientState.m_own.m_maxWeight = 1000;
    struct SCase {
        std::int16_t result;
        std::int32_t value;
        std::vector<std::string> log;
    };
    // Results 1 and 10 also close the set-up windows 174 and 175, while 2 and 9 leave them open
    // and 3 does nothing. For result 2, both 5000 and 5009 show as 500, a tenth with the remainder
    // dropped.
    const SCase cases[] = {
        { 1, 0, { "manager msg 3", "chat 0000FF m1741", "delete 174", "delete 175" } },
        { 10, 0, { "manager msg 3", "chat 0000FF m3229", "delete 174", "delete 175" } },
        { 2, 5000, { "box 메시지 280x120 m1742 500" } },
        { 2, 5009, { "box 메시지 280x120 m1742 500" } },
        { 9, 0, { "manager msg 3", "chat 0000FF m1797" } },
        { 3, 0, {} },
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(Run(ByteWriter().U16(0x0812).I16(c.result).I32(c.value)), c.log) << c.result;
    }
}

TEST_F(BuyingStorePacketsTest, ClosingAndSellRepliesAlwaysCloseTheirWindows)
{
    g_clientState.m_itemList = { Item(4, 7001, 3, 2) };
    EXPECT_EQ(Run(ByteWriter().U16(0x081A).I16(1)).back(), "delete 176");
    EXPECT_EQ(host.Count("manager msg 3"), 0);
    mode->npcDialogOpen = 1;
    const std::vector<std::string> closed = Run(ByteWriter().U16(0x081A).I16(4));
    EXPECT_EQ(closed[1], "chat 0000FF m1744");
    EXPECT_EQ(mode->npcDialogOpen, 0);
    EXPECT_EQ(closed.back(), "delete 176");

    const std::vector<std::string> tail = { "delete 177", "delete 178", "delete 179" };
    EXPECT_EQ(Run(ByteWriter().U16(0x0824).I16(0).U32(0)), tail);
    // Result 6 names the item, found in the inventory by its id 7001. The five entries are the
    // manager message, the chat line and the three deletes, which come whatever the result.
    const std::vector<std::string> named = Run(ByteWriter().U16(0x0824).I16(6).U32(7001));
    ASSERT_EQ(named.size(), 5u);
    EXPECT_EQ(named[1], "chat 0000FF m1747 " + Item(4, 7001, 3, 2).GetFullName());
    EXPECT_EQ(Run(ByteWriter().U16(0x0824).I16(7).U32(0))[1], "chat 0000FF m1745");
}

TEST_F(BuyingStorePacketsTest, AnItemSoldIntoABuyingStoreShowsItsExactTotal)
{
    // A count of 40000 is beyond a signed 16-bit number, so the remaining 39997 also shows that
    // the stock is not cut to that width.
    g_clientState.m_itemList = { Item(4, 501, 0, 40000) };
    const std::string name = Item(4, 501, 0, 1).GetFullName();
    EXPECT_EQ(Run(ByteWriter().U16(0x081C).U16(4).I16(3).I32(1000)),
        (std::vector<std::string> { "manager msg 3", "chat FFFF64 m1746 " + name + " 3 3000" }));
    // The total, 30000 * 100000 = 3000000000, is above the signed 32-bit maximum of 2147483647 and
    // must be computed in a wider type.
    EXPECT_EQ(g_clientState.GetItemByIndex(4).m_count, 39997);
    EXPECT_EQ(Run(ByteWriter().U16(0x081C).U16(4).I16(30000).I32(100000)).back(),
        "chat FFFF64 m1746 " + name + " 30000 3000000000");
}

TEST_F(BuyingStorePacketsTest, ShopSignGoesOnlyFromAnActorInView)
{
    Deliver(ByteWriter().U16(0x0816).U32(kActorWorldStrangerId).Data());
    // No actor has the id 99, so the single message 142 comes from the first packet.
    Deliver(ByteWriter().U16(0x0816).U32(99).Data());
    EXPECT_EQ(actorLog, (ActorCallLog { "msg 142 0 0 0 0" }));
}

TEST_F(BuyingStorePacketsTest, MakingListsFillTheMakingWindow)
{
    RecordValues(true);
    Run(ListPacket(0x01AD, ByteWriter().U32(1750).U32(1751)));
    EXPECT_EQ(LogValues(), (std::vector<std::string> { "  94:75 0", "  94:31 1750", "  94:31 1751", "  94:34 2" }));
    // Two bytes of kind and one 4-byte id, then two bytes too few for another id, which add
    // nothing. Here message 34 comes ahead of the items, while the list before sends it last.
    Run(ListPacket(0x025A, ByteWriter().I16(1).U32(998).U16(7)));
    EXPECT_EQ(LogValues(), (std::vector<std::string> { "  94:75 0", "  94:34 1", "  94:31 998" }));
    // Too short to carry the kind: nothing at all.
    EXPECT_TRUE(Run(ByteWriter().U16(0x025A).U16(5).U8(1)).empty());
    EXPECT_TRUE(Run(ByteWriter().U16(0x025A).U16(4)).empty());
}

} // namespace
