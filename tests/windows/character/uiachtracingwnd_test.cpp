// The achievement tracker: its place from the saved record, the two drawing passes with a
// button pair per entry, folding an entry and the jump to the achievement window.
#include "windows/character/uiachtracingwnd.h"

#include "achievementfixture.h"
#include "ui/controls/uitextbutton.h"
#include "ui/manager/uilayoutstore.h"
#include "windows/character/uiachievementwnd.h"

#include <gtest/gtest.h>

namespace {

// Registers the tracker and also the achievement window, because the tracker's jump button has
// that second window made on demand.
class AchTracingWndTest : public AchievementFixture {
protected:
    AchTracingWndTest()
    {
        g_WindowMgr->RegisterWindowClass(
            UIAchTracingWnd::kWindowId, { [](int) -> UIWindow* { return new UIAchTracingWnd; } });
        g_WindowMgr->RegisterWindowClass(
            UIAchievementWnd::kWindowId, { [](int) -> UIWindow* { return new UIAchievementWnd; } });
    }

    UIAchTracingWnd& Open()
    {
        auto* window = dynamic_cast<UIAchTracingWnd*>(g_WindowMgr->MakeWindow(UIAchTracingWnd::kWindowId));
        EXPECT_NE(window, nullptr);
        return *window;
    }
};

TEST_F(AchTracingWndTest, OpensAtItsDefaultPlaceWithoutAValidSavedOne)
{
    UIAchTracingWnd& window = Open();
    EXPECT_EQ((std::pair { window.GetX(), window.GetY() }), (std::pair { 674, 309 }));
    EXPECT_EQ(window.GetLayer(), 5);
    EXPECT_TRUE(window.IsClickThrough());

    // The window writes its place back into the record when the fixture's window manager goes,
    // after this body: the record outlives the test.
    static SPlacementRecord saved;
    // The record is static and keeps its values if the test is repeated in one process, so it is
    // reset first.
    saved = {};
    saved.x = 0;
    saved.y = 100;
    // The record travels as a pointer cast to an integer. The window holds on to it and writes
    // into it later, which is why it must outlive the window.
    window.SendMsg(nullptr, UIAchTracingWnd::kLayoutMsg, reinterpret_cast<std::intptr_t>(&saved), 0, 0, 0);
    // An x of 0 counts as no saved place, and both coordinates are replaced, including the y of
    // 100 that looked usable.
    EXPECT_EQ((std::pair { saved.x, saved.y }), (std::pair { 674, 309 })) << "x 0 is replaced";
    saved.x = 200;
    saved.y = 100;
    window.SendMsg(nullptr, UIAchTracingWnd::kLayoutMsg, reinterpret_cast<std::intptr_t>(&saved), 0, 0, 0);
    EXPECT_EQ((std::pair { window.GetX(), window.GetY() }), (std::pair { 200, 100 }));
    window.Move(300, 120);
    // StoreInfo writes the current place into the record handed over by the last layout message.
    window.StoreInfo();
    EXPECT_EQ((std::pair { saved.x, saved.y }), (std::pair { 300, 120 }));
}

TEST_F(AchTracingWndTest, OpenEntriesFirstEachWithItsButtonsAndFoldedLines)
{
    table.SetUIType(105, 1, "c");
    for (int r = 0; r < 4; ++r) {
        table.InsertResource(105, "q" + std::to_string(r), 2, -1);
    }
    Report(104, 1, {}, 10);
    // Each condition of 105 needs 2, so only the first is done and the achievement stays open,
    // while 104 is complete.
    Report(105, 0, { 2, 1, 0, 0 });
    // The button pairs keep the order of pinning, so 104 has pair 0 and 105 has pair 1. Drawing
    // puts open entries first, so pair 1 stands above pair 0.
    ASSERT_TRUE(g_clientState.ToggleTrackedAchievement(104));
    ASSERT_TRUE(g_clientState.ToggleTrackedAchievement(105));
    UIAchTracingWnd& window = Open();

    const std::string drawn = Drawn(window);
    EXPECT_EQ(window.GetTitleButton(1)->GetY(), 10) << "the open entry first";
    EXPECT_EQ(window.GetTitleButton(1)->GetCaption(), "● [A105]");
    EXPECT_EQ(window.GetJumpButton(1)->GetY(), 10);
    EXPECT_EQ(window.GetJumpButton(1)->GetX(), 300 - 20);
    EXPECT_EQ(window.GetTitleButton(0)->GetY(), 30);
    EXPECT_EQ(window.GetTitleButton(0)->GetRowValue(), 104);
    EXPECT_FALSE(window.GetTitleButton(2)->IsShown());
    // A folded entry shows only the number of its conditions, four here, placed 16 past the width
    // of its title button.
    const STextCall* folded = FindText("(+4)");
    ASSERT_NE(folded, nullptr);
    EXPECT_EQ(folded->x, window.GetTitleButton(1)->GetWidth() + 16);
    EXPECT_EQ(folded->color, 0xFFFFFFu);

    // A click on the title unfolds the entry whose id is in the message. The window is drawn again
    // so that the log and button places reflect it.
    window.SendMsg(window.GetTitleButton(1), UITextButton::kLeftClickMsg, UIAchTracingWnd::kTitleButton, 105, 0, 0);
    Drawn(window);
    EXPECT_EQ(FindText("(+4)"), nullptr);
    std::vector<std::pair<int, std::uint32_t>> lines; // y, colour of the front pass
    for (const STextCall& call : FakeTextBackend::Log()) {
        // Lines are drawn in two passes, and only the front one starts at x 20, so this filter
        // drops the other pass.
        if (call.text.starts_with("- q") && call.x == 20) {
            lines.emplace_back(call.y, call.color);
        }
    }
    // The lines are 15 apart from y 25. Only the first has its 2 of 2 and gets the done colour;
    // the second, at 1 of 2, stays white.
    EXPECT_EQ(lines,
        (std::vector<std::pair<int, std::uint32_t>> {
            { 25, UIAchTracingWnd::kDoneColor }, { 40, 0xFFFFFF }, { 55, 0xFFFFFF }, { 70, 0xFFFFFF } }));
    // Four unfolded lines of 15 push the next entry down by 60, from 30 to 90.
    EXPECT_EQ(window.GetTitleButton(0)->GetY(), 90);

    // The achievement window was not open yet: the jump makes it and then selects 105, which also
    // moves it to the tab 1, 1.
    window.SendMsg(window.GetJumpButton(1), UITextButton::kLeftClickMsg, UIAchTracingWnd::kJumpButton, 105, 0, 0);
    auto* achievements = dynamic_cast<UIAchievementWnd*>(g_WindowMgr->GetWindow(UIAchievementWnd::kWindowId));
    ASSERT_NE(achievements, nullptr);
    EXPECT_EQ(achievements->GetView()->GetAchievementId(), 105);
    EXPECT_EQ((std::pair { achievements->GetGroup(), achievements->GetSubGroup() }), (std::pair { 1, 1 }));

    // Removing the last pin closes the tracker.
    g_clientState.ToggleTrackedAchievement(104);
    // After 104 is removed 105 is still pinned, so it is this second removal that closes the
    // window.
    g_clientState.ToggleTrackedAchievement(105);
    EXPECT_EQ(g_WindowMgr->GetWindow(UIAchTracingWnd::kWindowId), nullptr);
}

} // namespace
