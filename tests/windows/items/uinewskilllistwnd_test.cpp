// The own skill window: raises with needed skills, kept levels, apply, tabs, hit tests,
// layout, use levels, use and drags.
#include "guildfixture.h"
#include "skilldragview.h"

#include "3dlib/dcbitmap.h"
#include "3dlib/textdc.h"
#include "appbase/clientinfo.h"
#include "gamedata/luabridge.h"
#include "gamedata/mainlua.h"
#include "resource/bitmapres.h"
#include "resource/errorbox.h"
#include "resource/resmgr.h"
#include "support/bmpwriter.h"
#include "support/faketextbackend.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicontrolhooks.h"
#include "ui/lists/uitabcontrol.h"
#include "ui/manager/windowmessages.h"
#include "ui/uicolours.h"
#include "ui/window/uitextbackend.h"
#include "windows/items/uinewskilllistwnd.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Skill 28 has a choosable use level costing 10 points a level; names are "S<id>"; job 7's
// tabs have their own captions.
constexpr const char* kSkillScript = R"(
function GetSkillName(id) return "S" .. id end
function IsLevelUseSkill(id) return id == 28 end
function GetLevelUseSpAmount(id, level) return 10 * level end
function JobSkillTab_GetTabName(job)
  if job == 0 then return "D0", "D1", "D2" end
  return "J" .. job .. "a", "J" .. job .. "b", ""
end
)";

class SkillTreeWnd : public GuildFixture {
protected:
    SkillTreeWnd()
    {
        std::string table;
        // Every entry ends in '#', and entry n reads "m<n>", so a test can tell from a text which
        // message was used: "m1377" is entry 1377. The needed-skill message alone gets a %s,
        // because the window puts a skill name into it.
        for (int id = 0; id < 3700; ++id) {
            table += (id == UINewSkillListWnd::kNeededSkillMsg ? std::string("needs %s") : "m" + std::to_string(id))
                + "#";
        }
        // The table must be on disk before LoadMsgStringTable runs, or the generated texts would
        // not be there to load.
        root.WriteFile("data/msgStringTable.txt", table);
        LoadMsgStringTable();
        EXPECT_TRUE(lua.Open());
        // luaL_dostring returns 0 on success. The stack is emptied afterwards so nothing the
        // script left behind is taken for a later call's result.
        EXPECT_EQ(luaL_dostring(lua.GetState(), kSkillScript), 0);
        lua_settop(lua.GetState(), 0);
        SetMainLuaBridge(&lua);
        g_WindowMgr->RegisterWindowClass(
            UINewSkillListWnd::kWindowId, { [](int) -> UIWindow* { return new UINewSkillListWnd(); } });
        // Each test starts with 3 skill points, so the expected pending points are 3 less the
        // levels raised.
        g_clientState.m_own.m_param12 = 3;
        g_clientState.m_skillUseLevels.assign(3000, 0);
    }
    ~SkillTreeWnd() override
    {
        // All of this is global state that the tests write to. A new test that changes another
        // global has to reset it here or at its own end, as the job and service type tests do.
        for (auto& list : g_clientState.m_skillTreeLists) {
            list.clear();
        }
        g_clientState.m_extraSkillList.clear();
        g_clientState.m_skillRangeMap.clear();
        g_clientState.m_skillRangeFlags.clear();
        g_clientState.m_own.m_param12 = 0;
        g_clientState.m_isSimpleSkillWnd = 0;
        g_clientState.m_bShowSkillDescript = 0;
        g_clientState.m_skillUseLevels.clear();
        g_clientState.SetKeyedValue(4, 0);
        g_clientState.SetKeyedValue(5, 0);
        g_clientState.SetKeyedValue(7, 0);
        SetReplayPlaying(false);
        // The destructor's body runs before the members are destroyed, so the global bridge
        // pointer is cleared while lua still exists.
        SetMainLuaBridge(nullptr);
    }

    // A tree skill of a tab: active, upgradable, with its cell, level, limit and needs.
    static SSkillInfo& AddTreeSkill(
        int tab, int id, int cell, int level, int raisable, std::vector<SNeededSkill> needed = {}, int type = 1)
    {
        // Type 1 is an active skill and type 0 a passive one. A raisable of 0 makes the window
        // refuse a raise even with points left, and each needed entry is a skill id followed by
        // the level it must have.
        SSkillInfo skill;
        skill.m_valid = 1;
        skill.m_skillId = id;
        skill.m_type = type;
        skill.m_level = level;
        skill.m_spCost = 5;
        skill.m_upgradable = 1;
        skill.m_idName = "SK_" + std::to_string(id);
        skill.m_cell = cell;
        skill.m_maxLevel = 10;
        skill.m_raisable = raisable;
        skill.m_neededSkills = std::move(needed);
        // The result refers to the stored skill, so a test can still change it after adding it, as
        // the kept level test does with its granted skill.
        return g_clientState.m_skillTreeLists[std::size_t(tab)].emplace_back(std::move(skill));
    }

