// The status window: which raise buttons show, raising a stat, the stat and combat texts, the
// balloon spots and the folded layout record.
#include "windows/dialogs/uistatuswnd.h"

#include "gamedata/msgstringtable.h"
#include "infowindowtestsupport.h"
#include "mode/game/ownparams.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "support/faketextbackend.h"
#include "ui/manager/uilayoutstore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Starts each test with a cleared set of own values and a full-height window, and clears the
// values again afterwards because they are global. Texts are checked through a fake backend that
// logs each call with its position.
class StatusWndTest : public ::testing::Test {
protected:
    StatusWndTest()
    {
        LoadMsgStringTable();
        g_screenWidth = 1024;
        g_screenHeight = 768;
        g_clientState.m_own = SOwnStatusValues {};
        window = CreateInfoWindow<UIStatusWnd>(280, 120);
    }
    ~StatusWndTest() override { g_clientState.m_own = SOwnStatusValues {}; }
    std::vector<STextCall> DrawnTexts()
    {
        // The log gathers every draw, so it is emptied first and the copy returned holds this draw
        // alone.
        FakeTextBackend::Log().clear();
        window->OnDraw();
        return FakeTextBackend::Log();
    }
    // Looks for a text on a given row, since the same text can stand on several rows. The result
    // points into the vector passed in, so that vector must outlive it; null means no such text.
    static const STextCall* Find(const std::vector<STextCall>& texts, const std::string& text, int y)
    {
        const auto found
            = std::find_if(texts.begin(), texts.end(), [&](const STextCall& t) { return t.text == text && t.y == y; });
        return found == texts.end() ? nullptr : &*found;
    }

    InfoWndHost host;
    FakeTextScope text;
    std::unique_ptr<UIStatusWnd, InfoWndDeleter> window;
};

TEST_F(StatusWndTest, OnlyTheStatsThePointsCanRaiseShowTheirButtons)
{
    SOwnStatusValues& own = g_clientState.m_own;
    own.m_param9 = 3;
    // With 3 points, the costs 2, 3 and 3 can be paid while 4 and 9 cannot. The cost 0 also hides
    // its button, so it does not count as a free raise.
    own.m_baseStatCosts = { 2, 3, 4, 0, 3, 9 };
    window->SendMsg(nullptr, UIStatusWnd::kRefreshMsg, 0, 0, 0, 0);
    const bool shown[] = { true, true, false, false, true, false };
    for (int stat = 0; stat < 6; ++stat) {
        // A hidden button changes its x alone; its y stays on the stat's row.
        EXPECT_EQ(window->RaiseButton(stat)->GetX(), shown[stat] ? 79 : UIStatusWnd::kHiddenX) << stat;
        EXPECT_EQ(window->RaiseButton(stat)->GetY(), 17 + UIStatusWnd::kRowOffsets[std::size_t(stat)]);
    }

    // VIT needs 4 of the 3 points: nothing is sent. DEX needs 3: the raise goes out.
    window->SendMsg(nullptr, 6, UIStatusWnd::kFirstRaiseButton + 2, 0, 0, 0);
    EXPECT_TRUE(host.modeMessages.empty());
    own.m_param9 = 0;
    // No refresh was sent after the points fell to 0, so the DEX button is still in view. The
    // press must therefore check the points as they are now, not whether the button shows.
    window->SendMsg(nullptr, 6, UIStatusWnd::kFirstRaiseButton + 4, 0, 0, 0);
    EXPECT_TRUE(host.modeMessages.empty());
    own.m_param9 = 3;
    window->SendMsg(nullptr, 6, UIStatusWnd::kFirstRaiseButton + 4, 0, 0, 0);
    EXPECT_EQ(host.modeMessages, (std::vector<SInfoWndCall> { { 30, "", 17 } }));

    // The mode operation takes every button out of sight and the face stops at its title.
    window->SetMode(1);
    EXPECT_EQ(window->RaiseButton(0)->GetX(), UIStatusWnd::kHiddenX);
    EXPECT_EQ(DrawnTexts().size(), 2u);
}

