// The achievement window's controls: the tab column's geometry and hits, the list's filling
// and scrolling, the gauge's drawing and balloon, the bitmap's item click and the viewer's
// line click.
#include "windows/character/uiachcontrols.h"

#include "3dlib/dcbitmap.h"
#include "achievementfixture.h"
#include "ui/controls/uibutton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Lets the unique_ptr release the window through UIWindow::Destroy in place of a plain delete. The
// controls made with new in the tests are handed to this parent with AddChild and are not deleted
// by the tests themselves.
struct SWindowDeleter {
    void operator()(UIWindow* window) const { UIWindow::Destroy(window); }
};
using ParentPtr = std::unique_ptr<AchRecorderWnd, SWindowDeleter>;

ParentPtr MakeParent()
{
    ParentPtr parent(new AchRecorderWnd);
    parent->Create(750, 468);
    return parent;
}

// The achievement window's tree: seven groups, sixteen sub-groups in all.
void AddTree(UIAchTab& tabs)
{
    const int subGroups[] = { 0, 3, 6, 2, 2, 3, 0 };
    for (int group = 0; group < 7; ++group) {
        // A sub-group of -1 names the group's own tab. Groups 0 and 6 get no sub-tabs, which
        // covers both ends of the column.
        tabs.SetTabName("g" + std::to_string(group), group, -1);
        for (int sub = 0; sub < subGroups[group]; ++sub) {
            tabs.SetTabName("s" + std::to_string(group) + std::to_string(sub), group, sub);
        }
    }
}

using AchControls = AchievementFixture;

// A surface pixel (0xAARRGGBB) as the GDI colour it was drawn with.
std::uint32_t Gdi(std::uint32_t argb)
{
    // Swaps the red and blue bytes and drops the alpha: 0xFFFF0000 becomes 0x0000FF. Shifts bind
    // tighter than & and & tighter than |, so the line needs no further brackets.
    return (argb & 0xFF) << 16 | (argb & 0xFF00) | (argb >> 16 & 0xFF);
}

TEST_F(AchControls, TabColumnGeometryAndHits)
{
    ParentPtr parent = MakeParent();
    auto* tabs = new UIAchTab;
    parent->AddChild(tabs);
    // The column is 102 wide, with group tabs of 40 pixels and sub-tabs of 26.
    tabs->Setup(102, 40, 26, { 0, 0, 0, 0 });
    AddTree(*tabs);
    EXPECT_EQ(tabs->GetHeight(), 7 * 40 + 16 * 26 + 1);

    tabs->SelectQuietly(1, -1);
    // The height has room for all the tabs (280 + 416 + 1) and does not follow the selection,
    // although the sub-tabs of just the selected group are laid out.
    EXPECT_EQ(tabs->GetHeight(), 697);
    EXPECT_EQ((std::vector<int> { tabs->SubTabY(0), tabs->SubTabY(1), tabs->SubTabY(2) }),
        (std::vector<int> { 80, 106, 132 }));
    // The groups below the selected one move down by its three visible sub-tabs, 3 * 26 = 78.
    for (int group = 2; group <= 6; ++group) {
        EXPECT_EQ(tabs->GroupY(group), 40 * group + 78) << group;
    }
    EXPECT_FALSE(tabs->IsScrollable());
    EXPECT_EQ(tabs->GetScrollBar()->GetRange(), 0) << "the bar draws nothing";
    EXPECT_TRUE(parent->messages.empty()) << "a quiet selection tells nobody";

    tabs->SelectQuietly(2, -1);
    EXPECT_EQ(tabs->GetHeight(), 697);
    // Three of the six sub-tabs fit at a time, which leaves three steps. The bar starts under the
    // tab of group 2, at 3 * 40 = 120.
    EXPECT_EQ(tabs->GetScrollBar()->GetRange(), 3);
    EXPECT_EQ(tabs->GetScrollBar()->GetY(), 120);
    tabs->OnWheel(-120);
    EXPECT_EQ(tabs->GetFirstSubTab(), 1);
    // The return value is the distance really moved: from 1 to 3 is 2, and at the end it is 0. The
    // message after these two goes back by 2, so the first sub-tab is 1 for the presses and hits
    // below.
    EXPECT_EQ(tabs->SendMsg(nullptr, 10, 0, 0, 0, 0), 2) << "a page down moves by two, clamped at 3";
    EXPECT_EQ(tabs->SendMsg(nullptr, 10, 0, 0, 0, 0), 0);
    EXPECT_EQ(tabs->SendMsg(nullptr, 7, -2, 0, 0, 0), -2);

    tabs->OnLBtnDown(5, 120);
    EXPECT_EQ(parent->messages.back(), (AchRecorderWnd::SMessage { UIAchTab::kTabChosenMsg, 2, 1 }));
    EXPECT_EQ(tabs->GetSelectedSubGroup(), 1) << "the first visible sub-tab";
    EXPECT_EQ(g_WindowMgr->GetCapture(), tabs);
    // The column has the capture, so it still gets moves from outside its area. Such a miss sets
    // the hover back to group 0 and sub-group 0.
    tabs->OnMouseMove(-5, 900);
    EXPECT_EQ(tabs->GetHoveredGroup(), 0);
    EXPECT_EQ(tabs->GetHoveredSubGroup(), 0);
    tabs->OnLBtnUp(-5, 900);
    EXPECT_EQ(g_WindowMgr->GetCapture(), nullptr);

    // Group 2 is still selected with sub-tab 1 on top, so y = 146 is the second visible row, (146
    // - 120) / 26 = 1, and therefore sub-tab 2. The last group ends at 7 * 40 + 78 = 358, which is
    // already a miss.
    const struct {
        int x, y;
        bool hit;
        int group, subGroup;
    } hits[] = {
        { 5, 0, true, 0, -1 },
        { 5, 119, true, 2, -1 },
        { 5, 146, true, 2, 2 },
        { 5, 198, true, 3, -1 }, // below the three sub-tabs
        { 5, 6 * 40 + 78 + 39, true, 6, -1 },
        { 5, 7 * 40 + 78, false, 0, 0 }, // below the last group
        { -1, 10, false, 0, 0 },
        { 103, 10, false, 0, 0 },
        { 5, -1, false, 0, 0 },
    };
    for (const auto& c : hits) {
        int group = 0;
        int subGroup = 0;
        EXPECT_EQ(tabs->HitTest(c.x, c.y, group, subGroup), c.hit) << c.y;
        if (c.hit) {
            EXPECT_EQ((std::pair { group, subGroup }), (std::pair { c.group, c.subGroup })) << c.y;
        }
    }
    const std::size_t sent = parent->messages.size();
    tabs->OnLBtnDown(5, 7 * 40 + 78 + 5);
    EXPECT_EQ(parent->messages.size(), sent) << "a press below the last group selects nothing";

    EXPECT_EQ(tabs->GetTabName(2, 3), "s23");
    // An unknown group or sub-group gives an empty name. A lookup that inserted the missing tab
    // would make the column taller, which the height check below would show.
    EXPECT_EQ(tabs->GetTabName(9, 4), "");
    EXPECT_EQ(tabs->GetTabName(2, 9), "");
    EXPECT_EQ(tabs->GetHeight(), 697) << "asking creates no tab";
}

