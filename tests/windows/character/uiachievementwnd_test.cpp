// The achievement window: its pages and tab choice, the list modes, the jump to an
// achievement, a refused tab, the detail view with its claim request and the summary page.
#include "windows/character/uiachievementwnd.h"

#include "achievementfixture.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiradiobtn.h"
#include "ui/controls/uitextbutton.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Each test opens the window through the window manager and drives it with the messages its child
// controls would send. The base fixture supplies the achievement table, the reports, the recorded
// packets and the text log.
class AchievementWndTest : public AchievementFixture {
protected:
    AchievementWndTest()
    {
        // The factory must be registered before Open, because the manager builds the window from
        // its id. The lambda ignores its int argument.
        g_WindowMgr->RegisterWindowClass(
            UIAchievementWnd::kWindowId, { [](int) -> UIWindow* { return new UIAchievementWnd; } });
    }

    UIAchievementWnd& Open()
    {
        // The check is a non-fatal EXPECT because gtest's fatal ASSERT macros only compile in
        // functions that return void, and this one returns a reference.
        auto* window = dynamic_cast<UIAchievementWnd*>(g_WindowMgr->MakeWindow(UIAchievementWnd::kWindowId));
        EXPECT_NE(window, nullptr);
        return *window;
    }

    // Sends the choice with the tab control as sender, followed by group and sub-group. Sub-group
    // -1 stands for the whole group, so its sub-groups are listed together.
    static void ChooseTab(UIAchievementWnd& window, int group, int subGroup)
    {
        window.SendMsg(window.GetTabs(), UIAchievementWnd::kTabChosenMsg, group, subGroup, 0, 0);
    }
};

TEST_F(AchievementWndTest, PagesTabsAndListModes)
{
    UIAchievementWnd& window = Open();
    EXPECT_EQ((std::pair { window.GetX(), window.GetY() }), (std::pair { 137, 150 }));
    EXPECT_EQ(window.GetGroup(), 0);
    EXPECT_TRUE(window.GetSummary()->IsShown());
    EXPECT_FALSE(window.GetList()->IsShown());
    EXPECT_FALSE(window.GetView()->IsShown());
    EXPECT_FALSE(window.GetUpper()->GetRadio(0)->IsShown());
    EXPECT_FALSE(window.GetUpper()->GetRadio(1)->IsShown());
    EXPECT_FALSE(window.GetUpper()->GetTabGauge()->IsShown());
    EXPECT_EQ(window.GetUpper()->GetTitle(), "m2679");

    ChooseTab(window, 2, -1);
    EXPECT_EQ(window.GetList()->GetListedIds().size(), 12u) << "all six sub-groups";
    EXPECT_TRUE(window.GetList()->IsShown());
    EXPECT_FALSE(window.GetSummary()->IsShown());
    EXPECT_TRUE(window.GetUpper()->GetRadio(1)->IsShown());
    EXPECT_EQ(window.GetUpper()->GetTitle(), "m2661");
    EXPECT_EQ(window.GetView()->GetAchievementId(), 201) << "the first listed is selected";
    // Narrowing from the whole group to one sub-group cuts the twelve ids to two and changes the
    // title with it.
    ChooseTab(window, 2, 3);
    EXPECT_EQ(window.GetList()->GetListedIds(), (std::vector<std::int32_t> { 204, 210 }));
    EXPECT_EQ(window.GetUpper()->GetTitle(), "m2665");
    // Group 9 does not exist, so the choice is dropped and the earlier pair 2, 3 stays.
    ChooseTab(window, 9, 4);
    EXPECT_EQ((std::pair { window.GetGroup(), window.GetSubGroup() }), (std::pair { 2, 3 })) << "no such tab";

    // Achievement 204 gets a title reward and is then reported complete, with the last argument
    // marking the reward as received. That is what takes it out of list mode 1 below, while 210
    // stays.
    table.SetRewardTitle(204, 8);
    Report(204, 1, {}, 10, 1);
    UIRadioBtn* openOnly = window.GetUpper()->GetRadio(1);
    // The radio button's message carries the new mode, here 1, after the id. The upper window
    // takes the mode from it, refilters the list and moves the pressed state from radio 0 to radio
    // 1.
    window.GetUpper()->SendMsg(openOnly, 6, UIAchUpperWnd::kRadioId, 1, 0, 0);
    EXPECT_EQ(window.GetUpper()->GetListMode(), 1);
    EXPECT_EQ(window.GetList()->GetListedIds(), (std::vector<std::int32_t> { 210 })) << "received rewards leave";
    EXPECT_EQ(window.GetUpper()->GetRadio(1)->GetState(), 1);
    EXPECT_EQ(window.GetUpper()->GetRadio(0)->GetState(), 0);

    // An unknown id must leave the tab alone. The known id 105 moves the window to the tab that
    // holds it, 1 and 1, before the view shows it.
    window.SelectAchievement(999);
    EXPECT_EQ((std::pair { window.GetGroup(), window.GetSubGroup() }), (std::pair { 2, 3 }));
    window.SelectAchievement(105);
    EXPECT_EQ((std::pair { window.GetGroup(), window.GetSubGroup() }), (std::pair { 1, 1 }));
    EXPECT_EQ(window.GetView()->GetAchievementId(), 105);

    // A group that lists an id twice is refused: nothing listed, the view cleared.
    table.InsertInfo(301, "Twice", "", "", 1);
    // The same id goes under sub-groups 0 and 1, so choosing group 3 with -1 gathers 301 twice and
    // triggers the refusal.
    table.SetTab(301, 3, 0);
    table.SetTab(301, 3, 1);
    ChooseTab(window, 3, -1);
    EXPECT_TRUE(window.GetAchievements().empty());
    EXPECT_TRUE(window.GetList()->GetListedIds().empty());
    EXPECT_EQ(window.GetView()->GetAchievementId(), -1);

    // Closing takes the window out of the manager, so the reference must not be used after this
    // message.
    window.SendMsg(nullptr, 6, UIFrameWnd::kCloseButtonId, 0, 0, 0);
    EXPECT_EQ(g_WindowMgr->GetWindow(UIAchievementWnd::kWindowId), nullptr);
}

