/*
 * Packets that show another character's equipment are delivered, and the tests check that they
 * fill only the viewed sets and m_viewedChar, never the player's own items. Packet bodies are put
 * together from ViewHead and, where items are needed, Record41, and ListPacket adds the number and
 * length in front. The window's reaction is read from host.log. The last test covers the packets
 * that store a setting and report it in the chat.
 */
#include "gamedata/msgstringtable.h"
#include "itempacketfixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class EquipViewPacketsTest : public ItemPacketFixture {
protected:
    // The view head up to the look words 7 and 6: name, job 4011, head 5, look words 1 to 4.
    static ByteWriter ViewHead(std::string_view name)
    {
        // 24 bytes of name and eight 2-byte words make 40 bytes. Look word 7 comes before 6 in the
        // packet, hence 17 before 16.
        ByteWriter head;
        head.Fixed(name, 24).I16(4011).I16(5).I16(11).I16(12).I16(13).I16(14).I16(17).I16(16);
        return head;
    }
    // The fields add up to the 41 bytes of one item record. The worn place is written twice, and 0
    // means that the item is not worn.
    static void Record41(ByteWriter& out, std::int16_t index, std::uint32_t worn)
    {
        out.I16(index).I32(2301).U8(5).U32(worn).U32(worn).U8(0).Zeros(16).I32(0).U16(0).U16(0).U8(1);
    }
};

TEST_F(EquipViewPacketsTest, ViewedItemsGoToTheViewedSetsAndTheWindowToggles)
{
    g_clientState.m_itemList = { Item(1, 501, 0, 3) };
    SItemInfo own = Item(2, 2301, 5, 1);
    // The own item sits in the same place as viewed item 30, so a handler that wrote to the wrong
    // set would replace index 2 and be noticed.
    own.m_wearLocation = 0x10;
    g_clientState.EquipItem(own);
    g_clientState.m_petInfo.eggItemIndex = 9;

    ByteWriter body = ViewHead("Ann");
    body.U8(1); // sex
    Record41(body, 30, 0x10);
    Record41(body, 31, 0x4000);
    Record41(body, 32, 0); // not worn: skipped
    DeliverPacket(ListPacket(0x0997, body));

    // The worn place is a bit: 0x10 is bit 4 and fills place 4. 0x4000 is bit 14 and goes to place
    // 1 of the second set, leaving place 1 of the first one empty.
    EXPECT_EQ(g_clientState.GetViewEquipItem(4).m_index, 30);
    EXPECT_EQ(g_clientState.GetViewedEquipItem(1).m_index, 31);
    EXPECT_EQ(g_clientState.GetViewEquipItem(1).m_index, 0);
    const SViewedCharacter& viewed = g_clientState.m_viewedChar;
    EXPECT_EQ(viewed.name, "Ann");
    EXPECT_EQ(viewed.job, 4011);
    EXPECT_EQ(viewed.head, 5);
    EXPECT_EQ(viewed.sex, 1);
    // The words 7 and 6 are back in order as 16 and 17. Positions 4 and 7 have no word in this
    // packet and stay 0.
    EXPECT_EQ(viewed.looks, (std::array<int, 8> { 11, 12, 13, 14, 0, 16, 17, 0 }));
    EXPECT_EQ(host.log, (std::vector<std::string> { "make 139" }));
    // A replay's snapshot carries the packet's bytes 28, 44, 30, 32, 34, 36, 42, 40 and 38 and the
    // 24-byte name.
    const std::vector<std::uint8_t> section = g_clientState.MakeReplayCharacterSection();
    std::vector<std::int32_t> looks;
    std::string name;
    // Each entry has a 6-byte head with the tag in bytes 0 and 1 and the length in bytes 2 and 3,
    // low byte first. The 24-byte name thus moves the position on by 30.
    for (std::size_t at = 0; at + 6 <= section.size();) {
        const int tag = section[at] | section[at + 1] << 8;
        const std::size_t length = section[at + 2] | section[at + 3] << 8;
        if (tag >= 1072 && tag <= 1080) {
            std::int32_t value = 0;
            // Entries may start at any offset, so the value is copied out and not read through a
            // cast pointer.
            std::memcpy(&value, &section[at + 6], sizeof value);
            looks.push_back(value);
        } else if (tag == 1081) {
            name.assign(section.begin() + std::ptrdiff_t(at + 6), section.begin() + std::ptrdiff_t(at + 6 + length));
        }
        at += 6 + length;
    }
    EXPECT_EQ(looks, (std::vector<std::int32_t> { 4011, 1, 5, 11, 12, 13, 16, 17, 14 }));
    EXPECT_EQ(name, std::string("Ann") + std::string(21, '\0'));
    // The own inventory, worn items and pet stay as they were.
    EXPECT_EQ(g_clientState.GetItemCount(), 1);
    EXPECT_EQ(g_clientState.GetEquipItem(4).m_index, 2);
    EXPECT_EQ(g_clientState.m_petInfo.eggItemIndex, 9);

    // The next view closes the open window and replaces the viewed items.
    host.existingWindows = { 139 };
    ByteWriter newest = ViewHead("Bo");
    newest.I16(8).U8(0); // look word 8, sex
    DeliverPacket(ListPacket(0x0B03, newest));
    EXPECT_EQ(host.log.back(), "delete 139");
    // The new view has no item records, so item 30 of the view before must be gone.
    EXPECT_EQ(g_clientState.GetViewEquipItem(4).m_index, 0);
    EXPECT_EQ(viewed.looks[7], 8);
    EXPECT_EQ(viewed.sex, 0);
    EXPECT_EQ(viewed.name, "Bo");
}

