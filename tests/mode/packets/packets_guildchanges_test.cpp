/*
 * Delivers the packets that change a guild from outside: members leaving or being expelled,
 * relation and expelled lists, invitations, answer codes and disbanding. JoinGuild first fills the
 * global guild record, shortcut bar and minimap marks, so that a test can see what a packet
 * removes and what it leaves. The results are read from that state and from the host's log, where
 * chat lines and window calls stand in the order they happened. Additions and removals depend on
 * page flags, which JoinGuild sets and single tests clear again to show the gate.
 */
#include "gamedata/formatmsg.h"
#include "gamedata/guildhooks.h"
#include "gamedata/guildinfo.h"
#include "gamedata/mannerwords.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/playernamedictionary.h"
#include "gamedata/serverlistlimits.h"
#include "guildpacketfixture.h"
#include "net/packetlengthtable.h"
#include "support/bytewriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Packets that name a character by id concern the player when they carry this value; the forms
// with a name use \"Me\" for the same purpose.
constexpr std::int32_t kGuildChangeOwnCharId = 160001;
int g_guildChangeRefreshes = 0;

// Gives a chat line the form it has in the host's log, for example \"chat 0000FF kind 4 text\", so
// that expectations can be compared with the log as whole strings.
std::string GuildChangeLine(const char* color, int kind, const std::string& text)
{
    return std::string("chat ") + color + " kind " + std::to_string(kind) + " " + text;
}

SGuildMemberInfo GuildChangeMember(int accountId, int charId, const char* name)
{
    SGuildMemberInfo member;
    member.accountId = accountId;
    member.charId = charId;
    member.name = name;
    return member;
}

class GuildChangePacketsTest : public GuildPacketFixture {
protected:
    GuildChangePacketsTest()
        : GuildPacketFixture(kGuildChangeOwnCharId)
    {
    }
    void SetUp() override
    {
        GuildPacketFixture::SetUp();
        SGuildHooks hooks;
        hooks.refreshGuildWnds = [] { ++g_guildChangeRefreshes; };
        SetGuildHooks(hooks);
        g_guildChangeRefreshes = 0;
        // Lets packets with just an id find the name of character 12. Character 11 has no entry,
        // which the tests use to reach the nameless text.
        g_PlayerNameDictionary->AddName(12, "Bo");
    }
    void TearDown() override
    {
        // The shortcut bar belongs to the global client state, so entries left by JoinGuild would
        // otherwise still be there in the next test.
        g_clientState.m_shortcutBanks = {};
        GuildPacketFixture::TearDown();
    }
    // A guild with two members whose pages were all asked for, a guild skill and an item on
    // the shortcut bar, an agit and a guild member's minimap mark.
    void JoinGuild()
    {
        g_GuildInfo.m_guildId = 9;
        // Marks the pages as requested; without this, the handlers that change the member or
        // relation list in place would leave it alone.
        g_GuildInfo.m_requestFlags.fill(1);
        g_GuildInfo.m_members = { GuildChangeMember(1, 11, "Ann"), GuildChangeMember(2, 12, "Bo") };
        g_GuildInfo.AddAgitId(3);
        // The first number is the entry's kind, and 0 means an empty slot. The skill here is
        // cleared by some ways of leaving, while the item in the next bank must survive them.
        g_clientState.m_shortcutBanks[0][4] = SShortcutEntry { 2, 10010, 1 };
        g_clientState.m_shortcutBanks[1][5] = SShortcutEntry { 1, 501, 1 };
        // Key 1 is Ann's account id.
        mode->OtherMarks()[1] = SMinimapMark {};
    }
};