    UINewSkillListWnd& Open()
    {
        auto* window = dynamic_cast<UINewSkillListWnd*>(g_WindowMgr->MakeWindow(UINewSkillListWnd::kWindowId));
        EXPECT_NE(window, nullptr);
        return *window;
    }

    // Hovers the tree cell and clicks it, as the player raises a skill.
    static void ClickCell(UINewSkillListWnd& window, int cell)
    {
        // Cells are 68 pixels wide and 56 high, seven to a row, and the point lies inside the
        // cell's icon. Cell 9 is column 2 of row 1, giving x 80 + 136 = 216 and y 50 + 56 = 106.
        // This holds only while the tree is not scrolled.
        const int x = 80 + 68 * (cell % 7);
        const int y = 50 + 56 * (cell / 7);
        window.OnMouseHover(x, y);
        window.OnLBtnUp(x, y);
    }

    std::vector<std::intptr_t> RaisedIds() const
    {
        std::vector<std::intptr_t> ids;
        // One message is sent for each level raised, so an id appears as often as its skill gained
        // levels.
        for (const SSocialModeMsg& sent : ModeMsgs(UINewSkillListWnd::kRaiseSkillModeMsg)) {
            ids.push_back(sent.value1);
        }
        return ids;
    }

    CLuaBridge lua;
};

TEST_F(SkillTreeWnd, TreeRaiseTakesTheNeededSkillsAlong)
{
    // Skill 5 needs skill 6 at level 3, and skill 6 stands at 1. The click therefore takes two
    // levels of skill 6 and one of skill 5, which uses up all 3 points.
    AddTreeSkill(0, 5, 0, 0, 1, { { 6, 3 } });
    AddTreeSkill(0, 6, 1, 1, 1);
    auto& window = Open();
    ClickCell(window, 0);
    EXPECT_EQ(window.FindSkillById(5, true).m_level, 1);
    EXPECT_EQ(window.FindSkillById(6, true).m_level, 3);
    EXPECT_EQ(window.GetPendingPoints(), 0);
    EXPECT_TRUE(window.HasPendingChanges());
    EXPECT_EQ(window.GetPendingList(), (std::vector<UINewSkillListWnd::SSkillLevel> { { 5, 1 }, { 6, 3 } }));
    // The client state's lists keep what the server knows.
    EXPECT_EQ(g_clientState.m_skillTreeLists[0].front().m_level, 0);
}

TEST_F(SkillTreeWnd, ANeededSkillThatCannotBeRaisedStopsTheRaise)
{
    AddTreeSkill(0, 5, 0, 0, 1, { { 6, 3 } });
    // The raisable value of 0 is what blocks this skill; there are points enough for the two
    // levels it lacks.
    AddTreeSkill(0, 6, 1, 1, 0);
    auto& window = Open();
    ClickCell(window, 0);
    EXPECT_EQ(ChatLines(), std::vector<std::string> { "needs S6" });
    EXPECT_FALSE(window.HasPendingChanges());
    // The skill itself, first in the needed list, was raised before the refusal.
    EXPECT_EQ(window.FindSkillById(5, true).m_level, 1);
    EXPECT_EQ(window.FindSkillById(6, true).m_level, 1);
    // Only the one level of skill 5 was paid for: 3 - 1 = 2.
    EXPECT_EQ(window.GetPendingPoints(), 2);
}

TEST_F(SkillTreeWnd, APinnedDisplayOrNoPointsRefuseRaises)
{
    AddTreeSkill(0, 5, 0, 0, 1);
    auto& window = Open();
    // A right click on the skill pins the display, and a second one at the same place releases it.
    window.OnRBtnUp(80, 50);
    ASSERT_TRUE(window.IsPinned());
    ClickCell(window, 0);
    EXPECT_FALSE(window.HasPendingChanges());
    window.OnRBtnUp(80, 50);
    EXPECT_FALSE(window.IsPinned());
    g_clientState.m_own.m_param12 = 0;
    // The window works with its own count of points, so it has to be refreshed before the changed
    // client state takes effect.
    window.SendMsg(nullptr, UINewSkillListWnd::kRefreshMsg, 0, 0, 0, 0);
    ClickCell(window, 0);
    EXPECT_FALSE(window.HasPendingChanges());
    EXPECT_EQ(window.FindSkillById(5, true).m_level, 0);
}

TEST_F(SkillTreeWnd, KeptLevelRaisesFromTheBaseAndAppliesTheDifference)
{
    // Learnt at 2, then granted at 5 by the server.
    SSkillInfo& granted = AddTreeSkill(0, 5, 0, 2, 1);
    // The range is noted while the skill still stands at 2, which makes 2 the kept base. Setting
    // the level to 5 first would make 5 the base.
    g_clientState.NoteSkillRange({ 5, 5 });
    granted.m_level = 5;
    auto& window = Open();
    ClickCell(window, 0);
    // The raise counts from the kept base and not from the granted 5, so two clicks give 3 and
    // then 4 and cost two points.
    EXPECT_EQ(window.FindSkillById(5, true).m_level, 3);
    ClickCell(window, 0);
    EXPECT_EQ(window.FindSkillById(5, true).m_level, 4);
    EXPECT_EQ(window.GetPendingPoints(), 1);
    // The answer is queued before the button message, because the box asks for it while that
    // message is being handled.
    answers.push_back(kMsgBoxAnswerYes);
    window.SendMsg(nullptr, kButtonMsg, UINewSkillListWnd::kApplyButtonId, 0, 0, 0);
    // Apply sends the difference to the base, 4 - 2 = 2 raises, rather than anything measured from
    // the granted level 5.
    EXPECT_EQ(RaisedIds(), (std::vector<std::intptr_t> { 5, 5 }));
    // 4 is not the granted level: the entry stays, and the refresh set its flag again.
    int base = 0;
    g_clientState.TakeSkillRangeStart(base, 5, 5);
    EXPECT_EQ(base, 2);
}

