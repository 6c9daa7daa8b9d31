/*
 * Builds guild packets field by field, hands them to their handlers through Deliver, and compares
 * the result with what is left in g_GuildInfo, the guild manager and the host's log. SetUp runs
 * the fixture's own setup first and then installs guild hooks that count window refreshes and
 * report the own character id. Guild data, hooks, the name dictionary and client flags are
 * globals, so a test that replaces one puts it back itself or leaves it to TearDown. Inside a test
 * the order of deliveries matters, because later expectations build on the lists, names and
 * refresh count of earlier ones.
 */
#include "chatlogcapture.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/guildhooks.h"
#include "gamedata/guildinfo.h"
#include "gamedata/guildmgr.h"
#include "gamedata/mannerwords.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/playernamedictionary.h"
#include "gamedata/serverlistlimits.h"
#include "guildpacketfixture.h"
#include "net/packetlengthtable.h"
#include "platform/fs.h"
#include "support/bytewriter.h"
#include "support/numberedmsgtable.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kGuildTestOwnCharId = 150001;
// Lives at namespace scope because the hook that raises it captures nothing. The count is a
// running total within one test, so an expected value includes the packets delivered earlier in
// it.
int g_guildTestRefreshes = 0;

// A 104-byte member record (the name last) or, without a name, the 80-byte one.
void GuildTestMember(ByteWriter& out, std::int32_t aid, std::int32_t charId, std::int32_t exp, std::int32_t position,
    const char* name = nullptr)
{
    // The numbers add up to 4 + 4 + 5 * 2 + 3 * 4 = 30 bytes, and the 50-byte memo makes 80. The
    // 24-byte name below brings the record to 104. Changing a field here shifts the ones behind it
    // for the four packet forms built with this helper.
    out.I32(aid).I32(charId).I16(3).I16(4).I16(1).I16(7).I16(50).I32(exp).I32(1).I32(position).Fixed("memo", 50);
    if (name) {
        out.Fixed(name, 24);
    }
}

// Sets just the two ids by which status and position packets find a member; the other fields keep
// their defaults, so a later change to them must come from a handler.
SGuildMemberInfo GuildTestListed(int accountId, int charId)
{
    SGuildMemberInfo member;
    member.accountId = accountId;
    member.charId = charId;
    return member;
}

class GuildPacketsTest : public GuildPacketFixture {
protected:
    GuildPacketsTest()
        : GuildPacketFixture(kGuildTestOwnCharId)
    {
    }
    void SetUp() override
    {
        GuildPacketFixture::SetUp();
        // Starts from default hooks, so those not set here keep their default value. A test that
        // needs another one copies GuildHooks(), changes the copy and restores the saved set.
        SGuildHooks hooks;
        hooks.refreshGuildWnds = [] { ++g_guildTestRefreshes; };
        // Reads the id at the time of the call, so a handler sees the value that g_clientState
        // holds then and not one copied during setup.
        hooks.ownCharId = [] { return g_clientState.m_charId; };
        SetGuildHooks(hooks);
        g_guildTestRefreshes = 0;
    }
    void TearDown() override
    {
        // These flags outlive the fixture object. TearDown also runs after a failed ASSERT, so a
        // test that stops early does not pass its chat settings on to the next one.
        g_clientState.m_cmdLoginOut = 0;
        g_clientState.m_cmdNoTalkMsg2 = 0;
        g_clientState.m_play.chatAutoSave = 0;
        GuildPacketFixture::TearDown();
    }
    // The name the guild record shows for a character that cannot be resolved. It is built from
    // message 581 at the time of the call, so it follows whichever message table is loaded.
    static std::string Nameless() { return std::string(GetMsgString(581)) + "<NAMELESS>"; }
};

