/*
 * Checks how the client state keeps its skill records: the own, guild, homunculus and mercenary
 * lists, the skill tree's tabs and the extra list for skills outside them. Tests fill the lists
 * directly or through the update calls, then look at the stored records, the chosen use levels and
 * the redraw requests sent to the windows. Those requests are recorded as text through the hooks,
 * so their order is compared too. Lua scripts set up for a single test answer whether a level can
 * be chosen and which jobs the skill tree inherits from.
 */
#include "clientstatetesthooks.h"
#include "support/statelua.h"

#include "gamedata/luabridge.h"
#include "state/clientstate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

SSkillInfo SkillListsRecord(int id, int level = 1, int type = 0)
{
    SSkillInfo record;
    // This is the leading flag that decides whether a record found in no list may be added to the
    // extra list. Tests that need it unset clear it afterwards.
    record.m_valid = 1;
    record.m_skillId = id;
    record.m_level = level;
    record.m_type = type;
    return record;
}

// Records the skill windows' redraw requests as "skill <window> <message>".
SClientStateHooks SkillListsHooks(SRecordedNotices& notices)
{
    // Starts from the recorder's own hooks and replaces just notifyWindow, so notices sent another
    // way, such as "wnd 159 23 0", land in the same log and keep their order.
    SClientStateHooks hooks = notices.Hooks();
    hooks.notifyWindow = [](EStateWindow window, int message, int) {
        SRecordedNotices::Record("skill " + std::to_string(static_cast<int>(window)) + " " + std::to_string(message));
    };
    return hooks;
}

std::string SkillWnd(EStateWindow window)
{
    // Must match the text built in SkillListsHooks. 23 is the message number expected for a
    // redraw.
    return "skill " + std::to_string(static_cast<int>(window)) + " 23";
}

// Makes 28 the one skill whose use level can be chosen. The merge test uses 29 as its counterpart.
constexpr const char* kChoosableSkillScript = "function IsLevelUseSkill(id) return id == 28 end\n";

TEST(SkillLists, LookUpByIdRange)
{
    CClientState state;
    // The different levels show which list answered. Ids on both sides of a border are used: 10019
    // is looked up in the guild list but 10020 in the own list, and 8044 in the homunculus list
    // but 8045 in the own list again.
    state.m_guildSkillList.push_back(SkillListsRecord(10019, 1));
    state.m_skillInfoList.push_back(SkillListsRecord(10020, 2));
    state.m_skillInfoList.push_back(SkillListsRecord(8045, 3));
    state.m_mercSkillList.push_back(SkillListsRecord(8400, 4));
    state.m_homunSkillList.push_back(SkillListsRecord(8044, 5));
    const struct {
        int id;
        int level;
    } cases[] = { { 10019, 1 }, { 10020, 2 }, { 8045, 3 }, { 8400, 4 }, { 8044, 5 } };
    for (const auto& c : cases) {
        EXPECT_EQ(state.GetSkillInfo(c.id).m_level, c.level) << c.id;
    }
    EXPECT_EQ(state.GetSkillInfo(10000).m_skillId, -1); // a guild id the guild list lacks
    EXPECT_EQ(state.GetSkillInfo(8201).m_skillId, -1);
    EXPECT_EQ(state.GetHomunSkillInfoAt(0).m_skillId, 8044);
    // An index past the end or below zero gives a record with id -1 instead of reading outside the
    // list. For the one-entry guild list, index 1 is already past the end.
    EXPECT_EQ(state.GetHomunSkillInfoAt(99).m_skillId, -1);
    EXPECT_EQ(state.GetMercSkillInfoAt(-1).m_skillId, -1);
    EXPECT_EQ(state.GetGuildSkillInfoAt(1).m_skillId, -1);

    // The use levels live in two tables indexed by skill, which need their size before a level is
    // set. GetAnySkillUseLevel chooses between them by id: 28 comes from the first and 8001 from
    // the second.
    state.m_skillUseLevels.assign(5253, 0);
    state.m_skillUseLevels8000.assign(45, 0);
    state.SetSkillUseLevel(28, 6);
    state.SetSkillUseLevel8000(8001, 2);
    EXPECT_EQ(state.GetAnySkillUseLevel(28), 6);
    EXPECT_EQ(state.GetAnySkillUseLevel(8001), 2);
}