TEST_F(SkillTreeWnd, ApplySendsOnlyAfterYes)
{
    AddTreeSkill(0, 5, 0, 0, 1, { { 6, 2 } });
    AddTreeSkill(0, 6, 1, 0, 1);
    auto& window = Open();
    ClickCell(window, 0);
    ASSERT_TRUE(window.HasPendingChanges());
    // Neither another button's answer nor a closed box counts as a yes: nothing is sent, and the
    // pending raise stays for the next try.
    for (const int answer : { 171, kMsgBoxAnswerClosed }) {
        answers.push_back(answer);
        window.SendMsg(nullptr, kButtonMsg, UINewSkillListWnd::kApplyButtonId, 0, 0, 0);
        EXPECT_TRUE(RaisedIds().empty());
        EXPECT_TRUE(window.HasPendingChanges());
    }
    EXPECT_EQ(boxes.back(), "m1377");
    answers.push_back(kMsgBoxAnswerYes);
    window.SendMsg(nullptr, kButtonMsg, UINewSkillListWnd::kApplyButtonId, 0, 0, 0);
    // The clicked skill comes first, then skill 6 once for each of its two levels.
    EXPECT_EQ(RaisedIds(), (std::vector<std::intptr_t> { 5, 6, 6 }));
    EXPECT_FALSE(window.HasPendingChanges());
    // The window is back at the client state's 3 points, since no server reply has changed them in
    // this test.
    EXPECT_EQ(window.GetPendingPoints(), 3);
}

TEST_F(SkillTreeWnd, ListViewAppliesOnlyTheCurrentTab)
{
    g_clientState.m_isSimpleSkillWnd = 1;
    AddTreeSkill(0, 5, 0, 0, 1);
    AddTreeSkill(1, 300, 0, 0, 1);
    auto& window = Open();
    // The first raise button belongs to the first row of the current tab, so the tab is chosen
    // before each press. One raise is made on each tab, which leaves 3 - 2 = 1 point.
    window.SendMsg(nullptr, UINewSkillListWnd::kTabMsg, 0, 0, 0, 0);
    window.SendMsg(nullptr, kButtonMsg, UINewSkillListWnd::kFirstRaiseButtonId, 0, 0, 0);
    window.SendMsg(nullptr, UINewSkillListWnd::kTabMsg, 1, 0, 0, 0);
    ASSERT_EQ(window.GetCurrentTab(), 1);
    window.SendMsg(nullptr, kButtonMsg, UINewSkillListWnd::kFirstRaiseButtonId, 0, 0, 0);
    EXPECT_EQ(window.GetPendingPoints(), 1);
    answers.push_back(kMsgBoxAnswerYes);
    window.SendMsg(nullptr, kButtonMsg, UINewSkillListWnd::kApplyButtonId, 0, 0, 0);
    EXPECT_EQ(RaisedIds(), (std::vector<std::intptr_t> { 300 }));
    // The raise made on tab 0 was not sent and is dropped, so the skill shows its level of 0
    // again.
    EXPECT_EQ(window.FindSkillById(5, true).m_level, 0);
}

TEST_F(SkillTreeWnd, TabJobsMapByTable)
{
    // Each pair is a job and the job whose tab captions it uses. Several jobs can share one, as
    // 4054 and 4096 both give 7, and a job the table does not list, such as 9999, comes back
    // unchanged.
    const std::pair<int, int> cases[] = { { 4054, 7 }, { 4225, 4046 }, { 0, 0 }, { 4001, 0 }, { 4242, 4049 },
        { 4096, 7 }, { 13, 13 }, { 9999, 9999 } };
    for (const auto& [job, tableJob] : cases) {
        EXPECT_EQ(MapSkillTabJob(job), tableJob) << job;
    }
}