// Every id of the guild record is framed as its handler reads it and reaches a handler.
TEST_F(GuildPacketsTest, LengthTableFramesEveryIdForItsHandler)
{
    // The first number is 1 for a packet of fixed size, and the second is then that size: 0x0150
    // has 2 + 11 * 4 + 24 + 24 + 16 = 110 bytes. With 0 the packet carries its own length, and the
    // second number is the part in front of the variable data: 0x0152 has id, length, guild id and
    // version, 12 bytes.
    const std::pair<std::uint16_t, SPacketInfo> rows[] = { { 0x0150, { 1, 110 } }, { 0x0A84, { 1, 94 } },
        { 0x016C, { 1, 43 } }, { 0x0154, { 0, 4 } }, { 0x0A86, { 0, 4 } }, { 0x0182, { 1, 106 } },
        { 0x0A85, { 1, 82 } }, { 0x016D, { 1, 14 } }, { 0x01F2, { 1, 20 } }, { 0x0160, { 0, 4 } },
        { 0x0166, { 0, 4 } }, { 0x0174, { 0, 4 } }, { 0x0156, { 0, 4 } }, { 0x0152, { 0, 12 } },
        { 0x016F, { 1, 182 } }, { 0x017F, { 0, 4 } } };
    ExpectFramedForHandlers(rows);
}

TEST_F(GuildPacketsTest, InformationPacketsSetCountsNamesAndMasterFlag)
{
    // The information packet also carries the emblem version, the last of the figures, which is
    // looked up in the manager below. The manager therefore has to exist before the first
    // delivery.
    ASSERT_TRUE(CGuildMgr::CreateInstance());
    // Both forms begin with the same 46 bytes: the id and eleven 32-bit numbers. They part after
    // that, the older one with the master's name and the newer one with a longer territory and the
    // master's character id.
    const auto figures = [](ByteWriter& out, std::uint16_t id) {
        out.U16(id).I32(77).I32(5).I32(12).I32(40).I32(50).I32(1000).I32(2000).I32(3).I32(4).I32(5).I32(9);
    };
    ByteWriter info;
    figures(info, 0x0150);
    info.Fixed("a bad guild", 24).Fixed("Me", 24).Fixed("territory", 16);
    Deliver(info.Data());
    EXPECT_EQ(g_GuildInfo.m_guildName, "a *** guild");
    EXPECT_EQ(g_GuildInfo.m_memberCount, 12);
    EXPECT_EQ(g_GuildInfo.m_onlineMemberCount, 0);
    EXPECT_EQ(g_GuildInfo.m_averageLevel, 50);
    EXPECT_EQ(g_GuildInfo.m_managedTerritory, "territory");
    EXPECT_EQ(g_GuildInfo.m_isMaster, 1);
    EXPECT_EQ(g_GuildMgr->GetEmblemVersion(77), 9);
    EXPECT_EQ(g_guildTestRefreshes, 1);

    // By character id, another master leaves the flag alone; an unknown one is nameless.
    CPlayerNameDictionary::DestroyInstance();
    // The same figures are sent again, so a difference comes from the packet form. The online
    // count shows one: it is 0 after 0x0150 and 12 after 0x0A84, while the member count is 12 both
    // times.
    ByteWriter v2;
    figures(v2, 0x0A84);
    v2.Fixed("Guild", 24).Fixed("twenty byte territor", 20).I32(4242);
    ASSERT_EQ(v2.Size(), 94u);
    Deliver(v2.Data());
    EXPECT_EQ(g_GuildInfo.m_masterName, Nameless());
    EXPECT_EQ(g_GuildInfo.m_masterCharId, 4242);
    EXPECT_EQ(g_GuildInfo.m_isMaster, 1);
    EXPECT_EQ(g_GuildInfo.m_memberCount, 12);
    EXPECT_EQ(g_GuildInfo.m_onlineMemberCount, 12);
    EXPECT_EQ(g_GuildInfo.m_managedTerritory, "twenty byte territor");
    EXPECT_EQ(g_guildTestRefreshes, 2);

    // In the form with a name, a master other than the player clears the flag that the first
    // packet set; the form with an id did not touch it.
    ByteWriter other;
    figures(other, 0x0150);
    other.Fixed("Guild", 24).Fixed("Someone", 24).Fixed("", 16);
    Deliver(other.Data());
    EXPECT_EQ(g_GuildInfo.m_isMaster, 0);
    // The dictionary was destroyed above to force the nameless text. Other tests use
    // g_PlayerNameDictionary without creating it, so it has to be back before this one ends.
    ASSERT_TRUE(CPlayerNameDictionary::CreateInstance());
    CGuildMgr::DestroyInstance();
}