TEST_F(AchievementWndTest, DetailViewRewardsAndClaims)
{
    UIAchievementWnd& window = Open();
    UIAchViewWnd& view = *window.GetView();
    // The three rows for 101 walk one achievement through open, complete and received: the button
    // is greyed, then clickable, then gone. 104 has no reward and so no button even when complete,
    // and 102 shows the same rule for an item reward.
    const struct {
        int id;
        int completed, received;
        bool button, clickable;
        std::vector<bool> icons; // title, buff, item
    } cases[] = {
        { 101, 0, 0, true, false, { true, false, false } },
        { 101, 1, 0, true, true, { true, false, false } },
        { 101, 1, 1, false, false, { true, false, false } },
        { 104, 1, 0, false, false, { false, false, false } },
        { 102, 1, 0, true, true, { false, false, true } },
    };
    // The rows share one window and run in order, and each report replaces the state left by the
    // row before. The selection comes after the report so that the view is read in the new state.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Report(c.id, c.completed, {}, 0, c.received);
        window.SelectAchievement(c.id);
        ASSERT_EQ(view.GetAchievementId(), c.id);
        UIBitmapButton& receive = *view.GetReceiveButton();
        EXPECT_EQ(receive.IsShown() != 0, c.button);
        EXPECT_EQ(receive.IsShown() && !receive.IsDisabled(), c.clickable);
        // The icons depend on which rewards the achievement has, not on its progress, which is why
        // they are the same in the three rows for 101.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(view.GetRewardIcon(i)->IsShown() != 0, c.icons[std::size_t(i)]) << i;
        }
        // Clears what was sent before, so that only packets caused by the click are compared.
        packets.clear();
        // The click goes straight to the view even when the button is hidden or disabled. The view
        // itself therefore has to refuse the claim, not just the button.
        view.SendMsg(&receive, 6, UIAchViewWnd::kReceiveButton, 0, 0, 0);
        // The claim is a two-byte command followed by the id as four bytes, low byte first: 101
        // gives 25 0A 65 00 00 00. Only the lowest id byte is filled in, which is enough for ids
        // below 256.
        const Bytes claim { 0x25, 0x0A, std::uint8_t(c.id), 0x00, 0x00, 0x00 };
        EXPECT_EQ(packets, c.clickable ? std::vector<Bytes> { claim } : std::vector<Bytes> {});
    }
    // The last row left 102 selected, so its item icon can still be read here.
    EXPECT_EQ(view.GetRewardIcon(2)->GetItemId(), ItemTableScope::kSword);

    // Counted conditions: colours, strike-through, gauges and their places.
    table.InsertInfo(401, "Counted", "", "", 1);
    // UI type 1 makes the conditions counted, with a "( n / m )" text and a gauge. Achievement 402
    // below has no such call and gets plain lines.
    table.SetUIType(401, 1, "c");
    for (int r = 0; r < 3; ++r) {
        // Each condition needs 5, and only the third is linked to another achievement, 105.
        table.InsertResource(401, "r" + std::to_string(r), 5, r == 2 ? 105 : -1);
    }
    table.SetTab(401, 4, 0);
    // Progress is matched to the conditions by position: 5 of 5 is done and struck through, 0 of 5
    // is untouched, and 2 of 5 is begun. The third line is also the linked one and takes the third
    // colour.
    Report(401, 0, { 5, 0, 2 });
    window.SelectAchievement(401);
    const struct {
        std::string text;
        std::uint32_t color;
        bool struck;
    } lines[] = { { "r0 ( 5 / 5 )", 0xC9977D, true }, { "r1 ( 0 / 5 )", 0x995736, false },
        { "r2 ( 2 / 5 )", 0x4189E6, false } };
    for (int i = 0; i < 3; ++i) {
        const UIAchTV& line = *view.GetLine(i);
        EXPECT_EQ(line.GetItems(), (std::vector<std::string> { lines[i].text }));
        EXPECT_EQ(line.GetLineColor(), lines[i].color) << i;
        EXPECT_EQ(line.IsStruckThrough(), lines[i].struck) << i;
        // Counted lines are 36 apart to leave room for a gauge 18 below each: lines at 105, 141
        // and 177, gauges at 123, 159 and 195.
        EXPECT_EQ(line.GetY(), 105 + 36 * i);
        const UICustomGageBar& gauge = *view.GetLineGauge(i);
        EXPECT_TRUE(gauge.IsShown());
        EXPECT_EQ((std::pair { gauge.GetX(), gauge.GetY() }), (std::pair { 28, 123 + 36 * i }));
    }
    EXPECT_FALSE(view.GetLine(3)->IsShown());
    // A line linked to -1 does nothing; one linked to an id jumps there.
    view.GetLine(0)->OnLBtnDown(1, 1);
    EXPECT_EQ(view.GetAchievementId(), 401);
    // The jump also changes the tab, from group 4 back to the one that holds 105.
    view.GetLine(2)->OnLBtnDown(1, 1);
    EXPECT_EQ(view.GetAchievementId(), 105);
    EXPECT_EQ((std::pair { window.GetGroup(), window.GetSubGroup() }), (std::pair { 1, 1 }));

    // Plain conditions: an untouched one in 0x995736; only ten of twelve are shown.
    table.InsertInfo(402, "Plain", "", "", 1);
    for (int r = 0; r < 12; ++r) {
        table.InsertResource(402, "p" + std::to_string(r), 1, -1);
    }
    // A title, a buff and an item together fill the three icon places, which the layout check
    // below needs.
    table.SetRewardTitle(402, 3);
    table.SetRewardBuff(402, 4);
    table.SetRewardItem(402, ItemTableScope::kBow);
    table.SetTab(402, 4, 1);
    // Only two progress values are reported for the twelve conditions: 0 leaves the first
    // untouched and 1 completes the second.
    Report(402, 0, { 0, 1 });
    window.SelectAchievement(402);
    EXPECT_EQ(view.GetLine(0)->GetLineColor(), 0x995736u);
    EXPECT_EQ(view.GetLine(1)->GetLineColor(), 0xC9977Du);
    EXPECT_TRUE(view.GetLine(1)->IsStruckThrough());
    // Plain lines start at 97, eight higher than the counted ones.
    EXPECT_EQ(view.GetLine(0)->GetY(), 97);
    EXPECT_TRUE(view.GetLine(9)->IsShown());
    // Three icons of width 1: the first at trunc((312 - 3) / 2), then 70 and 140 further.
    view.OnDraw();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ((std::pair { view.GetRewardIcon(i)->GetX(), view.GetRewardIcon(i)->GetY() }),
            (std::pair { 154 + 70 * i, 304 }));
    }
    // A single icon is centred over 328 instead of the 312 used for three: (328 - 1) / 2 gives
    // 163. The view is drawn again before the place is read.
    window.SelectAchievement(102);
    view.OnDraw();
    EXPECT_EQ(view.GetRewardIcon(2)->GetX(), (328 - 1) / 2) << "one icon is centred";
}

