/*
 * Sends the inventory packets to the game mode and checks the client state they leave: equipment
 * lists, lists of the other items, flag changes, uses, expiries and the time-left notice. Lists
 * are built from record helpers and wrapped by ListPacket, single packets are written out by hand,
 * and both go through DeliverPacket. Results are read back from g_clientState, from the host's log
 * of window and chat calls, and from g_inventorySent, which collects what the client state sends
 * through its hook. Several tests deliver packets one after another on the same state, so the
 * order of their steps matters.
 */
#include "gamedata/formatmsg.h"
#include "gamedata/itemtable.h"
#include "itempacketfixture.h"
#include "mode/packets/itemrecords.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::vector<std::uint8_t>> g_inventorySent;

void InventoryRecordSend(std::span<const std::uint8_t> bytes)
{
    // The span is only a view, so the bytes are copied to be compared after the sender has
    // returned.
    g_inventorySent.emplace_back(bytes.begin(), bytes.end());
}

int InventoryPacketLength(int id)
{
    // The request these tests expect, 0x02D8, is a 2-byte id and two 32-bit values, 10 bytes in
    // all.
    return id == 0x02D8 ? 10 : -1;
}

class InventoryPacketsTest : public ItemPacketFixture {
protected:
    void SetUp() override
    {
        ItemPacketFixture::SetUp();
        // The vector is global and would otherwise still hold the sends of an earlier test.
        g_inventorySent.clear();
        SClientStateHooks hooks;
        hooks.sendPacket = &InventoryRecordSend;
        hooks.packetLength = &InventoryPacketLength;
        SetClientStateHooks(hooks);
    }

    // An equipment record of the 38-byte layout (or of the 67-byte one with a flag byte).
    static void EquipRecord38(ByteWriter& out, std::int16_t index, int itemId, std::uint8_t type,
        std::uint16_t worn, std::uint8_t flag2)
    {
        out.I16(index).I32(itemId).U8(type).U8(1).U16(0x0002).U16(worn).U8(flag2).U8(0).Zeros(16).I32(0).U16(0).U16(0);
    }
    static void EquipRecord67(ByteWriter& out, std::int16_t index, int itemId, std::uint8_t type, std::uint32_t worn,
        std::uint8_t flags)
    {
        // This layout has no separate identified byte: bit 0 of the last byte is identified and
        // bit 1 is flag 2. The first 41 bytes, the 25 zero bytes and the flag byte make 67.
        out.I16(index).I32(itemId).U8(type).U32(0x0002).U32(worn).U8(0).Zeros(16).I32(0).U16(0).U16(0).U8(0);
        out.Zeros(25).U8(flags);
    }
};

TEST_F(InventoryPacketsTest, EquipmentListsReplaceTheEquipmentAndTheWornSets)
{
    g_clientState.m_itemList = { Item(1, 501, 0, 3), Item(2, 1201, 4, 1) };
    SItemInfo worn = Item(3, 2301, 5, 1);
    worn.m_wearLocation = 0x10;
    g_clientState.EquipItem(worn);
    ByteWriter body;
    EquipRecord38(body, 10, 1202, 4, 0, 0); // unworn: into the inventory
    EquipRecord38(body, 11, 2302, 5, 0x10, 0); // the armour slot
    EquipRecord38(body, 12, 19500, 12, 0x4000, 0); // a location of the second set
    DeliverPacket(ListPacket(0x02D0, body));

    EXPECT_EQ(g_clientState.GetItemCount(), 2);
    EXPECT_EQ(g_clientState.GetItemByIndex(1).m_count, 3); // other items stay
    EXPECT_EQ(g_clientState.GetItemByIndex(2).m_index, 0); // the old equipment went
    EXPECT_EQ(g_clientState.GetItemByIndex(10).m_count, 1);
    // 0x10 is bit 4, so the item is found in slot 4, where item 3 was worn before the list.
    EXPECT_EQ(g_clientState.GetEquipItem(4).m_index, 11);
    EXPECT_EQ(g_clientState.GetCostumeEquipItem(1).m_index, 12);
    EXPECT_EQ(g_clientState.GetEquipItem(1).m_index, 0);

    // The oldest list has no second set: the same location goes to the first.
    ByteWriter old;
    // This record is 30 bytes long: it ends after the four cards, without the 8 bytes that close
    // the 38-byte layout.
    old.I16(12).I32(19500).U8(12).U8(1).U16(0x4000).U16(0x4000).U8(0).U8(0).Zeros(16);
    DeliverPacket(ListPacket(0x00A4, old));
    EXPECT_EQ(g_clientState.GetEquipItem(1).m_index, 12);
    EXPECT_EQ(g_clientState.GetEquipItem(4).m_index, 0); // emptied by the list

    // A list without records still empties.
    DeliverPacket(ListPacket(0x02D0, ByteWriter {}));
    // Item 1 remains because it is no equipment; item 10 came with an equipment list and goes with
    // the next one.
    EXPECT_EQ(g_clientState.GetItemCount(), 1);
    for (int slot = 0; slot < 10; ++slot) {
        EXPECT_EQ(g_clientState.GetEquipItem(slot).m_count, 0) << slot;
    }
}