TEST_F(AchControls, ListFillingByModeAndScrolling)
{
    ParentPtr parent = MakeParent();
    auto* list = new UIAchListWnd;
    parent->AddChild(list);
    // Five rows share the height: 405 / 5 = 81.
    list->Create(320, 405, 5);
    EXPECT_EQ(list->GetRowHeight(), 81);

    AchievementMap group1;
    ASSERT_TRUE(table.GetListByTab(group1, 1, CAchievementMgr::kAllSubTabs));
    Report(101, 1, {}, 500, 0); // reward title, not received
    Report(102, 1, {}, 300, 1); // reward item, received
    Report(104, 1, {}, 100, 0); // no reward
    Report(105, 2); // a state nobody lists
    // Mode 0 lists the reported 104, 102 and 101, then 103 and 106, which have no report. Mode 1
    // leaves out 104 and 102, where no reward is waiting, and keeps 101, whose reward is not
    // received. Filling the list also selects its first entry and reports it to the parent, or -1
    // when the list is empty.
    const struct {
        int mode;
        std::vector<std::int32_t> ids;
        std::intptr_t reported;
    } modes[] = {
        { 0, { 104, 102, 101, 103, 106 }, 104 },
        { 1, { 101, 103, 106 }, 101 },
        { 2, {}, -1 },
    };
    for (const auto& c : modes) {
        list->SetList(group1, c.mode);
        EXPECT_EQ(list->GetListedIds(), c.ids) << c.mode;
        EXPECT_EQ(parent->messages.back(), (AchRecorderWnd::SMessage { UIAchListWnd::kSelectionMsg, c.reported, 0 }));
    }

    list->SetList(group1, 1);
    EXPECT_FALSE(list->IsScrollable());
    // Three entries fill rows 0 to 2, so the buttons of the two blank rows are disabled.
    EXPECT_FALSE(list->GetRowButton(2)->IsDisabled());
    EXPECT_TRUE(list->GetRowButton(3)->IsDisabled());
    EXPECT_TRUE(list->GetRowButton(4)->IsDisabled());
    int row = 0;
    EXPECT_FALSE(list->HitTest(10, 3 * 81 + 5, row)) << "a blank row selects nothing";
    EXPECT_TRUE(list->HitTest(10, 2 * 81 + 5, row));
    EXPECT_EQ(row, 2);
    // The strip of the scroll bar is refused even now, when the list is too short to scroll.
    EXPECT_FALSE(list->HitTest(320 - 10, 5, row)) << "over the scroll bar";

    AchievementMap group2;
    ASSERT_TRUE(table.GetListByTab(group2, 2, CAchievementMgr::kAllSubTabs));
    list->SetList(group2, 0);
    EXPECT_TRUE(list->IsScrollable());
    // Twelve entries in five rows leave seven steps. A page moves by four, so one row of the old
    // page stays in view.
    EXPECT_EQ(list->GetScrollBar()->GetRange(), 7);
    EXPECT_EQ(list->SendMsg(nullptr, 10, 0, 0, 0, 0), 4);
    EXPECT_EQ(list->GetScrollBar()->GetPos(), 4);
    list->OnWheel(-120);
    EXPECT_EQ(list->GetTop(), 7) << "the wheel moves by three, clamped at 7";
    list->OnWheel(120);
    EXPECT_EQ(list->GetTop(), 4);

    // From a top of 4 the rows show entries 4 to 8, so entry 10 has to be scrolled into view.
    // Entry 1 (202) then brings the top back to 0.
    list->SelectId(211);
    EXPECT_EQ(list->GetTop(), 7);
    EXPECT_EQ(list->GetSelection(), 10);
    EXPECT_EQ(parent->messages.back(), (AchRecorderWnd::SMessage { UIAchListWnd::kSelectionMsg, 211, 0 }));
    list->SelectId(202);
    EXPECT_EQ(list->GetTop(), 0);
    list->SelectId(999);
    // An unknown id leaves the selection one past the last entry and is reported as -1. The list
    // also ends up at its last position, which the click below relies on: row 1 under a top of 7
    // is entry 8.
    EXPECT_EQ(list->GetSelection(), 12);
    EXPECT_EQ(parent->messages.back(), (AchRecorderWnd::SMessage { UIAchListWnd::kSelectionMsg, -1, 0 }));

    list->OnLBtnDown(100, 81 + 5);
    EXPECT_EQ(list->GetSelection(), 8) << "row 1 under a top of 7";
    EXPECT_EQ(g_WindowMgr->GetCapture(), list);
    // Ends the press, so the list does not go away with the mouse button still down.
    list->OnLBtnUp(0, 0);
}

