// The basic information window: its layout record, the collapsed face's texts, the two
// heights and the buttons of the row below it.
#include "windows/dialogs/uibasicinfownd.h"

#include "appbase/clientinfo.h"
#include "gamedata/msgstringtable.h"
#include "infowindowtestsupport.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "support/faketextbackend.h"
#include "ui/controls/uibargraphplayer.h"
#include "ui/controls/uiint64bargraph.h"
#include "ui/controls/uistatictext.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/manager/windowids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// Tests the basic information window against a fake host and the global client state. A test sets
// the values in g_clientState, opens the window at one of its two heights with Open, then draws it
// or sends it messages. Drawn lines are found again in the text log by their exact wording, while
// windows opened, closed or moved along are seen through the host. Since the client state is
// global, the constructor gives it known values and the destructor clears those that tests change
// most.
class BasicInfoWndTest : public ::testing::Test {
protected:
    BasicInfoWndTest()
    {
        LoadMsgStringTable();
        g_screenWidth = 1024;
        g_screenHeight = 768;
        // The host can build a window only for an id that has a factory. These recorders stand in
        // for the windows that the row's buttons open.
        for (int id : { 8, 10, 11, 27, 36, 40, 59, 69, 182, 227, 307 }) {
            host.factories[id] = [] { return new InfoWndRecorder; };
        }
        g_clientState.m_job = 0;
        g_clientState.m_effectState = 0;
        g_clientState.m_baseLevel = 10;
        g_clientState.m_maxBaseLevel = 99;
        g_clientState.m_maxJobLevelNovice = 50;
        g_clientState.m_own = SOwnStatusValues {};
        g_clientState.m_equipState = 0;
        // This has to follow the reset of m_own above, which would wipe it. With a base level of
        // 10 out of 99 and a job level of 10 out of 50, neither counts as full unless a test
        // raises it.
        g_clientState.m_own.m_param55 = 10;
    }
    ~BasicInfoWndTest() override
    {
        const_cast<SClientInfo&>(GetClientInfo()).serviceType = 0;
        g_clientState.m_own = SOwnStatusValues {};
        g_clientState.m_equipState = 0;
        g_clientState.m_baseLevel = 0;
        g_clientState.m_maxBaseLevel = 0;
        g_clientState.m_maxJobLevelNovice = 0;
    }
    // Replaces the window of an earlier call. The new one is built before the old one is
    // destroyed, and a reference from the earlier call is no longer valid afterwards.
    UIBasicInfoWnd& Open(int height = UIBasicInfoWnd::kFullHeight)
    {
        window = CreateInfoWindow<UIBasicInfoWnd>(UIBasicInfoWnd::kWidth, height);
        return *window;
    }
    // Clears the log first, so the copy returned holds the texts of this one draw.
    std::vector<STextCall> DrawnTexts()
    {
        FakeTextBackend::Log().clear();
        window->OnDraw();
        return FakeTextBackend::Log();
    }
    // The pointer leads into the vector passed in, so the caller must keep that vector for as long
    // as it uses the result. The whole text has to match; null means it was not drawn.
    static const STextCall* Find(const std::vector<STextCall>& texts, const std::string& text)
    {
        const auto found = std::find_if(texts.begin(), texts.end(), [&](const STextCall& t) { return t.text == text; });
        return found == texts.end() ? nullptr : &*found;
    }
    static std::pair<int, int> At(const UIWindow* window) { return { window->GetX(), window->GetY() }; }

    InfoWndHost host;
    FakeTextScope text;
    // Declared last so that it is destroyed first, while the host and the text backend still
    // exist.
    std::unique_ptr<UIBasicInfoWnd, InfoWndDeleter> window;
};

