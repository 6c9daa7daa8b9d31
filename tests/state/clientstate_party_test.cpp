/*
 * Drives the party, friend, skill, window-position and id lists of CClientState and compares the
 * stored entries and a text log of what was sent. The Party fixture installs recording hooks.
 * Tests that need actors put an SFakeWorld on top, whose hooks answer from its actor map and write
 * to the same log. Recorder and world are reached through static pointers, so one of each can be
 * in use at a time. Most logs are compared as whole vectors, so an extra notice or another order
 * fails a test.
 */
#include "clientstatetesthooks.h"
#include "gamedata/serverlistlimits.h"
#include "state/clientstate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// A game mode whose world holds actors by account id, each with the effects it carries.
struct SFakeWorld {
    // The hooks below are lambdas without captures, so they find the installed world through this
    // static pointer.
    static SFakeWorld*& Current()
    {
        static SFakeWorld* current = nullptr;
        return current;
    }

    // An id without an entry is an actor outside the world; an entry with an empty set is an actor
    // that is present but carries no effect. The hooks answer differently for the two.
    std::map<int, std::set<int>> actors;
    std::vector<std::string> whispers;

    // Starts from the recorder's hooks, so window notices stay in the log, and then replaces the
    // set installed by SetUp. The hooks use Current() unchecked, so the world has to live as long
    // as they can be called.
    void Install(SRecordedNotices& notices)
    {
        Current() = this;
        SClientStateHooks hooks = notices.Hooks();
        hooks.hasGameMode = [] { return true; };
        hooks.worldHasActors = [] { return !Current()->actors.empty(); };
        hooks.anyActorHasEffect = [](int aid, int effect) {
            auto it = Current()->actors.find(aid);
            return it != Current()->actors.end() && it->second.count(effect) != 0;
        };
        // Gives -1 for an absent actor, otherwise 0 or 1, the count of the effect in a set.
        hooks.gameActorEffect = [](int aid, int effect) {
            auto it = Current()->actors.find(aid);
            return it == Current()->actors.end() ? -1 : static_cast<int>(it->second.count(effect));
        };
        // The log line holds only the actor and the message, so the expected texts say nothing
        // about the effect. Message 109 also takes the effect out of the set, which keeps later
        // effect queries in step with what was sent.
        hooks.sendActorMsg = [](int aid, int message, int effect, int, int) {
            SRecordedNotices::Record("actor " + std::to_string(aid) + " " + std::to_string(message));
            if (message == 109) {
                Current()->actors[aid].erase(effect);
            }
        };
        hooks.launchActorEffect = [](int aid, int effect) {
            SRecordedNotices::Record("launch " + std::to_string(aid) + " " + std::to_string(effect));
            // Storing the effect is what lets a second add of the same member see it and launch
            // nothing.
            Current()->actors[aid].insert(effect);
        };
        hooks.setChatText = [](std::string_view text) { SRecordedNotices::Record("chat " + std::string(text)); };
        hooks.sendModeTextMsg = [](int message, std::string_view name) {
            SRecordedNotices::Record("mode " + std::to_string(message) + " " + std::string(name));
        };
        SetClientStateHooks(hooks);
    }
};

// The character id is the account id plus 1000, so a test can tell which of the two a list is
// keyed by: gid 1002 belongs to account 2.
SMemberInfo Member(int aid, std::string name, std::string map = "harbor.gat")
{
    SMemberInfo member;
    member.m_valid = 1;
    member.m_aid = aid;
    member.m_gid = aid + 1000;
    member.m_name = std::move(name);
    member.m_mapName = std::move(map);
    return member;
}

class Party : public ::testing::Test {
protected:
    void SetUp() override { SetClientStateHooks(notices.Hooks()); }

    // Declared before the state, so it is destroyed after it; its destructor then resets the
    // hooks.
    SRecordedNotices notices;
    CClientState state;
};

