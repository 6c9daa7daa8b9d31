/*
 * Feeds hand-built server packets to the game mode and checks what they leave in the client state,
 * the guild record, the actors and the logged chat and window calls. A test writes a packet with
 * ByteWriter and passes it to Deliver, and packets of variable size go through WithPacketLength
 * first. The client state, guild record, name dictionary and hooks are globals, so the fixture
 * sets them before a test and resets them afterwards. Expected texts come from the same message
 * functions the client uses, so the tests do not depend on the wording.
 */
#include "actorworldpacketfixture.h"
#include "chatlogcapture.h"
#include "appmode/modemsg.h"
#include "gamedata/formatmsg.h"
#include "gamedata/guildinfo.h"
#include "gamedata/iteminfo.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/playernamedictionary.h"
#include "state/clientstatehooks.h"
#include "support/bytewriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace {

int g_socialRebuilds = 0;

void SocialCountRebuild()
{
    ++g_socialRebuilds;
}

// The player is named "Me" here, and the guild test relies on that name to be recognised as guild
// master.
class SocialPacketsTest : public ActorWorldPacketFixture {
protected:
    void SetUp() override
    {
        ActorWorldPacketFixture::SetUp();
        ASSERT_TRUE(CPlayerNameDictionary::CreateInstance());
        g_clientState.SetCharName("Me");
        g_clientState.m_partyName = "Crew";
        // The hooks are read, changed in two places and written back, so the others keep the
        // values they had.
        SClientStateHooks hooks = ClientStateHooks();
        hooks.rebuildMemberWindows = &SocialCountRebuild;
        hooks.hasGameMode = [] { return true; };
        SetClientStateHooks(hooks);
        // The counter is a global and would otherwise carry rebuilds over from an earlier test in
        // the same process.
        g_socialRebuilds = 0;
        g_GuildInfo = CGuildInfo {};
    }
    void TearDown() override
    {
        // These globals outlive the test object, so values left here, such as chatAutoSave in
        // m_play, would reach later tests. The base TearDown runs last, mirroring SetUp.
        SClientStateHooks hooks = ClientStateHooks();
        hooks.rebuildMemberWindows = nullptr;
        hooks.hasGameMode = nullptr;
        SetClientStateHooks(hooks);
        g_clientState.ClearFriendList();
        g_clientState.m_partyName.clear();
        g_clientState.m_isPartyLeader = 0;
        g_clientState.m_guildSkillList.clear();
        g_clientState.m_play = SPlayValues {};
        g_GuildInfo = CGuildInfo {};
        CPlayerNameDictionary::DestroyInstance();
        ActorWorldPacketFixture::TearDown();
    }
    // Builds one member record of 46 bytes: 4 for the id, 24 for the name, 16 for the map and two
    // single bytes. Role 0 marks the leader and 1 an ordinary member.
    static std::vector<std::uint8_t> Member(std::uint32_t aid, const char* name, const char* map, std::uint8_t role)
    {
        return ByteWriter().U32(aid).Fixed(name, 24).Fixed(map, 16).U8(role).U8(0).Data();
    }
    // Writes a 28-byte header with a zero length field, which WithPacketLength fills in once the
    // records are appended. Two members make 28 + 2 * 46 = 120 bytes.
    void PartyList(const std::vector<std::vector<std::uint8_t>>& members)
    {
        ByteWriter packet;
        packet.U16(0x00FB).U16(0).Fixed("Team", 24);
        for (const auto& member : members) {
            packet.Bytes(std::string_view(reinterpret_cast<const char*>(member.data()), member.size()));
        }
        Deliver(WithPacketLength(packet.Data()));
    }
    // Flattens each member to "name map role", so one vector comparison checks order, count and
    // fields together.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const SMemberInfo& member : g_clientState.m_partyList) {
            names.push_back(member.m_name + " " + member.m_mapName + " " + std::to_string(member.m_role));
        }
        return names;
    }
};

