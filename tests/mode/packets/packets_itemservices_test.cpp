/*
 * Feeds hand-built item service packets to the game mode's handlers and checks the inventory, chat
 * lines, window messages and launched effects that result. The tests share one fixture: SetUp
 * fills the numbered message table and hooks window messages, Hold stocks g_clientState, and Send
 * delivers a packet. What follows is read back from host.log, windowMsgs, Chat() or Launches(),
 * mostly as whole lists, so an extra, missing or reordered line fails a test. Since g_clientState
 * and the message table outlive a test, TearDown has to put them back.
 */
#include "actorworldpacketfixture.h"
#include "mode/game/handlerwindows.h"
#include "mode/packets/handlerids.h"
#include "support/bytewriter.h"
#include "support/numberedmsgtable.h"
#include "ui/window/uiwindow.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

// Stands in for the open refining window. It is a UIWindow so that host.windowObjects can hold it,
// and an IRefiningResult so that stages and steps reach it, where they are kept in order of
// arrival.
class ItemServiceRefiningWnd final : public UIWindow, public IRefiningResult {
public:
    void SetResultStep(int stage, int step) override { steps.emplace_back(stage, step); }
    std::vector<std::pair<int, int>> steps;
};

// The item service handlers over a world with the own player: an inventory to work on, the
// numbered message texts ("m<id>"), and each window message's values as a line.
class ItemServicePacketsTest : public ActorWorldPacketFixture {
protected:
    // The base fixture comes first because the hook below is set on its host. The root must exist
    // before the numbered table is loaded, as the loader takes it as an argument.
    void SetUp() override
    {
        ActorWorldPacketFixture::SetUp();
        root.emplace();
        LoadNumberedMsgTable(*root);
        g_clientState.m_itemList.clear();
        // Here v1 is a pointer for some window and message pairs and a plain number for the
        // others, so the id and message must be checked before casting. Text and records are
        // turned into a string during the call, so windowMsgs holds no pointer into a handler's
        // data.
        host.onWindowMsg = [this](int id, int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t, std::intptr_t) {
            std::string line = std::to_string(id) + " " + std::to_string(message);
            if (message == 31 && (id == 73 || id == 74)) {
                line += std::string(" text ") + reinterpret_cast<const char*>(v1) + " " + std::to_string(v2);
            } else if (message == 31 && id == 107) {
                // 23 bytes is one whole repair record: index (2), item id (4), one byte, then 16
                // more.
                const auto* record = reinterpret_cast<const std::uint8_t*>(v1);
                line += " record " + GameModeHex(std::span(record, 23));
            } else if (message == 79 && id == 77) {
                // 29 bytes is the whole 0x018C packet, its two id bytes included.
                const auto* record = reinterpret_cast<const std::uint8_t*>(v1);
                line += " record " + GameModeHex(std::span(record, 29));
            } else {
                line += " " + std::to_string(v1) + " " + std::to_string(v2);
            }
            windowMsgs.push_back(line);
        };
    }
    // The job, the ammo index and the item list are globals that tests here change. The root is
    // dropped before the message table is loaded again, so that later tests do not find the
    // "m<id>" texts.
    void TearDown() override
    {
        g_clientState.m_itemList.clear();
        g_clientState.m_job = 0;
        g_clientState.m_ammoIndex = 0;
        root.reset();
        LoadMsgStringTable();
        ActorWorldPacketFixture::TearDown();
    }
    void Send(const ByteWriter& packet) { Deliver(packet.Data()); }
    // Builds a variable-length packet: id, total length, body. The length counts its own four
    // header bytes, so a 7-byte body is sent as 11. It has 16 bits, which limits a body to 65531
    // bytes.
    static ByteWriter ListOf(std::uint16_t id, const ByteWriter& body)
    {
        ByteWriter packet;
        packet.U16(id).U16(static_cast<std::uint16_t>(4 + body.Size()));
        for (const std::uint8_t b : body.Data()) {
            packet.U8(b);
        }
        return packet;
    }
    // Appends straight to the list without looking for the index, so a test can hold the same
    // index twice. A card value of 0 is a free slot.
    static void Hold(int index, int itemId, int count, std::array<int, 4> cards = {})
    {
        SItemInfo item;
        item.m_index = index;
        item.SetItemId(itemId);
        item.m_itemType = 4;
        item.m_count = count;
        item.m_cards = cards;
        g_clientState.m_itemList.push_back(item);
    }
    // Keeps the effect launches and the message 109 lines of actorLog in their order;
    // rfind(prefix, 0) == 0 is a starts-with test.
    std::vector<std::string> Launches() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : actorLog) {
            if (line.rfind("launch ", 0) == 0 || line.rfind("msg 109 ", 0) == 0) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    std::optional<TempInstallRoot> root;
    std::vector<std::string> windowMsgs;
};

