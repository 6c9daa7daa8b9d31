/*
 * Checks the packets that keep the player's swap set: single additions and removals, the whole
 * list, the clearing and the answer to a swap request. The set is held in two global tables,
 * ordinary and costume, and the location in a packet decides which one is used. Items are named by
 * their inventory index, so the fixture puts items 7 and 9 in the inventory before the tests refer
 * to them. Both tables are emptied around each test.
 */
#include "actor/player.h"
#include "gamedata/msgstringtable.h"
#include "itempacketfixture.h"
#include "world/world.h"
#include "world/worldobjectfactory.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class SwapPacketsTest : public ItemPacketFixture {
protected:
    void SetUp() override
    {
        ItemPacketFixture::SetUp();
        ClearSwapSets();
        // These are the only indexes that packets can refer to successfully; one test uses 40 on
        // purpose because it is missing here.
        g_clientState.m_itemList = { Item(7, 1101, 4, 1), Item(9, 1102, 4, 1) };
    }
    void TearDown() override
    {
        ClearSwapSets();
        ItemPacketFixture::TearDown();
    }
    static void ClearSwapSets()
    {
        g_clientState.ClearSwapSetSlots();
        g_clientState.ClearSwapCostumeSlots();
    }
    // Additions and removals share this layout and differ in the packet id. The last field is the
    // result, where 0 means success.
    static std::vector<std::uint8_t> AddOrRemove(std::uint16_t id, std::int16_t index, std::int32_t location,
        std::uint16_t result)
    {
        ByteWriter packet;
        packet.U16(id).I16(index).I32(location).U16(result);
        return packet.Data();
    }
    // Location 2 is the ordinary slot 1, location 1024 the costume slot 8.
    static int OrdinaryIndex() { return g_clientState.GetSwapSetItem(1).m_index; }
    // An empty slot gives index 0, so the tests read 0 as "nothing stored".
    static int CostumeIndex() { return g_clientState.GetSwapCostumeItem(8).m_index; }
};

TEST_F(SwapPacketsTest, AddedItemsGoToTheirTableAndFailuresStoreNothing)
{
    const std::string red = "chat 0000FF ";
    // Results 3 and 2 each print their own line and store nothing, although index and location are
    // valid.
    Deliver(AddOrRemove(0x0A98, 7, 2, 3));
    Deliver(AddOrRemove(0x0A98, 7, 2, 2));
    EXPECT_EQ(host.log, (std::vector<std::string> { red + GetMsgString(3009), red + GetMsgString(3033) }));
    EXPECT_EQ(OrdinaryIndex(), 0);

    host.log.clear();
    // The same request with result 0 is stored. Location 2 reaches the ordinary table and 1024 the
    // costume table, so neither overwrites the other.
    Deliver(AddOrRemove(0x0A98, 7, 2, 0));
    Deliver(AddOrRemove(0x0A98, 9, 1024, 0));
    EXPECT_EQ(OrdinaryIndex(), 7);
    EXPECT_EQ(CostumeIndex(), 9);
    EXPECT_EQ(g_clientState.GetSwapCostumeItem(8).m_wearLocation, 1024);
    ASSERT_EQ(host.log.size(), 2u);
    // The line joins the item's full name with the message text, so the item must be in the
    // inventory when the packet arrives.
    EXPECT_EQ(host.log[0],
        "chat C8FF00 kind 6 " + g_clientState.GetItemByIndex(7).GetFullName() + GetMsgString(3143));
}

TEST_F(SwapPacketsTest, RemovalsFollowTheirResult)
{
    struct SCase {
        std::uint16_t result;
        bool removed;
        std::string line;
    };
    // Result 1 prints a failure line and still empties the slot; result 2 leaves the slot alone
    // and says nothing.
    const SCase cases[] = {
        { 0, true, "chat C8FF00 kind 6 " + g_clientState.GetItemByIndex(9).GetFullName() + GetMsgString(3144) },
        { 1, true, "chat 0000FF " + std::string(GetMsgString(3009)) },
        { 2, false, "" },
    };
    for (const SCase& c : cases) {
        // Puts the item back for each case, since an earlier removal would otherwise make the next
        // one look successful. The line this prints is cleared before the removal.
        Deliver(AddOrRemove(0x0A98, 9, 1024, 0));
        host.log.clear();
        Deliver(AddOrRemove(0x0A9A, 9, 1024, c.result));
        EXPECT_EQ(CostumeIndex(), c.removed ? 0 : 9) << c.result;
        EXPECT_EQ(host.log, c.line.empty() ? std::vector<std::string> {} : std::vector<std::string> { c.line });
    }
}

