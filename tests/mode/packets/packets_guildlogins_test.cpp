/*
 * Feeds hand-built guild member packets, a whole list (0x0AA5) and a single joining member
 * (0x0AA6), to the game mode and checks what they leave in the global g_GuildInfo. Both packets
 * carry the same record, so Record serves the list builder and the join test alike. A hook raises
 * the static counter refreshes, which shows whether a packet made the guild windows refresh.
 * Hooks, member data and the name dictionary are global, so the fixture sets them up before each
 * test and clears them after it.
 */
#include "infopacketfixture.h"
#include "gamedata/guildhooks.h"
#include "gamedata/guildinfo.h"
#include "gamedata/playernamedictionary.h"
#include "net/packetlengthtable.h"
#include "support/bytewriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kLoginOwnCharId = 900;

// The own character is "Me" with character id 900; guild page refreshes are counted.
class GuildLoginPacketsTest : public InfoPacketFixture {
protected:
    void SetUp() override
    {
        InfoPacketFixture::SetUp();
        // Message 581 is the pattern for a member without a known name; the join test sees it turn
        // into "<NAMELESS>?".
        LoadMessages({ { 581, "%s?" } });
        g_clientState.m_charId = kLoginOwnCharId;
        g_clientState.SetCharName("Me");
        g_GuildInfo = CGuildInfo {};
        refreshes = 0;
        SGuildHooks hooks;
        hooks.refreshGuildWnds = [] { ++refreshes; };
        SetGuildHooks(hooks);
    }
    void TearDown() override
    {
        SetGuildHooks({});
        g_GuildInfo = CGuildInfo {};
        g_clientState.m_charId = 0;
        g_clientState.SetCharName("");
        CPlayerNameDictionary::DestroyInstance();
        InfoPacketFixture::TearDown();
    }
    static void Record(ByteWriter& packet, std::int32_t charId, std::int32_t experience)
    {
        // Two 32-bit ids, five 16-bit fields and four 32-bit ones make 34 bytes. The account id is
        // the character id plus 1000, so 900 gives 1900 and swapped ids would show.
        packet.I32(charId + 1000).I32(charId).I16(3).I16(4).I16(1).I16(7).I16(50).I32(experience).I32(1).I32(2).I32(
            1700000000);
    }
    static std::vector<std::uint8_t> List(std::size_t length)
    {
        ByteWriter packet;
        packet.U16(0x0AA5).U16(static_cast<std::uint16_t>(length));
        Record(packet, kLoginOwnCharId, 30);
        Record(packet, 901, 10);
        std::vector<std::uint8_t> bytes = packet.Data();
        // Both records are written and then cut to the length the header already states, so 71
        // ends inside the second record.
        bytes.resize(length);
        return bytes;
    }

    static inline int refreshes = 0;
};

TEST_F(GuildLoginPacketsTest, EveryIdHasItsLengthAndAHandler)
{
    EXPECT_EQ(CPacketLengthTable::GetInfo(0x0AA5), (SPacketInfo { 0, 4 }));
    EXPECT_EQ(CPacketLengthTable::GetInfo(0x0AA6), (SPacketInfo { 1, 36 }));
    for (const std::uint16_t id : { 0x0AA5, 0x0AA6 }) {
        EXPECT_EQ(mode->Packets().SlotOf(id), CGamePacketPump::ESlot::Handler) << id;
    }
}

TEST_F(GuildLoginPacketsTest, TheListHoldsTheWholeRecordsAndNamesOnlyTheOwnCharacter)
{
    // A member from before must be gone after the list, which shows that a list replaces and does
    // not append.
    g_GuildInfo.AddMember({});
    const struct {
        std::size_t length;
        // 72 is the 4-byte header plus 2 * 34; at 71 the second record lacks one byte and is
        // dropped.
        std::size_t members;
    } cases[] = { { 72, 2 }, { 71, 1 }, { 4, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        refreshes = 0;
        Deliver(List(c.length));
        EXPECT_EQ(g_GuildInfo.m_members.size(), c.members);
        EXPECT_EQ(g_GuildInfo.m_memberCount, static_cast<int>(c.members));
        EXPECT_EQ(refreshes, 1);
    }
    Deliver(List(72));
    const SGuildMemberInfo& own = g_GuildInfo.m_members.front();
    EXPECT_EQ(own.name, "Me");
    EXPECT_EQ(own.accountId, 1900);
    EXPECT_EQ((std::vector<int> { own.head, own.headPalette, own.sex, own.job, own.level, own.tributedExp,
                  own.onlineState, own.positionId }),
        (std::vector<int> { 3, 4, 1, 7, 50, 30, 1, 2 }));
    EXPECT_EQ(own.lastLogin, 1700000000);
    // 30 of the list's 30 + 10 experience points are 75 percent.
    EXPECT_FLOAT_EQ(own.contribution, 75.0f);
    EXPECT_EQ(g_GuildInfo.m_members.back().name, "") << "other members wait for their names";
}

TEST_F(GuildLoginPacketsTest, AJoiningMemberCountsOnlyOnceTheMemberPageWasAskedFor)
{
    const auto joined = [](std::int32_t charId) {
        ByteWriter packet;
        packet.U16(0x0AA6);
        Record(packet, charId, 5);
        return packet.Data();
    };
    Deliver(joined(902));
    EXPECT_TRUE(g_GuildInfo.m_members.empty());
    EXPECT_EQ(refreshes, 0);

    // The same packet had no effect before this flag was set; now it adds the member and refreshes
    // once.
    g_GuildInfo.m_requestFlags[CGuildInfo::kPageMembers] = 1;
    Deliver(joined(902));
    ASSERT_EQ(g_GuildInfo.m_members.size(), 1u);
    EXPECT_EQ(g_GuildInfo.m_members.back().name, "<NAMELESS>?") << "no name dictionary";
    EXPECT_EQ(refreshes, 1);

    ASSERT_TRUE(CPlayerNameDictionary::CreateInstance());
    g_PlayerNameDictionary->AddName(903, "Cy");
    Deliver(joined(903));
    EXPECT_EQ(g_GuildInfo.m_members.back().name, "Cy");
    EXPECT_EQ(g_GuildInfo.m_members.back().lastLogin, 1700000000);
}

} // namespace