TEST_F(AchControls, PinButtonsTrackAndTheFourthIsRefused)
{
    // Pinning an achievement opens window 271, so the manager needs a class for it. A recorder
    // window takes its place.
    g_WindowMgr->RegisterWindowClass(271, { [](int) -> UIWindow* { return new AchRecorderWnd; } });
    ParentPtr parent = MakeParent();
    auto* list = new UIAchListWnd;
    parent->AddChild(list);
    list->Create(320, 405, 5);
    AchievementMap group2;
    ASSERT_TRUE(table.GetListByTab(group2, 2, CAchievementMgr::kAllSubTabs));
    list->SetList(group2, 0);
    for (int row = 0; row < 3; ++row) {
        // The message a row's pin button sends: the button as the sender and the row as its id.
        list->SendMsg(list->GetRowButton(row), 6, row, 0, 0, 0);
    }
    ASSERT_EQ(g_clientState.m_trackedAchievements.size(), 3u);
    EXPECT_NE(g_WindowMgr->GetWindow(271), nullptr);
    // With three tracked, the fourth is turned down with a chat line and the tracked list stays as
    // it is.
    list->SendMsg(list->GetRowButton(3), 6, 3, 0, 0, 0);
    EXPECT_EQ(g_clientState.m_trackedAchievements.size(), 3u);
    EXPECT_EQ(chatLines, (std::vector<std::string> { "m2680 " + std::to_string(0x64FFFF) }));
}

