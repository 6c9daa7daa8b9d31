#include "actorworldpacketfixture.h"

#include "actor/actorrecords.h"
#include "appmode/modemsg.h"
#include "gamedata/msgstringtable.h"
#include "net/connection.h"
#include "state/clientstate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

class GameModeDragTest : public ActorWorldPacketFixture {
protected:
    void SetUp() override
    {
        ActorWorldPacketFixture::SetUp();
        ResetDragItems();
        host.existingWindows.insert(8); // the inventory
    }
    void TearDown() override
    {
        ResetDragItems();
        ActorWorldPacketFixture::TearDown();
    }
    static void ResetDragItems()
    {
        CClientState& state = g_clientState;
        state.m_itemList.clear();
        state.ClearEquipSlots();
        state.ClearCostumeEquipSlots();
        state.ClearSwapSetSlots();
        state.ClearSwapCostumeSlots();
        state.m_ammoIndex = 0;
        state.m_swapAmmoIndex = 0;
        state.m_bLockItemDropFromItemWnd = 0;
        state.m_play.lastSwapAllMs.reset();
    }
    static SItemInfo DragItem(int index, int itemId, int count)
    {
        SItemInfo item;
        item.m_index = index;
        item.SetItemId(itemId);
        item.m_count = count;
        item.m_isIdentified = 1;
        return item;
    }
    // Puts an inventory item of `count` on the mouse, picked up in the inventory.
    void CarryFromInventory(int index, int count)
    {
        g_clientState.m_itemList.push_back(DragItem(index, 501, count));
        mode->BeginItemDrag(1, DragItem(index, 501, count), count, 0);
        host.log.clear();
    }
    std::vector<std::string> Sent() const { return host.Sent(); }
    static std::string Red(int msgId) { return "chat 0000FF " + std::string(GetMsgString(msgId)); }
};

TEST_F(GameModeDragTest, BeginningADragCopiesTheRecordAndClearsThePreviousOne)
{
    SItemInfo item = DragItem(7, 1201, 3);
    item.m_location = 2;
    item.m_wearLocation = 0;
    item.m_itemType = 4;
    item.m_refineLevel = 5;
    item.m_cards = { 4001, 4002, 0, 4003 };
    item.m_optionCount = 9; // a server's count beyond the five the drag holds
    for (std::size_t i = 0; i < item.m_options.size(); ++i) {
        item.m_options[i] = { static_cast<std::uint16_t>(i + 1), 10, 1 };
    }
    mode->BeginSkillDrag(8, 28, "al_heal", 5, 3);
    mode->BeginItemDrag(1, item, 3, 4);

    const SDragRecord& drag = mode->Drag();
    EXPECT_EQ(host.log.back(), "hide 15");
    EXPECT_EQ(drag.m_kind, 1);
    EXPECT_EQ(drag.m_isSkill, 0);
    EXPECT_EQ(drag.m_index, 7);
    EXPECT_EQ(drag.m_count, 3);
    EXPECT_EQ(drag.m_slot, 4);
    EXPECT_EQ(drag.m_itemName, "1201");
    EXPECT_EQ(drag.m_resName, g_clientState.GetItemResName("1201", true));
    EXPECT_EQ(drag.m_location, 2);
    EXPECT_EQ(drag.m_itemType, 4);
    EXPECT_EQ(drag.m_refine, 5);
    EXPECT_EQ(drag.m_cards, (std::array<std::uint32_t, 4> { 4001, 4002, 0, 4003 }));
    EXPECT_EQ(drag.m_optionCount, 5);
    EXPECT_EQ(drag.m_options[4].m_id, 5);
    EXPECT_TRUE(drag.m_skillName.empty());
    EXPECT_EQ(drag.m_skillLevel, 0);

    // Index 0 starts nothing and leaves no drag behind.
    mode->BeginItemDrag(1, DragItem(0, 501, 1), 1, 0);
    EXPECT_EQ(mode->Drag().m_kind, 0);
    EXPECT_TRUE(mode->Drag().m_resName.empty());

    // A barter drag keeps the entry's five values.
    mode->BeginBarterDrag(31, DragItem(9, 501, 1), { 1, 2, 3, 4, 5 }, 1, 0);
    EXPECT_EQ(mode->Drag().barterValues.fifth, 5);
    EXPECT_EQ(mode->Drag().barterValues.flag, 4);
}