TEST_F(GuildPacketsTest, MemberListsNameCountAndShareTheirMembers)
{
    g_GuildInfo.m_positionNames[1] = "Knight";
    // Leaves one entry in the list, to show that a packet with just its 4-byte header replaces the
    // list with an empty one and does not merely add nothing.
    g_GuildInfo.m_members.push_back(SGuildMemberInfo {});
    Deliver(WithPacketLength(ByteWriter().U16(0x0154).U16(0)));
    EXPECT_TRUE(g_GuildInfo.m_members.empty());
    EXPECT_EQ(g_GuildInfo.m_memberCount, 0);
    EXPECT_EQ(g_guildTestRefreshes, 1);

    // Two members of 2,000,000,000 each: the sum does not overflow; a remainder is no record.
    ByteWriter list;
    list.U16(0x0154).U16(0);
    GuildTestMember(list, 1, 11, 2000000000, 1, "Ann");
    GuildTestMember(list, 2, 12, 2000000000, 9, "Bo");
    list.Zeros(103);
    Deliver(WithPacketLength(list));
    EXPECT_EQ(MemberNames(), (std::vector<std::string> { "Ann", "Bo" }));
    EXPECT_EQ(g_GuildInfo.m_memberCount, 2);
    EXPECT_FLOAT_EQ(g_GuildInfo.m_members.front().contribution, 50.0f);
    EXPECT_FLOAT_EQ(g_GuildInfo.m_members.back().contribution, 50.0f);
    EXPECT_EQ(g_GuildInfo.m_members.front().positionTitle, "Knight");
    EXPECT_EQ(g_GuildInfo.m_members.front().memo, "memo");
    EXPECT_EQ(g_GuildInfo.m_members.front().job, 7);
    EXPECT_TRUE(g_GuildInfo.m_positionNames.contains(9)) << "an unknown position gets an empty name";

    // By character id: the own name, the dictionary's, and without a dictionary the nameless text.
    g_PlayerNameDictionary->AddName(12, "Bo");
    ByteWriter v2;
    v2.U16(0x0A86).U16(0);
    GuildTestMember(v2, 1, kGuildTestOwnCharId, 0, 1);
    GuildTestMember(v2, 2, 12, 0, 1);
    Deliver(WithPacketLength(v2));
    EXPECT_EQ(MemberNames(), (std::vector<std::string> { "Me", "Bo" }));
    EXPECT_FLOAT_EQ(g_GuildInfo.m_members.front().contribution, 0.0f);
    CPlayerNameDictionary::DestroyInstance();
    Deliver(WithPacketLength(v2));
    EXPECT_EQ(MemberNames(), (std::vector<std::string> { "Me", Nameless() }));
    ASSERT_TRUE(CPlayerNameDictionary::CreateInstance());
}

TEST_F(GuildPacketsTest, PageGatedPacketsWaitForTheirPage)
{
    // The packets are built once and delivered twice, before and after the page flags are set, so
    // the flags alone account for the different outcome. The first round must leave no trace, not
    // even the name of character 55 in the dictionary.
    ByteWriter joined;
    joined.U16(0x0182);
    GuildTestMember(joined, 5, 55, 10, 0, "Cy");
    ByteWriter joinedV2;
    joinedV2.U16(0x0A85);
    GuildTestMember(joinedV2, 6, 66, 30, 0);
    g_PlayerNameDictionary->AddName(66, "Di");
    ByteWriter change;
    change.U16(0x0174).U16(0).I32(3).U32(0x111).I32(2).I32(10).Fixed("bad rank", 24);
    g_GuildInfo.m_positions.push_back(SGuildPositionInfo { 0, 3, "old", 0, 0, 0, 0 });
    const auto deliverAll = [&] {
        Deliver(joined.Data());
        Deliver(joinedV2.Data());
        Deliver(WithPacketLength(change));
    };
    deliverAll();
    EXPECT_TRUE(g_GuildInfo.m_members.empty());
    EXPECT_EQ(g_GuildInfo.m_positions.front().title, "old");
    EXPECT_EQ(g_guildTestRefreshes, 0);
    EXPECT_FALSE(g_PlayerNameDictionary->HasName(55));

    g_GuildInfo.m_requestFlags[CGuildInfo::kPageMembers] = 1;
    g_GuildInfo.m_requestFlags[CGuildInfo::kPagePositions] = 1;
    deliverAll();
    EXPECT_EQ(MemberNames(), (std::vector<std::string> { "Cy", "Di" }));
    // Shares are worked out again over the whole list when a member joins: Cy has 10 and Di 30, so
    // Di holds 30 of 40, which is 75 percent.
    EXPECT_FLOAT_EQ(g_GuildInfo.m_members.back().contribution, 75.0f);
    EXPECT_EQ(g_PlayerNameDictionary->GetName(55), "Cy");
    const SGuildPositionInfo& position = g_GuildInfo.m_positions.front();
    EXPECT_EQ(position.title, "*** rank");
    EXPECT_EQ(g_GuildInfo.m_positionNames.at(3), "*** rank");
    // The mask 0x111 sets the three rights, and the 2 and 10 behind it are the rank order and the
    // tribute. The new title goes through the word filter and reaches both the position and the
    // name map, from which member titles are taken.
    EXPECT_EQ((std::array { position.inviteRight, position.expelRight, position.storageRight, position.rankOrder,
                  position.tributePercent }),
        (std::array { 1, 1, 1, 2, 10 }));
    EXPECT_EQ(g_guildTestRefreshes, 3);
}

