/*
 * Checks the packets that open, fill and refuse player shops, and those for special shop lists,
 * purchase results, item upgrades, trade offers, and dropped or obtained items. Most tests deliver
 * a packet, then compare host.log with the exact order of window calls, sends and chat lines, and
 * read the stored items back from g_clientState. One test window stands in for several window ids
 * at once, so the ids in the log tell which window was meant. The shop lists are process-wide, so
 * they are emptied after each test.
 */
#include "actor/item.h"
#include "gamedata/formatmsg.h"
#include "itempacketfixture.h"
#include "mode/game/handlerwindows.h"
#include "mode/packets/handlerids.h"
#include "ui/window/uiwindow.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// A shop window of every family the shop handlers call, recording the calls into the host log.
class ShopsTestWindow final : public UIWindow,
                              public IShopMakeWindow,
                              public IMyShopWindow,
                              public IShopOpenTime,
                              public IParaResultWindow {
public:
    explicit ShopsTestWindow(CRecordingGameHost& host)
        : m_host(host)
    {
    }
    void SetWaiting(bool waiting) override { m_host.Log(waiting ? "waiting" : "not waiting"); }
    void OpenShopMake(std::span<const std::uint16_t> indexes) override
    {
        std::string line = "open make";
        for (const std::uint16_t index : indexes) {
            line += " " + std::to_string(index);
        }
        m_host.Log(line);
    }
    void ApplyBackup() override { m_host.Log("apply backup"); }
    void PrepareShop() override { m_host.Log("prepare"); }
    void SetShopOpenTime(std::uint32_t openTime) override { m_host.Log("open time " + std::to_string(openTime)); }
    bool AddResultItem(const SItemInfo& item) override
    {
        // A refusal stores nothing and returns false, which lets a test see how the caller copes
        // when fewer items fit than the packet holds.
        if (results.size() >= capacity) {
            return false;
        }
        results.push_back(item);
        return true;
    }
    // A full window refuses what comes after.
    std::size_t capacity = SIZE_MAX;

    std::vector<SItemInfo> results;

private:
    CRecordingGameHost& m_host;
};

class ShopPacketsTest : public ItemPacketFixture {
protected:
    void TearDown() override
    {
        // g_clientState outlives the fixture, so items left in these lists would add to the counts
        // the next test checks.
        g_clientState.ClearMyShopList();
        g_clientState.ClearMerchantItemList();
        g_clientState.ClearShopItemLists();
        g_clientState.ClearMyShopMakeList();
        ItemPacketFixture::TearDown();
    }
    // Records the value messages (28, 119, 36, 24) with their first two values.
    void RecordWindowValues()
    {
        host.onWindowMsg = [this](int id, int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t, std::intptr_t) {
            // Message 23 gets no extra line; any other message does. The host's own "window 45 msg
            // 28" line comes first, and the indented "  45:28 700 0" follows it.
            if (message != 23) {
                host.Log("  " + std::to_string(id) + ":" + std::to_string(message) + " " + std::to_string(v1) + " "
                    + std::to_string(v2));
            }
        };
    }
    // A 0x0A8D packet: P 700, R 900, the own flag, open time 12345, and one 63-byte record.
    static ByteWriter SellList(std::uint8_t own)
    {
        ByteWriter body;
        // The own flag lies 8 bytes into the body and decides whether the list fills the player's
        // own shop or another one.
        body.I32(700).I32(900).U8(own).U32(12345);
        body.I32(1500).I16(2).I16(9).U8(4).I32(1201).U8(1).U8(0).U8(7);
        for (int c = 0; c < 4; ++c) {
            body.I32(4001 + c);
        }
        // The first five-byte option slot is empty and the second holds option 13. Readers are
        // expected to skip the empty one, so option 13 is stored first and the count is 1.
        body.U16(0).U16(0).U8(0).U16(13).U16(25).U8(2).Zeros(15);
        body.I32(1700000000).U16(0x0103);
        return ListPacket(0x0A8D, body);
    }

    // The base fixture is constructed first, so host already exists when this window takes its
    // reference.
    ShopsTestWindow window { host };
};