TEST_F(GuildChangePacketsTest, LengthTableFramesEveryIdForItsHandler)
{
    // Fixed sizes follow from the fields: an id with a 24-byte name and a 40-byte reason makes 66,
    // and with a 4-byte character id in place of the name 46. The three lists carry their own
    // length, so their row holds just the 4-byte header.
    const std::pair<std::uint16_t, SPacketInfo> rows[] = { { 0x0839, { 1, 66 } }, { 0x0A82, { 1, 46 } },
        { 0x015A, { 1, 66 } }, { 0x0A83, { 1, 46 } }, { 0x0163, { 0, 4 } }, { 0x0A87, { 0, 4 } },
        { 0x014C, { 0, 4 } }, { 0x0185, { 1, 34 } }, { 0x0184, { 1, 10 } }, { 0x0171, { 1, 30 } },
        { 0x016A, { 1, 30 } }, { 0x0169, { 1, 3 } }, { 0x0173, { 1, 3 } }, { 0x0181, { 1, 3 } },
        { 0x0167, { 1, 3 } }, { 0x015E, { 1, 6 } }, { 0x015F, { 1, 42 } } };
    ExpectFramedForHandlers(rows);
}

// The four ways the player leaves: each ends the guild id, the guild window and the guild's
// minimap marks; they differ in what else they reset.
TEST_F(GuildChangePacketsTest, OwnLeavingResetsWhatEachFormResets)
{
    struct Row {
        std::vector<std::uint8_t> packet;
        int msgId;
        bool clearsRecord;
        bool clearsShortcuts;
        bool clearsAgits;
    };
    // The two newer forms differ in field order: 0x0A82 has the reason before the character id,
    // 0x0A83 after it. Members and page flags are cleared by the two forms that show message 489
    // and kept by the two that show 490.
    const Row rows[] = {
        { ByteWriter().U16(0x0839).Fixed("Me", 24).Fixed("why", 40).Data(), 490, false, false, false },
        { ByteWriter().U16(0x0A82).Fixed("why", 40).I32(kGuildChangeOwnCharId).Data(), 490, false, true, true },
        { ByteWriter().U16(0x015A).Fixed("Me", 24).Fixed("why", 40).Data(), 489, true, false, true },
        { ByteWriter().U16(0x0A83).I32(kGuildChangeOwnCharId).Fixed("why", 40).Data(), 489, true, true, true },
    };
    for (const Row& row : rows) {
        // Refills the state for each row, since the previous one has emptied part of it.
        JoinGuild();
        host.log.clear();
        Deliver(row.packet);
        const std::string id = GameModeHex(std::span(row.packet).first(2));
        EXPECT_EQ(g_GuildInfo.m_guildId, 0) << id;
        // The whole log is compared, so the order counts: window 59 goes before the line is shown.
        // It also proves that the reason is not shown to the player who leaves.
        EXPECT_EQ(host.log,
            (std::vector<std::string> { "delete 59", GuildChangeLine("0000FF", 4, GetMsgString(row.msgId)) }))
            << id;
        EXPECT_TRUE(mode->OtherMarks().empty()) << id;
        EXPECT_TRUE(g_GuildInfo.m_expelled.empty()) << id;
        EXPECT_EQ(g_GuildInfo.m_members.empty(), row.clearsRecord) << id;
        EXPECT_EQ(g_GuildInfo.IsPageRequested(CGuildInfo::kPageMembers), !row.clearsRecord) << id;
        EXPECT_EQ(g_clientState.m_shortcutBanks[0][4].kind == 0, row.clearsShortcuts) << id;
        EXPECT_EQ(g_clientState.m_shortcutBanks[1][5].id, 501u) << id;
        EXPECT_EQ(g_GuildInfo.GetAgitCount() == 0, row.clearsAgits) << id;
    }
}