TEST_F(SocialPacketsTest, PartyListReplacesTheMembersAndTheLeaderFlag)
{
    // A list without members still sets the party name but triggers no rebuild.
    PartyList({});
    EXPECT_TRUE(g_clientState.m_partyList.empty());
    EXPECT_EQ(g_clientState.m_partyName, "Team");
    EXPECT_EQ(g_socialRebuilds, 0);

    // The map "prontera.gat" is stored with the ending .rsw, while "ab", too short to hold an
    // ending, stays unchanged. The player's own role 0 raises the leader flag.
    PartyList({ Member(kActorWorldOwnId, "Me", "prontera.gat", 0), Member(kActorWorldMemberId, "Ann", "ab", 1) });
    EXPECT_EQ(Names(), (std::vector<std::string> { "Me prontera.rsw 0", "Ann ab 1" }));
    EXPECT_EQ(g_clientState.m_isPartyLeader, 1);
    EXPECT_EQ(g_socialRebuilds, 1);

    PartyList({ Member(kActorWorldOwnId, "Me", "prontera.gat", 1) });
    EXPECT_EQ(g_clientState.m_isPartyLeader, 0);
}

TEST_F(SocialPacketsTest, MemberLeavingByReason)
{
    // With reason 2 the member stays in the party and only a message appears; reason 0 below does
    // remove her.
    Deliver(ByteWriter().U16(0x0105).U32(kActorWorldMemberId).Fixed("Ann", 24).U8(2).Data());
    EXPECT_EQ(Chat(), (std::vector<std::string> { "chat 0000FF kind 0 " + std::string(GetMsgString(1872)) }));
    EXPECT_EQ(g_clientState.GetPartyMemberCount(), 2);

    host.log.clear();
    // Sets a marker first, so its absence after the packet shows that leaving erased it.
    mode->SendMsg(GMSG_SET_PARTY_MARKER, kActorWorldMemberId, 5, 6);
    Deliver(ByteWriter().U16(0x0105).U32(kActorWorldMemberId).Fixed("Ann", 24).U8(0).Data());
    EXPECT_EQ(g_clientState.GetPartyMemberCount(), 1);
    EXPECT_FALSE(mode->PartyMarks().contains(kActorWorldMemberId));
    EXPECT_TRUE(Chat().empty());

    host.existingWindows.insert(CGameMode::kMemorialDungeonWnd);
    g_clientState.m_isPartyLeader = 1;
    // When the leaving id is the player's own, the whole party goes: members, name and leader
    // flag.
    Deliver(ByteWriter().U16(0x0105).U32(kActorWorldOwnId).Fixed("Me", 24).U8(0).Data());
    EXPECT_EQ(g_clientState.GetPartyMemberCount(), 0);
    EXPECT_EQ(g_clientState.m_isPartyLeader, 0);
    EXPECT_TRUE(g_clientState.m_partyName.empty());
    const std::vector<std::string> expected { "delete 53", "delete 137" };
    std::vector<std::string> deletes;
    for (const std::string& line : host.log) {
        // rfind with position 0 is a prefix test, so only window deletions are kept, in the order
        // they were logged.
        if (line.rfind("delete ", 0) == 0) {
            deletes.push_back(line);
        }
    }
    EXPECT_EQ(deletes, expected);
    EXPECT_EQ(Chat(), (std::vector<std::string> { "chat FFFF00 kind 0 " + std::string(GetMsgString(84)) }));
}

TEST_F(SocialPacketsTest, LeaderChangeSwapsRolesAndNamesTheNewLeader)
{
    // Makes the offline member the leader, since the packet names the old leader first and the new
    // one second.
    g_clientState.SetPartyMemberRole(static_cast<int>(kActorWorldOfflineId), 0);
    Deliver(ByteWriter().U16(0x07FC).U32(kActorWorldOfflineId).U32(kActorWorldMemberId).Data());
    EXPECT_EQ(g_clientState.GetPartyMemberByAid(static_cast<int>(kActorWorldMemberId)).m_role, 0);
    EXPECT_EQ(g_clientState.GetPartyMemberByAid(static_cast<int>(kActorWorldOfflineId)).m_role, 1);
    EXPECT_EQ(Chat(), (std::vector<std::string> { "chat 00FFFF kind 11 " + FormatMsg(1552, "Ann") }));
    host.log.clear();
    // The stranger is not in the party, so no new leader is announced.
    Deliver(ByteWriter().U16(0x07FC).U32(kActorWorldMemberId).U32(kActorWorldStrangerId).Data());
    EXPECT_TRUE(Chat().empty());
}