TEST_F(SkillTreeWnd, TabsForNonEmptyListsThenTheExtraTab)
{
    g_clientState.m_job = 4054;
    AddTreeSkill(0, 5, 0, 0, 1);
    auto& window = Open();
    UITabControl& tabs = *window.GetTabControl();
    // Only list 0 holds a skill, so there is one job tab and the extra tab, whose caption is
    // message 1093.
    ASSERT_EQ(tabs.GetTabCount(), 2);
    EXPECT_EQ(tabs.GetCaption(0), "J" + std::to_string(MapSkillTabJob(CClientState::GetBaseJob(4054))) + "a");
    EXPECT_EQ(tabs.GetCaption(1), "m1093");
    // After a job change the new job's tab goes behind the extra tab; the others keep theirs.
    AddTreeSkill(2, 2001, 0, 0, 1);
    window.SendMsg(nullptr, UINewSkillListWnd::kJobChangedMsg, 0, 0, 0, 0);
    ASSERT_EQ(tabs.GetTabCount(), 3);
    // The script returns "D2" for job 0 only and an empty third caption for other jobs, so an
    // empty caption falls back to that of job 0.
    EXPECT_EQ(tabs.GetCaption(2), "D2");
    EXPECT_EQ(tabs.GetCaption(1), "m1093");
    // The fixture's destructor does not reset the job, so the test does it here.
    g_clientState.m_job = 0;
}

TEST_F(SkillTreeWnd, AnEmptyTabIsRefused)
{
    AddTreeSkill(0, 5, 0, 0, 1);
    AddTreeSkill(1, 300, 0, 0, 1);
    auto& window = Open();
    // The list is emptied only after opening, so its tab exists but has nothing to show. The
    // refusal must also hold in the tab control, or the marked tab and the shown list would
    // differ.
    g_clientState.m_skillTreeLists[0].clear();
    window.SendMsg(nullptr, UINewSkillListWnd::kRefreshMsg, 0, 0, 0, 0);
    window.SendMsg(nullptr, UINewSkillListWnd::kTabMsg, 0, 0, 0, 0);
    EXPECT_EQ(window.GetCurrentTab(), 1);
    EXPECT_EQ(window.GetTabControl()->GetSelectedTab(), 1);
}

TEST_F(SkillTreeWnd, TreeHitTests)
{
    auto& window = Open();
    // No skills are added, so the result depends on the position alone. Row 1 starts at y 44 + 56
    // = 100, which gives index 7, and column 6 starts at x 76 + 6 * 68 = 484. The gaps between
    // icons and the points outside the tree area give -1.
    const struct {
        int x, y, index;
    } cases[] = { { 76, 44, 0 }, { 75, 44, -1 }, { 504, 44, 6 }, { 505, 44, -1 }, { 80, 64, -1 }, { 80, 58, 0 },
        { 80, 100, 7 }, { 101, 50, -1 }, { 80, 19, -1 }, { 80, 380, -1 } };
    for (const auto& c : cases) {
        EXPECT_EQ(window.HitTestSkill(c.x, c.y), c.index) << c.x << "," << c.y;
    }
}

TEST_F(SkillTreeWnd, ListHitTestsAndHeightSnap)
{
    g_clientState.m_isSimpleSkillWnd = 1;
    auto& window = Open();
    // Heights go up to the next step of 32 pixels from 336: 337 and 350 both become 368, while 336
    // and 400 already fit. 500 is held at the upper limit of 400.
    const std::pair<int, int> heights[] = { { 350, 368 }, { 500, 400 }, { 400, 400 }, { 337, 368 }, { 336, 336 } };
    for (const auto& [asked, given] : heights) {
        window.SendMsg(nullptr, UINewSkillListWnd::kResizeMsg, 3, 280, asked, 0);
        EXPECT_EQ(window.GetHeight(), given) << asked;
    }
    window.SendMsg(nullptr, UINewSkillListWnd::kResizeMsg, 3, 280, 400, 0);
    ASSERT_EQ(window.GetVisibleRows(), 10);
    // Rows are 32 pixels high and start at y 34, so 65 is the last line of row 0 and 66 the first
    // of row 1. Ten rows end at 34 + 320 = 354, which already misses.
    const struct {
        int x, y, index;
    } cases[] = { { 50, 34, 0 }, { 50, 65, 0 }, { 50, 66, 1 }, { 39, 40, -1 }, { 50, 19, -1 }, { 50, 354, -1 } };
    for (const auto& c : cases) {
        EXPECT_EQ(window.HitTestSkill(c.x, c.y), c.index) << c.x << "," << c.y;
    }
}

TEST_F(SkillTreeWnd, TallTreesScrollAndHugePositionsOnlyStretchTheRange)
{
    AddTreeSkill(0, 5, 0, 0, 1);
    // Cell 63 lies in row 9, so the tree has ten rows. With six in view the last possible first
    // row is 10 - 6 = 4, which is where the scroll to 100 ends. The negative cell 7 skill does not
    // widen the range.
    AddTreeSkill(0, 6, 7 * 9, 0, 1);
    AddTreeSkill(0, 7, -50, 0, 1);
    auto& window = Open();
    EXPECT_TRUE(window.IsScrollable());
    EXPECT_EQ(window.SendMsg(nullptr, kScrollMsg, 100, 0, 0, 0), 4);
    EXPECT_EQ(window.GetFirstRow(), 4);
    // One wheel notch moves three rows up, from 4 to 1.
    window.OnWheel(120);
    EXPECT_EQ(window.GetFirstRow(), 1);
    // The largest int as a cell must stretch the scroll range without overflowing. The scroll
    // position of INT_MAX / 8 is chosen so that the first row times 7 still fits an int in the hit
    // test below.
    AddTreeSkill(0, 8, INT_MAX, 0, 1);
    window.SendMsg(nullptr, UINewSkillListWnd::kRefreshMsg, 0, 0, 0, 0);
    EXPECT_GT(window.SendMsg(nullptr, kScrollMsg, INT_MAX / 8, 0, 0, 0), 0);
    EXPECT_EQ(window.HitTestSkill(80, 50), window.GetFirstRow() * 7);
}