TEST_F(InventoryPacketsTest, AnEggWhosePetIsOutSetsTheEggIndexAndTurnsAutoFeedingOff)
{
    g_clientState.m_petAutoFeed = 1;
    ByteWriter body;
    EquipRecord67(body, 20, 9005, 7, 0, 0x03); // identified, flag 2: the pet is out
    DeliverPacket(ListPacket(0x0A0D, body));
    EXPECT_EQ(g_clientState.m_petInfo.eggItemIndex, 20);
    // The id 0x02D8 in little-endian order, then the 32-bit values 2 and 0; the 0 switches feeding
    // off.
    const std::vector<std::uint8_t> expected = { 0xD8, 0x02, 2, 0, 0, 0, 0, 0, 0, 0 };
    EXPECT_EQ(g_inventorySent, (std::vector<std::vector<std::uint8_t>> { expected }));

    // Switched off, or from a list before the newest two, nothing is sent.
    g_inventorySent.clear();
    g_clientState.m_petAutoFeed = 0;
    DeliverPacket(ListPacket(0x0A0D, body));
    g_clientState.m_petAutoFeed = 1;
    ByteWriter older;
    // Here flag 2 is a byte of its own. The egg index still moves to 21; only the send is left
    // out.
    EquipRecord38(older, 21, 9005, 7, 0, 1);
    DeliverPacket(ListPacket(0x02D0, older));
    EXPECT_EQ(g_clientState.m_petInfo.eggItemIndex, 21);
    EXPECT_TRUE(g_inventorySent.empty());
}

TEST_F(InventoryPacketsTest, TheOtherItemsListReplacesOnlyTheOtherItemsWithTheirFlagBits)
{
    g_clientState.m_itemList = { Item(1, 501, 0, 3), Item(2, 1201, 4, 1), Item(3, 909, 3, 7) };
    ByteWriter body;
    // For these items bit 1 of the flag byte is flag 3, so 0x02 gives m_stateB 1 and
    // m_isIdentified 0.
    body.I16(5).I32(512).U8(0).I16(12).U32(0).Zeros(16).I32(0).U8(0x02); // flag 3, not identified
    body.I16(6).I32(713).U8(3).I16(1).U32(0).Zeros(16).I32(0).U8(0x01);
    body.Zeros(33); // a remainder shorter than a record
    DeliverPacket(ListPacket(0x0991, body));
    // Items 1 and 3 go, 5 and 6 come, and item 2 stays because type 4 is equipment.
    EXPECT_EQ(g_clientState.GetItemCount(), 3);
    EXPECT_EQ(g_clientState.GetItemByIndex(2).m_count, 1);
    const SItemInfo apple = g_clientState.GetItemByIndex(5);
    EXPECT_EQ(apple.m_count, 12);
    EXPECT_EQ(apple.m_isIdentified, 0);
    EXPECT_EQ(apple.m_stateB, 1);
    EXPECT_EQ(g_clientState.GetItemByIndex(6).m_isIdentified, 1);
    EXPECT_EQ(g_clientState.GetItemByIndex(3).m_index, 0);
}

