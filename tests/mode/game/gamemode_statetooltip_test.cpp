#include "actorworldpacketfixture.h"

#include "3dlib/renderer.h"
#include "appbase/mouse.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/replayflag.h"
#include "net/replaymgr.h"
#include "platform/windowmessage.h"
#include "state/clientstate.h"
#include "state/ownstatuslist.h"
#include "support/headlessrenderer.h"
#include "support/mainluascope.h"
#include "ui/controls/uitransballoontext.h"
#include "world/cooltimermgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// 800 x 600: twelve rows of icons per column, the first column's right edge at x 782.
class GameModeStateTooltipTest : public ActorWorldPacketFixture {
protected:
    void SetUp() override
    {
        ActorWorldPacketFixture::SetUp();
        SHeadlessRenderer made = MakeHeadlessRenderer(800, 600);
        window = std::move(made.window);
        renderer = std::move(made.renderer);
        ASSERT_NE(renderer, nullptr);
        ASSERT_TRUE(lua.IsOpen());
    }
    void TearDown() override
    {
        g_clientState.m_play = SPlayValues {};
        CloseHeadlessRenderer(renderer);
        ActorWorldPacketFixture::TearDown();
    }
    // `count` states 100, 101, ... shown in that order, each lasting `ms`.
    void ShowStates(int count, std::uint32_t ms = SOwnStatusEntry::kLastingMs)
    {
        for (int i = 0; i < count; ++i) {
            g_ownStatusList.Add(static_cast<std::uint32_t>(100 + i), 0, ms, ms, clock.Ms32());
            g_clientState.m_play.shownStateIcons.push_back(100 + i);
        }
    }
    UITransBalloonText* Balloon()
    {
        return dynamic_cast<UITransBalloonText*>(host.FindWindowBySerial(mode->stateIconBalloon));
    }

    std::unique_ptr<plat::Window> window;
    std::unique_ptr<CRenderer> renderer;
    MainLuaScope lua;
};

TEST_F(GameModeStateTooltipTest, TheGridMapsThePointToAnIconOrAGap)
{
    ASSERT_EQ(lua.Run("function GetStateIconDescript(s, i) if i == 1 then return 'state ' .. s, 255, 0, 0 end "
                      "return '' end"),
        "");
    ShowStates(13);
    struct SRow {
        int x;
        int y;
        int hover; // -2: unchanged
    };
    const SRow rows[] = {
        { 782 - 30, 168, 100 }, // 30 px left of the first column's edge: its first icon
        { 782 - 31, 168, -2 }, // 31 px: the gap
        { 782, 168 + 35 * 11, 111 }, // the twelfth row
        { 782 - 45, 168, 112 }, // the second column holds the thirteenth
        { 782 - 45, 168 + 35, -2 }, // beyond the list
        { 783, 168, -1 }, // right of the grid
        { 782, 167, -1 }, { 782 - 90, 200, -1 }, // left of the two columns
    };
    for (const SRow& row : rows) {
        mode->hoverStateId = 5;
        mode->UpdateStateIconTooltip(row.x, row.y);
        EXPECT_EQ(mode->hoverStateId, row.hover == -2 ? 5 : row.hover) << row.x << "," << row.y;
    }
    mode->UpdateStateIconTooltip(782, 168);
    ASSERT_NE(Balloon(), nullptr);
    EXPECT_EQ(Balloon()->GetLines(), std::vector<std::string> { "state 100" });
    EXPECT_TRUE(Balloon()->IsShown());
    // Leaving the icons hides it again.
    mode->UpdateStateIconTooltip(10, 10);
    EXPECT_FALSE(Balloon()->IsShown());
}

TEST_F(GameModeStateTooltipTest, TheInputStepShowsTheTooltipOnlyWhileTheStateInfoSwitchIsOn)
{
    ASSERT_EQ(lua.Run("function GetStateIconDescript(s, i) if i == 1 then return 'state ' .. s, 255, 0, 0 end "
                      "return '' end"),
        "");
    ShowStates(1);
    g_mouse.OnMessage(nullptr, plat::WM_MOUSEMOVE, 0, plat::MakeLParam(782, 168));
    for (const int on : { 0, 1 }) {
        g_clientState.m_cmdStateInfo = on;
        mode->hoverStateId = -1;
        mode->ProcessInput();
        EXPECT_EQ(mode->hoverStateId, on ? 100 : -1) << on;
    }
    g_clientState.m_cmdStateInfo = 0;
}

