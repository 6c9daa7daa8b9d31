// The navigation help: its fixed lines, its close button and the messages it ignores; the
// label drawing of the second navigation window class.
#include "windows/hud/uinavigationhelpwnd.h"
#include "windows/hud/uinavigationwnd.h"

#include "loginflowtestsupport.h"
#include "support/faketextbackend.h"
#include "ui/text/uitextviewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The window is built through the login flow helpers, so its lookups and its request to be deleted
// end in local test objects that the assertions can read.
TEST(NavigationHelpWnd, ShowsTheHelpLinesInOrderWithBlanksAndClosesOnlyByItsButton)
{
    // Message n comes back as "m" followed by n, so the expected rows check which ids are used and
    // in what order, not their wording.
    LoginFlowMessageTable messages;
    LoginFlowHost host;
    auto window = CreateLoginFlowWindow<UINavigationHelpWnd>(310, 200);
    UITextViewer* viewer = window->HelpViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->GetParent(), window.get());
    // In a 310 by 200 window this leaves 5 pixels at the left, right and bottom: 310 - 5 - 300 and
    // 200 - 22 - 173 both give 5.
    EXPECT_EQ(viewer->GetX(), 5);
    EXPECT_EQ(viewer->GetY(), 22);
    EXPECT_EQ(viewer->GetWidth(), 300);
    EXPECT_EQ(viewer->GetHeight(), 173);
    const std::vector<std::string> expected { "m2241", " ", "m2242", "m2243", "m2244", " ", "m2245", "m2246",
        "m2247", " ", "m2248", " ", "m2249", " ", "m2250", " ", "m2251", " ", "m2252", " ", "m2253", "m2254", " ",
        "m2255", "m2256", " ", "m3216", " ", "m3217", "m3218" };
    EXPECT_EQ(viewer->GetItems(), expected);

    for (const int message : { 0, 1 }) {
        window->SendMsg(nullptr, message, 0, 0, 0, 0);
    }
    window->SendMsg(nullptr, 6, 167, 0, 0, 0);
    EXPECT_TRUE(host.deletedIds.empty());
    EXPECT_EQ(viewer->GetItems(), expected);
    window->SendMsg(nullptr, 6, UIFrameWnd::kCloseButtonId, 0, 0, 0);
    // The recorded list must hold 229 exactly once, so a second delete request would fail here
    // too.
    EXPECT_EQ(host.deletedIds, std::vector<int> { 229 });
    window->OnDraw();
}

TEST(NavigationWnd, DrawsTheLabelsOfOneKeyWithAShadowInItsOwnColours)
{
    LoginFlowHost host;
    FakeTextScope text;
    // The first label carries two colours of its own, which must not appear in the drawn text.
    g_naviLabels = { { 1, 10, 20, "north", 0x123456, 0x654321 }, { 2, 30, 40, "south", 0, 0 },
        { 1, 50, 60, "east", 0, 0 } };
    auto window = CreateLoginFlowWindow<UINavigationWnd>(200, 100);
    window->DrawKeyLabels(1);
    // A label gives two calls, the shadow one pixel right and down first, so that the text at 10,
    // 20 covers it.
    const std::vector<STextCall> expected { { 11, 21, "north", 0x1E1E1E }, { 10, 20, "north", 0xE6E6E6 },
        { 51, 61, "east", 0x1E1E1E }, { 50, 60, "east", 0xE6E6E6 } };
    EXPECT_EQ(FakeTextBackend::Log().size(), expected.size());
    // The size check above does not stop the test, so the shorter length bounds the loop.
    for (std::size_t i = 0; i < std::min(expected.size(), FakeTextBackend::Log().size()); ++i) {
        const STextCall& drawn = FakeTextBackend::Log()[i];
        EXPECT_EQ(std::tie(drawn.x, drawn.y, drawn.text, drawn.color),
            std::tie(expected[i].x, expected[i].y, expected[i].text, expected[i].color));
    }

    FakeTextBackend::Log().clear();
    window->SetCurrentKey(2);
    window->OnDraw();
    ASSERT_EQ(FakeTextBackend::Log().size(), 2U);
    EXPECT_EQ(FakeTextBackend::Log()[1].text, "south");
    g_naviLabels.clear();
}

} // namespace
