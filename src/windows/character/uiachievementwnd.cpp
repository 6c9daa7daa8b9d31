/*
 * Builds the achievement window from five child panels and routes control between them. The tabs
 * and the list report back through SendMsg; a chosen tab ends in SelectTab, which swaps the
 * summary page against the list and detail view, refills the shared m_achievements map and sends
 * the refresh message. The detail view reads that same map by reference, so a refill changes what
 * it can find. Progress numbers come from g_AchievementMgr and g_clientState and are pulled again
 * on each Refresh.
 */
#include "windows/character/uiachievementwnd.h"

#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "ui/controls/uiradiobtn.h"
#include "ui/uihost.h"

namespace {

constexpr int kTitleMsg = 2646;
constexpr int kUpperHeight = 46;
constexpr int kPanelTop = 63;
constexpr int kListLeft = 102;
constexpr int kViewLeft = 422;

// The fixed tab tree: each group's caption and its sub-groups' captions (message ids).
struct STabRow {
    int caption;
    std::vector<int> subGroups;
};
// The array index is the group number used by SelectTab and by the manager's counts, so the order
// of rows matters. Row 0 is the summary page; group 2, sub-group 0 is message 2662.
const STabRow kTabTree[] = {
    { 2656, {} },
    { 2657, { 2658, 2659, 2660 } },
    { 2661, { 2662, 2663, 2664, 2665, 2666, 2667 } },
    { 2668, { 2669, 2670 } },
    { 2671, { 2672, 2673 } },
    { 2674, { 2675, 2676, 2677 } },
    { 2678, {} },
};

} // namespace

void UIAchievementWnd::OnCreate(int width, int /*height*/)
{
    MakeCloseButton("", 0);
    m_upper = new UIAchUpperWnd;
    m_upper->Create(width, kUpperHeight);
    m_upper->Move(0, 17);
    AddChild(m_upper);

    m_tabs = new UIAchTab;
    AddChild(m_tabs);
    m_tabs->Setup(kListLeft, 40, 26, { 0x9C1810, 0x9C6B5A, 0x9B6A59, 0x9B6A59 });
    m_tabs->Move(0, kPanelTop);
    for (int group = 0; group < int(std::size(kTabTree)); ++group) {
        m_tabs->SetTabName(GetMsgString(kTabTree[group].caption), group, -1);
        for (int sub = 0; sub < int(kTabTree[group].subGroups.size()); ++sub) {
            m_tabs->SetTabName(GetMsgString(kTabTree[group].subGroups[std::size_t(sub)]), group, sub);
        }
    }

    m_list = new UIAchListWnd;
    AddChild(m_list);
    m_list->Create(320, 405, 5);
    m_list->Move(kListLeft, kPanelTop);

    m_view = new UIAchViewWnd(m_achievements);
    m_view->Create(328, 405);
    m_view->Move(kViewLeft, kPanelTop);
    AddChild(m_view);

    m_summary = new UIAchSummaryWnd;
    m_summary->Create(648, 404);
    m_summary->Move(kListLeft, kPanelTop);
    AddChild(m_summary);

    // Has to stay last: SelectTab uses all five children without checking them.
    SelectTab(0, -1);
}

void UIAchievementWnd::OnDraw()
{
    ClearDC(0xFFFFFFFF);
    DrawTitleBar(false, GetMsgString(kTitleMsg), 0);
}

void UIAchievementWnd::SelectTab(int group, int subGroup)
{
    const bool summary = group == 0;
    m_list->SetShow(summary ? 0 : 1);
    m_view->SetShow(summary ? 0 : 1);
    m_summary->SetShow(summary ? 1 : 0);
    // Stored before the refresh message below, because Refresh counts progress for m_group and
    // m_subGroup.
    m_group = group;
    m_subGroup = subGroup;
    m_tabs->SelectQuietly(group, subGroup);
    m_upper->SetTitle(summary ? std::string(GetMsgString(UIAchUpperWnd::kSummaryTitleMsg)) : m_tabs->GetTabName(group, subGroup));
    // A tab that lists an id twice is refused half filled: nothing of it is listed.
    if (!g_AchievementMgr || !g_AchievementMgr->GetListByTab(m_achievements, group, subGroup)) {
        m_achievements.clear();
    }
    m_list->SetList(m_achievements, m_upper->GetListMode());
    SendMsg(this, kRefreshMsg, 0, 0, 0, 0);
}

void UIAchievementWnd::SelectAchievement(std::int32_t id)
{
    std::int32_t group = 0;
    std::int32_t subGroup = 0;
    // With no manager or an id without a tab, the window keeps its present tab.
    if (!g_AchievementMgr || !g_AchievementMgr->FindTab(id, group, subGroup)) {
        return;
    }
    // The tab comes first because SelectTab gives the list the map that SelectId then works on.
    SelectTab(group, subGroup);
    m_list->SelectId(id);
}

void UIAchievementWnd::Refresh()
{
    m_view->Refresh();
    m_summary->Refresh();
    if (g_AchievementMgr) {
        m_upper->SetTabProgress(g_AchievementMgr->GetCompletedCountInTab(m_group, m_subGroup),
            g_AchievementMgr->GetCountInTab(m_group, m_subGroup));
    }
    const SAchievementSummary& values = g_clientState.m_achievementSummary;
    m_upper->SetBarProgress(values.value3, values.value4);
    m_upper->Invalidate();
    Invalidate();
}

std::intptr_t UIAchievementWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case 6:
        if (value1 == kCloseButtonId) {
            GetUIHost().DeleteWindow(kWindowId);
            return 0;
        }
        break;
    case kTabChosenMsg:
        // The strip's radio buttons send this pair after changing the list mode; selecting the
        // same tab again rebuilds the list with the new mode.
        if (value1 == -1 && value2 == -1) {
            SelectTab(m_group, m_subGroup);
        } else if (m_tabs->HasTab(int(value1), int(value2))) {
            SelectTab(int(value1), int(value2));
        }
        break;
    case kRefreshMsg:
        Refresh();
        break;
    case kSelectionMsg:
        m_view->SetAchievement(std::int32_t(value1));
        break;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
    Invalidate();
    return 0;
}
