/*
 * Packets about memorial dungeons, quests, chat rooms and timed cash shop sales are run one at a
 * time, and the host calls of each are compared with an exact list. Run delivers a packet and
 * returns what was logged for it, so the order inside a list matters. Other results are read from
 * g_clientState, the quest manager, the mode and the registry. State carries over from packet to
 * packet within a test, and the later expectations build on the earlier ones.
 */
#include "gamedata/renewquestmgr.h"
#include "platform/registry.h"
#include "shopbookingfixture.h"
#include "ui/window/uiwindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using DungeonSalePacketsTest = ShopBookingFixture;

// The 61-byte name follows the 2-byte number, which puts the two times at offsets 63 and 67, the
// numbers at the end of the fields that store them.
ByteWriter DungeonInfo(std::uint32_t secondTime)
{
    return ByteWriter().U16(0x02CD).Fixed("Tomb", 61).U32(100).U32(secondTime);
}

TEST_F(DungeonSalePacketsTest, MemorialDungeonPacketsKeepTheBlockAndTheWindow)
{
    SMemorialDungeonValues& dungeon = g_clientState.m_memorialDungeon;
    // A starting state that no packet here sets, so the 1 checked below must come from the
    // packets.
    dungeon.m_state = 2;
    // With the window flag off and a second time of 0 the values are stored, but no window
    // appears. Either the flag or a nonzero second time is enough to bring it up, as the next two
    // runs show.
    EXPECT_TRUE(Run(DungeonInfo(0)).empty());
    EXPECT_EQ(dungeon.m_name, "Tomb");
    EXPECT_EQ(dungeon.m_value02CD63, 100);
    g_clientState.m_isMemorialDunWndOpen = 1;
    EXPECT_EQ(Run(DungeonInfo(0)), (std::vector<std::string> { "make 137", "window 137 msg 60" }));
    g_clientState.m_isMemorialDunWndOpen = 0;
    EXPECT_EQ(Run(DungeonInfo(5)), (std::vector<std::string> { "make 137", "window 137 msg 60" }));
    EXPECT_EQ(dungeon.m_state, 1);
    EXPECT_EQ(dungeon.m_value02CD67, 5);
    EXPECT_EQ(dungeon.m_value02CD67Second, 5) << "the recording's copy of the second time";

    // Reason 2 closes the window and adds a chat line, 7 only closes it, and 0 does nothing at
    // all.
    EXPECT_EQ(Run(ByteWriter().U16(0x02CE).U32(2).U32(0)),
        (std::vector<std::string> { "delete 137", "chat 64FFFF m1347" }));
    EXPECT_EQ(Run(ByteWriter().U16(0x02CE).U32(7).U32(0)), (std::vector<std::string> { "delete 137" }));
    EXPECT_TRUE(Run(ByteWriter().U16(0x02CE).U32(0).U32(0)).empty());

    EXPECT_EQ(Run(ByteWriter().U16(0x02CB).Fixed("Cave", 61).I16(12)),
        (std::vector<std::string> { "make 137", "window 137 msg 60" }));
    EXPECT_EQ(dungeon.m_state, 0);
    EXPECT_EQ(dungeon.m_value02CB63, 12);
    // -1 ends with the window deleted and a chat line, although window 137 is made first. Any
    // change to the handler has to keep this order; 3 only refreshes the window.
    EXPECT_EQ(Run(ByteWriter().U16(0x02CC).I16(-1)),
        (std::vector<std::string> { "make 137", "delete 137", "chat 64FFFF m1345" }));
    EXPECT_EQ(Run(ByteWriter().U16(0x02CC).I16(3)), (std::vector<std::string> { "make 137", "window 137 msg 60" }));
}

TEST_F(DungeonSalePacketsTest, DungeonEndDisconnectsOnlyWithTheWindowOpen)
{
    // Without window 137 the packet has no effect, not even the box.
    EXPECT_TRUE(Run(ByteWriter().U16(0x02D5)).empty());
    host.existingWindows.insert(137);
    // The answer must be set before the packet, because the box returns it at once. With 252 no
    // next world is set, while 0 leads to the login mode and its world.
    host.boxAnswer = 252;
    EXPECT_EQ(Run(ByteWriter().U16(0x02D5)), (std::vector<std::string> { "delete 137", "box 메시지 280x120 m1349" }));
    EXPECT_EQ(modeMgr.GetNextWorldName(), "");
    host.boxAnswer = 0;
    Run(ByteWriter().U16(0x02D5));
    EXPECT_EQ(modeMgr.GetNextModeType(), CModeMgr::kLoginMode);
    EXPECT_EQ(modeMgr.GetNextWorldName(), "login.rsw");
}