TEST_F(ItemServicePacketsTest, IdentifyAndCardListsOfferTheExistingItems)
{
    Hold(3, 1201, 1);
    Hold(4, 2301, 1);
    Send(ListOf(0x0177, ByteWriter().I16(3).I16(9).I16(4).U8(0))); // index 9 is not held; a stray byte
    EXPECT_EQ(host.log.front(), "make 73");
    EXPECT_EQ(windowMsgs,
        (std::vector<std::string> { "73 75 0 0", "73 31 text 1201 3", "73 31 text 2301 4", "73 60 0 0" }));

    windowMsgs.clear();
    // The pending card's index goes to window 74 as message 77, after message 75 and ahead of the
    // items.
    mode->pendingCardIndex = 12;
    Send(ListOf(0x017B, ByteWriter().I16(4)));
    EXPECT_EQ(windowMsgs, (std::vector<std::string> { "74 75 0 0", "74 77 12 0", "74 31 text 2301 4", "74 60 0 0" }));
}

TEST_F(ItemServicePacketsTest, TheLargestIdentifyListOverAsLargeAnInventoryIsTakenInOnePass)
{
    // As many indexes as a packet can carry over an inventory of as many items: a search of
    // the inventory per listed index would compare about a billion items here.
    constexpr int kIndexes = (0xFFFF - 4) / 2;
    // With kIndexes = 32765 the held indexes run from 16383 to 49147, so of the listed 1 to 32765
    // the upper 16383 are found.
    for (int index = 1; index <= kIndexes; ++index) {
        Hold(index + kIndexes / 2, 1000 + index % 7, 1); // half of the listed indexes are held
    }
    Hold(kIndexes / 2 + 1, 999, 1); // a repeated index: the first item answers
    ByteWriter body;
    // Listed from high to low while the inventory runs from low to high: the expected lines follow
    // the packet's order, not the inventory's.
    for (int n = kIndexes; n >= 1; --n) {
        body.I16(static_cast<std::int16_t>(n));
    }
    Send(ListOf(0x0177, body));
    // 16383 items found, plus the opening message 75 and the closing message 60.
    ASSERT_EQ(windowMsgs.size(), std::size_t(kIndexes / 2 + 1 + 2));
    // Index 32765 was held when the loop stood at 16383, and 16383 % 7 is 3, so the item is 1003.
    EXPECT_EQ(windowMsgs[1], "73 31 text " + std::to_string(1000 + (kIndexes - kIndexes / 2) % 7) + " "
            + std::to_string(kIndexes));
    // The last match is index 16383, held twice: 1001 from the loop's first round answers, not the
    // 999 added later.
    EXPECT_EQ(windowMsgs[windowMsgs.size() - 2], "73 31 text 1001 " + std::to_string(kIndexes / 2 + 1));
    EXPECT_EQ(windowMsgs.back(), "73 60 0 0");
}

