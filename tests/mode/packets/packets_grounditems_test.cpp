#include "actor/item.h"
#include "appmode/modemsg.h"
#include "gamedata/formatmsg.h"
#include "gamedata/serverlistlimits.h"
#include "itempacketfixture.h"
#include "mode/packets/itemrecords.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

class GroundItemPacketsTest : public ItemPacketFixture {
protected:
    // An item-added packet of a generation: index, count, item id, type and result; the rest
    // of its fields fixed (identified, flag 2 set, refine 4, cards 4001-4004, location 0x22,
    // expire, bind, options 5, 0, 7, 0, 0, flag 3 and look where the generation has them).
    static ByteWriter ItemAdded(const SItemAddedLayout& v, std::uint16_t index, std::uint16_t count, int itemId,
        std::uint8_t type, std::uint8_t result)
    {
        std::vector<std::uint8_t> bytes(v.size, 0);
        ByteWriter head;
        head.U16(v.id).U16(index).U16(count).I32(itemId).U8(1).U8(1).U8(4);
        for (int c = 0; c < 4; ++c) {
            head.I32(4001 + c);
        }
        head.U16(0x22); // the low half of a 4-byte mask, too
        std::copy(head.Data().begin(), head.Data().end(), bytes.begin());
        bytes[v.typeAt] = type;
        bytes[v.resultAt] = result;
        if (v.optionsAt >= 0) {
            bytes[static_cast<std::size_t>(v.optionsAt)] = 5;
            bytes[static_cast<std::size_t>(v.optionsAt) + 10] = 7;
        }
        if (v.flag3At >= 0) {
            bytes[static_cast<std::size_t>(v.flag3At)] = 1;
        }
        ByteWriter packet;
        packet.Bytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        return packet;
    }
};

TEST_F(GroundItemPacketsTest, AGroundItemIsMadeOnceAndPlacedByTheLaterPacket)
{
    mode->SetWorld(std::make_unique<CWorld>());
    ByteWriter entry;
    entry.U16(0x009D).U32(4242).I32(512).U8(1).I16(10).I16(11).I16(3).U8(8).U8(8);
    ByteWriter fall;
    fall.U16(0x009E).U32(4242).I32(512).U8(1).I16(10).I16(12).U8(8).U8(8).I16(3);
    DeliverPacket(entry);
    DeliverPacket(fall);
    ASSERT_EQ(mode->World()->Items().size(), 1u);
    auto* item = dynamic_cast<CItem*>(mode->World()->GetItemByAID(4242));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->m_itemId, 512);
    EXPECT_EQ(item->m_falling, 1);
    EXPECT_EQ(mode->World()->ObjectCount(), 1u);

    DeliverPacket(entry);
    EXPECT_EQ(mode->World()->Items().size(), 1u);
    EXPECT_EQ(item->m_falling, 0);

    ByteWriter typed;
    typed.U16(0x084B).U32(4343).I32(909).U16(3).U8(1).I16(1).I16(1).U8(0).U8(0).I16(1);
    DeliverPacket(typed);
    ASSERT_EQ(mode->World()->Items().size(), 2u);
    EXPECT_EQ(dynamic_cast<CItem*>(mode->World()->GetItemByAID(4343))->m_itemValue, 3);
}

// A server that drops item after item must not fill the memory nor the logic step: past the
// bound a new item is refused (said once in the log) until one is taken, while the items on
// the ground still follow their packets.
TEST_F(GroundItemPacketsTest, ANewItemIsRefusedWhileTheGroundHoldsTheMostItems)
{
    mode->SetWorld(std::make_unique<CWorld>());
    const auto entry = [](std::uint32_t id) {
        ByteWriter packet;
        packet.U16(0x009D).U32(id).I32(512).U8(1).I16(10).I16(11).I16(3).U8(8).U8(8);
        return packet;
    };
    std::uint32_t nextId = 1;
    while (mode->World()->Items().size() < kMaxGroundItems) {
        DeliverPacket(entry(nextId++));
    }
    const std::uint32_t refusedId = nextId;
    testing::internal::CaptureStderr();
    DeliverPacket(entry(refusedId));
    DeliverPacket(entry(refusedId + 1));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(mode->World()->Items().size(), kMaxGroundItems);
    EXPECT_EQ(mode->World()->GetItemByAID(refusedId), nullptr);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find(std::to_string(kMaxGroundItems)), std::string::npos) << log;

    auto* last = dynamic_cast<CItem*>(mode->World()->GetItemByAID(refusedId - 1));
    ASSERT_NE(last, nullptr);
    ByteWriter fall;
    fall.U16(0x009E).U32(refusedId - 1).I32(909).U8(1).I16(10).I16(12).U8(8).U8(8).I16(3);
    DeliverPacket(fall);
    EXPECT_EQ(last->m_itemId, 909);

    ByteWriter gone;
    gone.U16(0x00A1).U32(1);
    DeliverPacket(gone);
    EXPECT_EQ(mode->World()->GetItemByAID(1), nullptr);
    DeliverPacket(entry(refusedId));
    EXPECT_NE(mode->World()->GetItemByAID(refusedId), nullptr);
    EXPECT_EQ(mode->World()->Items().size(), kMaxGroundItems);
}