TEST_F(BasicInfoWndTest, TheLayoutRecordIsKeptOnlyWhenItFitsAndItsBarFlagShowsTheRow)
{
    UIWindow* row = host.MakeWindow(UIBasicInfoWnd::kButtonRowId);
    // The first two records are kept: one full with the row shown, one collapsed without it. The
    // others fail on a height that is neither 134 nor 55, a width other than 220, a right edge of
    // 900 + 220 = 1120 on a screen of 1024, and a bottom edge of 700 + 134 = 834 on one of 768.
    // Those are replaced by the default at 0, 0 with the row hidden.
    const struct {
        SPlacementRecord record;
        SPlacementRecord expected;
    } cases[] = {
        { { 10, 10, 220, 134, { 1 } }, { 10, 10, 220, 134, { 1 } } },
        { { 10, 10, 220, 55, { 0 } }, { 10, 10, 220, 55, { 0 } } },
        { { 10, 10, 220, 100, { 1 } }, { 0, 0, 220, 134, { 0 } } },
        { { 10, 10, 230, 134, { 1 } }, { 0, 0, 220, 134, { 0 } } },
        { { 900, 10, 220, 134, { 1 } }, { 0, 0, 220, 134, { 0 } } },
        { { 10, 700, 220, 134, { 1 } }, { 0, 0, 220, 134, { 0 } } },
    };
    for (const auto& c : cases) {
        UIBasicInfoWnd& info = Open(UIBasicInfoWnd::kCollapsedHeight);
        SPlacementRecord record = c.record;
        // The message passes the address of the record. The window corrects it in place and writes
        // to it again in StoreInfo, so the record must live at least until then.
        info.SendMsg(nullptr, 34, reinterpret_cast<std::intptr_t>(&record), 0, 0, 0);
        EXPECT_EQ(record, c.expected) << c.record.x << "," << c.record.w << "," << c.record.h;
        EXPECT_EQ(At(&info), std::make_pair(c.expected.x, c.expected.y));
        EXPECT_EQ(info.GetHeight(), c.expected.h);
        EXPECT_EQ(row->IsShown(), c.expected.more[0] != 0);
        // The row hangs directly below the window: at y = 10 with height 134 it stands at 144.
        EXPECT_EQ(At(row), std::make_pair(c.expected.x, c.expected.y + c.expected.h));
        info.Move(20, 30);
        info.StoreInfo();
        // Storing takes the new position but keeps the height and the row's flag.
        EXPECT_EQ(record, (SPlacementRecord { 20, 30, 220, c.expected.h, { c.expected.more[0] } }));
    }
}

TEST_F(BasicInfoWndTest, TheExperiencePercentageOfTheCollapsedFace)
{
    const struct {
        std::int64_t exp, next;
        bool atMax;
        double percent;
    } cases[] = {
        { 45, 1000, false, 4.5 }, { 999, 1000, false, 99.9 }, { 50, 0, false, 98.0 }, // next 0 counts as 51
        { -5, 0, false, 0.0 }, { 5, 10, true, 100.0 }, { 4'000'000'000'000, 3, false, 0.0 }, // beyond int: shown as 0
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(UIBasicInfoWnd::ExpPercent(c.exp, c.next, c.atMax), c.percent) << c.exp << " " << c.next;
    }
    // 30,000,000 times 100 is 3,000,000,000, more than a signed 32-bit number holds, so the
    // product cannot be formed in an int. A maximum of 0 gives 0 and is not divided by.
    EXPECT_EQ(UIBasicInfoWnd::Percent(30'000'000, 40'000'000), 75);
    EXPECT_EQ(UIBasicInfoWnd::Percent(5, 0), 0);
}