TEST_F(ItemServicePacketsTest, RefineRepairAndCraftListsFillTheirWindowsOrSayTheyAreEmpty)
{
    host.existingWindows = { 79, 107, 111 };
    for (const std::uint16_t id : { 0x0221, 0x01FC, 0x018D }) {
        Send(ListOf(id, ByteWriter().Zeros(15))); // less than one record
    }
    // The three boxes are the entire log: 15 bytes fall short of the 16-byte craft record and the
    // 23-byte others, and the windows already there are neither deleted nor made again.
    EXPECT_EQ(host.log, std::vector<std::string>(3, std::string("box ") + kBoxTitle + " 280x120 m424"));

    host.log.clear();
    ByteWriter refine;
    refine.I16(5).I32(1201).Zeros(17).I16(6).I32(1202).Zeros(17);
    Send(ListOf(0x0221, refine));
    ByteWriter repair;
    repair.I16(5).I32(1201).U8(7).Zeros(16);
    Send(ListOf(0x01FC, repair));
    Send(ListOf(0x018D, ByteWriter().I32(998).Zeros(12).I32(999).Zeros(12)));
    // Windows 107 and 79 exist, so they are deleted before being made afresh, which leaves no old
    // rows. Window 111 is listed as existing too, but is made without a delete.
    EXPECT_EQ(host.log,
        (std::vector<std::string> { "make 111", "window 111 msg 31", "window 111 msg 31", "delete 107", "make 107",
            "window 107 msg 31", "delete 79", "make 79", "window 79 msg 31", "window 79 msg 31" }));
    EXPECT_EQ(windowMsgs,
        (std::vector<std::string> { "111 31 1201 5", "111 31 1202 6",
            "107 31 record 05 00 B1 04 00 00 07 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "79 31 998 0",
            "79 31 999 0" }));
}

TEST_F(ItemServicePacketsTest, IdentifyCardAndRepairResultsChangeTheItemAndPrintALine)
{
    Hold(3, 1201, 1);
    Hold(4, 2301, 1, { 4001, 4002, 4003, 4004 }); // no free card slot
    Hold(5, 2302, 1, { 4001, 0, 0, 0 });
    Hold(6, 4010, 3); // cards
    Send(ByteWriter().U16(0x0179).I16(3).U8(0));
    Send(ByteWriter().U16(0x0179).I16(3).U8(1));
    Send(ByteWriter().U16(0x0179).I16(3).U8(2));
    // Results 1 and 2 came after the success and leave the item identified; result 2 prints no
    // line either.
    EXPECT_EQ(g_clientState.GetItemByIndex(3).m_isIdentified, 1);

    Send(ByteWriter().U16(0x017D).I16(4).I16(6).U8(0));
    EXPECT_EQ(g_clientState.GetItemByIndex(4).m_cards, (std::array<int, 4> { 4001, 4002, 4003, 4004 }));
    // The card is used up, 3 to 2, even though the equipment had no free slot to take it.
    EXPECT_EQ(g_clientState.GetItemByIndex(6).m_count, 2);
    Send(ByteWriter().U16(0x017D).I16(5).I16(6).U8(0));
    // The card's item id goes into the first slot holding 0, behind the 4001 already there.
    EXPECT_EQ(g_clientState.GetItemByIndex(5).m_cards, (std::array<int, 4> { 4001, 4010, 0, 0 }));
    EXPECT_EQ(g_clientState.GetItemByIndex(6).m_count, 1);
    Send(ByteWriter().U16(0x017D).I16(5).I16(6).U8(1));
    Send(ByteWriter().U16(0x017D).I16(9).I16(6).U8(0)); // no such equipment: the card stays
    EXPECT_EQ(g_clientState.GetItemByIndex(6).m_count, 1);

    for (const std::uint8_t result : { 0, 1, 2 }) {
        Send(ByteWriter().U16(0x01FE).I16(0).U8(result));
    }
    // Ten packets give eight lines: result 2 is silent for both identify and repair. The card
    // answer for the missing index 9 still prints m493.
    EXPECT_EQ(Chat(),
        (std::vector<std::string> { "chat FFFF00 m491", "chat 0000FF m492", "chat FFFF00 m493", "chat FFFF00 m493",
            "chat 0000FF m494", "chat FFFF00 m493", "chat FFFF00 m813", "chat 0000FF m814" }));
}

