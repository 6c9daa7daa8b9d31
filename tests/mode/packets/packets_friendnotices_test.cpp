/*
 * Sends friend, party, chat room and whisper packets through the mode and checks the chat lines,
 * window messages, replies and stored settings they cause. Expected lines are built from message
 * table ids, so the tests follow the table's text rather than fixed wording. Chat() accumulates
 * until host.log is cleared, which decides whether a check sees one packet's lines or several. The
 * last test ties the packet sizes used here to the length table.
 */
#include "actorworldpacketfixture.h"
#include "gamedata/msgstringtable.h"
#include "net/packetlengthtable.h"
#include "support/bytewriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FriendNoticePacketsTest : public ActorWorldPacketFixture {
protected:
    // g_clientState outlives a test; a party setting, refusal switch or friend left in it would
    // reach the next one.
    void TearDown() override
    {
        g_clientState.m_partySettings = {};
        g_clientState.m_cmdNoTrade = 0;
        g_clientState.ClearFriendList();
        ActorWorldPacketFixture::TearDown();
    }
    static std::string Msg(int id) { return GetMsgString(id); }
    static std::string PartyLine(int topic, int value)
    {
        return "chat 00FFFF kind 11 " + Msg(291) + " - " + Msg(topic) + " : " + Msg(value);
    }
};

TEST_F(FriendNoticePacketsTest, PartyOptionsAreStoredAndAnnouncedOneLineEach)
{
    host.existingWindows.insert(207);
    Deliver(ByteWriter().U16(0x07D8).I32(2).U8(1).U8(0).Data());
    EXPECT_EQ(g_clientState.m_partySettings, (std::array<int, 3> { 2, 1, 0 }));
    EXPECT_EQ(host.Count("window 207 msg 60"), 1);
    EXPECT_EQ(host.Count("window 53 msg 60"), 0);
    EXPECT_EQ(host.Count("manager msg 3"), 1);
    // Fields map in packet order to topics 292, 293 and 738. Here 2, 1, 0 gives 287 with the 1535
    // suffix, 290 and 287; the wording for a value differs by topic.
    EXPECT_EQ(Chat(),
        (std::vector<std::string> { PartyLine(292, 287) + "(" + Msg(1535) + ")", PartyLine(293, 290),
            PartyLine(738, 287) }));

    host.log.clear();
    // A value outside a topic's known range is still stored but prints no line: 5 and 9 are
    // silent, and only the middle 0 is announced.
    Deliver(ByteWriter().U16(0x07D8).I32(5).U8(0).U8(9).Data());
    EXPECT_EQ(g_clientState.m_partySettings, (std::array<int, 3> { 5, 0, 9 }));
    EXPECT_EQ(Chat(), (std::vector<std::string> { PartyLine(293, 287) }));
    Deliver(ByteWriter().U16(0x07D8).I32(1).U8(7).U8(1).Data());
    EXPECT_EQ(Chat(), (std::vector<std::string> { PartyLine(293, 287), PartyLine(292, 288), PartyLine(738, 288) }));
}

TEST_F(FriendNoticePacketsTest, AFriendRequestAsksThePlayerUnlessRequestsAreRefused)
{
    std::string askedName;
    host.onWindowMsg
        = [&](int id, int message, std::intptr_t accountId, std::intptr_t charId, std::intptr_t name, std::intptr_t) {
              if (id == 109 && message == 95 && accountId == 11 && charId == 22) {
                  askedName = reinterpret_cast<const char*>(name);
              }
          };
    const std::vector<std::uint8_t> request = ByteWriter().U16(0x0207).U32(11).U32(22).Fixed("Dee", 24).Data();
    Deliver(request);
    EXPECT_EQ(host.Count("make 109"), 1);
    EXPECT_EQ(askedName, "Dee");
    EXPECT_TRUE(host.Sent().empty());

    host.log.clear();
    g_clientState.m_cmdNoTrade = 1;
    Deliver(request);
    EXPECT_EQ(host.Count("make 109"), 0);
    // The refusal goes out without asking: id 0x0208 low byte first, then 11 and 22 echoed from
    // the request, then a 32-bit 0.
    EXPECT_EQ(host.Sent(), (std::vector<std::string> { "08 02 0B 00 00 00 16 00 00 00 00 00 00 00" }));
}

TEST_F(FriendNoticePacketsTest, AFriendRemovedLeavesTheList)
{
    SMemberInfo friendInfo;
    friendInfo.m_valid = 1;
    friendInfo.m_gid = 5;
    friendInfo.m_name = "Eve";
    g_clientState.AddFriend(friendInfo);
    // Both packets share the first id, 1, so the match rests on the second: 6 leaves the friend
    // listed and 5 removes it.
    Deliver(ByteWriter().U16(0x020A).U32(1).U32(6).Data());
    EXPECT_EQ(g_clientState.GetFriendCount(), 1);
    Deliver(ByteWriter().U16(0x020A).U32(1).U32(5).Data());
    EXPECT_EQ(g_clientState.GetFriendCount(), 0);
}

