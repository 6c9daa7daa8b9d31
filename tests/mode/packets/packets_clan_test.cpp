/*
 * Clan packets are delivered to the game mode and checked against the clan record in
 * g_ClanInfoMgr, the player's emblem, the clan window's messages and the chat lines. The builders
 * compute or override the length field, so that lengths which disagree with the counts or sit
 * right at a limit can be tried. The clan record, the word filter and the hiding switches are
 * global, so the fixture creates the record before each test and clears up after it.
 */
#include "actorworldpacketfixture.h"
#include "gamedata/claninfomgr.h"
#include "gamedata/mannerwords.h"
#include "support/bytewriter.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

class ClanPacketsTest : public ActorWorldPacketFixture {
protected:
    void SetUp() override
    {
        ActorWorldPacketFixture::SetUp();
        // The handlers and the tests reach the record through g_ClanInfoMgr, so a test must not go
        // on without it.
        ASSERT_TRUE(CClanInfoMgr::CreateInstance());
    }
    void TearDown() override
    {
        CClanInfoMgr::DestroyInstance();
        g_MannerWords.Clear();
        g_clientState.m_cmdNoTalkMsg2 = 0;
        ActorWorldPacketFixture::TearDown();
    }
    // Clan information with the relation names after the counts; `length` 0 is the real one.
    static std::vector<std::uint8_t> ClanInfo(
        std::uint8_t allied, std::uint8_t hostile, const std::vector<std::string>& names, std::uint16_t length = 0)
    {
        ByteWriter packet;
        // The clan name fills its 24 bytes with no closing zero, to show where the reader cuts it.
        // With the two counts the fixed part is 2 + 2 + 4 + 24 + 24 + 16 + 2 = 74 bytes.
        packet.U16(0x098A).U16(0).I32(17).Bytes(std::string(24, 'C')).Fixed("Master", 24).Fixed("clan_map", 16);
        packet.U8(allied).U8(hostile);
        for (const std::string& name : names) {
            packet.Fixed(name, 24);
        }
        std::vector<std::uint8_t> bytes = packet.Data();
        const auto total = static_cast<std::uint16_t>(length != 0 ? length : bytes.size());
        // A given length cuts the packet or pads it with zeros, so the length field, written low
        // byte first, agrees with the bytes present even when the counts do not.
        bytes.resize(total);
        bytes[2] = static_cast<std::uint8_t>(total);
        bytes[3] = static_cast<std::uint8_t>(total >> 8);
        return bytes;
    }
    static std::vector<std::uint8_t> ClanChat(std::size_t textBytes, std::size_t zeros = 1, char fill = 'x')
    {
        ByteWriter packet;
        // The text starts at byte 28, after the id, the length and 24 zero bytes. ClanChat(219) is
        // therefore 28 + 219 + 1 = 248 bytes long.
        packet.U16(0x098E).U16(static_cast<std::uint16_t>(28 + textBytes + zeros)).Zeros(24);
        packet.Bytes(std::string(textBytes, fill)).Zeros(zeros);
        return packet.Data();
    }
    std::vector<std::pair<int, std::string>> Relations() const
    {
        std::vector<std::pair<int, std::string>> relations;
        for (const SClanRelation& relation : g_ClanInfoMgr->m_relations) {
            relations.emplace_back(relation.kind, relation.clanName);
        }
        return relations;
    }
    std::vector<std::string> WindowLines() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : host.log) {
            // Keeps only messages to windows, so other host entries do not affect the comparison.
            if (line.rfind("window ", 0) == 0) {
                lines.push_back(line);
            }
        }
        return lines;
    }
};