// The box runs frames of its own, in which the pump hands over a further dungeon packet; the
// outer handler still ends as it should.
TEST_F(DungeonSalePacketsTest, DungeonEndSurvivesAPacketDeliveredInsideItsBox)
{
    host.existingWindows.insert(137);
    host.onBox = [this] {
        host.onBox = nullptr;
        // The packet is injected while the handler of 0x02D5 is still waiting for its box, so
        // ProcessPackets runs a second time inside the first run.
        ASSERT_TRUE(host.connection.InjectReceived(ByteWriter().U16(0x02CC).I16(-1).Data()));
        mode->ProcessPackets();
    };
    host.boxAnswer = 252;
    const std::vector<std::string> log = Run(ByteWriter().U16(0x02D5));
    // The last three lines belong to the inner packet and follow the box line, which shows that it
    // was handled before the box returned.
    EXPECT_EQ(log, (std::vector<std::string> { "delete 137", "box 메시지 280x120 m1349", "make 137", "delete 137",
                       "chat 64FFFF m1345" }));
    // The -1 of the inner packet is still stored after the outer handler has finished.
    EXPECT_EQ(g_clientState.m_memorialDungeon.m_value02CB63, -1);
}

TEST_F(DungeonSalePacketsTest, QuestRemovalAndHuntCountsChangeTheQuestList)
{
    // There is no quest manager yet, so the line ends in an empty title, and the handler has to do
    // without the manager.
    EXPECT_EQ(Run(ByteWriter().U16(0x02B4).U32(7)), (std::vector<std::string> { "chat 00FFFF kind 18 m1611 " }));
    ASSERT_TRUE(CRenewQuestMgr::CreateInstance());
    SOngoingQuestInfo& quest = *g_RenewQuestMgr->FindOrAddOngoingQuest(7);
    quest.title = "Wolves";
    // The packet names a slot by the low half of its hunt id, not by the monster it hunts.
    quest.huntMonsterIds = { 1002, 1003, 1002 };
    // The shift binds before the or, so the first id is 3 in the high half and 601 in the low
    // half. The third slot has the same low half, but the first match wins, and only slot 0 gets
    // count 4 and goal 10.
    quest.huntIds = { 601 | std::int64_t { 3 } << 32, 602, 601 };
    g_RenewQuestMgr->FindOrAddOngoingQuest(8);
    host.existingWindows.insert(322);

    ByteWriter body;
    body.U32(7).U32(601).I16(10).I16(4);
    body.U32(8).U32(601).I16(10).I16(4); // no title: skipped
    body.U32(7).U32(1003).I16(1).I16(1); // a monster's id names no slot
    // Three entries lead to a single refresh of window 322, not one for each entry.
    EXPECT_EQ(Run(ListPacket(0x08FE, body)), (std::vector<std::string> { "window 322 msg 23" }));
    const SOngoingQuestInfo& updated = g_RenewQuestMgr->GetOngoingQuestInfo(7);
    EXPECT_EQ(updated.huntCounts, (std::array<std::int16_t, 3> { 4, 0, 0 }));
    EXPECT_EQ(updated.huntGoals, (std::array<std::int16_t, 3> { 10, 0, 0 }));
    EXPECT_EQ(g_RenewQuestMgr->GetOngoingQuestInfo(8).huntCounts[0], 0);

    // The line still shows the title although the quest is gone afterwards, so the title has to be
    // read before the removal.
    EXPECT_EQ(Run(ByteWriter().U16(0x02B4).U32(7)), (std::vector<std::string> { "chat 00FFFF kind 18 m1611 Wolves" }));
    EXPECT_EQ(g_RenewQuestMgr->FindOngoingQuestInfo(7), nullptr);
    CRenewQuestMgr::DestroyInstance();
}