TEST_F(SocialPacketsTest, PickupAndWornNoticesOfMembers)
{
    const auto pickup = [this](std::uint32_t aid) {
        Deliver(ByteWriter().U16(0x02B8).U32(aid).U32(1201).U8(1).U8(0).U8(4).Zeros(16).U16(2).U8(4).Data());
    };
    // Only Ann's pickup gives a line; the player's own and the stranger's are ignored.
    pickup(kActorWorldOwnId);
    pickup(kActorWorldStrangerId);
    pickup(kActorWorldMemberId);
    // Rebuilds the item described by the packet, so that GetFullName gives the name the notice
    // should contain.
    SItemInfo knife;
    knife.SetItemId(1201);
    knife.m_isIdentified = 1;
    knife.m_refineLevel = 4;
    knife.m_itemType = 4;
    knife.m_location = 2;
    knife.m_index = 1201;
    // Four locations are sent but only two notices are expected, so the other two must stay
    // silent.
    for (const int location : { 2, 16, 4, 0 }) {
        Deliver(ByteWriter().U16(0x02BB).U16(static_cast<std::uint16_t>(location)).U32(kActorWorldMemberId).Data());
    }
    EXPECT_EQ(Chat(),
        (std::vector<std::string> { "chat FFFF00 kind 8 " + FormatMsg(1276, "Ann", knife.GetFullName()),
            "chat 0000FF kind 12 " + FormatMsg(1301, "Ann", GetMsgString(1302)),
            "chat 0000FF kind 12 " + FormatMsg(1301, "Ann", GetMsgString(1303)) }));
}

TEST_F(SocialPacketsTest, PartyChatBoundsSpeakersAndChatLog)
{
    g_clientState.m_play.chatAutoSave = 1;
    const ChatLogCapture chatLog;
    const auto chat = [this](std::uint32_t aid, const std::string& text) {
        Deliver(WithPacketLength(ByteWriter().U16(0x0109).U16(0).U32(aid).Bytes(text).Data()));
    };
    // Empty text and 362 characters are dropped, while 361, sent last, is the longest accepted.
    // Dropped lines must be missing from the chat, the speaker's texts and the chat log alike.
    chat(kActorWorldMemberId, "");
    chat(kActorWorldMemberId, std::string(362, 'x'));
    chat(kActorWorldOwnId, "h");
    chat(kActorWorldMemberId, "Ann : hi");
    chat(kActorWorldMemberId, std::string(361, 'y'));
    EXPECT_EQ(Chat(),
        (std::vector<std::string> { "chat 00C8FF kind 3 h", "chat C8C8FF kind 3 Ann : hi",
            "chat C8C8FF kind 3 " + std::string(361, 'y') }));
    EXPECT_EQ(player->texts, (std::vector<std::string> { "h" }));
    EXPECT_EQ(actors[0]->texts, (std::vector<std::string> { "Ann : hi", std::string(361, 'y') }));
    EXPECT_EQ(chatLog.Lines(), (std::vector<std::string> { "h", "Ann : hi", std::string(361, 'y') }));
}