TEST_F(GuildPacketsTest, BasicInfoAsksForEachPageOnce)
{
    const auto basic = [this] {
        // The mask 0x11 gives the invite and expel rights, and the byte behind it sets the master
        // flag. The 28 zero bytes fill the packet up to its 43 bytes.
        Deliver(ByteWriter().U16(0x016C).I32(88).I32(4).U32(0x11).U8(1).Zeros(28).Data());
    };
    basic();
    EXPECT_EQ(g_GuildInfo.m_guildId, 88);
    EXPECT_EQ(g_GuildInfo.m_inviteRight, 1);
    EXPECT_EQ(g_GuildInfo.m_expelRight, 1);
    EXPECT_EQ(g_GuildInfo.m_isMaster, 1);
    EXPECT_EQ(player->m_guildId, 88);
    basic();
    // Bytes go out lowest first, so the two requests are id 0x014F with page 3 and then page 1.
    // The second delivery adds nothing, because a page that was asked for is not requested again.
    EXPECT_EQ(host.Sent(), (std::vector<std::string> { "4F 01 03 00 00 00", "4F 01 01 00 00 00" }));
}

TEST_F(GuildPacketsTest, PositionsSortAndMemberPositionsNameTheMaster)
{
    g_GuildInfo.m_positionNames[2] = "Second";
    ByteWriter list;
    list.U16(0x0160).U16(0);
    // Sent out of order, so the ascending result must come from sorting. Each string below joins
    // id, title and storage right: position 2 takes its title from the name map and gives
    // \"2Second1\", while 0 has no title and gives \"01\".
    for (const std::int32_t id : { 5, 2, 0 }) {
        list.I32(id).U32(0x100).I32(id * 10).I32(1);
    }
    Deliver(WithPacketLength(list));
    std::vector<std::string> positions;
    for (const SGuildPositionInfo& position : g_GuildInfo.m_positions) {
        positions.push_back(std::to_string(position.positionId) + position.title + std::to_string(position.storageRight));
    }
    EXPECT_EQ(positions, (std::vector<std::string> { "01", "2Second1", "51" }));

    Deliver(WithPacketLength(ByteWriter().U16(0x0166).U16(0).I32(5).Fixed("bad", 24).I32(6).Fixed("Sixth", 24)));
    EXPECT_EQ(g_GuildInfo.m_positionNames.at(5), "***");
    EXPECT_EQ(g_GuildInfo.m_positionNames.at(6), "Sixth");

    // Position 0 names the master; the member page rebuilds its buttons only when open.
    g_GuildInfo.m_members = { GuildTestListed(1, kGuildTestOwnCharId), GuildTestListed(2, 12) };
    const auto moves = [this] {
        // Each triple is account id, character id and new position. The own character moves to
        // position 0, so the master id and the master flag have to follow.
        Deliver(WithPacketLength(
            ByteWriter().U16(0x0156).U16(0).I32(2).I32(12).I32(2).I32(1).I32(kGuildTestOwnCharId).I32(0)));
    };
    moves();
    EXPECT_EQ(g_GuildInfo.m_members.back().positionTitle, "Second");
    EXPECT_EQ(g_GuildInfo.m_members.front().positionId, 0);
    EXPECT_EQ(g_GuildInfo.m_masterCharId, kGuildTestOwnCharId);
    EXPECT_EQ(g_GuildInfo.m_isMaster, 1);
    EXPECT_EQ(host.Count("window 61 msg 106"), 0);
    host.existingWindows.insert(61);
    moves();
    EXPECT_EQ(host.Count("window 61 msg 106"), 1);
    // One refresh each for the position list, the names and the two deliveries of moves; the
    // missing window 61 in the first of those does not hold its refresh back.
    EXPECT_EQ(g_guildTestRefreshes, 4);
}

