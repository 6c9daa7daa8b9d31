/*
 * Lists the current route as text lines with icons, ending with the destination. FillRouteList
 * rebuilds the whole list from g_NavigationMgr each time, so no copy of the route has to be kept
 * up to date. It runs once from OnCreate and again for each message that SendMsg accepts,
 * including the one the list sends when a line is clicked.
 */
#include "windows/content/uinavigationruidewnd.h"

#include "appbase/language.h"
#include "gamedata/msgstringtable.h"
#include "ui/uihost.h"
#include "windows/content/uilistbox_navisearch.h"
#include "world/navigationmgr.h"
#include "world/navilink.h"
#include "world/navimapentry.h"

#include <cstdio>

namespace {

constexpr std::size_t kRouteLineBytes = 49;
constexpr int kRouteStartKind = 100;
constexpr int kRouteStepKind = 200;
constexpr int kRouteTargetKind = 300;

std::string RouteLine(const std::string& mapName, std::int32_t x, std::int32_t y, bool withPoint)
{
    char line[512];
    if (withPoint) {
        std::snprintf(line, sizeof line, "%s (%d %d)", mapName.c_str(), int(x), int(y));
    } else {
        std::snprintf(line, sizeof line, "%s", mapName.c_str());
    }
    // The buffer is wider than a line may be; the final cut is made here so that it does not split
    // a character.
    return CutAtCharacter(line, kRouteLineBytes);
}

} // namespace

void UINavigationRuideWnd::OnCreate(int width, int)
{
    MakeCloseButton(GetMsgString(3045), 0);
    m_list = new UIListBox_NaviSearch;
    m_list->Create(width - 4, 293);
    m_list->SetBackgroundColor(255, 255, 255);
    m_list->SetId(kListId);
    m_list->Move(2, 20);
    AddChild(m_list);
    // Has to come after the list is made, because FillRouteList uses m_list without a null test.
    FillRouteList();
}

void UINavigationRuideWnd::OnDestroy()
{
    if (m_list) {
        m_list->ResetContent();
    }
    UIFrameWnd::OnDestroy();
}

void UINavigationRuideWnd::FillRouteList()
{
    m_list->ResetContent();
    const std::size_t count = g_NavigationMgr.GetRouteLinkCount();
    for (std::size_t i = 0; i < count; ++i) {
        const CNavi_Link* link = g_NavigationMgr.GetRouteLink(i);
        const NaviMapEntry* map = link ? link->GetMap() : nullptr;
        // A link that is null or has no map gives no line, so the list can be shorter than the
        // route.
        if (!map) {
            continue;
        }
        std::int32_t x = 0;
        std::int32_t y = 0;
        link->GetPos(x, y);
        m_list->AddLine(RouteLine(map->GetMapName(), x, y, true), i == 0 ? kRouteStartKind : kRouteStepKind);
    }
    std::int32_t targetX = 0;
    std::int32_t targetY = 0;
    g_NavigationMgr.GetCurrentPoint(targetX, targetY);
    const NaviMapEntry* target = g_NavigationMgr.GetRouteTargetMap();
    const std::string targetName = target ? target->GetMapName() : std::string();
    // Added even when there are no links. The point is shown only from x = 1 up; with no target
    // map and x = 0 the line is just the icon with an empty text.
    m_list->AddLine(RouteLine(targetName, targetX, targetY, targetX >= 1), kRouteTargetKind);
}

void UINavigationRuideWnd::OnDraw()
{
    DrawBox(0, 0, 272, 338, 0xFFCCCCCC);
    const int top = DrawTitleBar(false, GetMsgString(3204), 0);
    DrawBackground(top, 0, {});
    DrawButtonBar(0, 0, 1);
}

std::intptr_t UINavigationRuideWnd::SendMsg(
    UIWindow*, int message, std::intptr_t value1, std::intptr_t, std::intptr_t, std::intptr_t)
{
    if (message == 6 || message == kRefreshMsg) {
        if (message == 6 && value1 == kCloseButtonId) {
            GetUIHost().DeleteWindow(kWindowId);
        }
        FillRouteList();
        Invalidate();
    }
    return 0;
}