TEST_F(EquipViewPacketsTest, TheOldestViewAsShortAsItsMinimumReadsSafely)
{
    ByteWriter body = ViewHead("Cy");
    // 40 bytes of head and the 4 bytes that ListPacket adds.
    ASSERT_EQ(body.Size() + 4, 44u);
    ByteWriter packet = ListPacket(0x02D7, body);
    // Cut to 43 bytes: the sex byte lies past the end.
    std::vector<std::uint8_t> bytes = packet.Data();
    bytes.resize(43);
    // The length in the packet has to match the shortened bytes. Its high byte is already 0, so
    // changing the low one is enough.
    bytes[2] = 43;
    ASSERT_TRUE(host.connection.InjectReceived(bytes));
    mode->ProcessPackets();
    EXPECT_EQ(g_clientState.m_viewedChar.name, "Cy");
    EXPECT_EQ(g_clientState.m_viewedChar.sex, 0);
    // Look word 6 would fill bytes 42 and 43, and byte 43 has been cut off. The half word must
    // read as 0.
    EXPECT_EQ(g_clientState.m_viewedChar.looks[5], 0);
    EXPECT_EQ(host.log, (std::vector<std::string> { "make 139" }));
}

TEST_F(EquipViewPacketsTest, SettingSwitchesStoreTheirValueAndSayIt)
{
    host.existingWindows = { 10 };
    struct SCase {
        std::uint32_t setting;
        std::int32_t value;
        int msg; // 0: nothing happens
    };
    // Order matters here: the checks after the loop see the last value given for each setting.
    // Setting 0 keeps the 3 as it came, whereas -1 for setting 2 is stored as 0. Setting 4 is
    // unknown and does nothing.
    const SCase cases[] = { { 0, 0, 1358 }, { 0, 3, 1359 }, { 1, 1, 2979 }, { 1, 2, 2978 }, { 2, 5, 2579 },
        { 2, -1, 2580 }, { 3, 1, 3282 }, { 3, 0, 3283 }, { 4, 1, 0 } };
    for (const SCase& c : cases) {
        host.log.clear();
        DeliverPacket(ByteWriter().U16(0x02D9).U32(c.setting).I32(c.value));
        std::vector<std::string> expected;
        if (c.msg != 0) {
            expected.push_back("chat 64FFFF " + std::string(GetMsgString(c.msg)));
        }
        // Window 10 is open throughout, yet only setting 0 refreshes it.
        if (c.setting == 0) {
            expected.push_back("window 10 msg 60");
        }
        EXPECT_EQ(host.log, expected) << c.setting << " " << c.value;
    }
    EXPECT_EQ(g_clientState.m_equipOpenSwitch, 3);
    EXPECT_EQ(g_clientState.m_secondSettingSwitch, 2);
    EXPECT_EQ(g_clientState.m_petAutoFeed, 0);
    EXPECT_EQ(g_clientState.m_homunAutoFeed, 0);

    host.log.clear();
    // This packet holds a single byte and must act just like setting 0 with that value, starting
    // from the 3 stored above.
    DeliverPacket(ByteWriter().U16(0x02DA).U8(0));
    EXPECT_EQ(g_clientState.m_equipOpenSwitch, 0);
    EXPECT_EQ(host.log, (std::vector<std::string> { "chat 64FFFF " + std::string(GetMsgString(1358)), "window 10 msg 60" }));
}

} // namespace
