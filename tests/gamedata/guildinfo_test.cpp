/*
 * Tests the guild record: members with their shares and titles, relations, agit ids, positions and
 * what Clear leaves behind. The record reports changes through a global set of hooks, so the tests
 * install hooks that count calls or note arguments in static variables. The fixture resets those
 * variables and sets the hooks before each test and removes the hooks afterwards; a test then
 * changes the record and checks both its fields and the counters.
 */
#include "gamedata/guildhooks.h"
#include "gamedata/guildinfo.h"
#include "gamedata/msgstringtable.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// These outlive a test, so a new counter also has to be reset in the fixture's constructor.
int s_guildRefreshes = 0;
int s_guildPageInvalidations = 0;
int s_ownActorClears = 0;
std::vector<std::pair<int, int>> s_actorGuildIds;

SGuildHooks GuildRecordHooks()
{
    SGuildHooks hooks;
    hooks.refreshGuildWnds = [] { ++s_guildRefreshes; };
    hooks.invalidateOpenGuildPage = [] { ++s_guildPageInvalidations; };
    hooks.clearOwnActorGuildId = [] { ++s_ownActorClears; };
    hooks.setActorGuildIdByCharId = [](int charId, int guildId) { s_actorGuildIds.emplace_back(charId, guildId); };
    // SetMasterCharId is checked against this id: 1001 sets m_isMaster to 1, 1002 sets it to 0.
    hooks.ownCharId = [] { return 1001; };
    return hooks;
}

SGuildMemberInfo GuildMemberRecord(int accountId, int charId, std::string name, int tributedExp = 0, int positionId = 0)
{
    SGuildMemberInfo member;
    member.accountId = accountId;
    member.charId = charId;
    member.name = std::move(name);
    member.tributedExp = tributedExp;
    member.positionId = positionId;
    return member;
}

class GuildRecord : public ::testing::Test {
protected:
    GuildRecord()
    {
        s_guildRefreshes = 0;
        s_guildPageInvalidations = 0;
        s_ownActorClears = 0;
        s_actorGuildIds.clear();
        SetGuildHooks(GuildRecordHooks());
    }
    ~GuildRecord() override { SetGuildHooks({}); }

    const SGuildMemberInfo& MemberAt(std::size_t index) const
    {
        // Steps an iterator without a bounds check, so a test must have added more than index
        // members before it asks.
        return *std::next(info.m_members.begin(), long(index));
    }

    CGuildInfo info;
};

TEST_F(GuildRecord, SharesAndPositionTitles)
{
    info.m_positionNames[1] = "Captain";
    info.AddMember(GuildMemberRecord(1, 11, "a", 30, 1));
    info.AddMember(GuildMemberRecord(2, 12, "b", 10, 7));
    info.UpdateMemberShares();
    // The total is 30 + 10 = 40, so the shares are 30 / 40 = 75 percent and 10 / 40 = 25 percent.
    EXPECT_FLOAT_EQ(MemberAt(0).contribution, 75.0f);
    EXPECT_FLOAT_EQ(MemberAt(1).contribution, 25.0f);
    EXPECT_EQ(MemberAt(0).positionTitle, "Captain");
    EXPECT_EQ(MemberAt(1).positionTitle, "");
    ASSERT_TRUE(info.m_positionNames.contains(7)) << "the unknown id gets an empty entry";
    EXPECT_EQ(info.m_positionNames.at(7), "");
    EXPECT_EQ(s_guildRefreshes, 0);

    // With a total of zero the shares have to come out as 0, not as the NaN of 0 / 0.
    for (SGuildMemberInfo& member : info.m_members) {
        member.tributedExp = 0;
    }
    info.UpdateMemberShares();
    EXPECT_EQ(MemberAt(0).contribution, 0.0f);
    EXPECT_EQ(MemberAt(1).contribution, 0.0f);

    info.SetMemberPosition(2, 12, 1);
    EXPECT_EQ(MemberAt(1).positionTitle, "Captain");
    // Account 1 and character 12 both exist but belong to different members, so position 9 goes to
    // neither.
    info.SetMemberPosition(1, 12, 9);
    EXPECT_EQ(MemberAt(1).positionId, 1) << "both ids must match";
}