TEST_F(SkillTreeWnd, ArrowsAndRaiseButtonsArePlacedByState)
{
    AddTreeSkill(0, 28, 8, 3, 1);
    AddTreeSkill(0, 5, 0, 0, 1);
    auto& window = Open();
    // Cell 8 is column 1 of row 1, hence the offsets 68 and 56. Left arrows are numbered from 0
    // and right arrows from kFirstRightArrowId. An arrow that is not in use has a negative x, as
    // for skill 5, which has no choosable use level.
    EXPECT_EQ(window.GetArrow(8)->GetX(), 68 + 56);
    EXPECT_EQ(window.GetArrow(UINewSkillListWnd::kFirstRightArrowId + 8)->GetY(), 56 + 70);
    EXPECT_LT(window.GetArrow(0)->GetX(), 0);
    ClickCell(window, 0);
    // A pending raise takes the use level arrows away from the tree.
    EXPECT_LT(window.GetArrow(8)->GetX(), 0);
    g_clientState.m_isSimpleSkillWnd = 1;
    window.SendMsg(nullptr, UINewSkillListWnd::kRefreshMsg, 0, 0, 0, 0);
    // In the list view the index is the row, not the tree cell, so skill 28 has index 0 although
    // it stands in cell 8 of the tree.
    EXPECT_EQ(window.GetRaiseButton(0)->GetX(), 78);
    EXPECT_EQ(window.GetArrow(0)->GetX(), 112);
    EXPECT_EQ(window.GetArrow(UINewSkillListWnd::kFirstRightArrowId)->GetX(), 192);
    EXPECT_LT(window.GetArrow(1)->GetX(), 0);
    g_clientState.m_own.m_param12 = 0;
    window.SendMsg(nullptr, UINewSkillListWnd::kRefreshMsg, 0, 0, 0, 0);
    // With no points left the raise button is moved out of view.
    EXPECT_LT(window.GetRaiseButton(0)->GetX(), 0);
}

TEST_F(SkillTreeWnd, UseLevelArrowsStayWithinOneAndTheLevel)
{
    AddTreeSkill(0, 28, 0, 3, 1);
    auto& window = Open();
    g_clientState.SetSkillUseLevel(28, 1);
    // Button id 0 is the left arrow of cell 0. The use level is already 1 and stays there, yet
    // keyed value 7 is set by the press.
    window.SendMsg(nullptr, kButtonMsg, 0, 0, 0, 0);
    EXPECT_EQ(g_clientState.GetSkillUseLevel(28), 1);
    EXPECT_EQ(g_clientState.GetKeyedValue(7), 1);
    // Five presses from 1 would reach 6, but the use level stops at the learnt level of 3.
    for (int i = 0; i < 5; ++i) {
        window.SendMsg(nullptr, kButtonMsg, UINewSkillListWnd::kFirstRightArrowId, 0, 0, 0);
    }
    EXPECT_EQ(g_clientState.GetSkillUseLevel(28), 3);
    window.SendMsg(nullptr, kButtonMsg, 0, 0, 0, 0);
    EXPECT_EQ(g_clientState.GetSkillUseLevel(28), 2);
}

TEST_F(SkillTreeWnd, DoubleClickUsesAndCountsSkill2036)
{
    AddTreeSkill(0, 28, 0, 3, 1);
    AddTreeSkill(0, 2036, 1, 1, 1);
    auto& window = Open();
    g_clientState.SetSkillUseLevel(28, 2);
    // While keyed value 5 is set, a double click sends no use message.
    g_clientState.SetKeyedValue(5, 1);
    window.OnMouseHover(80, 50);
    window.OnLBtnDblClk(80, 50);
    EXPECT_TRUE(ModeMsgs(UINewSkillListWnd::kUseSkillModeMsg).empty());
    g_clientState.SetKeyedValue(5, 0);
    window.OnLBtnDblClk(80, 50);
    // The message carries the chosen use level 2, not the learnt level 3.
    EXPECT_EQ(ModeMsgs(UINewSkillListWnd::kUseSkillModeMsg),
        (std::vector<SSocialModeMsg> { { UINewSkillListWnd::kUseSkillModeMsg, 28, 2, {} } }));
    // x 150 falls in column 1, where skill 2036 stands. Using it raises keyed value 4 from 0 to 1.
    window.OnMouseHover(150, 50);
    window.OnLBtnDblClk(150, 50);
    EXPECT_EQ(g_clientState.GetKeyedValue(4), 1);
}