TEST_F(ClanPacketsTest, InformationReplacesTheRecordAndTakesOnlyWholeNames)
{
    Deliver(ClanInfo(1, 1, { "Old", "Foe" }));
    // A second packet without a leave in between: "Old" and "Foe" must be gone, not joined by the
    // new names.
    Deliver(ClanInfo(2, 1, { "Ally1", "Ally2", "Rival" }));
    const CClanInfoMgr& clan = *g_ClanInfoMgr;
    EXPECT_TRUE(clan.m_inClan);
    EXPECT_EQ(clan.m_clanId, 17);
    EXPECT_EQ(clan.m_clanName, std::string(23, 'C')) << "a name keeps one byte less than its field";
    EXPECT_EQ(clan.m_masterName, "Master");
    EXPECT_EQ(clan.m_territory, "clan_map");
    EXPECT_EQ(
        Relations(), (std::vector<std::pair<int, std::string>> { { 0, "Ally1" }, { 0, "Ally2" }, { 1, "Rival" } }));
    EXPECT_EQ(WindowLines(), (std::vector<std::string> { "window 237 msg 60", "window 237 msg 60" }));

    // Counts that claim more names than the length holds: the whole names present, no more.
    Deliver(ClanInfo(3, 200, { "A", "B" }, 74 + 24 + 24 + 10));
    // After two whole names only 10 bytes are left, so no third name is read. The allied count of
    // 3 covers both names, which makes each of them kind 0.
    EXPECT_EQ(Relations(), (std::vector<std::pair<int, std::string>> { { 0, "A" }, { 0, "B" } }));
    Deliver(ClanInfo(0, 0, {}, 74));
    EXPECT_TRUE(Relations().empty());
}

TEST_F(ClanPacketsTest, LeavingResetsTheRecordTheOwnEmblemAndTheWindowWhileCountsOnlyStore)
{
    Deliver(ClanInfo(1, 0, { "Ally" }));
    // Gives the player an emblem first, so that the zeros below prove a reset.
    player->SetClanEmblem(1, 2);
    host.log.clear();
    Deliver({ 0x89, 0x09 });
    EXPECT_FALSE(g_ClanInfoMgr->m_inClan);
    EXPECT_EQ(g_ClanInfoMgr->m_clanId, 0);
    EXPECT_TRUE(g_ClanInfoMgr->m_relations.empty());
    EXPECT_EQ(player->m_clanFlag, 0);
    EXPECT_EQ(player->m_clanEmblem, 0);
    EXPECT_EQ(host.log, (std::vector<std::string> { "window 237 msg 60" }));

    host.log.clear();
    Deliver(ByteWriter().U16(0x0988).U16(0xFFFF).U16(3).Data());
    // The count is unsigned: 0xFFFF is kept as 65535 and not as -1.
    EXPECT_EQ(g_ClanInfoMgr->m_memberCount, 65535);
    EXPECT_EQ(g_ClanInfoMgr->m_secondCount, 3);
    EXPECT_TRUE(host.log.empty()) << "the clan window is not told";
}

TEST_F(ClanPacketsTest, ChatLinesKeepTheirLimitFilterAndHidingSwitch)
{
    Deliver(ClanChat(219));
    // One zero more makes 249 bytes, and the packet shows no line at all instead of a shortened
    // one.
    Deliver(ClanChat(219, 2));
    Deliver(ClanChat(220, 0));
    // A packet of just 28 bytes has an empty text and still shows as an empty line.
    Deliver(ClanChat(0, 0));
    EXPECT_EQ(Chat(),
        (std::vector<std::string> { "chat B4B4FF kind 20 " + std::string(219, 'x'),
            "chat B4B4FF kind 20 " + std::string(220, 'x'), "chat B4B4FF kind 20 " }))
        << "248 bytes show, 249 do not; a text without a zero stops at its 220 bytes";

    host.log.clear();
    g_MannerWords.Add("bad");
    // The length is 28 + 6 + 1 = 35. The filter puts one star for each letter of the added word.
    Deliver(ByteWriter().U16(0x098E).U16(35).Zeros(24).Bytes("so bad").Zeros(1).Data());
    g_clientState.m_cmdNoTalkMsg = 1;
    Deliver(ClanChat(3));
    // Switched off again so that the next line is hidden by the second switch alone.
    g_clientState.m_cmdNoTalkMsg = 0;
    g_clientState.m_cmdNoTalkMsg2 = 1;
    Deliver(ClanChat(4));
    EXPECT_EQ(Chat(), (std::vector<std::string> { "chat B4B4FF kind 20 so ***", "chat B4B4FF kind 20 xxx" }))
        << "only the second hiding switch hides clan lines";
}

} // namespace