TEST_F(FriendNoticePacketsTest, ARefusedChatRoomJoinTellsWhy)
{
    // Indexed by reason; 0 marks one that prints nothing. Reason 3 is such a gap and 8 lies past
    // the last worded one, yet both still clear the pending join.
    const int messages[] = { 67, 7, 68, 0, 55, 432, 433, 434, 0 };
    for (std::uint8_t reason = 0; reason < std::size(messages); ++reason) {
        host.log.clear();
        mode->chatRoomJoinPending = 1;
        Deliver(ByteWriter().U16(0x00DA).U8(reason).Data());
        EXPECT_EQ(mode->chatRoomJoinPending, 0);
        const std::vector<std::string> expected = messages[reason] == 0
            ? std::vector<std::string> {}
            : std::vector<std::string> { "chat 0000FF kind 0 " + Msg(messages[reason]) };
        EXPECT_EQ(Chat(), expected) << int(reason);
        EXPECT_EQ(host.Count("manager msg 3"), messages[reason] == 0 ? 0 : 1) << int(reason);
    }
}

TEST_F(FriendNoticePacketsTest, WhisperSettingAnswersNameTheSettingsName)
{
    struct Case {
        std::vector<std::uint8_t> packet;
        std::vector<std::string> lines;
    };
    mode->lastBlockName = "Foe";
    // 0x00D1 carries no name, so lastBlockName fills it in; 0x0AE1 brings its own. The last two
    // bytes pick the line, and a pair without one stays silent but still ends the pending request.
    const Case cases[] = {
        { ByteWriter().U16(0x00D1).U8(0).U8(0).Data(), {} },
        { ByteWriter().U16(0x00D1).U8(0).U8(2).Data(), { "chat 00FFFF kind 0 Foe" + Msg(195) } },
        { ByteWriter().U16(0x00D1).U8(1).U8(0).Data(), { "chat 00FFFF kind 0 Foe" + Msg(196) } },
        { ByteWriter().U16(0x00D1).U8(2).U8(0).Data(), {} },
        { ByteWriter().U16(0x00D1).U8(1).U8(3).Data(), {} },
        { ByteWriter().U16(0x0AE1).Fixed("Zed", 24).U8(0).U8(1).Data(), { "chat 00FFFF kind 0 Zed" + Msg(3390) } },
        { ByteWriter().U16(0x0AE1).Fixed("Zed", 24).U8(1).U8(2).Data(), { "chat 00FFFF kind 0 Zed" + Msg(3394) } },
    };
    for (const Case& c : cases) {
        host.log.clear();
        mode->blockRequestPending = 1;
        Deliver(c.packet);
        EXPECT_EQ(mode->blockRequestPending, 0);
        EXPECT_EQ(host.Count("manager msg 3"), 1);
        EXPECT_EQ(Chat(), c.lines) << c.packet[0] << " " << int(c.packet[c.packet.size() - 2]);
    }
}

TEST_F(FriendNoticePacketsTest, SwitchAndNumberedNotices)
{
    // The switch is kept as the server confirms it, for the replay snapshot.
    Deliver(ByteWriter().U16(0x02C9).U8(3).Data());
    EXPECT_EQ(g_clientState.m_refuseInvitations, 3);
    Deliver(ByteWriter().U16(0x02C9).U8(0).Data());
    EXPECT_EQ(g_clientState.m_refuseInvitations, 0);
    // These three numbers give only two lines, so one of them has none.
    Deliver(ByteWriter().U16(0x0215).I32(26).Data());
    Deliver(ByteWriter().U16(0x0215).I32(21).Data());
    Deliver(ByteWriter().U16(0x0215).I32(40).Data());
    EXPECT_EQ(Chat(),
        (std::vector<std::string> { "chat 64FFFF kind 0 " + Msg(1325), "chat 64FFFF kind 0 " + Msg(1326),
            "chat 9B9BFF kind 7 " + Msg(889), "chat 9B9BFF kind 7 " + Msg(915) }));
    EXPECT_EQ(host.Count("manager msg 3"), 0);
}

TEST_F(FriendNoticePacketsTest, EveryPacketIsFramedAsItsHandlerReadsIt)
{
    // Each length counts the id's 2 bytes: 0x0207 is 2 + 4 + 4 + 24 = 34. A wrong one would shift
    // the start of the packets behind it in the stream.
    const std::pair<std::uint16_t, int> rows[] = { { 0x0207, 34 }, { 0x020A, 10 }, { 0x07D8, 8 }, { 0x00DA, 3 },
        { 0x00D1, 4 }, { 0x0AE1, 28 }, { 0x02C9, 3 }, { 0x0215, 6 } };
    for (const auto& [id, length] : rows) {
        EXPECT_EQ(CPacketLengthTable::GetInfo(id), (SPacketInfo { 1, length })) << id;
        EXPECT_EQ(mode->Packets().SlotOf(id), CGamePacketPump::ESlot::Handler) << id;
    }
}

} // namespace