TEST_F(SkillTreeWnd, DragsOnlyLearntActiveSkillsWithoutPendingChangesOrPlayback)
{
    SkillDragView view;
    AddTreeSkill(0, 28, 0, 3, 1);
    AddTreeSkill(0, 29, 1, 2, 1, {}, 0);
    AddTreeSkill(0, 30, 2, 0, 1);
    auto& window = Open();
    g_clientState.SetSkillUseLevel(28, 2);
    // The three presses hit columns 0 to 2: skill 28 may be dragged, skill 29 is passive and skill
    // 30 is not learnt. Of the later presses on skill 28, one comes during playback and one with a
    // raise pending, so just the first press leaves a drag.
    window.OnLBtnDown(80, 50);
    window.OnLBtnDown(150, 50);
    window.OnLBtnDown(220, 50);
    SetReplayPlaying(true);
    window.OnLBtnDown(80, 50);
    SetReplayPlaying(false);
    ClickCell(window, 2);
    ASSERT_TRUE(window.HasPendingChanges());
    window.OnLBtnDown(80, 50);
    EXPECT_EQ(view.drags, (std::vector<SkillDragView::SDrag> { { 8, 28, "SK_28", 2, -1 } }));
}

TEST_F(SkillTreeWnd, CharacterFrameDividesByTheMotionCount)
{
    // The clock starts 256 ms before the 32-bit counter wraps, so every time asked for below lies
    // past the wrap. The frame comes out right only if the elapsed time is an unsigned difference.
    // The clock is set before the window is made, because the window counts from its creation.
    clock.SetMs(0xFFFFFF00u);
    UINewSkillListWnd window;
    EXPECT_EQ(window.CharacterFrame(0xFFFFFF00u + 1800, 3), 2);
    EXPECT_EQ(window.CharacterFrame(0xFFFFFF00u + 2700, 3), 0);
    EXPECT_EQ(window.CharacterFrame(0xFFFFFF00u + 2700 + 600, 2), 1);
}

// With descriptions switched on, hovering a skill shows window 46 for it beside the pointer,
// on the pointer's left where the right side has no room; leaving the skills hides it.
TEST_F(SkillTreeWnd, HoverShowsTheDescriptionBesideThePointer)
{
    // A recorder takes the place of the description window, so the skill id sent to it can be read
    // back.
    g_WindowMgr->RegisterWindowClass(46, { &MakeRecorderOf<46> });
    AddTreeSkill(0, 28, 0, 3, 1);
    auto& window = Open();
    window.Move(100, 100);
    window.OnMouseHover(80, 50);
    EXPECT_EQ(g_WindowMgr->GetWindow(46), nullptr) << "descriptions are off";
    g_clientState.m_bShowSkillDescript = 1;
    window.OnMouseHover(81, 50);
    UIWindow* describe = g_WindowMgr->GetWindow(46);
    ASSERT_NE(describe, nullptr);
    EXPECT_EQ(Recorders()[46]->messages.back(), (InfoWndRecorder::SMessage { 61, 28, {} }));
    EXPECT_EQ(describe->IsShown(), 1);
    // The window's x, the pointer's x inside it and a gap of 24 give the place, here 205 on the
    // screen.
    EXPECT_EQ(describe->GetX(), 100 + 81 + 24);
    EXPECT_EQ(describe->GetY(), 100 + 50);
    // The right side would now start at 924 + 82 + 24 = 1030, beyond the 1024 pixels of the
    // screen. The description therefore ends 24 pixels to the left of the pointer.
    window.Move(1024 - 100, 100);
    window.OnMouseHover(82, 50);
    EXPECT_EQ(describe->GetX(), 1024 - 100 + 82 - 24 - describe->GetWidth());
    window.OnMouseHover(30, 50); // left of the cells
    EXPECT_EQ(describe->IsShown(), 0);
}

// The list view's row texts: the level label by service, the use level over the level, and
// the points of a passive skill, of a percent skill and of a skill used below its level.
TEST_F(SkillTreeWnd, ListRowsShowTheLevelAndPointTexts)
{
    g_clientState.m_isSimpleSkillWnd = 1;
    AddTreeSkill(0, 28, 0, 3, 1);
    AddTreeSkill(0, 29, 1, 2, 1, {}, 0);
    AddTreeSkill(0, 2039, 2, 1, 1);
    AddTreeSkill(0, 30, 3, 0, 1);
    g_clientState.SetSkillUseLevel(28, 2);
    auto& window = Open();
    // The client info is handed out as const, so the cast is needed to switch the service. It is
    // shared, which is why the type is set back to 0 at the end.
    auto& info = const_cast<SClientInfo&>(GetClientInfo());
    for (const int service : { 0, 12 }) {
        info.serviceType = service;
        FakeTextScope text;
        window.OnDraw();
        std::vector<std::string> drawn;
        for (const STextCall& call : FakeTextBackend::Log()) {
            drawn.push_back(call.text);
        }
        const std::string label = service == 12 ? "Nv :" : "Lv :";
        // Skill 28 shows use level 2 over level 3 and costs 10 * 2 = 20 points, by its use level.
        // The passive skill 29 has message 286 instead of points, and skill 30, not learnt, has
        // only its name.
        const std::vector<std::string> expected { label, " 2", "/ ", " 3", "Sp : 20", "S28", label, "2", "m286", "S29",
            label, "1", "Sp : 10%", "S2039", "S30" };
        // Other texts may be drawn ahead of the rows, so the comparison starts at the first level
        // label. The length is cut to what was drawn, so a short log fails the check instead of
        // reading past its end.
        const auto first = std::find(drawn.begin(), drawn.end(), label);
        ASSERT_NE(first, drawn.end()) << service;
        EXPECT_EQ(std::vector<std::string>(
                      first, first + std::ptrdiff_t(std::min(drawn.end() - first, std::ptrdiff_t(expected.size())))),
            expected)
            << service;
    }
    info.serviceType = 0;
}