TEST_F(ItemServicePacketsTest, ARefineResultGoesToTheRefiningWindowWhenItIsOpen)
{
    Hold(3, 1201, 1);
    ItemServiceRefiningWnd refining;
    host.existingWindows = { 295 };
    host.windowObjects[295] = &refining;
    for (const std::int16_t result : { 0, 3, 4 }) {
        Send(ByteWriter().U16(0x0188).I16(result).I16(3).I16(7));
    }
    // Three results give two steps, and with the window open neither a chat line nor an effect
    // comes with them.
    EXPECT_EQ(refining.steps, (std::vector<std::pair<int, int>> { { 2, 3 }, { 2, 6 } }));
    EXPECT_EQ(g_clientState.GetItemByIndex(3).m_refineLevel, 7);
    EXPECT_TRUE(Chat().empty());
    EXPECT_TRUE(Launches().empty());

    host.existingWindows.clear();
    for (const std::int16_t result : { 0, 1, 2, 3 }) {
        // The level differs per result, 8 to 11, so the final level shows which packet wrote it
        // last.
        Send(ByteWriter().U16(0x0188).I16(result).I16(3).I16(static_cast<std::int16_t>(8 + result)));
    }
    EXPECT_EQ(Chat(), (std::vector<std::string> { "chat FFFF00 m498", "chat FFFF00 m499", "chat FFFF00 m1537" }));
    EXPECT_EQ(Launches(), (std::vector<std::string> { "launch 154", "launch 155", "launch 155" }));
    // 11 was sent with result 3 alone, so that result stores its level although four results gave
    // three chat lines.
    EXPECT_EQ(g_clientState.GetItemByIndex(3).m_refineLevel, 11);
    // An index that holds no item adds none.
    Send(ByteWriter().U16(0x0188).I16(0).I16(9).I16(7));
    EXPECT_EQ(g_clientState.GetItemCount(), 1);
}

TEST_F(ItemServicePacketsTest, ACraftResultRestartsARunningEffectFromResultTwoOn)
{
    player->Run(305);
    player->Run(154);
    for (const std::int16_t result : { 2, 0, 7, 8, -1 }) {
        Send(ByteWriter().U16(0x018F).I16(result).I32(998));
    }
    // A restart shows as message 109 for the effect, then its launch. Effect 154 was run as well,
    // yet its launch has no message 109 before it.
    EXPECT_EQ(Launches(),
        (std::vector<std::string> { "msg 109 305 0 0 0", "launch 305", "launch 154", "launch 1018" }));
}

TEST_F(ItemServicePacketsTest, ItemChangeResultsNameTheItem)
{
    for (const std::int32_t result : { 0, 1, 2, 3, 4 }) {
        Send(ByteWriter().U16(0x0223).I32(result).I32(501));
    }
    // Five results, four lines: one of them prints nothing.
    EXPECT_EQ(Chat(),
        (std::vector<std::string> { "chat FFFF00 m911", "chat CDCD00 m912", "chat C8C8FF m913", "chat C8C8FF m914" }));
}