TEST_F(SocialPacketsTest, FriendListNamesThroughTheDictionaryAndStateRenames)
{
    // The list packet carries only pairs of ids, so names must come from the dictionary. 150001 is
    // known as Eli; 150002 is not and gets message 581 instead.
    g_PlayerNameDictionary->AddName(150001, "Eli");
    Deliver(WithPacketLength(ByteWriter().U16(0x0201).U16(0).U32(2000010).U32(150001).U32(2000011).U32(150002).Data()));
    ASSERT_EQ(g_clientState.GetFriendCount(), 2);
    EXPECT_EQ(g_clientState.GetFriendAt(0).m_name, "Eli");
    EXPECT_EQ(g_clientState.GetFriendAt(1).m_name, GetMsgString(581));

    Deliver(ByteWriter().U16(0x0206).U32(2000011).U32(150002).U8(1).Fixed("Fay", 24).Data());
    EXPECT_EQ(g_clientState.GetFriendAt(1).m_name, "Fay");
    EXPECT_EQ(g_clientState.GetFriendAt(1).m_isOffline, 0);
    // This packet removes Eli's entry, so Fay moves from index 1 to index 0.
    Deliver(ByteWriter().U16(0x0206).U32(2000010).U32(150001).U8(0).Fixed("", 24).Data());
    ASSERT_EQ(g_clientState.GetFriendCount(), 1);
    EXPECT_EQ(g_clientState.GetFriendAt(0).m_name, "Fay");

    // A list of just the 4-byte header empties the friend list.
    Deliver(WithPacketLength(ByteWriter().U16(0x0201).U16(0).Data()));
    EXPECT_EQ(g_clientState.GetFriendCount(), 0);
}

TEST_F(SocialPacketsTest, GuildInformationSkillsAndEmblems)
{
    ByteWriter info;
    info.U16(0x01B6).I32(77).I32(5).I32(12).I32(40).I32(50).I32(1000).I32(2000).I32(3).I32(4).I32(5).I32(2);
    // The territory text fills all 20 bytes with no terminating zero, so the handler has to stop
    // at the field's width.
    info.Fixed("Guild", 24).Fixed("Me", 24).Fixed("twenty byte territor", 20);
    ASSERT_EQ(info.Size(), 114u);
    Deliver(info.Data());
    EXPECT_EQ(g_GuildInfo.m_guildId, 77);
    EXPECT_EQ(g_GuildInfo.m_memberCount, 12);
    EXPECT_EQ(g_GuildInfo.m_onlineMemberCount, 12);
    EXPECT_EQ(g_GuildInfo.m_maxMemberCount, 40);
    EXPECT_EQ(g_GuildInfo.m_managedTerritory, "twenty byte territor");
    EXPECT_EQ(g_GuildInfo.m_isMaster, 1);
    EXPECT_EQ(g_GuildInfo.m_guildValues, (std::array<int, 3> { 3, 4, 5 }));

    // Set beforehand so that the zero checked below proves the skill list cleared it.
    mode->skillUpPending = 1;
    host.existingWindows.insert(63);
    ByteWriter skills;
    skills.U16(0x0162).U16(0).I16(9);
    // Id 10020 is expected to be skipped: after the repeated 10000 is merged, only 10000 and 10019
    // remain.
    for (const int id : { 10000, 10020, 10019 }) {
        skills.U16(static_cast<std::uint16_t>(id)).I32(1).I16(2).I16(30).Zeros(26).U8(1);
    }
    // A skill the list names twice is one row, with the later record's level.
    skills.U16(10000).I32(1).I16(5).I16(30).Zeros(26).U8(1);
    Deliver(WithPacketLength(skills.Data()));
    EXPECT_EQ(mode->skillUpPending, 0);
    ASSERT_EQ(g_clientState.m_guildSkillList.size(), 2u);
    EXPECT_EQ(g_clientState.m_guildSkillList.front().m_skillId, 10000);
    EXPECT_EQ(g_clientState.m_guildSkillList.front().m_level, 5);
    EXPECT_EQ(g_clientState.m_guildSkillList.back().m_skillId, 10019);
    EXPECT_EQ(g_clientState.m_guildSkillList.back().m_spCost, 30);
    EXPECT_EQ(g_clientState.m_play.guildSkillPoints, 9);
    EXPECT_NE(std::find(host.log.begin(), host.log.end(), "window 63 msg 23"), host.log.end());

    // The same packet sets the guild id on another actor but leaves the player's own at 0.
    Deliver(ByteWriter().U16(0x01B4).U32(kActorWorldMemberId).U32(88).I16(0).Data());
    Deliver(ByteWriter().U16(0x01B4).U32(kActorWorldOwnId).U32(88).I16(0).Data());
    EXPECT_EQ(actors[0]->m_guildId, 88);
    EXPECT_EQ(player->m_guildId, 0);
}

} // namespace