// The tree writes a use level other than the level in the COLORREF 0x7F3CFF and a pending level
// in red 127, green 60, blue 255: the two colours stay as given, one the other's mirror.
TEST_F(SkillTreeWnd, UseAndPendingLevelsKeepTheirTwoColours)
{
    AddTreeSkill(0, 28, 0, 3, 1);
    g_clientState.SetSkillUseLevel(28, 1);
    auto& window = Open();
    ClickCell(window, 0);
    ASSERT_TRUE(window.HasPendingChanges());
    // On the window's pixels, with the real text job (COLORREFs are 0x00BBGGRR, pixels
    // 0xRRGGBB): the use level in 0xFF3C7F, the pending level in 0x7F3CFF.
    SetUITextBackend(nullptr);
    window.ClearDC(0xFF000000);
    window.OnDraw();
    SetUITextBackend(&FakeTextBackend::Make);
    int useLevelPixels = 0;
    int pendingPixels = 0;
    // The scanned area covers the level line of cell 0, whose texts start at y 70. The mask drops
    // the top byte, leaving the colour alone.
    for (int y = 68; y < 86; ++y) {
        for (int x = 72; x < 110; ++x) {
            const std::uint32_t pixel = window.Surface()->At(x, y) & 0xFFFFFF;
            useLevelPixels += pixel == 0xFF3C7F ? 1 : 0;
            pendingPixels += pixel == 0x7F3CFF ? 1 : 0;
        }
    }
    EXPECT_GT(useLevelPixels, 0);
    EXPECT_GT(pendingPixels, 0);

    // The texts themselves; the outline is drawn first, the text's own colour last.
    FakeTextBackend::Log().clear();
    window.OnMouseHover(300, 300); // a new hover point redraws the whole tree
    window.OnDraw();
    const auto colourOf = [](const std::string& drawn) {
        std::uint32_t colour = 0xFFFFFFFF;
        for (const STextCall& call : FakeTextBackend::Log()) {
            // Later calls overwrite earlier ones, so the colour found is that of the last drawing
            // of the text. A text that was never drawn keeps 0xFFFFFFFF and matches neither
            // colour.
            colour = call.text == drawn ? call.color : colour;
        }
        return colour;
    };
    EXPECT_EQ(colourOf("1"), 0x7F3CFFu);
    // The pending level is the learnt 3 plus the one raise, so the text reads 4.
    EXPECT_EQ(colourOf(" / 4"), RgbColour(127, 60, 255));
}

STextLanguage JapaneseService()
{
    STextLanguage language;
    language.serviceType = 2;
    return language;
}

// A tree cell's name is cut to 48 pixels by the characters of the service's code page: on the
// Japanese service a half-width character is one byte and a double-byte character stays whole.
TEST_F(SkillTreeWnd, TreeNamesAreCutByTheCharactersOfTheServicesCodePage)
{
    // The new function keeps the old one for all other ids. The raw string passes the backslashes
    // on to Lua, which reads them as decimal bytes: 177 is 0xB1, one half-width character, and 130
    // 160 is 0x82 0xA0, one double-byte character.
    ASSERT_EQ(luaL_dostring(lua.GetState(), R"(
local plain = GetSkillName
function GetSkillName(id)
  if id == 31 then return "a\177\130\160\130\160\130\160\130\160" end
  return plain(id)
end
)"),
        0);
    lua_settop(lua.GetState(), 0);
    AddTreeSkill(0, 31, 0, 1, 1);
    auto& window = Open();
    SetTextLanguageSource(&JapaneseService);
    {
        FakeTextScope text;
        window.OnDraw();
        std::vector<std::string> names;
        for (const STextCall& call : FakeTextBackend::Log()) {
            // Only the texts that begin with this skill's name are kept, so the window's other
            // texts do not matter.
            if (call.text.starts_with("a\xB1")) {
                names.push_back(call.text);
            }
        }
        // Four bytes remain: two single-byte characters and one whole double-byte one. Cutting by
        // bytes alone could have stopped after a lone 0x82.
        EXPECT_EQ(names, (std::vector<std::string> { "a\xB1\x82\xA0..." }));
    }
    // The language source is global, so it is cleared before the next test.
    SetTextLanguageSource(nullptr);
}

