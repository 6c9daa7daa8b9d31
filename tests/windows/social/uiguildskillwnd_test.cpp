// The guild skill page: the list, the skill-up buttons, use, drag and playback.
#include "guildfixture.h"
#include "skilldragview.h"

#include "appmode/gamemodeview.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicontrolhooks.h"
#include "windows/social/uiguildskillwnd.h"

#include <gtest/gtest.h>

namespace {

// Checks which guild skills the page lists and what a row may do, from entries put straight into
// the client state's skill list. The page filters that list when it is opened and again on its
// refresh message, so row numbers count the filtered skills. A press on a row selects it and may
// start a drag, and the use button acts on the selection. The results are read from recorded mode
// messages, drags and drawn texts.
class GuildSkillPage : public GuildFixture {
protected:
    GuildSkillPage()
    {
        g_WindowMgr->RegisterWindowClass(
            UIGuildSkillWnd::kWindowId, { [](int) -> UIWindow* { return new UIGuildSkillWnd(); } });
    }
    ~GuildSkillPage() override
    {
        // The client state and the playback switch are global and outlive the fixture, so skills,
        // points or playback left here would leak into the next test.
        g_clientState.m_guildSkillList.clear();
        g_clientState.m_play.guildSkillPoints = 0;
        SetReplayPlaying(false);
    }
    static void AddSkill(int id, int type, int level, int raisable, int valid = 1)
    {
        SSkillInfo skill;
        skill.m_valid = valid;
        skill.m_skillId = id;
        skill.m_type = type;
        skill.m_level = level;
        skill.m_spCost = 5;
        skill.m_upgradable = raisable;
        skill.m_idName = "GD_" + std::to_string(id);
        g_clientState.m_guildSkillList.push_back(skill);
    }
    static std::vector<int> Ids(const UIGuildSkillWnd& page)
    {
        std::vector<int> ids;
        for (const SSkillInfo& skill : page.GetSkills()) {
            ids.push_back(skill.m_skillId);
        }
        return ids;
    }
};

TEST_F(GuildSkillPage, ListsValidSkillsThatAreLearnedOrRaisable)
{
    AddSkill(10003, 1, 2, 0);
    AddSkill(10000, 1, 0, 1);
    AddSkill(10001, 1, 0, 0);
    // Learned and raisable, but with m_valid 0, which alone keeps it out. The other three show
    // that the page keeps the list's order and does not sort by id.
    AddSkill(10002, 1, 3, 1, 0);
    auto& page = OpenPage<UIGuildSkillWnd>();
    EXPECT_EQ(Ids(page), (std::vector<int> { 10003, 10000 }));
    EXPECT_FALSE(page.IsScrollActive());
    // Six more learned skills join the two listed ones. Eight rows are one more than the seven
    // that can be hit, so the scroll bar has to appear.
    for (int id = 10004; id < 10010; ++id) {
        AddSkill(id, 1, 1, 0);
    }
    page.SendMsg(nullptr, UIGuildSkillWnd::kListRefreshMsg, 0, 0, 0, 0);
    EXPECT_EQ(page.GetSkills().size(), 8u);
    EXPECT_TRUE(page.IsScrollActive());
    EXPECT_EQ(page.RowAt(50, 264), 6);
    EXPECT_EQ(page.RowAt(50, 266), -1) << "rows are hit 32 high";
}

TEST_F(GuildSkillPage, SkillUpButtonsOnlyForTheMasterWithPointsOnRaisableRows)
{
    struct Case {
        bool master;
        int points;
        bool shown;
    };
    AddSkill(10000, 1, 1, 1);
    AddSkill(10001, 1, 1, 0);
    for (const Case& c : { Case { true, 2, true }, Case { false, 2, false }, Case { true, 0, false } }) {
        g_WindowMgr->DeleteWindow(UIGuildWnd::kGuildWindowId);
        g_GuildInfo.m_isMaster = c.master ? 1 : 0;
        g_clientState.m_play.guildSkillPoints = c.points;
        auto& page = OpenPage<UIGuildSkillWnd>();
        // A shown button stands at x 78; a hidden one still exists but is parked at a negative x,
        // so its position is what tells the two apart.
        EXPECT_EQ(page.SkillUpButton(0)->GetX() == 78, c.shown) << c.master << " " << c.points;
        EXPECT_LT(page.SkillUpButton(1)->GetX(), 0) << "not raisable";
        // Opening the page may have sent messages of its own, so the record starts afresh before
        // the press.
        modeMessages.clear();
        page.SendMsg(nullptr, 6, UIGuildSkillWnd::kFirstSkillUpButtonId, 0, 0, 0);
        // The press is sent straight to the page, past the hidden button. The answer depends on
        // the points: the second case, no master but 2 points, still sends one message.
        EXPECT_EQ(ModeMsgs(67).size(), c.points > 0 ? 1u : 0u);
    }
}

TEST_F(GuildSkillPage, UseAndDragOfLearnedSkills)
{
    SkillDragView view;
    AddSkill(10000, 1, 3, 0);
    AddSkill(10001, 0, 1, 0);
    AddSkill(10002, 1, 0, 1);
    auto& page = OpenPage<UIGuildSkillWnd>();
    page.OnLBtnDown(50, 45);
    EXPECT_EQ(view.drags, (std::vector<SkillDragView::SDrag> { { 8, 10000, "GD_10000", 3, -1 } }))
        << "no use level chosen: the level";
    // Rows are 32 high, so these presses hit rows 1 and 2: type 0 is the passive skill, level 0
    // the unlearned one.
    page.OnLBtnDown(50, 45 + 32);
    page.OnLBtnDown(50, 45 + 64);
    EXPECT_EQ(view.drags.size(), 1u) << "a passive or unlearned skill is not dragged";

    // The two presses before moved the selection, so row 0 is pressed again for the use button.
    // This also starts the second drag, which the count at the end of the test includes.
    page.OnLBtnDown(50, 45);
    modeMessages.clear();
    page.SendMsg(nullptr, 6, UIGuildSkillWnd::kUseButtonId, 0, 0, 0);
    ASSERT_EQ(ModeMsgs(113).size(), 1u);
    EXPECT_EQ(ModeMsgs(113)[0].value1, 10000);
    page.OnLBtnDown(50, 45 + 64);
    page.SendMsg(nullptr, 6, UIGuildSkillWnd::kUseButtonId, 0, 0, 0);
    EXPECT_EQ(ModeMsgs(113).size(), 1u) << "an unlearned skill is not used";

    SetReplayPlaying(true);
    page.OnLBtnDown(50, 45);
    EXPECT_EQ(page.GetSelected(), 0) << "a press during playback still selects";
    EXPECT_EQ(view.drags.size(), 2u) << "but drags nothing";
}

TEST_F(GuildSkillPage, DrawsPassiveAndUnlearnedSkills)
{
    AddSkill(10000, 0, 1, 0);
    AddSkill(10001, 1, 0, 1);
    auto& page = OpenPage<UIGuildSkillWnd>();
    // Drops what was drawn while the page opened, so that the level texts are counted for one
    // drawing.
    FakeTextBackend::Log().clear();
    page.OnDraw();
    std::vector<std::string> texts;
    for (const STextCall& call : FakeTextBackend::Log()) {
        texts.push_back(call.text);
    }
    EXPECT_NE(std::find(texts.begin(), texts.end(), "m286"), texts.end()) << "a passive skill shows no cost";
    // Exactly one, because the passive skill is learned at level 1 and does show its level.
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return t.starts_with("Lv : "); }), 1)
        << "an unlearned skill shows no level";
}

} // namespace