TEST_F(BasicInfoWndTest, TheCollapsedFaceWritesItsLinesInTheirFormAndColour)
{
    SOwnStatusValues& own = g_clientState.m_own;
    own.m_param1 = 45;
    own.m_param22 = 1000;
    const struct {
        int service;
        int baseLevel, jobLevel;
        int hp, maxHp;
        std::string level;
        int x;
        std::string hpText;
        std::uint32_t hpColor;
    } cases[] = {
        { 0, 10, 10, 24, 100, "Lv.10 /  / Lv.10 / Exp. 4.5 %", 9, "HP. 24 / 100", 0x0000FF },
        { 0, 10, 10, 25, 100, "Lv.10 /  / Lv.10 / Exp. 4.5 %", 9, "HP. 25 / 100", 0 },
        { 0, 10, 10, 30'000'000, 40'000'000, "Lv.10 /  / Lv.10 / Exp. 4.5 %", 9, "HP. 30000000 / 40000000", 0 },
        { 12, 10, 10, 25, 100, "Nv. 10 /  / Nv. 10 / Exp. 4 %", 9, "HP. 25 / 100", 0 },
        // Too wide: the short form, centred, or at 3 when even that does not fit.
        { 0, 999999, 999999, 25, 100, "Lv999999 /  / Lv999999 / Exp4.5%", 14, "HP 25 / 100", 0 },
        { 0, 1000000000, 1000000000, 25, 100, "Lv1000000000 /  / Lv1000000000 / Exp4.5%", 3, "HP 25 / 100", 0 },
    };
    for (const auto& c : cases) {
        const_cast<SClientInfo&>(GetClientInfo()).serviceType = c.service;
        g_clientState.m_baseLevel = c.baseLevel;
        own.m_param55 = c.jobLevel;
        own.m_hp = c.hp;
        own.m_maxHp = c.maxHp;
        own.m_sp = 10;
        own.m_maxSp = 10;
        Open(UIBasicInfoWnd::kCollapsedHeight);
        const std::vector<STextCall> texts = DrawnTexts();
        const STextCall* level = Find(texts, c.level);
        ASSERT_NE(level, nullptr) << c.level;
        EXPECT_EQ(std::make_pair(level->x, level->y), std::make_pair(c.x, 20)) << c.level;
        const STextCall* hp = Find(texts, c.hpText);
        ASSERT_NE(hp, nullptr) << c.hpText;
        // The HP line starts at the same x as the level line, even when the level line decided
        // that position.
        EXPECT_EQ(hp->x, c.x);
        EXPECT_EQ(hp->y, 36);
        EXPECT_EQ(hp->color, c.hpColor) << c.hpText;
        const STextCall* separator = Find(texts, " | ");
        ASSERT_NE(separator, nullptr);
        // The separator follows the HP text without a gap, so its place depends on the length of
        // that text.
        EXPECT_EQ(separator->x, c.x + int(c.hpText.size()) * FakeTextBackend::kAdvance);
    }
    // At the job group's maximum level the percentage is full.
    const_cast<SClientInfo&>(GetClientInfo()).serviceType = 0;
    // Experience is still 45 of 1000 here, so only the maximum level can explain the 100.0.
    g_clientState.m_baseLevel = 99;
    own.m_param55 = 10;
    Open(UIBasicInfoWnd::kCollapsedHeight);
    EXPECT_NE(Find(DrawnTexts(), "Lv.99 /  / Lv.10 / Exp. 100.0 %"), nullptr);
}