TEST_F(AchievementWndTest, SummaryShowsTheLatestTwoAndTheGauges)
{
    UIAchievementWnd& window = Open();
    UIAchSummaryWnd& summary = *window.GetSummary();
    EXPECT_TRUE(summary.GetLatest().empty());
    EXPECT_EQ(summary.GetLatestButton()->GetCaption(), "");
    EXPECT_EQ(summary.GetLatestButton()->GetId(), 0);
    EXPECT_EQ(summary.GetSecondLatestButton()->GetId(), 0);
    Drawn(summary);
    EXPECT_EQ(FindText("A101 summary"), nullptr);

    // The fourth argument is the completion time. 205 at 200 is newer than 101 at 100, so it must
    // come first although it was reported last.
    Report(101, 1, {}, 100);
    Report(205, 1, {}, 200);
    window.SendMsg(nullptr, UIAchievementWnd::kRefreshMsg, 205, 0, 0, 0);
    EXPECT_EQ(summary.GetLatestButton()->GetCaption(), "A205");
    EXPECT_EQ(summary.GetLatestButton()->GetId(), 205);
    EXPECT_EQ(summary.GetSecondLatestButton()->GetCaption(), "A101");
    UITextButton& latest = *summary.GetLatestButton();
    // A point inside the button gives the hover colour, and one at -1, -1 is outside and gives the
    // normal colour back.
    latest.OnMouseMove(1, 1);
    EXPECT_EQ(latest.GetCurrentColor(), 0x635AA5u) << "the refreshed caption still lights up under the mouse";
    latest.OnMouseMove(-1, -1);
    EXPECT_EQ(latest.GetCurrentColor(), 0x997836u);
    Drawn(summary);
    ASSERT_NE(FindText("A205 summary"), nullptr);
    // The expected x is relative to the summary page, whose left edge is taken off the window
    // position: 260 - 241 is 19 and 576 - 241 is 335.
    EXPECT_EQ(FindText("A205 summary")->x, 260 - 241) << "the latest on the left";
    ASSERT_NE(FindText("A101 summary"), nullptr);
    EXPECT_EQ(FindText("A101 summary")->x, 576 - 241);
    // Gauge 0 covers the groups together, 2 done of 18, while gauge 1 covers group 1, where only
    // 101 is done, 1 of 6.
    EXPECT_EQ((std::pair { summary.GetGaugeValue(0), summary.GetGaugeMax(0) }), (std::pair { 2, 18 }));
    EXPECT_EQ((std::pair { summary.GetGaugeValue(1), summary.GetGaugeMax(1) }), (std::pair { 1, 6 }));
    EXPECT_EQ(summary.GetGaugeValue(7), 0);

    // The click message carries the button's id, which is the achievement id, so the summary can
    // pass it on and the window jumps to the tab 2, 4.
    summary.SendMsg(summary.GetLatestButton(), UITextButton::kLeftClickMsg, 205, 0, 0, 0);
    EXPECT_EQ(window.GetView()->GetAchievementId(), 205);
    EXPECT_EQ((std::pair { window.GetGroup(), window.GetSubGroup() }), (std::pair { 2, 4 }));
}

} // namespace