TEST_F(GuildChangePacketsTest, OthersLeavingShowLinesAndExpelledRecords)
{
    JoinGuild();
    Deliver(ByteWriter().U16(0x0839).Fixed("Ann", 24).Fixed("bad deeds", 40).Data());
    Deliver(ByteWriter().U16(0x0A82).Fixed("late", 40).I32(12).Data());
    // One member was found by name and the other by character id; both are gone from the list.
    EXPECT_TRUE(g_GuildInfo.m_members.empty());
    ASSERT_EQ(g_GuildInfo.m_expelled.size(), 2u);
    // The form with a name carries no character id, so its record keeps 0. The form with an id
    // takes the name \"Bo\" from the dictionary.
    EXPECT_EQ(g_GuildInfo.m_expelled.front().charId, 0);
    EXPECT_EQ(g_GuildInfo.m_expelled.front().reason, "*** deeds");
    EXPECT_EQ(g_GuildInfo.m_expelled.back().charId, 12);
    EXPECT_EQ(g_GuildInfo.m_expelled.back().name, "Bo");

    // Without the member page the list stays; leaving keeps no expelled record.
    g_GuildInfo.m_members = { GuildChangeMember(1, 11, "Ann") };
    // Just the member page flag is cleared. The packets still show their lines, but Ann has to
    // stay in the list.
    g_GuildInfo.m_requestFlags[CGuildInfo::kPageMembers] = 0;
    Deliver(ByteWriter().U16(0x015A).Fixed("Ann", 24).Fixed("bye", 40).Data());
    Deliver(ByteWriter().U16(0x0A83).I32(11).Fixed("", 40).Data());
    EXPECT_EQ(MemberNames(), (std::vector<std::string> { "Ann" }));
    EXPECT_EQ(g_GuildInfo.m_expelled.size(), 2u);
    EXPECT_EQ(g_GuildInfo.m_guildId, 9);
    const auto yellow = [](int msgId, const std::string& value) {
        return GuildChangeLine("00FFFF", 4, FormatMsg(msgId, value));
    };
    // Each departure gives two lines, the name and then the reason, even when the reason is empty.
    // Character 11 is shown nameless although Ann is in the member list with that id, so the name
    // is looked up in the dictionary and not in the list.
    EXPECT_EQ(Chat(),
        (std::vector<std::string> { yellow(370, "Ann"), yellow(371, "*** deeds"), yellow(370, "Bo"),
            yellow(371, "late"), yellow(364, "Ann"), yellow(365, "bye"), yellow(364, GetMsgString(581)),
            yellow(365, "") }));
}

TEST_F(GuildChangePacketsTest, ExpelledAndRelationListsReplaceTheirLists)
{
    g_GuildInfo.m_expelled = { SGuildBanInfo { 5, "old", "" } };
    // A record is 24 + 40 = 64 bytes, so the 63 zero bytes at the end are no third entry. The
    // first record counts although its name is empty.
    Deliver(WithPacketLength(
        ByteWriter().U16(0x0163).U16(0).Fixed("", 24).Fixed("r1", 40).Fixed("Cy", 24).Fixed("r2", 40).Zeros(63)));
    ASSERT_EQ(g_GuildInfo.m_expelled.size(), 2u);
    EXPECT_EQ(g_GuildInfo.m_expelled.back().name, "Cy");
    EXPECT_EQ(g_GuildInfo.m_expelled.back().reason, "r2");
    // In the form with ids, a record with character id 0 is skipped, which leaves one of the two.
    Deliver(WithPacketLength(ByteWriter().U16(0x0A87).U16(0).I32(0).Fixed("r1", 40).I32(12).Fixed("r2", 40)));
    ASSERT_EQ(g_GuildInfo.m_expelled.size(), 1u);
    EXPECT_EQ(g_GuildInfo.m_expelled.front().charId, 12);
    EXPECT_EQ(g_GuildInfo.m_expelled.front().name, "Bo");

    Deliver(WithPacketLength(ByteWriter().U16(0x014C).U16(0).I32(1).I32(40).Fixed("bad foes", 24)));
    ASSERT_EQ(g_GuildInfo.m_relations.size(), 1u);
    EXPECT_EQ(g_GuildInfo.m_relations.front().guildId, 40);
    EXPECT_EQ(g_GuildInfo.m_relations.front().relation, 1);
    EXPECT_EQ(g_GuildInfo.m_relations.front().guildName, "*** foes");
    EXPECT_EQ(g_guildChangeRefreshes, 3);

    // Additions and removals wait for the guild information page.
    const auto add = [this] { Deliver(ByteWriter().U16(0x0185).I32(0).I32(41).Fixed("Friends", 24).Data()); };
    const auto remove = [this](std::int32_t guildId) { Deliver(ByteWriter().U16(0x0184).I32(guildId).I32(1).Data()); };
    add();
    remove(40);
    EXPECT_EQ(g_GuildInfo.m_relations.size(), 1u);
    g_GuildInfo.m_requestFlags[CGuildInfo::kPageInfo] = 1;
    add();
    EXPECT_TRUE(g_GuildInfo.IsAlliedGuild(41));
    // The packet asks for relation 1, but guild 41 was added with relation 0. Guild id and
    // relation must both match, so nothing is removed and the refresh count stays at 4.
    remove(41);
    EXPECT_EQ(g_GuildInfo.m_relations.size(), 2u);
    EXPECT_EQ(g_guildChangeRefreshes, 4) << "an unlisted relation refreshes nothing";
    remove(40);
    EXPECT_EQ(g_GuildInfo.CountRelations(1), 0);
    EXPECT_EQ(g_guildChangeRefreshes, 5);
}