TEST_F(GameModeDragTest, ASkillIconWithoutItsSpriteTakesTheCommonIcon)
{
    mode->BeginSkillDrag(8, 28, "no_such_skill_icon", 5, 2);
    const SDragRecord& drag = mode->Drag();
    EXPECT_EQ(drag.m_kind, 8);
    EXPECT_EQ(drag.m_index, 28);
    EXPECT_EQ(drag.m_isSkill, 1);
    EXPECT_EQ(drag.m_resName, "아이템\\am_berserkpitcher");
    EXPECT_EQ(drag.m_skillName, "no_such_skill_icon");
    EXPECT_EQ(drag.m_skillLevel, 5);

    mode->SendMsg(GMSG_BEGIN_NAMED_DRAG, reinterpret_cast<std::intptr_t>("501"));
    EXPECT_EQ(mode->Drag().m_kind, 14);
    EXPECT_EQ(mode->Drag().m_itemName, "501");
    EXPECT_EQ(mode->Drag().m_resName, g_clientState.GetItemResName("501", true));
}

TEST_F(GameModeDragTest, AStackDroppedOnTheWorldAsksForTheCountAndASingleItemGoesAtOnce)
{
    // Without a count window the stack's drop ends the drag instead of leaving it open.
    CarryFromInventory(4, 5);
    mode->SendMsg(GMSG_DROP_DRAGGED, 100, 200);
    EXPECT_EQ(host.log, (std::vector<std::string> { "drop 100 200", "show 15", "hide 15" }));
    EXPECT_EQ(mode->Drag().m_kind, 0);

    host.log.clear();
    host.existingWindows.insert(15);
    CarryFromInventory(4, 5);
    mode->SendMsg(GMSG_DROP_DRAGGED, 100, 200);
    EXPECT_EQ(host.log, (std::vector<std::string> { "drop 100 200", "show 15", "window 15 msg 13" }));

    // The count window answers; the drop goes out and ends the drag.
    host.log.clear();
    mode->SendMsg(GMSG_DROP_DRAGGED_COUNT, 3);
    EXPECT_EQ(Sent(), std::vector<std::string> { "63 03 04 00 03 00" });
    EXPECT_EQ(mode->Drag().m_kind, 0);

    // A second drop before the server answers sends nothing but still ends the drag.
    CarryFromInventory(6, 1);
    mode->SendMsg(GMSG_DROP_DRAGGED, 1, 1);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(mode->Drag().m_kind, 0);

    mode->itemDropPending = 0;
    CarryFromInventory(6, 1);
    mode->SendMsg(GMSG_DROP_DRAGGED, 1, 1);
    EXPECT_EQ(Sent(), std::vector<std::string> { "63 03 06 00 01 00" });
}

TEST_F(GameModeDragTest, WhileTheCountWindowAsksAReleaseLeavesTheDragToIt)
{
    // A stack dropped on a window that asks how many: the count window is up and the drag waits
    // for its answer. A click into its edit line (any release) is no drop of the stack.
    host.existingWindows.insert(15);
    CarryFromInventory(4, 5);
    host.shownWindow = 15;
    host.dropTaken = true;
    mode->SendMsg(GMSG_DROP_DRAGGED, 105, 210);
    EXPECT_TRUE(host.log.empty());
    EXPECT_EQ(mode->Drag().m_kind, 1);
    EXPECT_EQ(mode->Drag().m_count, 5);

    // Hidden again (answered or closed), a release drops what is carried as before.
    host.shownWindow = -1;
    mode->SendMsg(GMSG_DROP_DRAGGED, 105, 210);
    EXPECT_EQ(host.log, std::vector<std::string> { "drop 105 210" });
}

