// The companion skill lists (114, 126): the raise highlight, resizing, use levels, the menu,
// use and drag.
#include "guildfixture.h"
#include "skilldragview.h"
#include "support/faketextbackend.h"

#include "ui/controls/uibitmapbutton.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/manager/windowmessages.h"
#include "windows/items/uiskilllistwnd.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <vector>

namespace {

// Fixture for both skill lists. The two ids share one factory that ignores the id, so the window
// works out its mode from the id it is given. Skill lists, points, use levels and the raise
// highlight live outside the window and are put back after each test.
class CompanionSkillList : public GuildFixture {
protected:
    CompanionSkillList()
    {
        for (const int id : { UISkillListWnd::kHomunWindowId, UISkillListWnd::kMercWindowId }) {
            g_WindowMgr->RegisterWindowClass(id, { [](int) -> UIWindow* { return new UISkillListWnd(); } });
        }
        g_WindowMgr->RegisterWindowClass(46, { &MakeRecorderOf<46> });
        g_clientState.m_homun.m_skillPoints = 2;
        g_clientState.m_skillUseLevels8000.assign(100, 0);
        // The highlight outlives the windows. Without a reset here and in the destructor, a raise
        // in one test could block the raises of the next for a second.
        ResetCompanionRaiseHighlight();
    }
    ~CompanionSkillList() override
    {
        g_clientState.m_homunSkillList.clear();
        g_clientState.m_mercSkillList.clear();
        g_clientState.m_homun.m_skillPoints = 0;
        g_clientState.m_skillUseLevels8000.clear();
        g_clientState.SetKeyedValue(8, 0);
        ResetCompanionRaiseHighlight();
    }

    // The defaults describe a raisable, active skill. Type 0 gives one that can be used but not
    // dragged, and level 0 one that is not learnt.
    static void AddHomunSkill(int id, int level, int upgradable = 1, int type = 1)
    {
        SSkillInfo skill;
        skill.m_valid = 1;
        skill.m_skillId = id;
        skill.m_type = type;
        skill.m_level = level;
        skill.m_spCost = 4;
        skill.m_upgradable = upgradable;
        skill.m_idName = "HS_" + std::to_string(id);
        g_clientState.m_homunSkillList.push_back(skill);
    }

    UISkillListWnd& Open(int windowId = UISkillListWnd::kHomunWindowId)
    {
        auto* window = dynamic_cast<UISkillListWnd*>(g_WindowMgr->MakeWindow(windowId));
        EXPECT_NE(window, nullptr);
        return *window;
    }

    static void Raise(UISkillListWnd& window, int row)
    {
        // Goes straight to the window with the row's button id, so the press arrives even when the
        // button itself is moved out of sight.
        window.SendMsg(nullptr, kButtonMsg, UISkillListWnd::kFirstRaiseButtonId + row, 0, 0, 0);
    }