TEST_F(SwapPacketsTest, TheWholeSetReplacesBothTablesUpToAMissingItem)
{
    // Builds a list of 6-byte records, an index and a location, with optional spare bytes behind
    // them.
    const auto list = [](std::initializer_list<std::pair<std::int16_t, std::int32_t>> records, std::size_t extra) {
        ByteWriter body;
        for (const auto& [index, location] : records) {
            body.I16(index).I32(location);
        }
        body.Zeros(extra);
        return ListPacket(0x0A9B, body);
    };
    Deliver(AddOrRemove(0x0A98, 7, 2, 0));
    Deliver(AddOrRemove(0x0A98, 9, 1024, 0));
    // Both tables are filled first, so an empty list proves that the old set is dropped and not
    // merged.
    DeliverPacket(list({}, 0));
    EXPECT_EQ(OrdinaryIndex(), 0);
    EXPECT_EQ(CostumeIndex(), 0);

    // Five spare bytes are one short of a record and must be ignored.
    DeliverPacket(list({ { 9, 1024 } }, 5));
    EXPECT_EQ(CostumeIndex(), 9);

    // Index 40 is not in the inventory and reading stops there, so the valid record behind it is
    // not stored. The 9 from the list before is gone too, because the tables are emptied before
    // reading starts.
    DeliverPacket(list({ { 40, 2 }, { 9, 1024 } }, 0));
    EXPECT_EQ(CostumeIndex(), 0);

    DeliverPacket(list({ { 7, 2 } }, 0));
    // Packet 0x0AC8 has no body and clears the set by itself.
    Deliver({ 0xC8, 0x0A });
    EXPECT_EQ(OrdinaryIndex(), 0);
}

TEST_F(SwapPacketsTest, ASwapAnswerRepeatsABusyOrderOrPrintsItsFailure)
{
    // The factory is needed just for creating the player, and is emptied right after so that it
    // does not affect later tests.
    SetWorldObjectFactory({ [] { return std::make_unique<CPlayer>(); }, {}, {} });
    auto world = std::make_unique<CWorld>();
    world->CreatePlayer();
    SetWorldObjectFactory({});
    // Casting to a reference throws if the world made another kind of player, so the test cannot
    // go on with a wrong object.
    CPlayer& own = dynamic_cast<CPlayer&>(*world->Player());
    own.m_orderTarget = 150;
    // Moving the pointer hands over ownership but leaves the world where it is, so `own` still
    // refers to the player inside it.
    mode->SetWorld(std::move(world));
    Deliver({ 0x9D, 0x0A, 0, 0 });
    // Standing, whichever way the character faces (the drawn action counts the facing).
    own.m_curAction = 4;
    Deliver({ 0x9D, 0x0A, 0, 0 });
    EXPECT_TRUE(host.log.empty());

    // Action kind 6 makes the character busy. The success answer, which was silent twice before,
    // now sends the order again: 96 00 00 00 is target 150, low byte first. Answers 1 and 2 print
    // a line each and send nothing.
    own.m_actionKind = 6;
    Deliver({ 0x9D, 0x0A, 0, 0 });
    Deliver({ 0x9D, 0x0A, 1, 0 });
    Deliver({ 0x9D, 0x0A, 2, 0 });
    EXPECT_EQ(host.log,
        (std::vector<std::string> { "send 37 04 96 00 00 00 03", "chat 0000FF " + std::string(GetMsgString(3009)),
            "chat 0000FF " + std::string(GetMsgString(3040)) }));
}

} // namespace