TEST_F(ShopPacketsTest, AFailedShopOpeningFollowsItsKindAndReason)
{
    struct SCase {
        std::uint8_t kind;
        std::uint8_t reason;
        std::vector<std::string> log;
    };
    const std::string red = "chat 0000FF ";
    // Kind 100 concerns window 41 and kind 101 window 174. Reason 8 depends on the kind: 100 loses
    // its window, while 101 keeps it and only stops waiting. Reasons 5 and 9 do nothing, and the
    // unknown kind 7 still prints the reason's message but touches no window.
    const SCase cases[] = {
        { 100, 0, { "delete 41" } },
        { 101, 0, { "delete 174" } },
        { 100, 1, { "not waiting" } },
        { 101, 2, { "not waiting", red + GetMsgString(2983) } },
        { 100, 3, { "not waiting", red + GetMsgString(1954) } },
        { 100, 4, { "delete 41" } },
        { 101, 7, { "delete 174", "delete 175" } },
        { 100, 8, { "delete 41", red + GetMsgString(56) } },
        { 101, 8, { "not waiting", red + GetMsgString(56) } },
        { 100, 5, {} },
        { 101, 9, {} },
        { 7, 2, { red + GetMsgString(2983) } },
    };
    host.windowObjects[41] = &window;
    host.windowObjects[174] = &window;
    for (const SCase& c : cases) {
        // Refilled for each case, since an earlier one may have emptied it.
        g_clientState.m_shopMakeList = { Item(3, 501, 0, 1) };
        host.log.clear();
        Deliver({ 0x81, 0x0A, c.kind, c.reason });
        EXPECT_EQ(host.log, c.log) << int(c.kind) << " " << int(c.reason);
        // The list of chosen items must go exactly when the making window is deleted. While the
        // window stays, as for kind 101 with reason 8, the player's choice is kept.
        const bool cleared = (c.kind == 100 || c.kind == 101) && !c.log.empty() && c.log[0].starts_with("delete");
        EXPECT_EQ(g_clientState.m_shopMakeList.empty(), cleared) << int(c.kind) << " " << int(c.reason);
    }
}

TEST_F(ShopPacketsTest, ShopMakingClampsItsSlotsAndOpensTheMakingWindow)
{
    host.windowObjects[41] = &window;
    host.windowObjects[174] = &window;
    struct SCase {
        std::vector<std::uint8_t> packet;
        int buySlots;
        int sellSlots;
        std::vector<std::string> log;
    };
    // Buying slots are held between 2 and 5 (0 becomes 2, 9 becomes 5), selling slots between 3
    // and 13 (1 becomes 3, 20 becomes 13). The last packet is 10 bytes long: after the 5 leading
    // bytes come indexes 7 and 0x1234 = 4660, and the odd byte left over is not taken as an index.
    const SCase cases[] = {
        { { 0x93, 0x0A, 9 }, 5, 0, { "make 174", "open make" } },
        { { 0x93, 0x0A, 0 }, 2, 0, { "make 174", "open make" } },
        { { 0x7E, 0x0A, 5, 0, 1 }, 0, 3, { "make 41", "open make" } },
        { { 0x7E, 0x0A, 10, 0, 20, 7, 0, 0x34, 0x12, 0 }, 0, 13, { "make 41", "open make 7 4660" } },
    };
    for (const SCase& c : cases) {
        // Both counts start at 0, so a packet that changed the other shop's count would show.
        g_clientState.m_buyShopSlotCount = 0;
        g_clientState.m_sellShopSlotCount = 0;
        g_clientState.m_shopMakeList = { Item(3, 501, 0, 1) };
        host.log.clear();
        Deliver(c.packet);
        EXPECT_EQ(host.log, c.log);
        EXPECT_EQ(g_clientState.m_buyShopSlotCount, c.buySlots);
        EXPECT_EQ(g_clientState.m_sellShopSlotCount, c.sellSlots);
        EXPECT_TRUE(g_clientState.m_shopMakeList.empty());
    }
}