TEST_F(BasicInfoWndTest, TheFullFaceWritesPercentagesMoneyAndAHeavyWeightInRed)
{
    SOwnStatusValues& own = g_clientState.m_own;
    own.m_hp = 30'000'000;
    own.m_maxHp = 40'000'000;
    own.m_money = 1234567;
    own.m_weight = 60;
    own.m_maxWeight = 100;
    // The weight of 60 out of 100 is above this limit of 50 percent, which is what turns the line
    // red.
    g_clientState.m_play.weightWarnPercent = 50;
    Open();
    const std::vector<STextCall> texts = DrawnTexts();
    const STextCall* hp = Find(texts, "75%");
    ASSERT_NE(hp, nullptr);
    EXPECT_EQ(std::make_pair(hp->x, hp->y), std::make_pair(173, 51));
    const std::string money = "Dazo : 1,234,567";
    const STextCall* moneyText = Find(texts, money);
    ASSERT_NE(moneyText, nullptr);
    // Both lines are placed from the right: the money ends 5 pixels before the window's edge, and
    // the weight ends 10 pixels before the money begins. A longer amount therefore pushes the
    // weight to the left.
    EXPECT_EQ(moneyText->x + int(money.size()) * FakeTextBackend::kAdvance, UIBasicInfoWnd::kWidth - 5);
    const std::string weight = "Weight :  60 / 100";
    const STextCall* weightText = Find(texts, weight);
    ASSERT_NE(weightText, nullptr);
    EXPECT_EQ(weightText->x + int(weight.size()) * FakeTextBackend::kAdvance, moneyText->x - 10);
    EXPECT_EQ(weightText->color, 0x0000FFu);

    // The hover balloon over the bottom-left corner tells the weight in percent.
    window->Move(100, 200);
    window->OnMouseHover(50, UIBasicInfoWnd::kFullHeight - 5);
    // The second point is at the same height but too far right, so the count of one balloon shows
    // that it adds none.
    window->OnMouseHover(150, UIBasicInfoWnd::kFullHeight - 5);
    ASSERT_EQ(host.balloons.size(), 1u);
    // The balloon is placed on the screen, not in the window: at the window's x of 100, and 39
    // above its bottom edge, 200 + 134 - 39 = 295.
    EXPECT_EQ(host.balloons[0], (SInfoWndCall { 100, "Weight 60%", 200 + UIBasicInfoWnd::kFullHeight - 39 }));
}

TEST_F(BasicInfoWndTest, SetHeightMovesTheGaugesTheNameAndTheWindowsBelow)
{
    UIWindow* row = host.MakeWindow(UIBasicInfoWnd::kButtonRowId);
    UIWindow* menuIcons = host.MakeWindow(kMenuIconId);
    UIBasicInfoWnd& info = Open(UIBasicInfoWnd::kCollapsedHeight);
    info.Move(40, 50);
    // A collapsed window keeps its gauges but parks them outside its face. The name moves into the
    // title bar and becomes narrower.
    EXPECT_EQ(At(info.HpGauge()), std::make_pair(-100, -100));
    EXPECT_EQ(At(info.NameText()), std::make_pair(17, 3));
    EXPECT_EQ(info.NameText()->GetWidth(), 190);
    EXPECT_FALSE(row->IsShown());

    info.SetHeight(UIBasicInfoWnd::kFullHeight);
    EXPECT_EQ(info.GetHeight(), 134);
    EXPECT_EQ(At(info.HpGauge()), std::make_pair(35, 53));
    EXPECT_EQ(At(info.SpGauge()), std::make_pair(35, 68));
    EXPECT_EQ(At(info.BaseExpGauge()), std::make_pair(85, 89));
    EXPECT_EQ(At(info.JobExpGauge()), std::make_pair(85, 101));
    EXPECT_EQ(At(info.NameText()), std::make_pair(9, 22));
    EXPECT_EQ(info.NameText()->GetWidth(), 200);
    EXPECT_TRUE(row->IsShown());
    EXPECT_EQ(At(row), std::make_pair(40, 50 + 134));
    EXPECT_EQ(At(menuIcons), std::make_pair(40, 50 + 134));

    // At the maximum base and job levels the experience gauges leave the face.
    g_clientState.m_baseLevel = 99;
    g_clientState.m_own.m_param55 = 50;
    // The height is the same as before, yet the call must lay out the gauges again, since the
    // levels have changed in the meantime.
    info.SetHeight(UIBasicInfoWnd::kFullHeight);
    EXPECT_EQ(At(info.BaseExpGauge()), std::make_pair(-200, 78));
    EXPECT_EQ(At(info.JobExpGauge()), std::make_pair(-200, 88));

    info.SetHeight(77);
    EXPECT_EQ(info.GetHeight(), 134) << "any other height changes nothing";

    // The window dragged by its title bar takes both windows along.
    info.Move(300, 100);
    EXPECT_EQ(At(row), std::make_pair(300, 234));
    EXPECT_EQ(At(menuIcons), std::make_pair(300, 234));

    // The packet handlers set the experience gauges by halves.
    info.SetBaseExp(5, 1, 7, 2);
    EXPECT_EQ(info.BaseExpGauge()->GetCurrent(), (std::int64_t(1) << 32) + 5);
    EXPECT_EQ(info.BaseExpGauge()->GetMaximum(), (std::int64_t(2) << 32) + 7);
}