TEST_F(AchControls, GaugeDrawsItsShareOfTheWholeWidth)
{
    const struct {
        int value, maximum;
        bool frames;
        int fillEnd; // first pixel after the fill; 2: no fill
    } cases[] = {
        { 5, 0, false, 2 },
        { 0, 0, true, 2 },
        { 50, 100, true, 129 },
        { 100, 100, true, 254 },
        { -1, 100, false, 2 },
    };
    for (const auto& c : cases) {
        UICustomGageBar gauge;
        gauge.Setup(254, 10, c.value, c.maximum);
        // In this order: the fill, the empty part, the outer frame and the inner frame, as the
        // pixels below show.
        gauge.SetColors(0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF);
        gauge.OnDraw();
        CDCBitmap& surface = *gauge.Surface();
        const auto rgb = [&](int x, int y) { return Gdi(surface.At(x, y)); };
        SCOPED_TRACE(c.value);
        // Nothing is painted for a negative value or for 5 out of 0. A value of 0 out of 0 still
        // gets its frames and must not divide by the maximum.
        if (!c.frames) {
            EXPECT_EQ(surface.At(0, 0), 0xFFFF00FFu);
            EXPECT_EQ(surface.At(100, 5), 0xFFFF00FFu);
            continue;
        }
        EXPECT_EQ(rgb(0, 0), 0xFF0000u);
        EXPECT_EQ(rgb(1, 1), 0x00FFFFu);
        for (int x = 2; x < 252; ++x) {
            ASSERT_EQ(rgb(x, 5), x < c.fillEnd ? 0x0000FFu : 0x00FF00u) << x;
        }
    }

    UICustomGageBar gauge;
    gauge.Setup(254, 10, 50, 100);
    gauge.SetLabel("label");
    gauge.Move(30, 40);
    gauge.OnMouseHover(3, 3);
    // The balloon stands 20 pixels above the gauge, at the gauge's own corner and not at the
    // mouse.
    EXPECT_EQ(balloons, (std::vector<SAchBalloon> { { "label( 50 / 100 )", 30, 20 } }));
}

TEST_F(AchControls, BitmapShowsItsItemOnARightClickOnTheIcon)
{
    g_WindowMgr->RegisterWindowClass(12, { [](int) -> UIWindow* {
        auto* window = new AchRecorderWnd;
        window->Create(10, 10);
        return window;
    } });
    ParentPtr parent = MakeParent();
    auto* icon = new UIToolTipBitmapWnd;
    parent->AddChild(icon);
    icon->Create(70, 60);
    icon->Setup("reward_item.bmp", nullptr, 0);
    // This point is on the icon, so the missing item id is what stops the click.
    icon->OnRBtnDown(25, 20);
    EXPECT_EQ(g_WindowMgr->GetWindow(12), nullptr) << "no item";

    icon->Setup("reward_item.bmp", "tip", ItemTableScope::kSword);
    icon->OnDraw();
    icon->OnRBtnDown(19, 20);
    EXPECT_EQ(g_WindowMgr->GetWindow(12), nullptr) << "left of the icon";
    // The icon's corner is at (20, 15). The click before was one pixel left of it, and this one is
    // 24 pixels inside both ways.
    icon->OnRBtnDown(20 + 24, 15 + 24);
    auto* info = dynamic_cast<AchRecorderWnd*>(g_WindowMgr->GetWindow(12));
    ASSERT_NE(info, nullptr);
    // Counted and not compared as a whole list, because the new window may get other messages too.
    EXPECT_EQ(std::ranges::count(info->messages, 24, &AchRecorderWnd::SMessage::message), 1);

    icon->Move(100, 200);
    icon->OnMouseHover(1, 1);
    EXPECT_EQ(balloons, (std::vector<SAchBalloon> { { "tip", 100, 180 } }));
    icon->Setup("reward_item.bmp", nullptr, 0);
    EXPECT_EQ(icon->GetBalloonText(), "tip") << "a null text keeps the old one";
}

TEST_F(AchControls, ViewerLineClicksAndStrikeThrough)
{
    ParentPtr parent = MakeParent();
    auto* viewer = new UIAchTV;
    parent->AddChild(viewer);
    viewer->Create(280, 40);
    // An id of -1 and the no-click flag each silence the press, so one check after both finds no
    // message at all.
    viewer->SetId(-1);
    viewer->OnLBtnDown(5, 5);
    viewer->SetId(205);
    viewer->SetNoClick(true);
    viewer->OnLBtnDown(5, 5);
    EXPECT_TRUE(parent->messages.empty());
    viewer->SetNoClick(false);
    viewer->OnLBtnDown(5, 5);
    EXPECT_EQ(parent->messages, (std::vector<AchRecorderWnd::SMessage> { { UIAchTV::kLineClickedMsg, 205, 0 } }));

    viewer->SendMsg(nullptr, UITextViewer::kAppendMsg, reinterpret_cast<std::intptr_t>("line"), 56, 0, 0);
    viewer->SetLineColor(0x0000FF);
    viewer->SetStruckThrough(true);
    viewer->OnDraw();
    EXPECT_EQ(Gdi(viewer->Surface()->At(2, 10)), 0x0000FFu) << "the strike-through line";
    // The reset takes off the strike-through along with the lines, so the next text in this viewer
    // does not start struck out.
    viewer->ResetContent();
    EXPECT_FALSE(viewer->IsStruckThrough());
    EXPECT_EQ(viewer->GetItemCount(), 0);
}

} // namespace
