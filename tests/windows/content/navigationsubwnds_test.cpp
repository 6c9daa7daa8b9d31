// The windows beside the navigation window: the route guide's list and the road-icon styles.
#include "windows/content/uinavigationroadiconwnd.h"
#include "windows/content/uinavigationruidewnd.h"

#include "infowindowtestsupport.h"
#include "loginflowtestsupport.h"
#include "support/faketextbackend.h"
#include "ui/controls/uistaticbitmap.h"
#include "windows/content/uilistbox_navisearch.h"

#include <gtest/gtest.h>

namespace {

// The members outlive every window a test makes, because the windows are locals of the test
// bodies, so the window code still has its messages, host and text when it closes.
class NavigationSubWndTest : public ::testing::Test {
protected:
    LoginFlowMessageTable messages;
    InfoWndHost host;
    FakeTextScope text;
};

TEST_F(NavigationSubWndTest, RouteGuideWithoutRouteShowsOnlyTheTarget)
{
    auto guide = CreateInfoWindow<UINavigationRuideWnd>(150, 338);
    UIListBox_NaviSearch* list = guide->GetList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetId(), UINavigationRuideWnd::kListId);
    ASSERT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(list->GetLineKind(0), 300);
    EXPECT_EQ(list->GetItems()[0], "");
    // A refresh rebuilds the list instead of adding to it: the one target line is still one line.
    guide->SendMsg(nullptr, UINavigationRuideWnd::kRefreshMsg, 0, 0, 0, 0);
    EXPECT_EQ(list->GetItemCount(), 1);
    // Message 6 carries the id of the pressed control. For 184 the guide asks the host to delete
    // window 314, its own id.
    guide->SendMsg(nullptr, 6, 184, 0, 0, 0);
    EXPECT_EQ(host.deletedIds, (std::vector<int> { 314 }));
    EXPECT_EQ(guide->SendMsg(nullptr, 0, 0, 0, 0, 0), 0);
    guide->OnDraw();
}

TEST_F(NavigationSubWndTest, RoadIconHitsAndFramePlaces)
{
    struct SCase {
        int x;
        int y;
        int style;
    };
    // The pairs probe the edges. Across, style 1 takes x 11 to 41 and style 2 begins at 47, so 42
    // to 46 is a gap. Down, y 55 still hits the upper row and 56 does not; the lower row takes 63
    // and 91 but not 62 or 92.
    const SCase cases[] = {
        { 11, 25, 1 }, { 41, 55, 1 }, { 42, 30, 0 }, { 46, 30, 0 }, { 47, 30, 2 }, { 149, 30, 4 }, { 150, 30, 0 },
        { 83, 63, 7 }, { 119, 91, 8 }, { 20, 56, 0 }, { 20, 62, 0 }, { 20, 92, 0 }, { 10, 30, 0 },
    };
    for (const SCase& test : cases) {
        EXPECT_EQ(UINavigationroadiconWnd::HitStyle(test.x, test.y), test.style) << test.x << "," << test.y;
    }
    // Both rows share their columns: style 3 gives 36 * 3 - 26 = 82 and style 7 gives 36 * 7 - 170
    // = 82.
    for (int style = 1; style <= 8; ++style) {
        EXPECT_EQ(UINavigationroadiconWnd::GetStyleFrameX(style), style < 5 ? 36 * style - 26 : 36 * style - 170);
        EXPECT_EQ(UINavigationroadiconWnd::GetStyleFrameY(style), style < 5 ? 24 : 60);
    }
    EXPECT_EQ(UINavigationroadiconWnd::GetStyleFrameX(9), 0);

    auto icons = CreateInfoWindow<UINavigationroadiconWnd>(158, 102);
    EXPECT_EQ(icons->GetFrame()->GetX(), 10);
    // Without the navigation window a click only moves the frame.
    icons->OnLBtnUp(90, 70);
    EXPECT_EQ(icons->GetFrame()->GetX(), 82);
    EXPECT_EQ(icons->GetFrame()->GetY(), 60);
    auto* navigation = new InfoWndRecorder;
    host.windows[203] = navigation;
    // The first click hits style 2 and sends message 40 with that style. The second falls into the
    // gap at x 44, so it sends nothing and the frame stays at 46.
    icons->OnLBtnUp(50, 30);
    icons->OnLBtnUp(44, 30);
    ASSERT_EQ(navigation->messages.size(), 1u);
    EXPECT_EQ(navigation->messages[0], (InfoWndRecorder::SMessage { 40, 2, {} }));
    EXPECT_EQ(icons->GetFrame()->GetX(), 46);
    icons->SendMsg(nullptr, 6, 184, 0, 0, 0);
    EXPECT_EQ(host.deletedIds, (std::vector<int> { 306 }));
}

} // namespace