TEST_F(ShopPacketsTest, ShopMakingIsRefusedWhileBlockedOrAChatRoomIsOpen)
{
    const std::string box = std::string("box ") + kBoxTitle + " 280x120 " + GetMsgString(587);
    const std::vector<std::uint8_t> buy { 0x93, 0x0A, 3 };
    const std::vector<std::uint8_t> sell { 0x7E, 0x0A, 5, 0, 4 };
    // The counts are process-wide; a refused request leaves them as they were.
    g_clientState.m_buyShopSlotCount = 0;
    g_clientState.m_sellShopSlotCount = 0;

    // A blocked request is answered with a packet, 0x0A94 for buying and 0x0A8C for selling, and
    // shows no box.
    mode->shopMakeBlocked = 1;
    Deliver(buy);
    Deliver(sell);
    EXPECT_EQ(host.log, (std::vector<std::string> { "send 94 0A", "send 8C 0A" }));
    EXPECT_EQ(g_clientState.m_buyShopSlotCount, 0);
    // Lifted before the next step, which would otherwise pass because of the block and not the
    // drag.
    mode->shopMakeBlocked = 0;

    // An active drag refuses the selling request the same way, with the 0x0A8C answer.
    mode->Drag().m_kind = 1;
    host.log.clear();
    Deliver(sell);
    EXPECT_EQ(host.log, (std::vector<std::string> { "send 8C 0A" }));
    mode->ClearDrag();

    // Windows 27 and 28 are tried one at a time, so each is shown to refuse both kinds by itself.
    // Here the player gets a message box and no packet is sent.
    for (const int open : { 27, 28 }) {
        host.existingWindows = { open };
        host.log.clear();
        Deliver(buy);
        Deliver(sell);
        EXPECT_EQ(host.log, (std::vector<std::string> { box, box })) << open;
    }
    // The selling shop's making window blocks only the buying one.
    host.existingWindows = { 41 };
    host.log.clear();
    Deliver(buy);
    Deliver(sell);
    EXPECT_EQ(host.log, (std::vector<std::string> { box, "make 41" }));
}

TEST_F(ShopPacketsTest, SellShopListsFillTheOwnOrTheOtherShop)
{
    RecordWindowValues();
    host.windowObjects[45] = &window;
    host.windowObjects[43] = &window;
    // The own shop is prepared before its items arrive and uses window 45 alone. Its message 28
    // carries only the 700; the 900 appears only in the other shop's window 44.
    DeliverPacket(SellList(1));
    EXPECT_EQ(host.log,
        (std::vector<std::string> {
            "make 45", "prepare", "window 45 msg 23", "window 45 msg 28", "  45:28 700 0", "open time 12345" }));
    ASSERT_EQ(g_clientState.GetMyShopItemCount(), 1);
    const SItemInfo own = g_clientState.GetMyShopItemAt(0);
    EXPECT_EQ(own.m_price, 1500);
    // The record has one price, and it goes into both price fields.
    EXPECT_EQ(own.m_salePrice, 1500);
    EXPECT_EQ(own.m_count, 2);
    EXPECT_EQ(own.m_index, 9);
    EXPECT_EQ(own.m_itemId, "1201");
    EXPECT_EQ(own.m_refineLevel, 7);
    EXPECT_EQ(own.m_cards[3], 4004);
    ASSERT_EQ(own.m_optionCount, 1);
    EXPECT_EQ(own.m_options[0].m_id, 13);
    EXPECT_EQ(own.m_expireTime, 1700000000);
    EXPECT_EQ(own.m_stateA, 0x0103);
    EXPECT_EQ(mode->shopOpen, 1);

    host.log.clear();
    // With the flag at 0 the items go to the merchant list and two windows are made, 43 and 44.
    DeliverPacket(SellList(0));
    EXPECT_EQ(host.log,
        (std::vector<std::string> { "make 43", "window 43 msg 23", "window 43 msg 28", "  43:28 700 0",
            "open time 12345", "make 44", "window 44 msg 23", "window 44 msg 28", "  44:28 700 900" }));
    EXPECT_EQ(g_clientState.GetMerchantItemCount(), 1);
}