TEST_F(GuildRecord, UpdateCharNameReplacesOnlyPlaceholders)
{
    // Message 581 serves as the placeholder name. UpdateCharName replaces it, or an empty name,
    // and leaves "Known" alone.
    const std::string nameless = GetMsgString(581);
    info.SetMasterCharId(12);
    info.AddMember(GuildMemberRecord(1, 11, ""));
    info.AddMember(GuildMemberRecord(2, 12, nameless));
    info.AddMember(GuildMemberRecord(3, 13, "Known"));
    info.AddExpelledMember({ 14, nameless, "spam" });
    for (const auto& [charId, name] : std::vector<std::pair<int, std::string>> {
             { 11, "Eleven" }, { 12, "Twelve" }, { 13, "Other" }, { 14, "Fourteen" } }) {
        info.UpdateCharName(charId, name);
    }
    EXPECT_EQ(MemberAt(0).name, "Eleven");
    EXPECT_EQ(MemberAt(1).name, "Twelve");
    EXPECT_EQ(MemberAt(2).name, "Known");
    EXPECT_EQ(info.m_expelled.front().name, "Fourteen");
    // Character 12 was set as master above, so its name reaches the master name too.
    EXPECT_EQ(info.m_masterName, "Twelve");
    // One for each call, also for 13, whose name did not change.
    EXPECT_EQ(s_guildPageInvalidations, 4);
}

TEST_F(GuildRecord, RemovalsAndStateChangesRefreshAsDocumented)
{
    info.AddMember(GuildMemberRecord(1, 11, "a"));
    info.AddMember(GuildMemberRecord(2, 12, "b"));
    EXPECT_FALSE(info.RemoveMember(99));
    // Names are compared with letter case, and a removal that finds nobody causes no refresh.
    EXPECT_FALSE(info.RemoveMemberByName("A"));
    EXPECT_EQ(s_guildRefreshes, 0);

    info.UpdateMemberState(1, 11, -2, 5, 6);
    EXPECT_EQ(MemberAt(0).sex, -2);
    EXPECT_EQ(MemberAt(0).head, 5);
    EXPECT_EQ(info.m_onlineMemberCount, 1);
    info.SetMemberStateByAccount(2, 1);
    EXPECT_EQ(info.m_onlineMemberCount, 2);
    // A wrong count set by hand, to show that the next call counts the members anew instead of
    // adjusting the old number.
    info.m_onlineMemberCount = 7;
    info.UpdateMemberState(1, 99, 0, 0, 0);
    EXPECT_EQ(info.m_onlineMemberCount, 2) << "a non-member still recounts";
    // Two UpdateMemberState calls and one SetMemberStateByAccount, with the call for the
    // non-member included; AddMember gave none.
    EXPECT_EQ(s_guildRefreshes, 3);

    EXPECT_TRUE(info.RemoveMember(11));
    EXPECT_TRUE(info.RemoveMemberByName("b"));
    EXPECT_TRUE(info.m_members.empty());
    EXPECT_EQ(s_guildRefreshes, 5);

    // The second value is the kind of relation: 0 makes a guild allied, 1 does not. RemoveRelation
    // needs both the guild id and the kind to match.
    info.m_relations = { { 5, 0, "ally" }, { 6, 1, "foe" }, { 7, 0, "ally2" } };
    EXPECT_EQ(info.CountRelations(0), 2);
    EXPECT_TRUE(info.IsAlliedGuild(5));
    EXPECT_FALSE(info.IsAlliedGuild(6));
    info.RemoveRelation(5, 1);
    EXPECT_EQ(s_guildRefreshes, 5) << "nothing removed, no refresh";
    info.RemoveRelation(5, 0);
    EXPECT_FALSE(info.IsAlliedGuild(5));
    EXPECT_EQ(s_guildRefreshes, 6);
}