TEST(SkillLists, UpdatesCopyValuesAndTargetTypeAsNamed)
{
    SRecordedNotices notices;
    SetClientStateHooks(SkillListsHooks(notices));
    CClientState state;
    SSkillInfo record = SkillListsRecord(10002, 1, 4);
    // True means the record was new to the list and false that a listed one was updated, which is
    // why the second call returns false and the size stays 1.
    EXPECT_TRUE(state.UpdateGuildSkillInfo(record));
    record.m_level = 3;
    record.m_spCost = 30;
    record.m_range = 9;
    record.m_upgradable = 1;
    record.m_type = 16;
    EXPECT_FALSE(state.UpdateGuildSkillInfo(record));
    const SSkillInfo guild = state.GetGuildSkillInfo(10002);
    EXPECT_EQ(guild.m_level, 3);
    EXPECT_EQ(guild.m_spCost, 30);
    EXPECT_EQ(guild.m_range, 9);
    EXPECT_EQ(guild.m_upgradable, 1);
    // The guild update copies level, cost, range and the upgradable mark but leaves the type at 4,
    // although the record came with 16.
    EXPECT_EQ(guild.m_type, 4);
    EXPECT_EQ(state.m_guildSkillList.size(), 1u);

    state.UpdateHomunSkillInfo(SkillListsRecord(8001, 1, 4), false);
    // The last argument asks for the redraw. Of these two calls just this one passes true, so one
    // pair of requests is expected; the guild updates above added none to the log. Unlike the
    // guild update, this one takes the new type.
    state.UpdateHomunSkillInfo(SkillListsRecord(8001, 2, 16), true);
    EXPECT_EQ(state.GetSkillInfo8000(8001).m_type, 16);
    EXPECT_EQ(notices.log,
        (std::vector<std::string> { SkillWnd(EStateWindow::HomunSkillList), SkillWnd(EStateWindow::SharedSkillList) }));
    notices.log.clear();
    state.UpdateMercSkillInfo(SkillListsRecord(8201, 1, 4), true);
    state.UpdateMercSkillInfo(SkillListsRecord(8201, 2, 16), false);
    EXPECT_EQ(state.GetSkillInfo8200(8201).m_type, 16);
    EXPECT_EQ(notices.log,
        (std::vector<std::string> { SkillWnd(EStateWindow::MercSkillList), SkillWnd(EStateWindow::SharedSkillList) }));
    notices.log.clear();

    state.UpdateSkillInfo(SkillListsRecord(5, 1, 4), false);
    // The keep-type variant takes level 2 but leaves type 4. The plain update after it does set
    // 16, and as the one call with true it also causes the three notices.
    state.UpdateSkillInfoKeepType(SkillListsRecord(5, 2, 16), false);
    EXPECT_EQ(state.GetSkillInfoGeneral(5).m_type, 4);
    EXPECT_EQ(state.GetSkillInfoGeneral(5).m_level, 2);
    state.UpdateSkillInfo(SkillListsRecord(5, 3, 16), true);
    EXPECT_EQ(state.GetSkillInfoGeneral(5).m_type, 16);
    EXPECT_EQ(notices.log,
        (std::vector<std::string> {
            SkillWnd(EStateWindow::SkillList), SkillWnd(EStateWindow::SharedSkillList), "wnd 159 23 0" }));
}