TEST_F(ShopPacketsTest, BuyShopListsNumberTheirItems)
{
    RecordWindowValues();
    ByteWriter body;
    body.I32(1).I32(2).U8(0).U32(55).I32(3).Zeros(4);
    for (int n = 0; n < 3; ++n) {
        // A record is 11 bytes and carries no index, so the items are numbered from 1 in the order
        // they arrive. They are also marked as identified, which the record does not say.
        body.I32(100 * (n + 1)).U16(5).U8(3).I32(601 + n);
    }
    DeliverPacket(ListPacket(0x0A91, body));
    ASSERT_EQ(g_clientState.GetMerchantItemCount(), 3);
    for (int n = 0; n < 3; ++n) {
        const SItemInfo item = g_clientState.GetMerchantItemAt(n);
        EXPECT_EQ(item.m_index, n + 1);
        EXPECT_EQ(item.m_itemId, std::to_string(601 + n));
        EXPECT_EQ(item.m_salePrice, 100 * (n + 1));
        EXPECT_EQ(item.m_isIdentified, 1);
    }
    // No window object is registered for 177, so no "open time" line appears here, unlike in the
    // own-shop case below.
    EXPECT_EQ(host.log,
        (std::vector<std::string> { "make 177", "window 177 msg 23", "window 177 msg 28", "  177:28 1 0",
            "window 177 msg 119", "  177:119 3 0", "make 178", "window 178 msg 23", "window 178 msg 28", "  178:28 1 2",
            "make 179", "window 179 msg 23" }));

    host.windowObjects[176] = &window;
    host.log.clear();
    body.PatchU32(8, 0x01); // the own flag at packet offset 12, with the time's low byte 0
    // The patch writes four bytes: the flag becomes 1 and the three after it become 0. The 55 sat
    // in the first of those three, hence "open time 0" below.
    DeliverPacket(ListPacket(0x0A91, body));
    EXPECT_EQ(g_clientState.GetMyShopItemCount(), 3);
    // For the own shop message 119 comes before message 28, the reverse of the order used for
    // window 177.
    EXPECT_EQ(host.log,
        (std::vector<std::string> { "make 176", "prepare", "window 176 msg 23", "window 176 msg 119", "  176:119 3 0",
            "window 176 msg 28", "  176:28 1 0", "open time 0" }));
}

TEST_F(ShopPacketsTest, SpecialShopListsSkipEmptyRecordsAndResultsSizeTheirWindow)
{
    // An entry from an earlier purchase, which the new list must clear.
    g_clientState.m_purchaseList = { Item(1, 1, 0, 1) };
    ByteWriter list;
    // The two records differ only in their count; the one with 0 is skipped, leaving one item.
    for (const int count : { 4, 0 }) {
        list.I32(701).U8(2).I32(990).I32(count).U16(57).U8(0).Zeros(16).I16(6);
    }
    DeliverPacket(ListPacket(0x0AA9, list));
    EXPECT_TRUE(g_clientState.m_purchaseList.empty());
    ASSERT_EQ(g_clientState.GetShopGoodsCount(), 1);
    // The record's weight is ten times the stored one, and the division drops the rest: 57 becomes
    // 5.
    EXPECT_EQ(g_clientState.GetShopGoodsAt(0).m_weight, 5);
    EXPECT_EQ(g_clientState.GetShopGoodsAt(0).m_hasIndex, 1);

    RecordWindowValues();
    host.windowObjects[256] = &window;
    struct SCase {
        std::uint8_t success;
        int records;
        std::vector<std::string> log;
        std::size_t capacity = SIZE_MAX;
    };
    // The first value of message 36 follows the number of items: two give 120, and from three on
    // it is 120 + 32 for each item, so 216, 248 and 280 for three, four and five. A failed
    // purchase still lists its items and adds a chat line.
    const SCase cases[] = {
        { 1, 2, { "make 256", "window 256 msg 36", "  256:36 120 0", "window 256 msg 23" } },
        { 1, 5, { "make 256", "window 256 msg 36", "  256:36 280 0", "window 256 msg 23" } },
        { 0, 3,
            { "make 256", "window 256 msg 36", "  256:36 216 0", "window 256 msg 23",
                "chat 0000FF " + std::string(GetMsgString(3043)) } },
        // Six records, room for four: the window is sized for four.
        { 1, 6, { "make 256", "window 256 msg 36", "  256:36 248 0", "window 256 msg 23" }, 4 },
    };
    for (const SCase& c : cases) {
        // The same window serves every case, so its earlier results must go before the new limit
        // is set.
        window.results.clear();
        window.capacity = c.capacity;
        host.log.clear();
        ByteWriter body;
        body.U8(c.success);
        for (int n = 0; n < c.records; ++n) {
            // Record n carries index n + 2. The last item taken therefore has index taken + 1, for
            // example 5 when four of six records fit.
            body.I32(801 + n).I16(1).I32(50).U8(0).Zeros(16).I16(static_cast<std::int16_t>(n + 2));
        }
        DeliverPacket(ListPacket(0x0AAB, body));
        EXPECT_EQ(host.log, c.log);
        // The window is sized from the items it accepted and not from the records sent, so the
        // size can only be sent after the last item was offered.
        const std::size_t taken = std::min(static_cast<std::size_t>(c.records), c.capacity);
        ASSERT_EQ(window.results.size(), taken);
        EXPECT_EQ(window.results.back().m_index, static_cast<int>(taken) + 1);
    }
}

