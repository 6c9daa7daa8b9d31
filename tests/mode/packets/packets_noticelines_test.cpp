/*
 * Checks the chat lines that result codes, lists, announcements, user counts and the own chat text
 * produce. SetUp loads a made-up message table in which almost every text is its own number, so an
 * expected line shows which message was chosen. Run clears the logs, delivers one packet and
 * returns the host calls it caused. Open windows, the service type and the mute flag decide where
 * a line goes or whether it appears, and they stay set until a test or TearDown resets them.
 */
#include "actorworldpacketfixture.h"
#include "appbase/clientinfo.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/msgstringtable.h"
#include "mode/packets/packetview.h"
#include "net/packetlengthtable.h"
#include "support/bytewriter.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

std::string NoticeMsg(int id)
{
    return GetMsgString(id);
}

// Message texts that name their number ("m178"); the announcement's holds a format that would
// read past its arguments.
class NoticeLinePacketsTest : public ActorWorldPacketFixture {
protected:
    // The order matters: the file must exist and the service type must be supplied before the
    // table is loaded. The hooks are needed only for that load and are emptied straight after it.
    void SetUp() override
    {
        ActorWorldPacketFixture::SetUp();
        root.emplace();
        std::string text;
        for (int id = 0; id < kMsgStringCount; ++id) {
            // Each text ends with "#", and ids are given by position, so none may be left out.
            text += id == 1930 ? "%d %s %s%s%n%d" : "m" + std::to_string(id);
            text += "#";
        }
        root->WriteFile("data/msgStringTable.txt", text);
        SGameDataHooks hooks;
        hooks.serviceType = [] { return 1; };
        SetGameDataHooks(hooks);
        LoadMsgStringTable();
        SetGameDataHooks({});
    }
    void TearDown() override
    {
        // The folder has to go before the table is loaded again, or the made-up texts would be
        // read once more and reach other tests.
        root.reset();
        LoadMsgStringTable();
        // The client information is handed out as const, so the tests cast that away to change the
        // one shared object. It must be set back here.
        const_cast<SClientInfo&>(GetClientInfo()).serviceType = 0;
        g_clientState.m_play = SPlayValues {};
        g_clientState.m_cmdNoTalkMsg2 = 0;
        host.existingWindows.clear();
        ActorWorldPacketFixture::TearDown();
    }
    std::vector<std::string> Run(const std::vector<std::uint8_t>& packet)
    {
        host.log.clear();
        actorLog.clear();
        Deliver(packet);
        return host.log;
    }
    static std::vector<std::uint8_t> Text(std::uint16_t id, std::string_view text)
    {
        // The length field counts its own two bytes and the id, so "server" gives 4 + 6 = 10.
        return ByteWriter().U16(id).U16(static_cast<std::uint16_t>(4 + text.size())).Bytes(text).Data();
    }

    std::optional<TempInstallRoot> root;
};

TEST_F(NoticeLinePacketsTest, ResultLinesFollowTheirTables)
{
    struct Case {
        std::vector<std::uint8_t> packet;
        std::vector<std::string> lines;
    };
    const std::string show = "manager msg 3";
    // A list packet of 52 bytes is 4 + 2 * 24, and its second name fills all 24 bytes without a
    // closing zero. Unknown codes print no chat line. For 0x0ADB the shortest packet, 8 bytes,
    // still prints a line with empty text.
    const Case cases[] = {
        { ByteWriter().U16(0x00D2).U8(0).U8(1).Data(), { show, "chat 00FFFF " + NoticeMsg(3428) } },
        { ByteWriter().U16(0x00D2).U8(1).U8(0).Data(), { show, "chat 00FFFF " + NoticeMsg(3429) } },
        { ByteWriter().U16(0x00D2).U8(2).U8(0).Data(), { show } },
        { ByteWriter().U16(0x00D4).U16(4).Data(), { show, "chat FFFF00 " + NoticeMsg(3395) } },
        { ByteWriter().U16(0x00D4).U16(52).Fixed("Ann", 24).Bytes("ABCDEFGHIJKLMNOPQRSTUVWX").Data(),
            { show, "chat FFFF00 " + NoticeMsg(3396), "chat FFFF00 Ann", "chat FFFF00 ABCDEFGHIJKLMNOPQRSTUVWX" } },
        { ByteWriter().U16(0x00CD).U8(0).Data(), { show, "chat 0032FF " + NoticeMsg(152) } },
        { ByteWriter().U16(0x0216).U32(2).Data(), { "chat 9B9BFF " + NoticeMsg(916) } },
        { ByteWriter().U16(0x0216).U32(3).Data(), {} },
        { ByteWriter().U16(0x011E).U8(3).Data(),
            { "chat 0000FF kind 0 " + NoticeMsg(2535), "second chat 0000FF " + NoticeMsg(2535) } },
        { ByteWriter().U16(0x011E).U8(4).Data(), {} },
        { ByteWriter().U16(0x0ADB).U16(8).U32(0x123456).Data(), { "chat 123456 " } },
        { ByteWriter().U16(0x0ADB).U16(10).U32(0x123456).Bytes("hi").Data(), { "chat 123456 hi" } },
        { Text(0x0B55, "server"), { show, "chat 00FFFF server" } },
    };
    for (const Case& c : cases) {
        // The id is stored low byte first, so the first two bytes are joined again to name the
        // failing packet in hexadecimal.
        EXPECT_EQ(Run(c.packet), c.lines) << std::hex << c.packet[0] + 256 * c.packet[1];
    }
}