// A whole member list or position-name list is kept, however long the packet; a joining member
// or a new position id past it is not, while the names kept still change.
TEST_F(GuildPacketsTest, FullMemberAndPositionListsTakeNoMore)
{
    // Opens the page gates, so that the joining member is turned away by the full list and not by
    // a page that was never requested.
    g_GuildInfo.m_requestFlags.fill(1);
    ByteWriter members;
    members.U16(0x0AA5).U16(0);
    for (std::size_t n = 0; n < kMaxGuildMembers; ++n) {
        members.I32(int(n)).I32(int(1000 + n)).Zeros(22).I32(0);
    }
    Deliver(WithPacketLength(members));
    ByteWriter joined;
    joined.U16(0x0AA6).I32(-1).I32(99).Zeros(22).I32(0);
    Deliver(joined.Data());
    EXPECT_EQ(g_GuildInfo.m_members.size(), kMaxGuildMembers);
    EXPECT_EQ(g_GuildInfo.m_members.back().charId, int(1000 + kMaxGuildMembers - 1)) << "the joiner is not listed";

    ByteWriter names;
    names.U16(0x0166).U16(0);
    for (std::size_t n = 0; n < kMaxGuildPositionNames; ++n) {
        names.I32(int(n)).Fixed("rank", 24);
    }
    Deliver(WithPacketLength(names));
    // One packet holds a new id and a known one. The new id -7 is dropped, but reading goes on and
    // position 5 is renamed, so a full map must not end the loop over the records.
    Deliver(WithPacketLength(ByteWriter().U16(0x0166).U16(0).I32(-7).Fixed("new", 24).I32(5).Fixed("Fifth", 24)));
    Deliver(WithPacketLength(ByteWriter().U16(0x0156).U16(0).I32(0).I32(1000).I32(-8)));
    EXPECT_EQ(g_GuildInfo.m_positionNames.size(), kMaxGuildPositionNames);
    EXPECT_FALSE(g_GuildInfo.m_positionNames.contains(-7));
    EXPECT_FALSE(g_GuildInfo.m_positionNames.contains(-8)) << "a member's unnamed position adds no entry";
    EXPECT_EQ(g_GuildInfo.m_positionNames.at(5), "Fifth");
    EXPECT_EQ(g_GuildInfo.m_members.front().positionTitle, "");
}