    // Mode message 67 asks for a raise and has the skill id as its first value, so the ids come in
    // the order the requests were sent.
    std::vector<std::intptr_t> RaisedIds() const
    {
        std::vector<std::intptr_t> ids;
        for (const SSocialModeMsg& sent : ModeMsgs(67)) {
            ids.push_back(sent.value1);
        }
        return ids;
    }
};

TEST_F(CompanionSkillList, ListsActiveSkillsThatAreLearntOrRaisableByMode)
{
    AddHomunSkill(8001, 1);
    AddHomunSkill(8002, 0);
    AddHomunSkill(8003, 0, 0);
    auto& homun = Open();
    EXPECT_EQ(homun.GetMode(), 0);
    // 8003 is neither learnt nor raisable and drops out. 8002 is unlearnt too, but stays because
    // it can be raised.
    ASSERT_EQ(homun.GetSkills().size(), 2u);
    EXPECT_EQ(homun.GetSkills()[1].m_skillId, 8002);
    auto& merc = Open(UISkillListWnd::kMercWindowId);
    EXPECT_EQ(merc.GetMode(), 1);
    EXPECT_TRUE(merc.GetSkills().empty());
}

TEST_F(CompanionSkillList, HighlightLetsOnlyTheLastRaisedSkillRiseForASecondAcrossTheWrap)
{
    // 512 ms before the 32-bit clock wraps, so the time 1000 ms later reads 488. Only an unsigned
    // difference still gives 1000 there.
    clock.SetMs(0xFFFFFE00u);
    AddHomunSkill(8001, 1);
    AddHomunSkill(8002, 1);
    auto& window = Open();
    EXPECT_FALSE(CompanionRaiseHighlight().active); // the first change of a run
    Raise(window, 0);
    AddHomunSkill(8003, 0);
    // The refresh finds a changed list after the raise of 8001 and starts the highlight. Until it
    // ends, row 1 is refused and row 0 may rise again: at 1000 ms row 1 still fails, at 1001 ms it
    // passes.
    window.SendMsg(nullptr, UISkillListWnd::kRefreshMsg, 0, 0, 0, 0);
    EXPECT_TRUE(CompanionRaiseHighlight().active);
    Raise(window, 1);
    Raise(window, 0);
    clock.SetMs(0xFFFFFE00u + 1000);
    Raise(window, 1);
    EXPECT_TRUE(CompanionRaiseHighlight().active);
    clock.SetMs(0xFFFFFE00u + 1001);
    Raise(window, 1);
    EXPECT_FALSE(CompanionRaiseHighlight().active);
    EXPECT_EQ(RaisedIds(), (std::vector<std::intptr_t> { 8001, 8001, 8002 }));
    ResetCompanionRaiseHighlight();
    EXPECT_FALSE(CompanionRaiseHighlight().hasChangedMs);
}

TEST_F(CompanionSkillList, NoPointsNoRaise)
{
    g_clientState.m_homun.m_skillPoints = 0;
    AddHomunSkill(8001, 1);
    auto& window = Open();
    Raise(window, 0);
    EXPECT_TRUE(RaisedIds().empty());
    // Without points the button is kept but placed left of the window, and the press above was
    // refused as well.
    EXPECT_LT(window.GetRaiseButton(0)->GetX(), 0);
}

TEST_F(CompanionSkillList, ResizeSnapsToRows)
{
    auto& window = Open();
    // Widths go in steps of 32 from 248 to 312, heights are 56 + 32 per row with 2 to 7 rows. 300
    // x 200 falls back to 280 x 184, since 200 - 56 = 144 holds four whole rows.
    const struct {
        int width, height, givenWidth, givenHeight, rows;
    } cases[]
        = { { 300, 200, 280, 184, 4 }, { 100, 50, 248, 120, 2 }, { 999, 999, 312, 280, 7 }, { 280, 152, 280, 152, 3 } };
    for (const auto& c : cases) {
        window.SendMsg(nullptr, UISkillListWnd::kResizeMsg, 3, c.width, c.height, 0);
        EXPECT_EQ(window.GetWidth(), c.givenWidth) << c.width;
        EXPECT_EQ(window.GetHeight(), c.givenHeight) << c.height;
        EXPECT_EQ(window.GetVisibleRows(), c.rows) << c.height;
    }
}

TEST_F(CompanionSkillList, TheSavedRecordGivesPlaceAndSize)
{
    auto& window = Open();
    // The height 250 is not a whole number of rows and becomes 56 + 6 x 32 = 248. The position is
    // taken as it stands.
    SPlacementRecord saved { 30, 40, 312, 250, {} };
    window.SendMsg(nullptr, 34, reinterpret_cast<std::intptr_t>(&saved), 0, 0, 0);
    EXPECT_EQ(std::vector<int>({ window.GetX(), window.GetY(), window.GetWidth(), window.GetHeight() }),
        std::vector<int>({ 30, 40, 312, 248 }));
    EXPECT_EQ(window.GetVisibleRows(), 6);
}

TEST_F(CompanionSkillList, RowHitTests)
{
    AddHomunSkill(8001, 1);
    AddHomunSkill(8002, 1);
    auto& window = Open();
    window.SendMsg(nullptr, UISkillListWnd::kResizeMsg, 3, 280, 184, 0);
    // Rows start at y 17 and are 32 high, and the icon covers x 40 to 71. So (71, 48) is the last
    // icon pixel of row 0, and y 81 = 17 + 2 x 32 is the first pixel below the two skills.
    const struct {
        int x, y, row;
        bool icon;
    } cases[] = { { 40, 17, 0, true }, { 71, 48, 0, true }, { 72, 49, 1, false }, { 39, 30, -1, false },
        { 50, 16, -1, false }, { 50, 81, -1, false } };
    for (const auto& c : cases) {
        EXPECT_EQ(window.HitTestRow(c.x, c.y), c.row) << c.x << "," << c.y;
        EXPECT_EQ(window.GetSkillAtIcon(c.x, c.y) != nullptr, c.icon) << c.x << "," << c.y;
    }
}

TEST_F(CompanionSkillList, UseLevelArrows)
{
    AddHomunSkill(8001, 3);
    auto& window = Open();
    // The skill has level 3, so the use level stays within 1 to 3. A stored -4 stepped to the
    // right gives 1 and not 2: the step comes first, then the limit.
    const struct {
        int stored;
        bool right;
        int given;
    } cases[] = { { 1, false, 1 }, { 2, false, 1 }, { 3, true, 3 }, { -4, true, 1 }, { 1, true, 2 } };
    for (const auto& c : cases) {
        g_clientState.SetSkillUseLevel8000(8001, c.stored);
        window.SendMsg(nullptr, kButtonMsg,
            (c.right ? UISkillListWnd::kFirstRightArrowId : UISkillListWnd::kFirstLeftArrowId), 0, 0, 0);
        EXPECT_EQ(g_clientState.GetSkillUseLevel8000(8001), c.given) << c.stored << c.right;
    }
    // Pressing an arrow also leaves 1 under key 8, which the fixture sets back to 0.
    EXPECT_EQ(g_clientState.GetKeyedValue(8), 1);
}

TEST_F(CompanionSkillList, MenuOffersTheDescriptionOfASelectedSkill)
{
    AddHomunSkill(8001, 1);
    auto& window = Open();
    // The button going down picks the row, and its release opens the menu, window 18. Choice 0
    // sends the picked skill's id to window 46.
    window.OnRBtnDown(50, 30);
    window.OnRBtnUp(50, 30);
    ASSERT_EQ(window.GetMenuItems().size(), 1u);
    ASSERT_NE(g_WindowMgr->GetWindow(18), nullptr);
    window.SendMsg(nullptr, UISkillListWnd::kMenuChoiceMsg, 0, 0, 0, 0);
    ASSERT_NE(Recorders()[46], nullptr);
    EXPECT_EQ(Recorders()[46]->messages.back(), (InfoWndRecorder::SMessage { 61, 8001, {} }));
    // A row without a skill offers nothing and closes the open menu.
    window.OnRBtnDown(50, 100);
    window.OnRBtnUp(50, 100);
    EXPECT_TRUE(window.GetMenuItems().empty());
    EXPECT_EQ(g_WindowMgr->GetWindow(18), nullptr);
}

TEST_F(CompanionSkillList, UseAndDragOfLearntSkills)
{
    SkillDragView view;
    AddHomunSkill(8001, 2);
    AddHomunSkill(8002, 2, 1, 0);
    AddHomunSkill(8003, 0);
    auto& window = Open();
    // These heights lie in rows 0, 1 and 2. 8001 is dragged and used, 8002 of type 0 is used but
    // not dragged, and the unlearnt 8003 does neither.
    for (const int y : { 30, 62, 94 }) {
        window.OnLBtnDown(50, y);
        window.OnLBtnDblClk(50, y);
    }
    EXPECT_EQ(view.drags.size(), 1u);
    EXPECT_EQ(view.drags.front().skillId, 8001);
    ASSERT_EQ(ModeMsgs(113).size(), 2u);
    EXPECT_EQ(ModeMsgs(113)[0].value1, 8001);
    EXPECT_EQ(ModeMsgs(113)[1].value1, 8002);
}

// A row writes the level with its label and the points of a use; an unlearnt skill only its name.
TEST_F(CompanionSkillList, RowsShowTheLevelAndThePoints)
{
    AddHomunSkill(8001, 3);
    AddHomunSkill(8002, 0);
    auto& window = Open();
    // Opening the window may already have written text, so the log is emptied to hold this one
    // drawing.
    FakeTextBackend::Log().clear();
    window.OnDraw();
    std::vector<std::string> drawn;
    for (const STextCall& call : FakeTextBackend::Log()) {
        drawn.push_back(call.text);
    }
    const auto first = std::find(drawn.begin(), drawn.end(), "Lv : 3");
    ASSERT_NE(first, drawn.end());
    // Counts the texts from the level of 8001 to the end. A level or points text for the unlearnt
    // 8002 would make it more than four.
    EXPECT_EQ(std::vector<std::string>(first, drawn.end()).size(), 4u);
    EXPECT_EQ(std::vector<std::string>(first, first + 2), (std::vector<std::string> { "Lv : 3", "Sp : 4" }));
}

} // namespace