TEST(SkillLists, MergeIntoTreeClampsTheChosenUseLevel)
{
    CClientState state;
    ScopedStateMainLua lua(state, kChoosableSkillScript);
    ASSERT_EQ(lua.Error(), "");
    state.m_skillUseLevels.assign(5253, 0);
    struct Case {
        int skill;
        int received;
        int chosen;
        int expected;
    };
    // The chosen level is capped by the received one: received 7 turns 9 into 7, leaves 5 alone
    // and replaces 0 with 7. Received 0 must not act as a cap, or the 9 would be lost.
    const Case cases[] = {
        { 28, 7, 9, 7 }, // a higher chosen level falls to what the skill has
        { 28, 7, 5, 5 }, // a lower one stays
        { 28, 7, 0, 7 }, // none chosen: the received level
        { 28, 0, 9, 9 }, // a level-0 record changes nothing
        { 29, 7, 9, 9 }, // a skill whose level cannot be chosen
    };
    for (const Case& c : cases) {
        // The skill has to be in a tab before the merge. Otherwise the record would go to the
        // extra list, which is checked to stay empty.
        state.m_skillTreeLists[1] = { SkillListsRecord(c.skill, 1) };
        state.SetSkillUseLevel(c.skill, c.chosen);
        state.MergeSkillIntoTree(SkillListsRecord(c.skill, c.received, 4), false);
        EXPECT_EQ(state.GetSkillUseLevel(c.skill), c.expected) << c.skill << " " << c.received << " " << c.chosen;
        EXPECT_EQ(state.m_skillTreeLists[1].front().m_type, 4); // the tab took the whole record
        EXPECT_TRUE(state.m_extraSkillList.empty());
    }

    // Not in a tab: a set leading flag places it in the extra list, outside the tree's cells.
    SSkillInfo outside = SkillListsRecord(28, 7);
    outside.m_cell = 12;
    outside.m_maxLevel = 10;
    state.SetSkillUseLevel(28, 9);
    state.MergeSkillIntoTree(outside, false);
    ASSERT_EQ(state.m_extraSkillList.size(), 1u);
    EXPECT_EQ(state.m_extraSkillList.front().m_cell, -1);
    EXPECT_EQ(state.m_extraSkillList.front().m_maxLevel, 0);
    EXPECT_EQ(state.GetSkillUseLevel(28), 7);
    // Without the leading flag an unlisted skill is dropped, so the list keeps its one record.
    outside.m_valid = 0;
    outside.m_skillId = 30;
    state.MergeSkillIntoTree(outside, false);
    EXPECT_EQ(state.m_extraSkillList.size(), 1u);

    // The extra list's own update copies the values into a listed record.
    SSkillInfo extra = SkillListsRecord(28, 4, 16);
    extra.m_valid = 0;
    state.UpdateExtraSkillInfo(extra, false);
    EXPECT_EQ(state.m_extraSkillList.front().m_level, 4);
    EXPECT_EQ(state.m_extraSkillList.front().m_type, 16);
    EXPECT_EQ(state.m_extraSkillList.front().m_cell, -1);
    extra.m_skillId = 32;
    state.UpdateExtraSkillInfo(extra, false); // not listed and no leading flag
    EXPECT_EQ(state.m_extraSkillList.size(), 1u);

    // The own list takes the record after the tree.
    state.UpdateSkillInfo(SkillListsRecord(31, 2), false);
    EXPECT_EQ(state.GetSkillInfoGeneral(31).m_level, 2);
    EXPECT_EQ(state.m_extraSkillList.back().m_skillId, 31);
}

TEST(SkillLists, RemoveMovesTabSkillsAndDropsOthers)
{
    SRecordedNotices notices;
    SetClientStateHooks(SkillListsHooks(notices));
    CClientState state;
    state.m_skillTreeLists[2] = { SkillListsRecord(40, 1), SkillListsRecord(41, 5) };
    // Has to run while the tab still holds level 1. The entry carries just the granted 5, so the
    // level to return to can come from nowhere but the listed record.
    state.NoteSkillRange(SSkillEntry { 40, 5 }); // granted at 5 over the learnt 1
    state.m_skillTreeLists[2].front().m_level = 5;
    const SSkillInfo* kept = &state.m_skillTreeLists[2].back();
    // Removing a skill that is in a tab doesn't erase it: the record goes to the end of the tab
    // with its learnt level 1, so 41 is now in front.
    state.RemoveSkill(40);
    ASSERT_EQ(state.m_skillTreeLists[2].size(), 2u);
    EXPECT_EQ(state.m_skillTreeLists[2].back().m_skillId, 40);
    EXPECT_EQ(state.m_skillTreeLists[2].back().m_level, 1);
    // Compares addresses, not values. The container must keep its elements in place when 40 is
    // moved behind 41, since pointers to records are held across calls.
    EXPECT_EQ(state.FindSkillTreeEntry(41), kept); // records never move while listed

    notices.log.clear();
    state.m_skillInfoList = { SkillListsRecord(50) };
    state.RemoveSkill(50); // own list only: no window hears of it
    EXPECT_TRUE(state.m_skillInfoList.empty());
    EXPECT_TRUE(notices.log.empty());
    state.m_skillInfoList = { SkillListsRecord(51) };
    state.m_extraSkillList = { SkillListsRecord(51) };
    // Here the skill is also in the extra list, which the windows show, so the removal asks for
    // redraws, unlike the removal of 50.
    state.RemoveSkill(51);
    EXPECT_TRUE(state.m_skillInfoList.empty());
    EXPECT_TRUE(state.m_extraSkillList.empty());
    EXPECT_EQ(notices.log,
        (std::vector<std::string> {
            SkillWnd(EStateWindow::SkillList), SkillWnd(EStateWindow::SharedSkillList), "wnd 159 23 0" }));
}