TEST_F(GameModeStateTooltipTest, RemainingTimesAreTextAndExpiredOnesEmpty)
{
    struct SRow {
        std::uint32_t ms;
        std::string text;
    };
    const std::string h = GetMsgString(1697);
    const std::string m = GetMsgString(1807);
    const std::string s = GetMsgString(1808);
    const SRow rows[] = {
        { 90000, " 1 " + m + " 30 " + s },
        { 3600000, "1 " + h },
        { 3661000, "1 " + h + " 1 " + m + " 1 " + s },
        { 999, "" },
        { SOwnStatusEntry::kLastingMs, "" },
    };
    // From a whole second: 999 ms end within it.
    clock.AdvanceMs(1000 - clock.Ms32() % 1000);
    for (const SRow& row : rows) {
        g_ownStatusList.Clear();
        g_ownStatusList.Add(7, 0, row.ms, row.ms, clock.Ms32());
        int matched = 0;
        EXPECT_EQ(CGameMode::GetStateRemainingText(7, matched), row.text) << row.ms;
    }
    // The end and the clock each count in whole seconds: 1,500 ms from x.700 ends in x+2.200,
    // two seconds on.
    g_ownStatusList.Clear();
    clock.AdvanceMs(1000 - clock.Ms32() % 1000 + 700);
    g_ownStatusList.Add(7, 0, 1500, 1500, clock.Ms32());
    {
        int matched = 0;
        EXPECT_EQ(CGameMode::GetStateRemainingText(7, matched), " 2 " + s);
    }
    // An end that passed before the removal arrived has nothing left.
    g_ownStatusList.Clear();
    g_ownStatusList.Add(7, 0, 5000, 5000, clock.Ms32());
    clock.AdvanceMs(600000);
    int matched = 0;
    EXPECT_EQ(CGameMode::GetStateRemainingText(7, matched), "");
    // Entry 42 answers for state 12.
    g_ownStatusList.Add(42, 0, 90000, 90000, clock.Ms32());
    EXPECT_EQ(CGameMode::GetStateRemainingText(12, matched), " 1 " + m + " 30 " + s);
    EXPECT_EQ(matched, 42);

    // While a replay plays, what is left follows the replay's play time, not the clock.
    ASSERT_TRUE(CReplayMgr::CreateInstance());
    g_ReplayPlaying = true;
    g_ownStatusList.Clear();
    g_ownStatusList.Add(7, 0, 90000, 90000, CCooltimerMgr::Now());
    clock.AdvanceMs(600000);
    EXPECT_EQ(CGameMode::GetStateRemainingText(7, matched), " 1 " + m + " 30 " + s);
    g_ReplayPlaying = false;
    CReplayMgr::DestroyInstance();
}

TEST_F(GameModeStateTooltipTest, DescriptionsAreCappedFormattedAndPlaced)
{
    // A script that never ends its description, with a time line that looks like a format.
    ASSERT_EQ(lua.Run("function GetTimeLimitInfo(s) return 1, 2 end "
                      "function GetStateIconDescript(s, i) if i == 2 then return '%s%s%n left', 0, 255, 0 end "
                      "return 'line ' .. i, 1, 2, 3 end"),
        "");
    ShowStates(12, 90000);
    mode->UpdateStateIconTooltip(782, 168 + 35 * 11);
    UITransBalloonText* balloon = Balloon();
    ASSERT_NE(balloon, nullptr);
    ASSERT_EQ(balloon->GetLines().size(), 32u);
    EXPECT_EQ(balloon->GetLine(0), "line 1");
    EXPECT_EQ(balloon->GetLine(1).find(" 1 " + std::string(GetMsgString(1807))), 0u);
    EXPECT_EQ(balloon->GetLine(32), "");
    // Too tall for its row: placed at the bottom.
    EXPECT_EQ(balloon->GetY() + balloon->GetHeight(), 600);
}

TEST_F(GameModeStateTooltipTest, AmmunitionAndOverheatHaveTheirOwnLines)
{
    ASSERT_EQ(
        lua.Run("function GetStateIconDescript(s, i) if i == 1 then return 'heat', 0, 0, 0 end return '' end"), "");
    SItemInfo arrows;
    arrows.m_index = 9;
    arrows.SetItemId(1750);
    arrows.m_count = 120;
    arrows.m_isIdentified = 1;
    g_clientState.m_itemList = { arrows };
    g_clientState.m_ammoIndex = 9;
    g_ownStatusList.Add(695, 0, SOwnStatusEntry::kLastingMs, SOwnStatusEntry::kLastingMs, clock.Ms32());
    g_ownStatusList.Add(373, 0, SOwnStatusEntry::kLastingMs, SOwnStatusEntry::kLastingMs, clock.Ms32());
    g_clientState.m_play.shownStateIcons = { 695, 373 };
    mode->UpdateStateIconTooltip(782, 168);
    ASSERT_NE(Balloon(), nullptr);
    EXPECT_EQ(Balloon()->GetLines(), std::vector<std::string> { arrows.GetFullName() + " : 120" });

    g_ownStatusList.status373Stamp = clock.Ms32();
    g_ownStatusList.status373Value = 150;
    mode->UpdateStateIconTooltip(782, 168 + 35);
    ASSERT_EQ(Balloon()->GetLines().size(), 2u);
    clock.AdvanceMs(10001);
    mode->UpdateStateIconTooltip(782, 168 + 35);
    EXPECT_EQ(Balloon()->GetLines(), std::vector<std::string> { "heat" });
    EXPECT_EQ(g_ownStatusList.status373Value, 0);

    // While a replay plays, the status stamps the replay's play time and the line lasts by it.
    ASSERT_TRUE(CReplayMgr::CreateInstance());
    g_ReplayPlaying = true;
    clock.AdvanceMs(600000);
    mode->ApplyStatusChange(kActorWorldOwnId, 1, 373, 10000, 150, 0, 0, 0, 10000);
    mode->UpdateStateIconTooltip(782, 168 + 35);
    EXPECT_EQ(Balloon()->GetLines().size(), 2u);
    EXPECT_EQ(g_ownStatusList.status373Value, 150);
    g_ReplayPlaying = false;
    CReplayMgr::DestroyInstance();
    g_clientState.m_itemList.clear();
    g_clientState.m_ammoIndex = 0;
}

TEST_F(GameModeStateTooltipTest, AScreenTooLowForOneRowShowsNothing)
{
    renderer.reset();
    g_Renderer = nullptr;
    SHeadlessRenderer made = MakeHeadlessRenderer(800, 200);
    window = std::move(made.window);
    renderer = std::move(made.renderer);
    ShowStates(1);
    mode->hoverStateId = 5;
    mode->UpdateStateIconTooltip(782, 170);
    EXPECT_EQ(mode->hoverStateId, 5);
    EXPECT_EQ(mode->stateIconBalloon, 0u);
}

} // namespace