TEST(PartyColor, ByPosition)
{
    struct Case {
        int position;
        std::uint32_t color;
    };
    // Position 15 repeats the colour of position 3, and both 16 and -1 lie outside the table and
    // give the fallback 0xFF323232.
    for (const Case& c : std::vector<Case> { { 0, 0xFF0A3278 }, { 3, 0xFF780000 }, { 14, 0xFF320032 },
             { 15, 0xFF780000 }, { 16, 0xFF323232 }, { -1, 0xFF323232 } }) {
        EXPECT_EQ(CClientState::GetPartyColor(c.position), c.color) << c.position;
    }
}

TEST_F(Party, MembersAreKeptByNameWithTheirMapAsWorldFile)
{
    struct Case {
        const char* map;
        const char* stored;
    };
    // Only a final ".gat" with something before it becomes ".rsw", in either case: "ab.GAT" gives
    // "ab.rsw", while ".gat" and "a.gat.bak" stay as they are.
    for (const Case& c : std::vector<Case> { { "abcde", "abcde" }, { "abc", "abc" }, { "abcd", "abcd" },
             { "abcd.gat", "abcd.rsw" }, { "ab.GAT", "ab.rsw" }, { ".gat", ".gat" }, { "abcd.rsw", "abcd.rsw" },
             { "a.gat.bak", "a.gat.bak" }, { "abcd.gnd", "abcd.gnd" } }) {
        // The same name is added on each pass, so nine calls leave one entry. AddPartyMember
        // writes the converted map name back into its argument, which is why a named variable is
        // passed.
        SMemberInfo member = Member(1, "Aki", c.map);
        state.AddPartyMember(member);
        EXPECT_EQ(member.m_mapName, c.stored);
    }
    EXPECT_EQ(state.GetPartyMemberCount(), 1);
    SMemberInfo second = Member(2, "Ben");
    second.m_isOffline = 1;
    state.AddPartyMember(second);
    // A known name updates its entry in place: the count stays 2 and Aki keeps position 0 with its
    // colour, but takes the new role.
    SMemberInfo again = Member(1, "Aki");
    again.m_role = 1;
    state.AddPartyMember(again);
    EXPECT_EQ(state.GetPartyMemberCount(), 2);
    EXPECT_EQ(state.GetOnlinePartyMemberCount(), 1);
    EXPECT_EQ(state.GetPartyMemberAt(0).m_role, 1);
    EXPECT_EQ(state.GetPartyMemberAt(0).m_color, 0xFF0A3278u);
    EXPECT_EQ(state.GetPartyMemberAt(1).m_color, 0xFF007878u);
    // An index one past the end and an unknown name both give an entry whose m_valid is 0, so
    // callers can test that field.
    EXPECT_EQ(state.GetPartyMemberAt(2).m_valid, 0);
    EXPECT_EQ(state.GetPartyMemberByName("Nobody").m_valid, 0);
    EXPECT_EQ(state.GetPartyMemberAidByName("Ben"), 2);

    // The position is kept in 16 bits, so 70000 is stored as 70000 - 65536 = 4464.
    state.SetPartyMemberPos(2, 70000, -3);
    EXPECT_EQ(state.GetPartyMemberByAid(2).m_mapX, static_cast<std::int16_t>(70000));
    EXPECT_EQ(state.GetPartyMemberByAid(2).m_mapY, -3);
}

TEST_F(Party, SeventeenthMemberTakesTheFallbackColour)
{
    // Fills positions 0 to 16; the last is the first one past the coloured positions.
    for (int n = 0; n < 17; ++n) {
        SMemberInfo member = Member(n, "m" + std::to_string(n));
        state.AddPartyMember(member);
    }
    EXPECT_EQ(state.GetPartyMemberAt(16).m_color, 0xFF323232u);
    EXPECT_EQ(state.GetPartyMemberAt(3).m_color, state.GetPartyMemberAt(15).m_color);
}