TEST_F(ShopPacketsTest, AnUpgradeIsWrittenBackWhereTheItemIsKept)
{
    SItemInfo worn = Item(8, 1101, 4, 1);
    worn.m_location = worn.m_wearLocation = 2;
    SItemInfo costume = Item(9, 1102, 4, 1);
    costume.m_location = costume.m_wearLocation = 1024;
    // Three stores hold one item each: 7 in the inventory, 8 worn and 9 as a costume. The upgrade
    // packet gives just an index, so each store has to be searched.
    g_clientState.m_itemList = { Item(7, 1100, 4, 1) };
    g_clientState.EquipItem(worn);
    g_clientState.PutCostumeEquipItem(costume);
    const auto upgrade = [](std::int16_t index, std::uint16_t refine) {
        ByteWriter packet;
        packet.U16(0x0B13).I16(index).U8(1).U16(refine).I32(4001).I32(0).I32(0).I32(0);
        // One filled option slot and 20 zero bytes for the four empty ones give an option count of
        // 1.
        packet.U16(21).U16(5).U8(0).Zeros(20);
        return packet;
    };
    DeliverPacket(upgrade(7, 5));
    DeliverPacket(upgrade(8, 6));
    DeliverPacket(upgrade(9, 9));
    // Index 40 is in none of the stores; the packet must change nothing and add nothing.
    DeliverPacket(upgrade(40, 3));
    EXPECT_EQ(g_clientState.GetItemByIndex(7).m_refineLevel, 5);
    EXPECT_EQ(g_clientState.GetItemByIndex(7).m_isDamaged, 1);
    EXPECT_EQ(g_clientState.GetItemByIndex(7).m_optionCount, 1);
    int slot = -1;
    EXPECT_EQ(g_clientState.FindEquipSlotByIndex(8, slot).m_refineLevel, 6);
    EXPECT_EQ(g_clientState.FindCostumeSlotByIndex(9, slot).m_cards[0], 4001);
    EXPECT_EQ(g_clientState.GetItemCount(), 1);
    // The lookup hands back a blank item with index 0 for an index that is not held.
    EXPECT_EQ(g_clientState.GetItemByIndex(40).m_index, 0);

    // The inventory-only form: a held item is rewritten and shown, an unknown index adds no
    // blank entry and opens nothing.
    const auto inventoryUpgrade = [](std::int16_t index, std::uint16_t refine) {
        ByteWriter packet;
        // This form has no damage byte, and its 25 zero bytes are five empty option slots.
        packet.U16(0x0AB9).I16(index).U16(refine).I32(4002).I32(0).I32(0).I32(0).Zeros(25);
        return packet;
    };
    host.log.clear();
    DeliverPacket(inventoryUpgrade(7, 8));
    EXPECT_EQ(g_clientState.GetItemByIndex(7).m_refineLevel, 8);
    EXPECT_EQ(g_clientState.GetItemByIndex(7).m_cards[0], 4002);
    EXPECT_EQ(host.log, (std::vector<std::string> { "make 12", "window 12 msg 24" }));
    host.log.clear();
    DeliverPacket(inventoryUpgrade(40, 3));
    EXPECT_EQ(g_clientState.GetItemCount(), 1);
    EXPECT_TRUE(host.log.empty());
}