// The skill-tree script's inheritance steps of the test jobs, and the calls it receives.
constexpr const char* kSkillTreeScript = R"(
JobInheritTable = { [1] = 0, [2] = 4240, [3] = 7, [4] = 4054, [5] = 4220, [6] = 9 }
JOB_INHERIT_LIST2 = {}
steps = 5
calls = {}
function GetInheritJob(job) return steps end
function InitSkillTreeView(job, flag) calls[#calls + 1] = job .. ":" .. flag end
)";

// Returns the recorded InitSkillTreeView calls as "job:flag" words and then empties the script's
// list, so each use sees the calls made since the last one.
std::string SkillTreeCalls(CClientState& state)
{
    lua_State* lua = state.m_luaBridge->GetState();
    luaL_dostring(lua, "return table.concat(calls, ' ')");
    // The text is copied before the stack is cleared, because Lua may free a string once it is no
    // longer on the stack.
    std::string calls = lua_tostring(lua, -1);
    lua_settop(lua, 0);
    luaL_dostring(lua, "calls = {}");
    return calls;
}

TEST(SkillLists, BuildSkillTreeViewWalksTheInheritanceSteps)
{
    CClientState state;
    ScopedStateMainLua lua(state, kSkillTreeScript);
    ASSERT_EQ(lua.Error(), "");
    state.m_skillTreeLists[0] = { SkillListsRecord(1) };
    state.m_extraSkillList = { SkillListsRecord(2) };
    // With steps at 5 the walk runs from entry 5 down to entry 1. Entry 6 isn't visited itself: it
    // gives entry 5 a next job other than 0, so the flag 0 of 4220 comes from that job and not
    // from the rule for a next job of 0.
    state.BuildSkillTreeView();
    // Both lists are emptied before the script fills the view, so records of an earlier job don't
    // remain.
    EXPECT_TRUE(state.m_skillTreeLists[0].empty());
    EXPECT_TRUE(state.m_extraSkillList.empty());
    // From the last step down: 4220 never has a tab flag, 4054-set jobs and 4239..4242 take
    // 2, other jobs 1, and job 0 none.
    EXPECT_EQ(SkillTreeCalls(state), "4220:0 4054:2 7:1 4240:2 0:0");

    // A step whose next step is job 0 has no tab flag.
    luaL_dostring(state.m_luaBridge->GetState(), "steps = 1; JobInheritTable = { [1] = 7, [2] = 0 }");
    state.BuildSkillTreeView();
    EXPECT_EQ(SkillTreeCalls(state), "7:0");

    // A script that does not know the job leaves the lists as they are.
    state.m_skillTreeLists[0] = { SkillListsRecord(1) };
    // A negative count and a missing function must both return before the lists are cleared; the
    // record put in tab 0 just above is still there after both.
    luaL_dostring(state.m_luaBridge->GetState(), "steps = -1");
    state.BuildSkillTreeView();
    {
        CLuaErrorBoxMute mute;
        luaL_dostring(state.m_luaBridge->GetState(), "GetInheritJob = nil");
        state.BuildSkillTreeView();
    }
    EXPECT_EQ(state.m_skillTreeLists[0].size(), 1u);
    EXPECT_EQ(SkillTreeCalls(state), "");

    // A broken script's step count is cut.
    luaL_dostring(state.m_luaBridge->GetState(),
        "function GetInheritJob(job) return 1000000000 end; JobInheritTable = {}; n = 0; "
        "function InitSkillTreeView() n = n + 1 end");
    state.BuildSkillTreeView();
    EXPECT_EQ(state.m_luaBridge->GetGlobalNumber("n"), CClientState::kMaxInheritSteps);
}

} // namespace