// A whole relation or expelled list is kept, however long the packet. Past it a new relation is
// not kept until one goes, and an expulsion drops the oldest entry.
TEST_F(GuildChangePacketsTest, FullRelationAndExpelledListsTakeNoMore)
{
    JoinGuild();
    ByteWriter relations;
    relations.U16(0x014C).U16(0);
    for (std::size_t n = 0; n < kMaxGuildRelations; ++n) {
        relations.I32(1).I32(int(100 + n)).Fixed("foes", 24);
    }
    Deliver(WithPacketLength(relations));
    const auto ally = [this](std::int32_t guildId) {
        Deliver(ByteWriter().U16(0x0185).I32(0).I32(guildId).Fixed("Friends", 24).Data());
    };
    ally(41);
    EXPECT_EQ(g_GuildInfo.m_relations.size(), kMaxGuildRelations);
    EXPECT_FALSE(g_GuildInfo.IsAlliedGuild(41));
    // Frees one place by removing the first foe. The next ally then fits, which shows that the
    // earlier one was refused for lack of room.
    Deliver(ByteWriter().U16(0x0184).I32(100).I32(1).Data());
    ally(42);
    EXPECT_EQ(g_GuildInfo.m_relations.size(), kMaxGuildRelations);
    EXPECT_TRUE(g_GuildInfo.IsAlliedGuild(42));

    ByteWriter expelled;
    expelled.U16(0x0A87).U16(0);
    for (std::size_t n = 0; n < kMaxGuildExpelled; ++n) {
        expelled.I32(int(5000 + n)).Fixed("why", 40);
    }
    Deliver(WithPacketLength(expelled));
    ASSERT_EQ(g_GuildInfo.m_expelled.size(), kMaxGuildExpelled);
    // The entries run from 5000 upwards. Adding Ann to the full list pushes out 5000, so 5001 is
    // now first and she is last.
    Deliver(ByteWriter().U16(0x0839).Fixed("Ann", 24).Fixed("late", 40).Data());
    ASSERT_EQ(g_GuildInfo.m_expelled.size(), kMaxGuildExpelled);
    EXPECT_EQ(g_GuildInfo.m_expelled.front().charId, 5001);
    EXPECT_EQ(g_GuildInfo.m_expelled.back().name, "Ann");
}

TEST_F(GuildChangePacketsTest, RequestsOpenTheirAcceptWindows)
{
    std::vector<std::string> received;
    // The second value carries the address of the name. It is copied into a string during the
    // call, so the test does not rely on the buffer afterwards.
    host.onWindowMsg = [&](int id, int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t, std::intptr_t) {
        received.push_back(std::to_string(id) + " " + std::to_string(message) + " " + std::to_string(value1) + " "
            + reinterpret_cast<const char*>(value2));
    };
    Deliver(ByteWriter().U16(0x0171).I32(700).Fixed("bad ally", 24).Data());
    Deliver(ByteWriter().U16(0x016A).I32(701).Fixed("Joiners", 24).Data());
    // Window 70 can no longer be made, so the third request must end without a message being sent
    // to it.
    host.unmakeableWindows.insert(70);
    Deliver(ByteWriter().U16(0x016A).I32(702).Fixed("Again", 24).Data());
    EXPECT_EQ(received, (std::vector<std::string> { "72 74 700 *** ally", "70 73 701 Joiners" }));
}