TEST_F(GroundItemPacketsTest, ItemAddedResultsFollowTheirGenerationsRange)
{
    // The failure lines by result; 0 marks a result that takes the item.
    const int failureMsgs[] = { 0, 53, 52, 0, 220, 279, 53, 1418, 3022, 0 };
    for (const SItemAddedLayout& v : kItemAdded) {
        for (std::uint8_t result = 0; result <= 9; ++result) {
            SCOPED_TRACE(testing::Message() << std::hex << v.id << " result " << std::dec << int(result));
            ResetItemState();
            host.log.clear();
            mode->reportedIds = { 77, 78 };
            DeliverPacket(ItemAdded(v, 2, 1, 501, 0, result));
            EXPECT_TRUE(mode->reportedIds.empty());
            const bool inRange = result <= v.maxResult;
            const int failure = inRange ? failureMsgs[result] : 0;
            const bool taken = inRange && failure == 0;
            EXPECT_EQ(g_clientState.GetItemCount(), taken ? 1 : 0);
            if (failure != 0) {
                EXPECT_EQ(host.log, (std::vector<std::string> { "manager msg 3",
                                        "chat 0000FF " + std::string(GetMsgString(failure)) }));
            } else if (!taken) {
                EXPECT_TRUE(host.log.empty());
            }
        }
    }
}

TEST_F(GroundItemPacketsTest, ANewItemIsAddedShownAndMarkedAsItsGenerationSays)
{
    host.existingWindows = { 307 };
    mode->item607Mark = 1;
    std::vector<std::string> values;
    host.onWindowMsg = [&values](int id, int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t v3, std::intptr_t) {
        std::string line = std::to_string(id) + "/" + std::to_string(message) + ":";
        if (message == 36) {
            line += std::to_string(v1) + " " + std::to_string(v2) + " " + reinterpret_cast<const char*>(v3);
        } else if (message == 34) {
            line += reinterpret_cast<const SItemInfo*>(v1)->m_itemId;
        } else {
            line += std::to_string(v1) + " " + std::to_string(v2) + " " + std::to_string(v3);
        }
        values.push_back(line);
    };
    DeliverPacket(ItemAdded(kItemAdded[5], 9, 2, 607, 10, 0));
    EXPECT_EQ(values, (std::vector<std::string> { "58/76:1 0 0", "58/36:0 2 607", "58/34:607", "307/6:269 177 1" }));
    ASSERT_EQ(g_clientState.GetItemCount(), 1);
    const SItemInfo item = g_clientState.GetItemByIndex(9);
    EXPECT_EQ(item.m_wearLocation, 0x8000);
    EXPECT_EQ(item.m_location, 0x22);
    EXPECT_EQ(item.m_isNewItem, 1);
    EXPECT_EQ(item.m_isDamaged, 1);
    EXPECT_EQ(item.m_refineLevel, 4);
    EXPECT_EQ(item.m_stateB, 1);
    EXPECT_EQ(item.m_optionCount, 2);
    EXPECT_EQ(mode->item607Mark, 0);
    SItemInfo named = item;
    const std::vector<std::string> expected = {
        "chat FFFF00 kind 5 " + FormatMsg(153, named.GetFullName(), 2),
        "make 58",
        "window 58 msg 76",
        "window 58 msg 36",
        "window 58 msg 34",
        "window 307 msg 6",
    };
    EXPECT_EQ(host.log, expected);

    // The oldest generation neither marks the item new nor the menu icon; 0x02D4 marks only a
    // new item, not a replaced one.
    ResetItemState();
    host.log.clear();
    DeliverPacket(ItemAdded(kItemAdded[0], 9, 2, 501, 0, 0));
    EXPECT_EQ(g_clientState.GetItemByIndex(9).m_isNewItem, 0);
    EXPECT_EQ(host.Count("window 307 msg 6"), 0);
    DeliverPacket(ItemAdded(kItemAdded[2], 9, 5, 501, 0, 3));
    EXPECT_EQ(g_clientState.GetItemByIndex(9).m_isNewItem, 0);
    EXPECT_EQ(host.Count("window 307 msg 6"), 1);

    // More of an item already held grows its stack, which takes the new mark and flag 3 too.
    DeliverPacket(ItemAdded(kItemAdded[5], 9, 2, 501, 0, 0));
    const SItemInfo grown = g_clientState.GetItemByIndex(9);
    EXPECT_EQ(grown.m_count, 7);
    EXPECT_EQ(grown.m_isNewItem, 1);
    EXPECT_EQ(grown.m_stateB, 1);
}