TEST_F(NoticeLinePacketsTest, TheLongestWhisperBlockListShowsEveryNameItCarries)
{
    // 65,535 bytes: 2,730 names and a remainder.
    constexpr std::size_t kNames = (0xFFFF - 4) / CPacketView::kNameBytes;
    ByteWriter packet;
    packet.U16(0x00D4).U16(0xFFFF);
    for (std::size_t n = 0; n < kNames; ++n) {
        packet.Fixed("n" + std::to_string(n), CPacketView::kNameBytes);
    }
    packet.Zeros(0xFFFF - packet.Data().size());
    const std::vector<std::string> lines = Run(packet.Data());
    // Two calls come before the names, so name n is at entry n + 2: entry 101 holds n99. The size
    // is asserted first because the lines below index into the list.
    ASSERT_EQ(lines.size(), 2 + kNames);
    EXPECT_EQ(lines[1], "chat FFFF00 " + NoticeMsg(3396));
    EXPECT_EQ(lines[101], "chat FFFF00 n99");
    EXPECT_EQ(lines[102], "chat FFFF00 n100");
    EXPECT_EQ(lines.back(), "chat FFFF00 n" + std::to_string(kNames - 1));
}

TEST_F(NoticeLinePacketsTest, UserCountsAreVagueOnlyForOrdinaryAccountsOfServiceThree)
{
    const_cast<SClientInfo&>(GetClientInfo()).serviceType = 3;
    EXPECT_EQ(Run(ByteWriter().U16(0x00C2).U32(2500).Data()),
        (std::vector<std::string> { "manager msg 3", "chat 00FFFF " + NoticeMsg(826) }));
    EXPECT_EQ(Run(ByteWriter().U16(0x00C2).U32(10001).Data()),
        (std::vector<std::string> { "manager msg 3", "chat 00FFFF " + NoticeMsg(829) }));
    // The edges lie at the round numbers: 10000 still gets message 828, while 10001 above gets
    // 829.
    EXPECT_EQ(CGameMode::GetUserCountText(1000), NoticeMsg(825));
    EXPECT_EQ(CGameMode::GetUserCountText(6000), NoticeMsg(827));
    EXPECT_EQ(CGameMode::GetUserCountText(10000), NoticeMsg(828));
    const_cast<SClientInfo&>(GetClientInfo()).serviceType = 0;
    EXPECT_EQ(Run(ByteWriter().U16(0x00C2).U32(2500).Data()),
        (std::vector<std::string> { "manager msg 3", "chat 00FFFF m178" }));
}

TEST_F(NoticeLinePacketsTest, AnAnnouncedCharacterFillsItsFormatOnlyWithItsOwnValues)
{
    // The packet is 2 + 24 + 4 + 4 + 20 = 54 bytes, with 99 as the second number.
    const auto announce = ByteWriter().U16(0x07DD).Fixed("Ann", 24).U32(0).U32(99).Zeros(20).Data();
    const std::vector<std::string> lines = Run(announce);
    ASSERT_EQ(lines.size(), 1u);
    // Only the number and the name are compared; what the rest of the format leaves behind is not
    // fixed here.
    EXPECT_EQ(lines[0].rfind("chat FFFF00 kind 1 99 Ann ", 0), 0u) << lines[0];
    host.existingWindows = { 28 };
    const std::vector<std::string> roomLines = Run(announce);
    // With window 28 open the same packet gives one room line in place of the chat line, not both.
    ASSERT_EQ(roomLines.size(), 1u);
    EXPECT_EQ(roomLines[0].rfind("line 5 222222 kind 0 99 Ann ", 0), 0u) << roomLines[0];
    host.existingWindows.clear();
    g_clientState.m_cmdNoTalkMsg2 = 1;
    EXPECT_TRUE(Run(announce).empty());
}

TEST_F(NoticeLinePacketsTest, TheOwnChatLineKeepsItsLengthsAndGoesToTheRoomWhenInOne)
{
    EXPECT_TRUE(Run(Text(0x008E, "")).empty());
    // 361 characters is the longest text shown; 362 is dropped whole and not cut.
    EXPECT_TRUE(Run(Text(0x008E, std::string(362, 'x'))).empty());
    EXPECT_EQ(Run(Text(0x008E, std::string(361, 'x'))),
        std::vector<std::string> { "chat 00FF00 kind 1 " + std::string(361, 'x') });
    // Outside a room the own actor gets message 7 along with the chat line. In a room only the
    // room line appears.
    ASSERT_EQ(actorLog.size(), 1u);
    EXPECT_EQ(actorLog[0].rfind("msg 7 ", 0), 0u);

    host.existingWindows = { 28 };
    EXPECT_EQ(Run(Text(0x008E, "hello")), std::vector<std::string> { "line 5 007800 kind 0 hello" });
    EXPECT_TRUE(actorLog.empty());
}

// Needs no game mode, since it reads only the static length table. The minimum of 8 for 0x0ADB is
// the 4 bytes of id and length plus a 4-byte colour.
TEST(NoticeLinePacketLengthsTest, TheHandledIdsHaveTheirLengths)
{
    const std::pair<std::uint16_t, int> kFixed[]
        = { { 0x00C2, 6 }, { 0x00CD, 3 }, { 0x00D2, 4 }, { 0x011E, 3 }, { 0x0216, 6 }, { 0x07DD, 54 } };
    for (const auto& [packetId, length] : kFixed) {
        EXPECT_EQ(CPacketLengthTable::GetInfo(packetId), (SPacketInfo { 1, length })) << packetId;
    }
    const std::pair<std::uint16_t, int> kVariable[] = { { 0x008E, 4 }, { 0x00D4, 4 }, { 0x0ADB, 8 }, { 0x0B55, 4 } };
    for (const auto& [packetId, minimum] : kVariable) {
        EXPECT_EQ(CPacketLengthTable::GetInfo(packetId), (SPacketInfo { 0, minimum })) << packetId;
    }
}

} // namespace