// A skill without an icon of its own is drawn with the stand-in icon.
TEST_F(SkillTreeWnd, ASkillWithoutItsIconShowsTheStandIn)
{
    // Most pictures do not exist in the test's folder, so the error box is replaced with one that
    // does nothing.
    SetErrorBox([](const std::string&) {});
    InstanceCResMgr().RegisterType("bmp", "texture\\", PrototypeOf<CBitmapRes>());
    const std::vector<std::uint8_t> icon = WriteBmp24(24, 24, std::vector<std::uint32_t>(24 * 24, 0x00FF00));
    root.WriteFile(std::filesystem::path(u8"data/texture/유저인터페이스/item/am_berserkpitcher.bmp"),
        std::string(icon.begin(), icon.end()));
    g_clientState.m_isSimpleSkillWnd = 1;
    AddTreeSkill(0, 5, 0, 1, 1);
    auto& window = Open();
    // The surface is cleared to black and the picture is solid green, so a green pixel inside the
    // first row's icon can only come from that file.
    window.ClearDC(0xFF000000);
    window.OnDraw();
    EXPECT_EQ(window.Surface()->At(44 + 10, 34 + 10) & 0xFFFFFF, 0x00FF00u);
    SetErrorBox(nullptr);
}

// The bottom bar's middle piece is repeated as often as its own width needs, stepping by 5
// like the top bar's: it ends about a fifth of the way along, not at the right edge.
TEST_F(SkillTreeWnd, TheBottomBarRepeatsItsMiddleByThePictureWidth)
{
    SetErrorBox([](const std::string&) {});
    InstanceCResMgr().RegisterType("bmp", "texture\\", PrototypeOf<CBitmapRes>());
    constexpr int kMidWidth = 20;
    const std::vector<std::uint8_t> mid
        = WriteBmp24(kMidWidth, 4, std::vector<std::uint32_t>(kMidWidth * 4, 0x00FF00));
    root.WriteFile(std::filesystem::path(u8"data/texture/유저인터페이스/basic_interface/skill_botbar_mid.bmp"),
        std::string(mid.begin(), mid.end()));
    AddTreeSkill(0, 5, 0, 1, 1);
    auto& window = Open();
    window.OnDraw();
    // The bar leaves 12 pixels on either side, hence 12 here and 24 in the span below.
    const int left = window.GetTabControl()->GetWidth() + 12;
    const int span = window.GetWidth() - window.GetTabControl()->GetWidth() - 24;
    // The number of pieces is the span divided by the picture's width, rounded up. As each piece
    // moves on by only 5 pixels, a span of 400 would give 20 pieces ending 5 * 19 + 20 = 115
    // pixels from the left.
    const int pieces = (span + kMidWidth - 1) / kMidWidth;
    const int end = left + 5 * (pieces - 1) + kMidWidth;
    const int y = window.GetHeight() - 32;
    EXPECT_EQ(window.Surface()->At(left, y) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(window.Surface()->At(end - 1, y) & 0xFFFFFF, 0x00FF00u);
    // Two pixels past the last piece the green must be gone, which fails if the pieces were laid
    // side by side across the whole span.
    EXPECT_NE(window.Surface()->At(end + 2, y) & 0xFFFFFF, 0x00FF00u);
    SetErrorBox(nullptr);
}

// The server's skill list merges its records into the tree: each skill still stands in the
// cell the skill-tree script gave it and keeps its limit and needs, so a click there raises it.
TEST_F(SkillTreeWnd, ListedSkillsKeepTheirTreeCellsLimitsAndNeeds)
{
    AddTreeSkill(0, 28, 0, 0, 1);
    AddTreeSkill(0, 29, 9, 0, 1, { { 28, 1 } });
    for (const int id : { 28, 29 }) {
        // The record leaves the cell, limits and needed skills at their defaults, as a server
        // record does not carry them. If the merge copied the whole record, skill 29 would lose
        // cell 9 and its raisable value.
        SSkillInfo record;
        record.m_valid = 1;
        record.m_skillId = id;
        record.m_type = 1;
        record.m_level = 1;
        record.m_spCost = 5;
        record.m_upgradable = 1;
        record.m_idName = "SK_" + std::to_string(id);
        g_clientState.UpdateSkillInfo(record, true);
    }
    auto& window = Open();
    // Skill 28 is at level 1 through its record, so the need of skill 29 is already met and the
    // click raises skill 29 alone.
    ClickCell(window, 9);
    FakeTextScope text;
    window.OnDraw();
    // Cell 9 is the third column of the second row: x0 = 68 * 2 + 72, y0 = 56.
    const auto drawnAt = [](const std::string& drawn, int top) {
        // The x range takes in the cell that starts at 208 and stops before the next column at
        // 276, so a text drawn in another column does not count.
        return std::any_of(FakeTextBackend::Log().begin(), FakeTextBackend::Log().end(),
            [&](const STextCall& call) { return call.text == drawn && call.y == top && call.x >= 200 && call.x < 260; });
    };
    EXPECT_TRUE(drawnAt("S29", 56 + 30)) << "the name in its own cell";
    EXPECT_TRUE(drawnAt("2", 56 + 70)) << "raised once, to level 2";
    // The merge also fills this list, which the fixture's destructor does not clear.
    g_clientState.m_skillInfoList.clear();
}

} // namespace