TEST_F(GameModeDragTest, DropsOverTheWorldAreRefusedWithTheirLines)
{
    // A window under the point takes it: nothing more.
    CarryFromInventory(4, 1);
    host.dropTaken = true;
    mode->SendMsg(GMSG_DROP_DRAGGED, 5, 5);
    EXPECT_EQ(host.log, std::vector<std::string> { "drop 5 5" });
    EXPECT_EQ(mode->Drag().m_kind, 1);
    host.dropTaken = false;

    struct SRow {
        int openWindow;
        std::vector<std::string> tail;
    };
    const SRow rows[] = {
        { 10, { "hide 15", "manager msg 3", Red(189) } },
        { 264, { "hide 15", "manager msg 3", Red(2736) } },
        { 296, { "hide 15" } },
        { 33, { "hide 15" } },
    };
    for (const SRow& row : rows) {
        host.existingWindows = { 8, row.openWindow };
        CarryFromInventory(4, 1);
        mode->SendMsg(GMSG_DROP_DRAGGED, 5, 5);
        std::vector<std::string> expected { "drop 5 5" };
        expected.insert(expected.end(), row.tail.begin(), row.tail.end());
        EXPECT_EQ(host.log, expected) << row.openWindow;
        EXPECT_EQ(mode->Drag().m_kind, 0);
    }

    // Without the inventory window the player is told to open it.
    host.existingWindows.clear();
    CarryFromInventory(4, 1);
    mode->SendMsg(GMSG_DROP_DRAGGED, 5, 5);
    EXPECT_EQ(host.log, (std::vector<std::string> { "drop 5 5", Red(690), "hide 15" }));

    // An item that left the inventory meanwhile only forgets the drag.
    host.existingWindows = { 8 };
    CarryFromInventory(4, 1);
    g_clientState.m_itemList.clear();
    mode->SendMsg(GMSG_DROP_DRAGGED, 5, 5);
    EXPECT_TRUE(host.log.empty());
    EXPECT_EQ(mode->Drag().m_kind, 0);

    // The worn ammunition: the box, and no packet.
    CarryFromInventory(12, 1);
    g_clientState.m_ammoIndex = 12;
    mode->SendMsg(GMSG_DROP_DRAGGED, 5, 5);
    ASSERT_EQ(host.log.size(), 3u);
    EXPECT_EQ(host.log[2], "box 메시지 280x120 " + std::string(GetMsgString(657)));
    EXPECT_TRUE(Sent().empty());
}

TEST_F(GameModeDragTest, IconsOfTheBarsGoBackToTheirBarOrOnlyEndTheDrag)
{
    // A skill icon from the skill list released over the world only ends the drag.
    mode->BeginSkillDrag(8, 28, "al_heal", 5, 0);
    host.log.clear();
    mode->SendMsg(GMSG_DROP_DRAGGED, 5, 5);
    EXPECT_EQ(host.log, (std::vector<std::string> { "drop 5 5", "hide 15" }));

    // One from the quick slots goes to the bar's own drop.
    host.existingWindows.insert(159);
    mode->BeginSkillDrag(16, 28, "al_heal", 5, 0);
    host.log.clear();
    mode->SendMsg(GMSG_DROP_DRAGGED, 5, 6);
    EXPECT_EQ(host.log, (std::vector<std::string> { "drop 5 6", "drop on 159 5 6", "hide 15" }));

    // An item on the shortcut bar is dropped from the inventory window instead.
    g_clientState.m_itemList.push_back(DragItem(4, 501, 1));
    mode->BeginItemDrag(7, DragItem(4, 501, 1), 1, 0);
    host.log.clear();
    mode->SendMsg(GMSG_DROP_DRAGGED, 5, 6);
    EXPECT_EQ(host.log, (std::vector<std::string> { "drop 5 6", "manager msg 3", Red(1696), "hide 15" }));
}