TEST_F(GroundItemPacketsTest, AReplacedItemShowsTheDifferenceAndReturnsTheHeldItems)
{
    g_clientState.m_itemList.push_back(Item(4, 501, 0, 5));
    g_clientState.m_tradeMySlots[0] = Item(6, 502, 0, 2);
    g_clientState.m_tradeMyDazo = 300;
    g_clientState.m_own.m_money = 1000;
    mode->heldItemsFlag = 1;
    // The notice sizes itself by message 36's count and draws the count of message 34's record.
    std::intptr_t sizedFor = 0;
    int drawnCount = 0;
    host.onWindowMsg
        = [&](int id, int message, std::intptr_t value1, std::intptr_t count, std::intptr_t, std::intptr_t) {
              if (id == 58 && message == 36) {
                  sizedFor = count;
              }
              if (id == 58 && message == 34) {
                  drawnCount = reinterpret_cast<const SItemInfo*>(value1)->m_count;
              }
          };
    DeliverPacket(ItemAdded(kItemAdded[1], 4, 8, 501, 2, 3));

    const SItemInfo replaced = g_clientState.GetItemByIndex(4);
    EXPECT_EQ(replaced.m_count, 8);
    EXPECT_EQ(replaced.m_location, 0); // not an equipment type
    SItemInfo named = replaced;
    EXPECT_EQ(LogLines("chat"), (std::vector<std::string> { "chat FFFF00 kind 5 " + FormatMsg(153, named.GetFullName(), 3) }));
    EXPECT_EQ(sizedFor, 3);
    EXPECT_EQ(drawnCount, 3);
    EXPECT_EQ(mode->heldItemsFlag, 0);
    EXPECT_EQ(g_clientState.GetItemByIndex(6).m_count, 2);
    EXPECT_EQ(g_clientState.m_own.m_money, 1300);
    EXPECT_EQ(g_clientState.m_tradeMyDazo, 0);

    // An equipment type keeps its mask; an index the inventory lacks shows the whole count.
    host.log.clear();
    DeliverPacket(ItemAdded(kItemAdded[1], 12, 1, 2301, 5, 3));
    EXPECT_EQ(g_clientState.GetItemByIndex(12).m_location, 0x22);
    SItemInfo armour = g_clientState.GetItemByIndex(12);
    EXPECT_EQ(host.log.front(), "chat FFFF00 kind 5 " + FormatMsg(153, armour.GetFullName(), 1));
}

// The bind value keeps all sixteen bits: only a value of exactly 1 asks before the item is
// worn, so 257 must not read as 1, nor 256 as 0.
TEST_F(GroundItemPacketsTest, TheBindValueKeepsItsSixteenBitsAndOnlyOneAsksBeforeWearing)
{
    const SItemAddedLayout& layout = kItemAdded[3];
    const struct {
        std::uint16_t bind;
        bool asks;
    } cases[] = { { 1, true }, { 256, false }, { 257, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bind);
        ResetItemState();
        ByteWriter packet = ItemAdded(layout, 9, 1, 1201, 4, 0);
        std::vector<std::uint8_t> bytes = packet.Data();
        bytes[static_cast<std::size_t>(layout.bindAt)] = static_cast<std::uint8_t>(c.bind & 0xFF);
        bytes[static_cast<std::size_t>(layout.bindAt) + 1] = static_cast<std::uint8_t>(c.bind >> 8);
        Deliver(bytes);
        EXPECT_EQ(g_clientState.GetItemByIndex(9).m_stateA, c.bind);

        clock.AdvanceMs(2000);
        host.log.clear();
        mode->SendMsg(GMSG_REQ_EQUIP, 9, 0x0002);
        EXPECT_EQ(host.Count("make 138"), c.asks ? 1 : 0);
        EXPECT_EQ(host.Sent().size(), c.asks ? 0u : 1u);
    }
}

} // namespace