TEST_F(GuildRecord, ActorsFollowMembershipOnlyWhileTheWorldExists)
{
    info.m_guildId = 77;
    info.AddMember(GuildMemberRecord(1, 11, "a"));
    info.RemoveMember(11);
    // Adding a member gives the actor the guild's id, 77, and removing the member sets it back to
    // 0.
    EXPECT_EQ(s_actorGuildIds, (std::vector<std::pair<int, int>> { { 11, 77 }, { 11, 0 } }));
    // With empty hooks neither AddMember nor Clear can report anything, so the list keeps its two
    // entries.
    SetGuildHooks({});
    info.AddMember(GuildMemberRecord(2, 12, "b"));
    info.Clear();
    EXPECT_EQ(s_actorGuildIds.size(), 2u);
    EXPECT_EQ(s_ownActorClears, 0);
}

TEST_F(GuildRecord, ClearKeepsOnlineCountAndMasterId)
{
    info.m_guildId = 77;
    info.m_guildName = "Guild";
    info.m_onlineMemberCount = 4;
    info.m_pageAccess = 0x93;
    info.m_requestFlags.fill(1);
    info.SetMasterCharId(1001);
    EXPECT_EQ(info.m_isMaster, 1);
    info.SetMasterCharId(1002);
    EXPECT_EQ(info.m_isMaster, 0);
    // The call above left this at 0, so it is set by hand to make the check after Clear mean
    // something.
    info.m_isMaster = 1;
    info.AddMember(GuildMemberRecord(1, 11, "a"));
    info.AddAgitId(3);
    info.m_positionNames[1] = "x";
    info.m_pendingPositions[1] = {};
    info.Clear();
    EXPECT_EQ(info.m_guildId, 0);
    EXPECT_EQ(info.m_guildName, "");
    EXPECT_EQ(info.m_pageAccess, -1);
    EXPECT_EQ(info.m_requestFlags, (std::array<int, 5> {}));
    EXPECT_EQ(info.m_isMaster, 0);
    EXPECT_TRUE(info.m_members.empty());
    EXPECT_TRUE(info.m_positionNames.empty());
    EXPECT_TRUE(info.m_pendingPositions.empty());
    EXPECT_EQ(info.GetAgitCount(), 0);
    EXPECT_EQ(info.m_onlineMemberCount, 4);
    EXPECT_EQ(info.m_masterCharId, 1002);
    EXPECT_EQ(s_ownActorClears, 1);
}

TEST_F(GuildRecord, AgitIdsAndPositions)
{
    for (const int id : { 3, 5, 3, 7 }) {
        info.AddAgitId(id);
    }
    EXPECT_EQ(info.m_agitIds, (std::vector<int> { 3, 5, 7 }));
    // Pushed directly, since AddAgitId drops duplicates. RemoveAgitId then takes out only the
    // first 5 and keeps the order of the rest.
    info.m_agitIds.push_back(5);
    info.RemoveAgitId(5);
    EXPECT_EQ(info.m_agitIds, (std::vector<int> { 3, 7, 5 }));
    EXPECT_EQ(info.GetAgitId(2), 5);
    // An index past the end or below zero gives 0 instead of a read outside the list.
    EXPECT_EQ(info.GetAgitId(3), 0);
    EXPECT_EQ(info.GetAgitId(-1), 0);
    info.ClearAuxList();
    EXPECT_EQ(info.GetAgitCount(), 0);

    info.m_positions = { { 0, 0, "Master", 1, 1, 0, 1 }, { 1, 1, "Old", 0, 0, 0, 0 } };
    // The second value picks the row, and the rest is taken over from the argument, so rankOrder
    // becomes 9. Id 5 matches no row and adds none.
    info.UpdatePosition({ 9, 1, "New", 1, 0, 10, 1 });
    info.UpdatePosition({ 9, 5, "Missing", 1, 0, 10, 1 });
    ASSERT_EQ(info.m_positions.size(), 2u);
    EXPECT_EQ(info.m_positions.back().title, "New");
    EXPECT_EQ(info.m_positions.back().rankOrder, 9);
    EXPECT_EQ(info.m_positions.back().tributePercent, 10);
}

} // namespace