// One party list or friend list packet at its longest names 1,310 members or 2,730 friends;
// each member gets a window of its own. New ones past the bound are refused, known ones still
// change.
TEST_F(Party, PartyAndFriendListsRefuseNewEntriesPastTheirBound)
{
    // The 2000 names and ids are all distinct, so each call asks for a new entry until the bounds
    // stop the lists growing.
    for (int n = 0; n < 2000; ++n) {
        SMemberInfo member = Member(n, "m" + std::to_string(n));
        state.AddPartyMember(member);
        SMemberInfo partner = Member(n, "f" + std::to_string(n));
        state.AddFriend(partner);
    }
    ASSERT_EQ(state.GetPartyMemberCount(), int(kMaxPartyMembers));
    ASSERT_EQ(state.GetFriendCount(), int(kMaxFriends));
    SMemberInfo again = Member(3, "m3");
    again.m_role = 1;
    state.AddPartyMember(again);
    EXPECT_EQ(state.GetPartyMemberAt(3).m_role, 1);
    // Friends match by character id, here 1003, so the new name lands in the old entry even though
    // the list is full.
    SMemberInfo renamed = Member(3, "renamed");
    state.AddFriend(renamed);
    EXPECT_EQ(state.GetFriendAt(3).m_name, "renamed");
    EXPECT_EQ(state.GetFriendCount(), int(kMaxFriends));
}

TEST_F(Party, ClearingWithoutAGameModeStillEmpties)
{
    SMemberInfo member = Member(1, "Aki");
    state.AddPartyMember(member);
    state.m_isPartyLeader = 1;
    state.m_partyName = "Crew";
    // Without an SFakeWorld no game mode is hooked in, so this call leaves the member in place;
    // ClearPartyList has no such condition.
    state.RemovePartyMemberByName("Aki");
    EXPECT_EQ(state.GetPartyMemberCount(), 1) << "removal needs the game mode";
    state.ClearPartyList();
    EXPECT_EQ(state.GetPartyMemberCount(), 0);
    EXPECT_EQ(state.m_isPartyLeader, 0);
    EXPECT_EQ(state.m_partyName, "");
    EXPECT_TRUE(notices.log.empty());
}

TEST_F(Party, TheMarkerEffectFollowsMembershipInTheWorld)
{
    SFakeWorld world;
    // Actor 1 lacks effect 160, actor 2 already has it, actor 3 never joins the party, and member
    // 4 has no actor. Only member 1 can therefore cause a launch.
    world.actors = { { 1, {} }, { 2, { 160 } }, { 3, {} } };
    world.Install(notices);
    for (int aid : { 1, 2, 4 }) {
        SMemberInfo member = Member(aid, "m" + std::to_string(aid));
        state.AddPartyMember(member);
    }
    SMemberInfo again = Member(1, "m1");
    state.AddPartyMember(again);
    EXPECT_EQ(notices.log, (std::vector<std::string> { "launch 1 160" }));

    notices.log.clear();
    // An unknown name sends nothing, so the log holds just the message for m1.
    state.RemovePartyMemberByName("m9");
    state.RemovePartyMemberByName("m1");
    EXPECT_EQ(notices.log, (std::vector<std::string> { "actor 1 109" }));
    EXPECT_EQ(state.GetPartyMemberCount(), 2);
    notices.log.clear();
    // Members 2 and 4 are left, but 4 has no actor, so one message goes out.
    state.ClearPartyList();
    EXPECT_EQ(notices.log, (std::vector<std::string> { "actor 2 109" }));
}