TEST_F(StatusWndTest, TheStatAndCombatTexts)
{
    SOwnStatusValues& own = g_clientState.m_own;
    own.m_baseStats = { 120, 99, 1, 1, 1, 1 };
    own.m_statBonuses = { 15, 7, 0, 0, 0, 0 };
    OwnCombatParam(53) = 450;
    OwnCombatParam(41) = 30;
    OwnCombatParam(42) = 5;
    std::vector<STextCall> texts = DrawnTexts();
    // Gives -1 when the text was not drawn, so a missing text fails the comparison instead of
    // reading through null. It looks into texts by reference and so follows a later redraw.
    const auto at = [&texts](const std::string& t, int y) {
        const STextCall* call = Find(texts, t, y);
        return call ? call->x : -1;
    };
    // The plus sign and the bonus follow the width of the base value: after the three digits of
    // 120 they stand at 56 and 62, after the two of 99 at 51 and 58.
    EXPECT_EQ(at("+", 24), 56);
    EXPECT_EQ(at("15", 24), 62);
    EXPECT_EQ(at("+", 38), 51);
    EXPECT_EQ(at("7", 38), 58);
    // These texts are aligned on their right edge. "155" ends at 273 and "30 + 5" at 192, so the
    // start is that edge less one advance per character, spaces included. The value 450 shows as
    // 155, which fits (2000 - 450) / 10.
    EXPECT_EQ(at("155", 69), 273 - 3 * FakeTextBackend::kAdvance);
    EXPECT_EQ(at("30 + 5", 21), 192 - 6 * FakeTextBackend::kAdvance);
    OwnCombatParam(53) = 2000;
    texts = DrawnTexts();
    EXPECT_NE(Find(texts, "0", 69), nullptr);
    EXPECT_EQ(UIStatusWnd::ShownAttackSpeed(450), 155);
}

TEST_F(StatusWndTest, TheSixteenBalloonSpots)
{
    window->Move(100, 200);
    for (const UIStatusWnd::SHotSpot& spot : UIStatusWnd::HotSpots()) {
        host.balloons.clear();
        // The hover point is given within the window, while the balloon is placed on the screen,
        // so the window's 100, 200 is added to the expected place.
        window->OnMouseHover(spot.x + 11, spot.y + 18);
        ASSERT_EQ(host.balloons.size(), 1u) << spot.msg;
        EXPECT_EQ(host.balloons[0], (SInfoWndCall { 100 + spot.x - 16, GetMsgString(spot.msg), 200 + spot.y - 13 }));
    }
    host.balloons.clear();
    // Two points off the spots must raise no balloon: one at x 8, near the left edge, and one at y
    // 137, below the window's height of 120.
    window->OnMouseHover(25 - 17, 22 + 6);
    window->OnMouseHover(25, 22 + 19 + 16 * 6);
    EXPECT_TRUE(host.balloons.empty());
}

TEST_F(StatusWndTest, AFoldedRecordOpensTheWindowFolded)
{
    // The record's height 17 is the folded one, and the extra value 120 is the height to go back
    // to when the window unfolds.
    SPlacementRecord record { 10, 20, 280, 17, { 120 } };
    window->SendMsg(nullptr, 34, reinterpret_cast<std::intptr_t>(&record), 0, 0, 0);
    EXPECT_TRUE(window->IsCollapsed());
    EXPECT_EQ(std::make_pair(window->GetX(), window->GetY()), std::make_pair(10, 20));
    window->SendMsg(nullptr, 6, UIStatusWnd::kMiniButtonId, 0, 0, 0);
    EXPECT_EQ(window->GetHeight(), 120);
    // The window writes back into the record it got with message 34, so that record must still
    // exist here. Its height turns from 17 to 120 and the rest stays.
    window->StoreInfo();
    EXPECT_EQ(record, (SPlacementRecord { 10, 20, 280, 120, { 120 } }));

    // The same place with the height equal to the extra value is a full window, so it opens
    // unfolded.
    SPlacementRecord full { 10, 20, 280, 120, { 120 } };
    auto other = CreateInfoWindow<UIStatusWnd>(280, 120);
    other->SendMsg(nullptr, 34, reinterpret_cast<std::intptr_t>(&full), 0, 0, 0);
    EXPECT_FALSE(other->IsCollapsed());
}

} // namespace