TEST_F(GuildPacketsTest, MemberStatusSetsStateLooksAndLines)
{
    // Texts that show the name they are formatted with.
    std::optional<TempInstallRoot> root(std::in_place);
    LoadNumberedMsgTable(*root, { { 485, "%s is in" }, { 486, "%s is out" }, { 581, "Nameless" } });
    g_clientState.m_cmdLoginOut = 1;
    g_GuildInfo.m_members = { GuildTestListed(1, 11), GuildTestListed(2, 12) };
    g_PlayerNameDictionary->AddName(11, "Ann");
    // Marks are keyed by account id, so this one belongs to Ann. Coming online leaves it in place;
    // going offline has to remove it.
    mode->OtherMarks()[1] = SMinimapMark {};
    Deliver(ByteWriter().U16(0x016D).I32(1).I32(11).I32(1).Data());
    EXPECT_EQ(g_GuildInfo.m_members.front().onlineState, 1);
    EXPECT_EQ(g_GuildInfo.m_onlineMemberCount, 1);
    EXPECT_TRUE(mode->OtherMarks().contains(1));
    // The longer form adds sex, head and head palette. The head 0xFFFF must be read as a signed
    // 16-bit value, which gives -1.
    Deliver(ByteWriter().U16(0x01F2).I32(1).I32(11).I32(0).U16(1).U16(0xFFFF).U16(6).Data());
    const SGuildMemberInfo& member = g_GuildInfo.m_members.front();
    EXPECT_EQ((std::array { member.onlineState, member.sex, member.head, member.headPalette }),
        (std::array { 0, 1, -1, 6 }));
    EXPECT_EQ(g_GuildInfo.m_onlineMemberCount, 0);
    EXPECT_FALSE(mode->OtherMarks().contains(1));
    EXPECT_EQ(Chat(), (std::vector<std::string> { "chat FFFF00 kind 4 Ann is in", "chat FFFF00 kind 4 Ann is out" }));
    EXPECT_EQ(g_guildTestRefreshes, 2);

    // A member whose name the dictionary does not hold yet is announced with the nameless text,
    // and the dictionary asks the map server for the name.
    const SGameDataHooks savedHooks = GameDataHooks();
    SGameDataHooks hooks = savedHooks;
    // The hook captures nothing, so the list has to be static. It then survives the test and is
    // cleared first in case the test runs again in the same process.
    static std::vector<std::string> s_nameRequests;
    s_nameRequests.clear();
    hooks.sendPacket = [](std::span<const std::uint8_t> bytes) { s_nameRequests.push_back(GameModeHex(bytes)); };
    SetGameDataHooks(hooks);
    host.log.clear();
    Deliver(ByteWriter().U16(0x016D).I32(2).I32(12).I32(1).Data());
    EXPECT_EQ(g_GuildInfo.m_onlineMemberCount, 1);
    EXPECT_EQ(Chat(), std::vector<std::string> { "chat FFFF00 kind 4 Nameless is in" });
    g_PlayerNameDictionary->ProcessRequests();
    // Id 0x0369 followed by character id 12, lowest byte first. The chat line did not wait for the
    // answer, and it shows message 581 without the suffix that Nameless() adds.
    EXPECT_EQ(s_nameRequests, (std::vector<std::string> { "69 03 0C 00 00 00" }));
    SetGameDataHooks(savedHooks);
    // The temporary folder goes first; the reload then replaces the numbered texts, which would
    // otherwise reach later tests.
    root.reset();
    LoadMsgStringTable();
}

TEST_F(GuildPacketsTest, NoticeIsCutStoredAndShownWithGuildMessages)
{
    const auto notice = [this](const std::string& subject, const std::string& text) {
        Deliver(ByteWriter().U16(0x016F).Bytes(subject).Bytes(text).Data());
    };
    // Subject and text fill their fields of 60 and 120 bytes with no terminator. The last byte of
    // each is given up, so 59 and 119 characters are stored, and the text ends in \"ba\".
    const std::string subject = "bad" + std::string(57, 's');
    const std::string text = std::string(117, 't') + "bad";
    notice(subject, text);
    EXPECT_EQ(g_GuildInfo.m_noticeSubject, subject.substr(0, 59));
    EXPECT_EQ(g_GuildInfo.m_noticeText, text.substr(0, 119));
    EXPECT_TRUE(Chat().empty());

    g_clientState.m_cmdLoginOut = 1;
    // With the flag set the subject is stored filtered, where the first delivery kept the raw
    // word. A text of zero bytes is empty and adds no second chat line.
    notice(subject, std::string(120, '\0'));
    EXPECT_EQ(g_GuildInfo.m_noticeSubject, "***" + std::string(56, 's'));
    EXPECT_EQ(g_GuildInfo.m_noticeText, "");
    EXPECT_EQ(Chat(), (std::vector<std::string> { "chat 80FFFF kind 0 [ ***" + std::string(56, 's') + " ]" }));
}

TEST_F(GuildPacketsTest, GuildChatBoundsFiltersAndSaves)
{
    g_clientState.m_play.chatAutoSave = 1;
    const ChatLogCapture chatLog;
    const auto chat = [this](const std::string& text) {
        Deliver(WithPacketLength(ByteWriter().U16(0x017F).U16(0).Bytes(text)));
    };
    chat("");
    // One character above the longest accepted text: 362 is dropped whole and not cut, while 361
    // further down is shown in full.
    chat(std::string(362, 'x'));
    chat("a");
    // The explicit length of 14 keeps the zero byte and the tail in the packet. The shown text
    // ends at the zero byte, and the word in front of it is filtered.
    chat(std::string("Ann : bad\0tail", 14));
    chat(std::string(361, 'y'));
    g_clientState.m_cmdNoTalkMsg2 = 1;
    chat("hidden");
    EXPECT_EQ(Chat(),
        (std::vector<std::string> { "chat B4FFB4 kind 4 a", "chat B4FFB4 kind 4 Ann : ***",
            "chat B4FFB4 kind 4 " + std::string(361, 'y') }));
    // The saved lines match the shown ones: filtered, without the chat prefix, and without the
    // message that the flag suppressed.
    EXPECT_EQ(chatLog.Lines(), (std::vector<std::string> { "a", "Ann : ***", std::string(361, 'y') }));
}