TEST_F(GameModeDragTest, EquippingWaitsTwoSecondsAndChecksTheWornAndTheConfirmedItem)
{
    mode->lastItemActionTime = clock.Ms32();
    clock.AdvanceMs(1999);
    mode->SendMsg(GMSG_REQ_EQUIP, 4, 0x0002);
    EXPECT_TRUE(Sent().empty());
    clock.AdvanceMs(1);
    mode->SendMsg(GMSG_REQ_EQUIP, 4, 0x0002);
    EXPECT_EQ(Sent(), std::vector<std::string> { "98 09 04 00 02 00 00 00" });
    EXPECT_EQ(mode->lastItemActionTime, clock.Ms32());

    // The item worn there is damaged.
    clock.AdvanceMs(2000);
    host.log.clear();
    SItemInfo worn = DragItem(3, 1201, 1);
    worn.m_wearLocation = 0x0002;
    worn.m_isDamaged = 1;
    g_clientState.EquipItem(worn);
    mode->SendMsg(GMSG_REQ_EQUIP, 4, 0x0002);
    EXPECT_EQ(host.log, std::vector<std::string> { Red(699) });

    // An item that asks first opens the confirmation window with the two values.
    g_clientState.ClearEquipSlots();
    SItemInfo bound = DragItem(4, 1202, 1);
    bound.m_stateA = 1;
    g_clientState.m_itemList.push_back(bound);
    host.log.clear();
    std::vector<std::intptr_t> values;
    host.onWindowMsg = [&](int, int, std::intptr_t v1, std::intptr_t v2, std::intptr_t, std::intptr_t) { values = { v1, v2 }; };
    mode->SendMsg(GMSG_REQ_EQUIP, 4, 0x0002);
    EXPECT_EQ(host.log, (std::vector<std::string> { "make 138", "window 138 msg 91" }));
    EXPECT_EQ(values, (std::vector<std::intptr_t> { 4, 2 }));

    // The unchecked form skips both; the trade window refuses the checked one.
    clock.AdvanceMs(2000);
    host.log.clear();
    mode->SendMsg(GMSG_REQ_EQUIP_NOCHECK, 4, 0x0002);
    EXPECT_EQ(Sent(), std::vector<std::string> { "98 09 04 00 02 00 00 00" });
    clock.AdvanceMs(2000);
    host.log.clear();
    host.existingWindows.insert(31);
    mode->SendMsg(GMSG_REQ_EQUIP, 4, 0x0002);
    EXPECT_EQ(host.log, std::vector<std::string> { Red(1699) });
}