TEST_F(GuildChangePacketsTest, AnswersShowTheirTableLines)
{
    struct Row {
        std::uint16_t id;
        std::uint8_t code;
        std::vector<std::string> lines;
    };
    const auto line = [](const char* color, int msgId) { return GuildChangeLine(color, 4, GetMsgString(msgId)); };
    // The same code means something else for each id: 5 adds no line for 0x0169 but shows 1717 for
    // 0x0173. The manager message for 0x0169 comes first whatever the code, and a code without a
    // line, such as 9 for 0x0167, leaves the log empty.
    const Row rows[] = {
        { 0x0169, 2, { "manager msg 3", line("FFFF00", 380) } },
        { 0x0169, 4, { "manager msg 3", line("0000FF", 2090) } },
        { 0x0169, 5, { "manager msg 3" } },
        { 0x0173, 5, { line("00FFFF", 1717) } },
        { 0x0173, 2, { line("FFFF00", 396) } },
        { 0x0173, 6, {} },
        { 0x0181, 0, { line("FFFF00", 495) } },
        { 0x0181, 3, { line("0000FF", 1718) } },
        { 0x0167, 4, { line("00FFFF", 2687) } },
        { 0x0167, 0, { line("FFFF00", 374), "delete 214", "delete 213", "delete 212" } },
        { 0x0167, 9, {} },
    };
    for (const Row& row : rows) {
        host.log.clear();
        Deliver(ByteWriter().U16(row.id).U8(row.code).Data());
        EXPECT_EQ(host.log, row.lines) << row.id << " " << int(row.code);
    }
}

TEST_F(GuildChangePacketsTest, DisbandAnswersAndReasons)
{
    // Clears the log before delivery and returns a copy of it, so each expectation sees the effect
    // of one answer.
    const auto disband = [this](std::int32_t result) {
        host.log.clear();
        Deliver(ByteWriter().U16(0x015E).I32(result).Data());
        return host.log;
    };
    JoinGuild();
    // The refusals and unknown codes, -1 among them, come before 0 because they must leave the
    // guild of the single JoinGuild call intact. Answer 0 then ends it, which the checks on id,
    // members, skill shortcut and marks confirm.
    EXPECT_EQ(disband(2), (std::vector<std::string> { GuildChangeLine("00FFFF", 4, GetMsgString(402)) }));
    EXPECT_EQ(disband(1), (std::vector<std::string> { GuildChangeLine("00FFFF", 0, GetMsgString(401)) }));
    EXPECT_TRUE(disband(3).empty());
    EXPECT_TRUE(disband(-1).empty());
    EXPECT_EQ(g_GuildInfo.m_guildId, 9);
    EXPECT_FALSE(mode->OtherMarks().empty());
    EXPECT_EQ(disband(0), (std::vector<std::string> { "delete 59", GuildChangeLine("00FFFF", 4, GetMsgString(400)) }));
    EXPECT_EQ(g_GuildInfo.m_guildId, 0);
    EXPECT_TRUE(g_GuildInfo.m_members.empty());
    EXPECT_EQ(g_clientState.m_shortcutBanks[0][4].kind, 0);
    EXPECT_TRUE(mode->OtherMarks().empty()) << "the members' minimap marks go as with every leave form";

    host.log.clear();
    // The reason arrives in a packet of its own and is shown through message 367; it does not need
    // a guild, as the record is already cleared here.
    Deliver(ByteWriter().U16(0x015F).Fixed("no room", 40).Data());
    EXPECT_EQ(host.log, (std::vector<std::string> { GuildChangeLine("00FFFF", 4, FormatMsg(367, std::string("no room"))) }));
}

} // namespace