// Emblems that arrive by the hundred leave their disk work to the background worker: none is
// written while the packets are handled, each reads from memory until its file is complete.
TEST_F(GuildPacketsTest, EmblemPacketsLeaveTheirFilesToTheWorker)
{
    static std::vector<std::shared_ptr<CEmblemFileWriter>> s_posted;
    s_posted.clear();
    const TempInstallRoot root;
    ASSERT_TRUE(CGuildMgr::CreateInstance());
    const SGuildHooks saved = GuildHooks();
    SGuildHooks hooks = saved;
    // Stores the writer and does not run it, so the test takes the worker's part and decides when
    // files are written. The shared pointer keeps the writer alive until then.
    hooks.postEmblemFileWrites = [](std::shared_ptr<CEmblemFileWriter> writer) {
        s_posted.push_back(std::move(writer));
        return true;
    };
    SetGuildHooks(hooks);
    for (std::int32_t guildId = 1; guildId <= 3; ++guildId) {
        Deliver(WithPacketLength(ByteWriter().U16(0x0152).U16(0).I32(guildId).I32(4).Bytes("picture")));
    }
    const std::string folder(CGuildMgr::kEmblemFolder);
    EXPECT_FALSE(plat::IsFolder(folder)) << "nothing is written while the packets are handled";
    // Three emblems lead to one post: the later ones join the writer that was already handed over.
    ASSERT_EQ(s_posted.size(), 1u);
    const std::vector<std::uint8_t> picture = { 'p', 'i', 'c', 't', 'u', 'r', 'e' };
    EXPECT_EQ(g_GuildMgr->ReadEmblemFile(CGuildMgr::MakeEmblemFileName(2, 4)), picture);
    // Each call does one step of the work and returns false when nothing is left, so the loop
    // empties the queue.
    while (s_posted.front()->WriteNext()) { }
    for (std::int32_t guildId = 1; guildId <= 3; ++guildId) {
        EXPECT_EQ(plat::ReadWholeFile(folder + "\\" + CGuildMgr::MakeEmblemFileName(guildId, 4)), picture) << guildId;
    }
    SetGuildHooks(saved);
    CGuildMgr::DestroyInstance();
}

TEST_F(GuildPacketsTest, EmblemOfTheOwnGuildIsStoredAndShown)
{
    // No worker hook is installed in this test, and the files are expected on disk straight after
    // the packets.
    const TempInstallRoot root;
    ASSERT_TRUE(CGuildMgr::CreateInstance());
    g_GuildInfo.m_guildId = 7;
    host.existingWindows.insert(60);
    const auto emblem = [this](std::int32_t guildId, std::int32_t version) {
        Deliver(WithPacketLength(ByteWriter().U16(0x0152).U16(0).I32(guildId).I32(version).Bytes("picture")));
    };
    // Guild 8 is not the player's guild 7, so just its file is written. The version, the player's
    // guild id and the message to window 60 are left for the own guild's emblem.
    emblem(8, 2);
    EXPECT_EQ(g_GuildMgr->GetEmblemVersion(8), 0) << "another guild's version comes with its actors";
    EXPECT_EQ(player->m_guildId, 0);
    EXPECT_EQ(host.Count("window 60 msg 60"), 0);
    emblem(7, 5);
    EXPECT_EQ(g_GuildMgr->GetEmblemVersion(7), 5);
    EXPECT_EQ(player->m_guildId, 7);
    EXPECT_EQ(host.Count("window 60 msg 60"), 1);
    const std::vector<std::uint8_t> picture = { 'p', 'i', 'c', 't', 'u', 'r', 'e' };
    for (const auto& [guildId, version] : { std::pair { 8, 2 }, std::pair { 7, 5 } }) {
        EXPECT_EQ(plat::ReadWholeFile(
                      std::string(CGuildMgr::kEmblemFolder) + "\\" + CGuildMgr::MakeEmblemFileName(guildId, version)),
            picture)
            << "the packet's emblem is written as it came, not compressed again: " << guildId;
    }
    CGuildMgr::DestroyInstance();
}

} // namespace