TEST_F(InventoryPacketsTest, ItemCountsFollowTheServer)
{
    g_clientState.m_itemList = { Item(4, 501, 0, 10), Item(7, 9005, 7, 1) };
    ByteWriter flag;
    // The byte works the other way round from the stored flag: 0 sets m_stateB to 1, and 1 clears
    // it.
    flag.U16(0x0908).U16(4).U8(0);
    DeliverPacket(flag);
    EXPECT_EQ(g_clientState.GetItemByIndex(4).m_stateB, 1);
    ByteWriter clear;
    clear.U16(0x0908).U16(4).U8(1);
    DeliverPacket(clear);
    EXPECT_EQ(g_clientState.GetItemByIndex(4).m_stateB, 0);
    ByteWriter unknown;
    // Index 99 is not held, and the packet must not create an entry for it.
    unknown.U16(0x0908).U16(99).U8(0);
    DeliverPacket(unknown);
    EXPECT_EQ(g_clientState.GetItemCount(), 2);

    // A use while a mail is being written ends the mail first.
    host.existingWindows = { 264 };
    mode->heldItemsFlag = 1;
    mode->itemDropPending = 1;
    // An item lying in the trade slots is out of the item list; with heldItemsFlag set, the use
    // packet puts it back.
    g_clientState.m_tradeMySlots[0] = Item(8, 502, 0, 2);
    g_clientState.m_petInfo.job = 1002;
    // The egg index equals the index of the used item, and the packet then resets both pet fields
    // to -1.
    g_clientState.m_petInfo.eggItemIndex = 4;
    ByteWriter used;
    // The last field is the amount used, not the amount left: 10 - 3 leaves 7.
    used.U16(0x07FA).U16(0).U16(4).I16(3);
    DeliverPacket(used);
    EXPECT_EQ(host.log,
        (std::vector<std::string> { "chat 64FFFF " + std::string(GetMsgString(2734)), "send 03 0A", "delete 264" }));
    EXPECT_EQ(g_clientState.GetItemByIndex(4).m_count, 7);
    EXPECT_EQ(g_clientState.GetItemByIndex(8).m_count, 2); // the held item came back
    EXPECT_EQ(mode->heldItemsFlag, 0);
    EXPECT_EQ(mode->itemDropPending, 0);
    EXPECT_EQ(mode->itemChanged, 1);
    EXPECT_EQ(g_clientState.m_petInfo.job, -1);
    EXPECT_EQ(g_clientState.m_petInfo.eggItemIndex, -1);

    // A negative count would raise the count: it is ignored.
    ByteWriter negative;
    // Taken as it stands, 7 - (-5) would give 12.
    negative.U16(0x07FA).U16(0).U16(4).I16(-5);
    DeliverPacket(negative);
    EXPECT_EQ(g_clientState.GetItemByIndex(4).m_count, 7);

    ByteWriter expired;
    expired.U16(0x0299).I16(7).U32(9005);
    host.log.clear();
    DeliverPacket(expired);
    EXPECT_EQ(g_clientState.GetItemByIndex(7).m_index, 0);
    const std::string line = FormatMsg(1258, GetItemTableEntry(9005).m_identifiedName.value_or(""));
    EXPECT_EQ(host.log, (std::vector<std::string> { "manager msg 3", "chat 00FFFF " + line, "second chat 00FFFF " + line }));
}

TEST_F(InventoryPacketsTest, TimeLeftIsToldInMinutesFromTheFirstWholeOne)
{
    const std::string name = GetItemTableEntry(501).m_identifiedName.value_or("");
    struct SCase {
        std::uint32_t seconds;
        std::vector<std::string> lines;
    };
    // Below 60 seconds the line tells seconds. From 60 on it tells whole minutes, rounded down, so
    // 125 gives 2; exactly one minute adds the line of message 1257.
    const SCase cases[] = {
        { 59, { FormatMsg(1270, name, 59) } },
        { 60, { FormatMsg(1256, name, 1), FormatMsg(1257, name) } },
        { 125, { FormatMsg(1256, name, 2) } },
    };
    for (const SCase& c : cases) {
        host.log.clear();
        ByteWriter packet;
        packet.U16(0x0298).U32(501).U32(c.seconds);
        DeliverPacket(packet);
        std::vector<std::string> expected = { "manager msg 3" };
        // Each line is expected twice, in the chat and in the second chat, before the next line
        // follows.
        for (const std::string& line : c.lines) {
            expected.push_back("chat 00FFFF " + line);
            expected.push_back("second chat 00FFFF " + line);
        }
        EXPECT_EQ(host.log, expected) << c.seconds;
    }
}

} // namespace