TEST_F(ItemServicePacketsTest, TheUseAnswerClearsTheWaitAndTakesTheUsedCountOff)
{
    Hold(3, 501, 5);
    Hold(4, 607, 2);
    // The packet carries the count left after the use, not the count used, so the handler has to
    // work out the difference.
    const auto used = [](std::uint16_t index, std::int32_t itemId, std::uint32_t user, std::int16_t left,
                          std::uint8_t result) {
        return ByteWriter().U16(0x01C8).U16(index).I32(itemId).U32(user).I16(left).U8(result);
    };
    mode->itemUsePending = 1;
    Send(used(3, 501, kActorWorldMemberId, 1, 0)); // another user's failure: nothing
    EXPECT_EQ(mode->itemUsePending, 1);
    Send(used(3, 501, kActorWorldOwnId, 1, 0)); // the own failure: only the wait ends
    EXPECT_EQ(mode->itemUsePending, 0);
    EXPECT_EQ(g_clientState.GetItemByIndex(3).m_count, 5);

    // 5 held and 4 left means one is taken off.
    Send(used(3, 501, kActorWorldOwnId, 4, 1));
    EXPECT_EQ(g_clientState.GetItemByIndex(3).m_count, 4);
    Send(used(3, 501, kActorWorldOwnId, 9, 1)); // more left than held: nothing taken off
    EXPECT_EQ(g_clientState.GetItemByIndex(3).m_count, 4);
    mode->item607Mark = 1;
    // Another user's success touches neither the mark nor the own inventory, even with item 607 at
    // an index that is held.
    Send(used(4, 607, kActorWorldMemberId, 0, 1));
    EXPECT_EQ(mode->item607Mark, 1);
    EXPECT_EQ(g_clientState.GetItemByIndex(4).m_count, 2);
    Send(used(4, 607, kActorWorldOwnId, 1, 1));
    EXPECT_EQ(mode->item607Mark, 0);
    EXPECT_EQ(g_clientState.GetItemByIndex(4).m_count, 1);
}

TEST_F(ItemServicePacketsTest, ArrowSlotAndArrowFailures)
{
    Send(ByteWriter().U16(0x013C).I16(9));
    EXPECT_EQ(g_clientState.m_ammoIndex, 9);
    // The action time is set 2000 ms behind the clock; the unsigned literal keeps the subtraction
    // unsigned.
    EXPECT_EQ(mode->lastItemActionTime, clock.Ms32() - 2000u);

    host.log.clear();
    for (const std::int16_t reason : { 0, 1, 2, 4 }) {
        Send(ByteWriter().U16(0x013B).I16(reason));
    }
    // Manager message 3 comes ahead of each line. Four reasons give three lines, so one is silent.
    EXPECT_EQ(host.log,
        (std::vector<std::string> { "manager msg 3", "chat 0000FF m242", "manager msg 3", "chat FFFF64 m243",
            "manager msg 3", "chat FFFF64 m244" }));

    // Reason 3 by the display job, without bringing up the chat window.
    host.log.clear();
    for (const int job : { 4013, 24, 25, 4222, 7 }) {
        g_clientState.m_job = job;
        Send(ByteWriter().U16(0x013B).I16(3));
    }
    // Five jobs give three lines, and no manager message 3 appears among them.
    EXPECT_EQ(host.log, (std::vector<std::string> { "chat FFFF64 m1040", "chat FFFF64 m1175", "chat FFFF64 m245" }));
}

TEST_F(ItemServicePacketsTest, MonsterInformationGoesToItsWindowAsACopy)
{
    for (const std::uint16_t hidden : { 1285, 1286, 1287, 1829, 1830 }) {
        Send(ByteWriter().U16(0x018C).U16(hidden).Zeros(25));
    }
    // These five ids must not even make the window, so the log stays empty.
    EXPECT_TRUE(host.log.empty());
    Send(ByteWriter().U16(0x018C).U16(1002).U16(3).Zeros(22).U8(9));
    EXPECT_EQ(host.log, (std::vector<std::string> { "make 77", "window 77 msg 79" }));
    // 1002 is 0x03EA, hence EA 03 in little-endian order. The closing 09 shows that the record
    // reaches the window up to its last byte.
    EXPECT_EQ(windowMsgs,
        (std::vector<std::string> {
            "77 79 record 8C 01 EA 03 03 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 09" }));
}

} // namespace