TEST_F(ShopPacketsTest, HeldItemsAndMoneyGoToThePartnersOffer)
{
    ByteWriter item;
    item.U16(0x0A96).I32(1201).U8(4).I32(2).U8(1).U8(0).U8(3).Zeros(16).U16(9).U16(1).U8(0).Zeros(20);
    item.I32(1700000000).U16(1);
    DeliverPacket(item);
    const SItemInfo held = g_clientState.GetTradeYourItem(0);
    EXPECT_EQ(held.m_itemId, "1201");
    // The packet names no inventory index for the partner's item, so -1 is stored.
    EXPECT_EQ(held.m_index, -1);
    EXPECT_EQ(held.m_count, 2);
    EXPECT_EQ(held.m_optionCount, 1);
    EXPECT_EQ(held.m_expireTime, 1700000000);

    ByteWriter money;
    // Item id 0 turns the amount into money. The zero bytes bring the packet to the same 61 bytes
    // as the item form.
    money.U16(0x0A96).I32(0).U8(0).I32(-5).Zeros(50);
    host.log.clear();
    DeliverPacket(money);
    // The amount is read as signed and stored as it came, even at -5.
    EXPECT_EQ(g_clientState.m_tradeYourDazo, -5);
    EXPECT_EQ(host.Count("send ED 00"), 1); // the trade is cancelled
}

TEST_F(ShopPacketsTest, ADroppedItemIsPlacedOnceAndAnObtainedItemIsAnnounced)
{
    // Dropped items are kept in the world, so the mode needs one before the packet arrives.
    mode->SetWorld(std::make_unique<CWorld>());
    ByteWriter drop;
    drop.U16(0x0ADD).U32(4545).I32(512).U16(3).U8(1).I16(10).I16(11).U8(4).U8(4).I16(2).U8(1).I16(2);
    DeliverPacket(drop);
    // The same drop is sent twice; object id 4545 is already in the world, so the second adds no
    // item.
    DeliverPacket(drop);
    ASSERT_EQ(mode->World()->Items().size(), 1u);
    // The 3 matches the 16-bit field that follows the item id in the packet.
    EXPECT_EQ(dynamic_cast<CItem*>(mode->World()->GetItemByAID(4545))->m_itemValue, 3);

    SItemInfo named;
    named.SetItemId(512);
    // The expected name comes from an item marked as identified, so the check follows the item
    // data and not a fixed text.
    named.m_isIdentified = 1;
    for (const std::uint8_t kind : { 1, 2 }) {
        host.log.clear();
        ByteWriter notice;
        // The "%s" inside the player name must come out as plain text, which shows that the name
        // is only ever an argument and never a format.
        notice.U16(0x0ADA).Fixed("Ann%s", 24).I32(512).U8(3).U8(kind);
        DeliverPacket(notice);
        // Kind 1 uses message 3271 and a notice value of 0, kind 2 message 3272 and 77. The notice
        // also ends in " / ", which the chat line lacks.
        const std::string text = FormatMsg(kind == 1 ? 3271 : 3272, "Ann%s", 3, named.GetFullName());
        EXPECT_EQ(host.log,
            (std::vector<std::string> {
                "notice " + std::string(kind == 1 ? "0" : "77") + " 62B0FF " + text + " / ", "chat 62B0FF " + text }));
    }
}

} // namespace
