/*
 * Checks how the client reacts when the server answers an item action: using, wearing, taking off,
 * losing, storing and trading items. A test puts items and pending marks into g_clientState and
 * mode, delivers an answer, and then reads the lists, the marks and the host's log. The fixture
 * adds a world whose player records its messages in actorLog, so effects on the player can be seen
 * as well. Success is not coded alike everywhere: 0x00AA and 0x00AC use 1, while 0x08D0, 0x08D1
 * and 0x099A use 0. Several tables carry state from one row to the next, so their order matters.
 */
#include "actor/actormsg.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "itempacketfixture.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/packetview.h"
#include "recordinggameactor.h"
#include "world/world.h"
#include "world/worldobjectfactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::uint32_t kItemResultsOwnId = 2100001;

// The item fixture with a world whose own player records its messages.
class ItemResultPacketsTest : public ItemPacketFixture {
protected:
    void SetUp() override
    {
        ItemPacketFixture::SetUp();
        g_clientState.m_cmdNoTrade = 0;
        // The factory has to be in place before CreatePlayer, which gets the recording actor from
        // it. The lambda keeps this and the actor uses actorLog, so both must be dropped before
        // the fixture goes.
        SetWorldObjectFactory(
            { [this] { return std::make_unique<CRecordingGameActor>(actorLog, kItemResultsOwnId); }, {}, {} });
        auto world = std::make_unique<CWorld>();
        world->CreatePlayer();
        mode->SetWorld(std::move(world));
    }
    void TearDown() override
    {
        // The mode owns the world and its player, so it goes first, while the log the player
        // writes to still exists. The factory is cleared next because its lambda points to this
        // fixture.
        mode.reset();
        SetWorldObjectFactory({});
        g_clientState.m_cmdNoTrade = 0;
        g_clientState.m_ammoIndex = 0;
        ItemPacketFixture::TearDown();
    }
    // Whether the host's log holds the lines in this order (the drag's end may come between).
    bool InOrder(const std::vector<std::string>& lines) const
    {
        int at = 0;
        for (const std::string& line : lines) {
            // The search starts behind the last hit, so lines must appear in order, other lines
            // may stand between them, and a line listed twice must be logged twice. A result below
            // 0 means not found.
            at = host.Find(line, at);
            if (at < 0) {
                return false;
            }
            ++at;
        }
        return true;
    }
    int CountOf(int index) const { return g_clientState.GetItemByIndex(index).m_count; }
    bool PlayerGot(int message) const
    {
        // The space after the number keeps message 1 from matching message 10.
        const std::string prefix = "msg " + std::to_string(message) + " ";
        return std::any_of(actorLog.begin(), actorLog.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }

    ActorCallLog actorLog;
};

TEST_F(ItemResultPacketsTest, UseResultsLowerTheCountAndShowThePotionEffect)
{
    struct SCase {
        int itemId;
        // The packet brings the count that remains, not the amount used.
        std::int16_t countLeft;
        std::uint8_t result;
        int countAfter; // 0: the entry is gone
        bool effect;
    };
    // Each row starts from a count of 5. A success takes the lower of 5 and the count left: 3
    // gives 3, 9 stays 5, and 0 or -4 removes the entry. The effect appears for the ids 501 and
    // 599 but not for 600.
    const SCase cases[] = {
        { 501, 3, 0, 5, false }, // failed: only the wait mark goes
        { 501, 3, 1, 3, true },
        { 599, 0, 1, 0, true },
        { 600, 3, 1, 3, false },
        { 501, 9, 1, 5, true }, // a count left above the held count never raises it
        { 501, -4, 1, 0, true },
    };
    for (const SCase& c : cases) {
        g_clientState.m_itemList = { Item(4, c.itemId, 0, 5) };
        actorLog.clear();
        // Set anew for each row, because a failed use has to clear the mark too, or the client
        // would go on waiting.
        mode->itemUsePending = 1;
        ByteWriter packet;
        packet.U16(0x00A8).U16(4).I16(c.countLeft).U8(c.result);
        DeliverPacket(packet);
        EXPECT_EQ(CountOf(4), c.countAfter) << c.itemId << " " << c.countLeft;
        EXPECT_EQ(PlayerGot(AMSG_WARP_EFFECT), c.effect) << c.itemId;
        EXPECT_EQ(mode->itemUsePending, 0);
    }
}

TEST_F(ItemResultPacketsTest, WearResultsLiftTheLockAndReportFailures)
{
    struct SCase {
        std::uint16_t id;
        std::uint8_t result;
        int lineMsg; // 0: none
    };
    // The rows are the failures of both wear packets. Result 3 of 0x00AA and result 2 of 0x08D0
    // give no line, but they still lift the lock.
    const SCase cases[] = {
        { 0x00AA, 0, 372 },
        { 0x00AA, 2, 372 },
        { 0x00AA, 3, 0 },
        { 0x08D0, 1, 1953 },
        { 0x08D0, 2, 0 },
    };
    for (const SCase& c : cases) {
        host.log.clear();
        // The lock is the time of the last action: with the time set to now, another action would
        // have to wait.
        mode->lastItemActionTime = clock.Ms32();
        ByteWriter packet;
        packet.U16(c.id).U16(4).U16(2).U16(0).U8(c.result);
        DeliverPacket(packet);
        // The handler moves the stored time back by the whole throttle span, so the next action is
        // allowed at once.
        EXPECT_EQ(clock.Ms32() - mode->lastItemActionTime, CGameMode::kItemThrottleMs) << c.id;
        const std::vector<std::string> expected
            = c.lineMsg ? std::vector<std::string> { "chat 0000FF kind 6 " + std::string(GetMsgString(c.lineMsg)) }
                        : std::vector<std::string> {};
        EXPECT_EQ(LogLines("chat"), expected) << c.id << " " << int(c.result);
    }
}

TEST_F(ItemResultPacketsTest, ASuccessfulWearMovesTheItemIntoItsSlotsWithItsLook)
{
    // The two packets share a layout but have opposite success codes: 1 for 0x00AA and 0 for
    // 0x08D0.
    for (const auto& [id, success] : { std::pair<std::uint16_t, std::uint8_t> { 0x00AA, 1 }, { 0x08D0, 0 } }) {
        g_clientState.ClearEquipSlots();
        g_clientState.m_itemList = { Item(7, 2301, 4, 1) };
        ByteWriter packet;
        // Index 7, location 16 and look 33, followed by the result.
        packet.U16(id).U16(7).U16(16).U16(33).U8(success);
        DeliverPacket(packet);
        int slot = -1;
        const SItemInfo worn = g_clientState.FindEquipSlotByIndex(7, slot);
        EXPECT_NE(slot, -1) << id;
        EXPECT_EQ(worn.m_wearLocation, 16);
        EXPECT_EQ(worn.m_viewKind, 33);
        // The item has moved, not been copied: its index is gone from the item list.
        EXPECT_EQ(g_clientState.GetItemByIndex(7).m_index, 0);
    }
}

// The chat hook is a lambda without captures, so it reaches the test's local vector through this
// pointer.
std::vector<std::string>* s_stateChat = nullptr;

// The put-on and taken-off lines of the first set go in the equipment kind (6), which the chat
// tabs filter apart from public chat (1), as the second set's taken-off line does.
TEST_F(ItemResultPacketsTest, EquipmentLinesCarryTheEquipmentChatKind)
{
    std::vector<std::string> chat;
    s_stateChat = &chat;
    // Starts from the hooks already set and replaces two of them, so the others keep working as
    // the fixture left them.
    SClientStateHooks hooks = ClientStateHooks();
    hooks.addChatLine = [](std::string_view text, int kind, std::uint32_t color) {
        s_stateChat->push_back(std::to_string(kind) + " " + std::to_string(color) + " " + std::string(text));
    };
    hooks.itemFullName = [](const SItemInfo& item) { return "full " + item.m_itemId; };
    SetClientStateHooks(hooks);
    g_clientState.m_itemList = { Item(7, 2301, 4, 1), Item(12, 1750, 10, 30) };
    // Item 12 is the ammunition in use, which the third packet takes off.
    g_clientState.m_ammoIndex = 12;
    DeliverPacket(ByteWriter().U16(0x00AA).U16(7).U16(16).U16(0).U8(1));
    DeliverPacket(ByteWriter().U16(0x00AC).U16(7).U16(16).U8(1));
    // 0x099A has a 32-bit location where 0x00AC has 16 bits, and its success code is 0.
    DeliverPacket(ByteWriter().U16(0x099A).U16(12).U32(0x8000).U8(0));
    const std::string equipped = std::to_string(0xC8FF00) + " full 2301" + GetMsgString(170);
    EXPECT_EQ(chat,
        (std::vector<std::string> { "6 " + equipped, "6 255 full 2301" + std::string(GetMsgString(171)),
            "6 255 full 1750" + std::string(GetMsgString(171)) }));
    // The vector is local to this test, so the pointer must not outlive it.
    s_stateChat = nullptr;
}

TEST_F(ItemResultPacketsTest, TakeOffResultsChooseTheSetByTheLocation)
{
    // The costume locations the 16-bit field can carry go to the second set.
    for (const int location : { 1024, 2048, 3072, 4096, 8192, 0x4000 }) {
        // Both lists are emptied for each location, so the item found afterwards comes from this
        // packet and not from the round before.
        g_clientState.m_itemList.clear();
        g_clientState.ClearCostumeEquipSlots();
        SItemInfo costume = Item(9, 19500, 4, 1);
        costume.m_wearLocation = location;
        // 3072 is 1024 and 2048 together: an item that covers two locations must leave both of
        // them.
        g_clientState.PutCostumeEquipItem(costume);
        ByteWriter packet;
        packet.U16(0x00AC).U16(9).U16(static_cast<std::uint16_t>(location)).U8(1);
        DeliverPacket(packet);
        int slot = -1;
        g_clientState.FindCostumeSlotByIndex(9, slot);
        EXPECT_EQ(slot, -1) << location;
        EXPECT_EQ(CountOf(9), 1) << location;
        // Back in the item list the item must no longer claim a worn location.
        EXPECT_EQ(g_clientState.GetItemByIndex(9).m_wearLocation, 0);
    }
    // The ammunition (0x8000) and the other locations are the first set's.
    g_clientState.m_ammoIndex = 12;
    ByteWriter ammo;
    ammo.U16(0x08D1).U16(12).U16(0x8000).U8(0);
    DeliverPacket(ammo);
    // Taking off ammunition resets the index in use; no item moves from a worn set.
    EXPECT_EQ(g_clientState.m_ammoIndex, 0);
    SItemInfo helm = Item(8, 2220, 4, 1);
    helm.m_wearLocation = 256;
    g_clientState.EquipItem(helm);
    ByteWriter first;
    first.U16(0x00AC).U16(8).U16(256).U8(1);
    DeliverPacket(first);
    int slot = -1;
    g_clientState.FindEquipSlotByIndex(8, slot);
    EXPECT_EQ(slot, -1);
    EXPECT_EQ(CountOf(8), 1);

    // A location where nothing is worn (the client and the server out of step) adds nothing.
    for (const std::uint16_t location : { 256, 1024 }) {
        // Location 256 tries the first set and 1024 the second; item 8 is worn in neither by now.
        ByteWriter nothing;
        nothing.U16(0x00AC).U16(8).U16(location).U8(1);
        DeliverPacket(nothing);
    }
    // The two are item 9 from the last costume round and item 8, the helm.
    EXPECT_EQ(g_clientState.GetItemCount(), 2);
}

TEST_F(ItemResultPacketsTest, TakeOffWithoutALocationOrWithAFailureOnlyLiftsTheLock)
{
    struct SCase {
        std::uint16_t id;
        std::uint16_t location;
        std::uint8_t result;
        bool refusedLine;
    };
    // Two rows report success with location 0, the others a failure. Only result 1 of 0x08D1
    // writes a line.
    const SCase cases[] = {
        { 0x00AC, 0, 1, false },
        { 0x00AC, 0x8000, 0, false },
        { 0x08D1, 0, 0, false },
        { 0x08D1, 0x8000, 1, true },
        { 0x08D1, 0x8000, 2, false },
    };
    for (const SCase& c : cases) {
        host.log.clear();
        // Nonzero ammunition in each row, so an unequip that wrongly went through would show as 0.
        g_clientState.m_ammoIndex = 12;
        mode->lastUnequipTime = clock.Ms32();
        ByteWriter packet;
        packet.U16(c.id).U16(12).U16(c.location).U8(c.result);
        DeliverPacket(packet);
        EXPECT_EQ(g_clientState.m_ammoIndex, 12) << c.id << " " << int(c.result);
        // As with wearing, the stored time ends one throttle span in the past, which frees the
        // next take-off.
        EXPECT_EQ(clock.Ms32() - mode->lastUnequipTime, CGameMode::kItemThrottleMs);
        EXPECT_EQ(LogLines("chat").size(), c.refusedLine ? 1u : 0u);
    }
}

TEST_F(ItemResultPacketsTest, ItemRemovalReturnsHeldItemsAndNeverRaisesACount)
{
    g_clientState.m_itemList = { Item(3, 501, 0, 10) };
    g_clientState.m_tradeMySlots[0] = Item(5, 502, 0, 2);
    mode->heldItemsFlag = 1;
    mode->itemDropPending = 1;
    // The name is read before the packets, since the last row removes the entry and the expected
    // line still needs it.
    const std::string name = g_clientState.GetItemByIndex(3).GetFullName();
    struct SCase {
        std::int16_t amount;
        int countAfter;
        bool line;
    };
    // The rows work on one running count: 10 stays through 0 and -5, then 10 - 4 = 6 and 6 - 6 =
    // 0. Subtracting -5 would have raised it to 15.
    const SCase cases[] = { { 0, 10, false }, { -5, 10, false }, { 4, 6, true }, { 6, 0, true } };
    for (const SCase& c : cases) {
        host.log.clear();
        ByteWriter packet;
        packet.U16(0x00AF).U16(3).I16(c.amount);
        DeliverPacket(packet);
        EXPECT_EQ(CountOf(3), c.countAfter) << c.amount;
        const std::vector<std::string> expected = c.line
            ? std::vector<std::string> { "chat FFFF00 kind 5 " + FormatMsg(1609, name, c.amount) }
            : std::vector<std::string> {};
        EXPECT_EQ(LogLines("chat"), expected);
    }
    EXPECT_EQ(mode->heldItemsFlag, 0);
    EXPECT_EQ(mode->itemDropPending, 0);
    // The item from the trade slot is back in the list with its count of 2.
    EXPECT_EQ(CountOf(5), 2);
}

TEST_F(ItemResultPacketsTest, StorageChangesStayWithinTheEntryAndTheCloseEmptiesIt)
{
    g_clientState.m_storageList = { Item(1, 501, 0, 3), Item(2, 502, 0, 5) };
    ByteWriter one;
    one.U16(0x00F6).I16(2).U32(1);
    DeliverPacket(one);
    EXPECT_EQ(g_clientState.GetStorageCountByIndex(2), 4);
    ByteWriter huge;
    // Read as signed, 0xFFFFFFFF would be -1 and would raise the count from 3 to 4. It is taken as
    // a huge amount instead, and the entry goes.
    huge.U16(0x00F6).I16(1).U32(0xFFFFFFFF);
    DeliverPacket(huge);
    EXPECT_EQ(g_clientState.FindStorageItem(1).m_index, 0);
    EXPECT_EQ(mode->itemChanged, 1);

    host.log.clear();
    ByteWriter count;
    count.U16(0x00F2).I16(40).I16(600);
    std::vector<std::intptr_t> values;
    // The log shows only the message number, so the values 40 and 600 are caught here.
    host.onWindowMsg = [&values](int, int, std::intptr_t v1, std::intptr_t v2, std::intptr_t, std::intptr_t) {
        values = { v1, v2 };
    };
    DeliverPacket(count);
    EXPECT_EQ(host.log, (std::vector<std::string> { "make 33", "window 33 msg 55" }));
    EXPECT_EQ(values, (std::vector<std::intptr_t> { 40, 600 }));

    host.log.clear();
    DeliverPacket(ByteWriter().U16(0x00F8));
    EXPECT_EQ(host.log, (std::vector<std::string> { "delete 33" }));
    EXPECT_EQ(g_clientState.GetStorageItemCount(), 0);
}

TEST_F(ItemResultPacketsTest, TradeRequestsAskThePlayerUnlessTradesAreRefused)
{
    std::string asked;
    host.onWindowMsg = [&asked](int, int, std::intptr_t v1, std::intptr_t v2, std::intptr_t v3, std::intptr_t) {
        // The name travels as a pointer inside an integer argument; it is copied into a string
        // during the call, so the later check does not depend on that buffer.
        asked = std::string(reinterpret_cast<const char*>(v1)) + " " + std::to_string(v2) + " " + std::to_string(v3);
    };
    ByteWriter request;
    request.U16(0x01F4).Fixed("Ann", 24).U32(150001).I16(77);
    DeliverPacket(request);
    EXPECT_EQ(host.log, (std::vector<std::string> { "make 32", "window 32 msg 50" }));
    EXPECT_EQ(asked, "Ann 150001 77");
    EXPECT_EQ(mode->exchangePartnerName, "Ann");

    host.log.clear();
    g_clientState.m_cmdNoTrade = 1;
    ByteWriter refused;
    // The older request has a name alone, without the number and the level that 0x01F4 adds.
    refused.U16(0x00E5).Fixed("Bo", 24);
    DeliverPacket(refused);
    EXPECT_EQ(host.Find("make 32"), -1);
    // The refusal is answered at once with code 4, no window opens, and the partner's name stays
    // that of the last request shown.
    EXPECT_NE(host.Find("send E6 00 04"), -1);
    EXPECT_EQ(mode->exchangePartnerName, "Ann");
}

TEST_F(ItemResultPacketsTest, TradeEndsCloseTheWindowsAndReturnHeldItems)
{
    // Rebuilds an open trade with one item in it before each end. Clearing the item list makes
    // CountOf(5) show whether this end gave the item back.
    const auto hold = [this] {
        g_clientState.m_itemList.clear();
        g_clientState.m_tradeMySlots[0] = Item(5, 502, 0, 2);
        mode->heldItemsFlag = 1;
        mode->exchangeOpen = 1; // what the feed answers refuse on
        host.log.clear();
    };
    hold();
    mode->exchangeOfferPending = 1;
    DeliverPacket(ByteWriter().U16(0x00EE));
    // 0x00EE ends the trade from outside: both trade windows close, the line comes last, and the
    // item returns.
    EXPECT_TRUE(InOrder({ "delete 31", "delete 32", "manager msg 3", "chat 0000FF " + std::string(GetMsgString(74)) }));
    EXPECT_EQ(mode->exchangeOfferPending, 0);
    EXPECT_EQ(mode->exchangeOpen, 0);
    EXPECT_EQ(mode->heldItemsFlag, 0);
    EXPECT_EQ(CountOf(5), 2);

    struct SCase {
        std::uint8_t result;
        std::string line; // "" for none
        bool returned;
    };
    // Result 0 completes the trade, so the item is not given back and heldItemsFlag stays 1.
    // Result 1 is a failure and returns it. Result 2 closes the window without a line and leaves
    // the item where it is.
    const SCase cases[] = {
        { 0, "chat FFFF00 " + std::string(GetMsgString(75)), false },
        { 1, "chat 0000FF " + std::string(GetMsgString(76)), true },
        { 2, "", false },
    };
    for (const SCase& c : cases) {
        hold();
        DeliverPacket(ByteWriter().U16(0x00F0).U8(c.result));
        std::vector<std::string> expected { "delete 31", "manager msg 3" };
        if (!c.line.empty()) {
            expected.push_back(c.line);
        }
        EXPECT_TRUE(InOrder(expected)) << int(c.result);
        // InOrder lets extra lines pass, so the number of chat lines is checked on its own.
        EXPECT_EQ(LogLines("chat").size(), c.line.empty() ? 0u : 1u);
        EXPECT_EQ(CountOf(5), c.returned ? 2 : 0);
        EXPECT_EQ(mode->heldItemsFlag, c.returned ? 0 : 1);
        EXPECT_EQ(mode->exchangeOpen, 0) << int(c.result);
    }
}

TEST_F(ItemResultPacketsTest, ItemAddResultsReachOnlyAnOpenTradeWindow)
{
    // Without window 31 the results must leave no trace, and in particular must not open it.
    for (const std::uint8_t result : { 0, 1, 2 }) {
        DeliverPacket(ByteWriter().U16(0x00EC).U8(result));
    }
    EXPECT_TRUE(host.log.empty());
    host.existingWindows = { 31 };
    for (const std::uint8_t result : { 0, 1, 2 }) {
        DeliverPacket(ByteWriter().U16(0x00EC).U8(result));
    }
    // Three results give two messages, so one of them is passed over without any.
    EXPECT_EQ(host.log, (std::vector<std::string> { "window 31 msg 51", "window 31 msg 52" }));
}

TEST_F(ItemResultPacketsTest, ABindNoticeAndTheBestPlayersRewardsAreChatLines)
{
    g_clientState.m_itemList = { Item(6, 1201, 4, 1) };
    SItemInfo reward;
    // The id is above 2147483647, the largest signed 32-bit number, so a handler that read it as
    // signed would show another item.
    reward.m_itemId = "4000000000";
    DeliverPacket(ByteWriter().U16(0x02D3).U16(6));
    // Index 99 is not held, so this second notice gives no line: five packets, four lines.
    DeliverPacket(ByteWriter().U16(0x02D3).U16(99));
    DeliverPacket(ByteWriter().U16(0x010A).U32(4000000000u));
    DeliverPacket(ByteWriter().U16(0x010B).U32(5000));
    DeliverPacket(ByteWriter().U16(0x010D));
    EXPECT_EQ(LogLines("chat"),
        (std::vector<std::string> {
            "chat 6EFFFF " + FormatMsg(1328, g_clientState.GetItemByIndex(6).GetFullName()),
            "chat FFFF00 " + std::string(GetMsgString(143)) + reward.GetFullName() + GetMsgString(144),
            "chat FFFF00 " + std::string(GetMsgString(145)) + GetMsgString(146),
            "chat 0000FF " + std::string(GetMsgString(147)),
        }));
}

TEST_F(ItemResultPacketsTest, AShortPacketIsRefusedWithoutActing)
{
    mode->itemUsePending = 1;
    g_clientState.m_itemList = { Item(4, 501, 0, 5) };
    // Six bytes of a packet that needs seven: the result byte at the end is missing.
    const std::uint8_t bytes[] = { 0xA8, 0x00, 4, 0, 0, 0 };
    // The handler is taken from the table and called directly, so its own length check is tested
    // and not the framing before it.
    for (const SGamePacketRow& row : ItemResultPacketRows()) {
        if (row.id == 0x00A8) {
            row.handle(*mode, CPacketView(bytes));
        }
    }
    EXPECT_EQ(mode->itemUsePending, 1);
    EXPECT_EQ(CountOf(4), 5);
}

} // namespace