TEST_F(DungeonSalePacketsTest, ChatRoomMembersFillTheRoomOfAnOwnerInView)
{
    ByteWriter members;
    // The room id is followed by one record of 28 bytes for each member, a 4-byte value and a
    // 24-byte name.
    members.U32(42).I32(0).Fixed("Ann", 24).I32(1).Fixed("Bo", 24);
    mode->chatRoomJoinPending = 1;
    EXPECT_TRUE(Run(ListPacket(0x00DB, members)).empty());
    EXPECT_EQ(mode->chatRoomJoinPending, 0);
    // The room is not known yet, so no window opens, but the pending flag is cleared. at() throws
    // if the key is missing, so this also proves that an entry with owner 0 was made.
    EXPECT_EQ(mode->chatRoomOwners.at(42), 0u);

    // The room's sign goes up over the stranger, then the member list of that room arrives.
    ByteWriter display;
    display.U32(kActorWorldStrangerId).U32(42).I16(20).I16(1).U8(1).Bytes("Chat");
    Deliver(ListPacket(0x00D7, display).Data());
    actorLog.clear();
    std::vector<std::string> values;
    // The values are read during the call, since the addresses need not hold afterwards. Message
    // 43 is left out and shows only in the host log.
    host.onWindowMsg = [&values](int, int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t, std::intptr_t) {
        if (message == 34) {
            values.push_back("users " + std::to_string(reinterpret_cast<const SChatRoomInfo*>(v1)->memberCount));
        } else if (message == 44) {
            values.push_back(std::string(reinterpret_cast<const char*>(v1)) + " " + std::to_string(v2));
        }
    };
    EXPECT_EQ(Run(ListPacket(0x00DB, members)),
        (std::vector<std::string> {
            "make 28", "window 28 msg 43", "window 28 msg 34", "window 28 msg 44", "window 28 msg 44" }));
    // The count is already 2 when message 34 arrives, ahead of the messages that name the members
    // one by one.
    EXPECT_EQ(values, (std::vector<std::string> { "users 2", "Ann 0", "Bo 1" }));
    EXPECT_EQ(actorLog, (ActorCallLog { "msg 33 0 0 0 0" }));
    EXPECT_EQ(mode->CurrentChatRoom().roomId, 42);
    EXPECT_EQ(mode->CurrentChatRoom().title, "Chat");
    EXPECT_EQ(mode->CurrentChatRoom().memberCount, 2);
}

TEST_F(DungeonSalePacketsTest, TimedCashSalesMarkTheItemAndTellThePlayer)
{
    SItemInfo item = Item(-1, 501, 4, 0);
    item.SetAuxText("Potion");
    g_clientState.m_cashShopTabs[8].push_back(item);
    // The program's own key, where the cash shop looks for the tab to open on.
    const std::string key = "Software\\Holvane Soft\\Quenmark\\Orvent";

    // The notice starts with 0 because no balloon is up. Afterwards timedBalloon holds 77, and the
    // notice at the end of the sale carries that number.
    EXPECT_EQ(Run(ByteWriter().U16(0x09B2).U32(501).U32(60)),
        (std::vector<std::string> { "chat 00FFFF m2525 Potion", "notice 0 62B0FF m2525 Potion / " }));
    // The pointer is used until the end of the test, so the sale packets have to change the shop's
    // entry in place and must not rebuild the tab.
    const SItemInfo* sale = g_clientState.FindCashShopItem(8, 501);
    ASSERT_NE(sale, nullptr);
    EXPECT_EQ(sale->m_saleState, 8);
    EXPECT_EQ(sale->m_saleValue, -1);
    EXPECT_EQ(sale->m_saleEnd.startMs, clock.Ms32());
    // The packet gives seconds and the state keeps milliseconds, so 60 becomes 60000.
    EXPECT_EQ(sale->m_saleEnd.lengthMs, 60000u);
    EXPECT_EQ(mode->timedBalloon, 77u);
    EXPECT_EQ(plat::Registry().QueryNumber32(plat::RegRoot::Machine, key, "CASH_CATEGORY"), 8u);

    // A sale of 100 days is held to 24 days; an unknown item only refreshes the open window.
    Run(ByteWriter().U16(0x09B2).U32(501).U32(100 * 86400));
    // 100 days would be 8,640,000,000 ms, more than 32 bits can hold. 24 days are 2,073,600,000
    // ms, which fits even a signed 32-bit number, while 25 days would not.
    EXPECT_EQ(sale->m_saleEnd.lengthMs, 24u * 86400 * 1000);
    host.existingWindows.insert(318);
    EXPECT_EQ(Run(ByteWriter().U16(0x09B2).U32(999).U32(60)), (std::vector<std::string> { "window 318 msg 23" }));

    // The end of the sale gives the item id alone. Window 318 is open by now, so it is refreshed
    // after the two messages.
    EXPECT_EQ(Run(ByteWriter().U16(0x09B3).U32(501)),
        (std::vector<std::string> { "chat 00FFFF m2526 Potion", "notice 77 FF3200 m2526 Potion / ", "window 318 msg 23" }));
    EXPECT_EQ(sale->m_saleState, -1);
}

} // namespace