TEST_F(BasicInfoWndTest, TheRowsButtonsOpenAndCloseTheirWindows)
{
    UIBasicInfoWnd& info = Open();
    // Sends what a button sends when pressed: message 6 with the button's id.
    const auto press = [&info](int button) { info.SendMsg(nullptr, 6, button, 0, 0, 0); };

    // The same button opens its window and, when that is already open, closes it.
    press(175);
    EXPECT_NE(host.GetWindow(11), nullptr);
    press(175);
    EXPECT_EQ(host.GetWindow(11), nullptr);
    press(178);
    EXPECT_NE(host.GetWindow(10), nullptr);

    // The chat room cannot open beside a vending stall.
    InfoWndRecorder vending;
    // The host holds a plain pointer to this local recorder. It is cleared below, which also lets
    // the chat room open.
    host.members[EHostMember::VendingShopWindow] = &vending;
    press(UIBasicInfoWnd::kChatRoomButton);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, GetMsgString(587));
    EXPECT_EQ(host.GetWindow(27), nullptr);
    host.members.clear();
    press(UIBasicInfoWnd::kChatRoomButton);
    EXPECT_NE(host.GetWindow(27), nullptr);
    press(UIBasicInfoWnd::kChatRoomButton);
    EXPECT_EQ(host.GetWindow(27), nullptr);

    // The cart items need a cart, and not while items are merged.
    press(UIBasicInfoWnd::kCartItemsButton);
    EXPECT_EQ(host.GetWindow(40), nullptr);
    // This stands for having a cart. Window 227 then blocks the button by merely existing, and
    // deleting it is enough to free the button again.
    g_clientState.m_equipState = 1;
    host.MakeWindow(227);
    press(UIBasicInfoWnd::kCartItemsButton);
    EXPECT_EQ(host.GetWindow(40), nullptr);
    host.DeleteWindow(227);
    press(UIBasicInfoWnd::kCartItemsButton);
    EXPECT_NE(host.GetWindow(40), nullptr);

    // Button 205 closes the list, hides the shortcut bar and folds the window.
    UIWindow* shortcutBar = host.MakeWindow(36);
    shortcutBar->SetShow(1);
    host.MakeWindow(8);
    // The earlier presses have deleted windows too, so the list is emptied to hold what this one
    // press deletes.
    host.deletedIds.clear();
    press(UIBasicInfoWnd::kCloseAllButton);
    // The ids are compared in order and include windows that are not open, so the window asks for
    // each one without checking first. The shortcut bar, 36, is not among them: it is hidden but
    // kept.
    EXPECT_EQ(host.deletedIds, (std::vector<int> { 11, 13, 8, 321, 10, 69, 27, 30, 37, 38, 88, 86, 87, 40, 59 }));
    EXPECT_EQ(host.GetWindow(8), nullptr);
    EXPECT_FALSE(shortcutBar->IsShown());
    EXPECT_TRUE(info.IsCollapsed());

    // The minimise button and a double click on the title bar switch the height.
    press(UIFrameWnd::kMiniButtonId);
    EXPECT_EQ(info.GetHeight(), UIBasicInfoWnd::kFullHeight);
    // At y = 40 the double click falls below the title bar and changes nothing; at y = 10 it falls
    // on the bar and folds the window.
    info.OnLBtnDblClk(50, 40);
    EXPECT_EQ(info.GetHeight(), UIBasicInfoWnd::kFullHeight);
    info.OnLBtnDblClk(50, 10);
    EXPECT_TRUE(info.IsCollapsed());
}

} // namespace