TEST_F(GameModeDragTest, TakingOffAnswersWhetherItSent)
{
    EXPECT_EQ(mode->SendMsg(GMSG_REQ_UNEQUIP, 1, 0), 0);
    EXPECT_TRUE(Sent().empty());

    SItemInfo worn = DragItem(3, 1201, 1);
    worn.m_wearLocation = 0x0002;
    g_clientState.EquipItem(worn);
    EXPECT_EQ(mode->SendMsg(GMSG_REQ_UNEQUIP, 1, 0), 1);
    EXPECT_EQ(Sent(), std::vector<std::string> { "AB 00 03 00" });
    // Within 2,000 ms of the last one, nothing.
    host.log.clear();
    EXPECT_EQ(mode->SendMsg(GMSG_REQ_UNEQUIP, 1, 0), 0);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(GameModeDragTest, UsingAnItemFollowsTheOwnCharactersState)
{
    struct SRow {
        int bodyState;
        int actionKind;
        int itemId;
        bool sent;
    };
    const SRow rows[] = {
        { 0, 0, 601, true },
        { 0, 6, 601, false }, // seated: refused with its line
        { 0, 6, 501, true },
        { 4, 0, 12725, true },
        { 4, 0, 501, false },
        { 1, 0, 501, false },
    };
    for (const SRow& row : rows) {
        g_clientState.m_itemList = { DragItem(5, row.itemId, 1) };
        player->m_bodyState = row.bodyState;
        player->m_actionKind = row.actionKind;
        mode->itemUsePending = 0;
        host.log.clear();
        mode->SendMsg(GMSG_REQ_USE_ITEM, 5);
        if (row.sent) {
            EXPECT_EQ(Sent(), std::vector<std::string> { "39 04 05 00 81 84 1E 00" }) << row.itemId;
            EXPECT_EQ(mode->itemUsePending, 1);
        } else {
            EXPECT_TRUE(Sent().empty()) << row.itemId;
        }
    }
    g_clientState.m_itemList = { DragItem(5, 601, 1) };
    player->m_bodyState = 0;
    player->m_actionKind = 6;
    mode->itemUsePending = 0;
    host.log.clear();
    mode->SendMsg(GMSG_REQ_USE_ITEM, 5);
    EXPECT_EQ(host.log, std::vector<std::string> { Red(663) });
    // A use waiting for its answer holds the next one back.
    player->m_actionKind = 0;
    mode->itemUsePending = 1;
    host.log.clear();
    mode->SendMsg(GMSG_REQ_USE_ITEM, 5);
    EXPECT_TRUE(host.log.empty());
}

TEST_F(GameModeDragTest, SwappingTheWholeSetWaitsTenSecondsAcrossTheClient)
{
    mode->SendMsg(GMSG_REQ_SWAP_EQUIP_ALL);
    EXPECT_EQ(Sent(), std::vector<std::string> { "9C 0A" });
    host.log.clear();
    clock.AdvanceMs(3500); // across the clock's wrap
    mode->SendMsg(GMSG_REQ_SWAP_EQUIP_ALL);
    EXPECT_EQ(host.log, std::vector<std::string> { "chat C8FF00 kind 6 7" + std::string(GetMsgString(3230)) });
    clock.AdvanceMs(6500);
    host.log.clear();
    mode->SendMsg(GMSG_REQ_SWAP_EQUIP_ALL);
    EXPECT_EQ(Sent(), std::vector<std::string> { "9C 0A" });
}

// A single-item swap waits out the whole-set swap's ten seconds but never starts them again.
TEST_F(GameModeDragTest, ASingleItemSwapObeysTheWholeSetSwapsWaitWithoutRestartingIt)
{
    EXPECT_EQ(CConnection::GetPacketSize(0x0ACE), 4);
    const std::string waitText = GetMsgString(3230);
    const SItemInfo item = DragItem(0x0123, 1201, 1);
    const auto send = [&](int message, std::intptr_t value) {
        host.log.clear();
        mode->SendMsg(message, value);
        return host.log;
    };
    const std::vector<std::string> single { "send CE 0A 23 01" };
    const std::vector<std::string> whole { "send 9C 0A" };
    EXPECT_TRUE(send(GMSG_REQ_ACE, 0).empty());
    EXPECT_EQ(send(GMSG_REQ_ACE, ToArg(&item)), single);
    clock.AdvanceMs(1);
    EXPECT_EQ(send(GMSG_REQ_ACE, ToArg(&item)), single) << "no wait after a single-item swap";
    EXPECT_EQ(send(GMSG_REQ_SWAP_EQUIP_ALL, 0), whole);
    clock.AdvanceMs(2000);
    EXPECT_EQ(send(GMSG_REQ_ACE, ToArg(&item)), std::vector<std::string> { "chat C8FF00 kind 6 8" + waitText });
    clock.AdvanceMs(8000);
    EXPECT_EQ(send(GMSG_REQ_ACE, ToArg(&item)), single);
    EXPECT_EQ(send(GMSG_REQ_SWAP_EQUIP_ALL, 0), whole) << "the single swap did not start the wait again";
}

TEST_F(GameModeDragTest, SwapSetGatesReportInTheirOrder)
{
    g_clientState.m_itemList = { DragItem(5, 1201, 1) };
    player->m_overheadWnd[2] = 99; // the cast gauge
    host.existingWindows = { 31, 44, 17 };
    mode->playerDead = 1;
    std::vector<std::string> lines;
    for (int step = 0; step < 5; ++step) {
        host.log.clear();
        mode->SendMsg(GMSG_REQ_SWAP_EQUIP, 5, 0x0002);
        ASSERT_EQ(host.log.size(), 1u);
        lines.push_back(host.log[0]);
        switch (step) {
        case 0:
            host.existingWindows.erase(31);
            break;
        case 1:
            mode->playerDead = 0;
            break;
        case 2:
            host.existingWindows.erase(44);
            break;
        case 3:
            player->m_overheadWnd[2] = 0;
            break;
        default:
            host.existingWindows.erase(17);
            break;
        }
    }
    EXPECT_EQ(lines, (std::vector<std::string> { Red(3001), Red(2999), Red(3002), Red(3000), Red(3003) }));
    host.log.clear();
    mode->SendMsg(GMSG_REQ_SWAP_EQUIP, 5, 0x0002);
    EXPECT_EQ(Sent(), std::vector<std::string> { "97 0A 05 00 02 00 00 00" });
    // An item already in that place of the swap set is not sent again.
    SItemInfo item = DragItem(5, 1201, 1);
    item.m_wearLocation = 0x0002;
    g_clientState.PutSwapEquipItem(item);
    host.log.clear();
    mode->SendMsg(GMSG_REQ_SWAP_EQUIP, 5, 0x0002);
    EXPECT_TRUE(Sent().empty());
    // Taking it out of the set.
    mode->SendMsg(GMSG_REQ_SWAP_UNEQUIP, 1, 0);
    EXPECT_EQ(Sent(), std::vector<std::string> { "99 0A 05 00" });
}

} // namespace