TEST_F(Party, FriendsAreKeptByCharacterIdAndGreeted)
{
    SFakeWorld world;
    world.Install(notices);
    for (int aid : { 1, 2, 3 }) {
        SMemberInfo member = Member(aid, "f" + std::to_string(aid));
        state.AddFriend(member);
    }
    // Account 2 means character id 1002 again, so this renames the second friend and adds none.
    SMemberInfo renamed = Member(2, "f2b");
    state.AddFriend(renamed);
    EXPECT_EQ(state.GetFriendCount(), 3);
    EXPECT_EQ(state.GetFriendAt(1).m_name, "f2b");
    EXPECT_EQ(state.GetFriendAt(1).m_color, 0xFF007878u);
    EXPECT_EQ(state.GetFriendAt(3).m_valid, 0);

    // Three friends would raise 38 to 41, but the counter stops at 40. Starting from 0 it reaches
    // 3.
    state.m_play.whisperEchoes = 38;
    state.SendGreetingToFriends(nullptr);
    EXPECT_EQ(notices.log,
        (std::vector<std::string> {
            "chat (Hi) *^_^*", "mode 11 f1", "chat (Hi) *^_^*", "mode 11 f2b", "chat (Hi) *^_^*", "mode 11 f3" }));
    EXPECT_EQ(state.m_play.whisperEchoes, 40);
    state.m_play.whisperEchoes = 0;
    state.SendGreetingToFriends("yo");
    EXPECT_EQ(state.m_play.whisperEchoes, 3);
    EXPECT_EQ(notices.log.back(), "mode 11 f3");
    // The first greeting left two lines for each of three friends, at 0 to 5, so index 6 is the
    // first line of the second greeting.
    EXPECT_EQ(notices.log[6], "chat (Hi) yo");

    EXPECT_EQ(state.RemoveFriendByGid(1002), 1);
    EXPECT_EQ(state.RemoveFriendByGid(1002), 0);
}

TEST_F(Party, SmallLists)
{
    // The second number is what FindWindowPos looks for and the third is the m_value it hands
    // back.
    state.m_windowPosList.push_back({ 1, 7, 70 });
    EXPECT_EQ(state.FindWindowPos(7).m_value, 70);
    EXPECT_EQ(state.FindWindowPos(8).m_valid, 0);

    SSkillInfo skill;
    skill.m_skillId = 28;
    skill.m_level = 1;
    skill.m_range = 9;
    EXPECT_TRUE(state.AddOrUpdateSkillInfo(skill));
    // Updating a known skill returns false and takes the new level, but the range stays 9 although
    // 1 was passed.
    skill.m_level = 5;
    skill.m_range = 1;
    EXPECT_FALSE(state.AddOrUpdateSkillInfo(skill));
    EXPECT_EQ(state.GetSkillInfoGeneral(28).m_level, 5);
    EXPECT_EQ(state.GetSkillInfoGeneral(28).m_range, 9);
    EXPECT_EQ(state.GetSkillInfoGeneral(29).m_skillId, -1);

    // The first skill-tree tab that lists a skill holds its learnt level.
    const auto treeSkill = [](int id, int level) {
        SSkillInfo listed;
        listed.m_skillId = id;
        listed.m_level = level;
        return listed;
    };
    // Skill 5 is listed at level 3 in tab 1 and at level 1 in tab 2; the recorded pair (3, 4)
    // starts from tab 1.
    state.m_skillTreeLists[1] = { treeSkill(5, 3) };
    state.m_skillTreeLists[2] = { treeSkill(5, 1), treeSkill(6, 9) };
    // Neither level is above the learnt one, 0 against 3 and 4 against 9, so nothing is recorded.
    state.NoteSkillRange({ 5, 0 });
    state.NoteSkillRange({ 6, 4 });
    EXPECT_TRUE(state.m_skillRangeMap.empty()) << "no rise";
    state.NoteSkillRange({ 5, 4 });
    EXPECT_EQ(state.m_skillRangeMap[5], std::make_pair(3, 4));
    EXPECT_EQ(state.m_skillRangeFlags[5], 1);

    // The list allows duplicates, and RemoveId takes out only the first match: 4, 5, 4 becomes 5,
    // 4. An id that is not listed changes nothing.
    for (int id : { 4, 5, 4 }) {
        state.AddId(id);
    }
    state.RemoveId(4);
    state.RemoveId(9);
    EXPECT_EQ(state.m_idList, (std::list<int> { 5, 4 }));
}

} // namespace
