/*
 * Draws a column of group tabs in which the selected group unfolds its sub tabs below its caption,
 * and turns clicks into a selection for the parent. Groups and sub tabs sit in nested maps by
 * number, with sub group -1 standing for the group itself. The selected group decides where later
 * groups are placed, so drawing and hit testing share the same layout helpers. At most
 * m_visibleSubTabs sub tabs show at once, starting at m_firstSubTab, which the wheel and the
 * scroll bar move. Setup comes first, then the names, and then the selection, because naming a tab
 * resets it.
 */
#include "windows/character/uiachcontrols.h"

#include "ui/controls/uiimage.h"
#include "ui/uihost.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kCaptionX = 11;
constexpr int kSubCaptionX = 26;
constexpr int kSubArrowX = 12;
constexpr int kSubArrowY = 7;

} // namespace

// The window is created empty, and ClearTabs gives it its first real size through UpdateLayout.
// The sizes must be stored before that call, since the layout is computed from them.
void UIAchTab::Setup(int width, int groupHeight, int subTabHeight, const std::array<std::uint32_t, 4>& colors)
{
    Create(0, 0);
    m_tabWidth = width;
    m_groupHeight = groupHeight;
    m_subTabHeight = subTabHeight;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        // A colour of 0 means the default for that place, so pure black cannot be asked for.
        // DrawGroup uses 0 for the selected group, 1 for other groups, 2 for the selected sub tab
        // and 3 for other sub tabs.
        m_colors[i] = colors[i] != 0 ? colors[i] : kDefaultColors[i];
    }
    ClearTabs();
    m_scrollBar = new UIAchScrollBar;
    m_scrollBar->SetupVertical(m_scrollBarX, 0, m_visibleSubTabs * m_subTabHeight);
    AddChild(m_scrollBar);
}

// Adds the group or sub tab if it is new and renames it otherwise. Naming a sub tab first creates
// its group with an empty caption.
void UIAchTab::SetTabName(std::string_view text, int group, int subGroup)
{
    if (subGroup == -1) {
        m_tabs[group].caption = text;
    } else {
        m_tabs[group].subGroups[subGroup] = text;
    }
    // Each naming puts the selection back on group 0 without telling the parent, so select after
    // the last name is set.
    m_group = 0;
    m_subGroup = -1;
    UpdateLayout();
}

std::string UIAchTab::GetTabName(int group, int subGroup) const
{
    const auto tab = m_tabs.find(group);
    if (tab == m_tabs.end()) {
        return {};
    }
    if (subGroup == -1) {
        return tab->second.caption;
    }
    const auto sub = tab->second.subGroups.find(subGroup);
    return sub == tab->second.subGroups.end() ? std::string() : sub->second;
}

// With sub group -1 the group alone has to exist.
bool UIAchTab::HasTab(int group, int subGroup) const
{
    const auto tab = m_tabs.find(group);
    return tab != m_tabs.end() && (subGroup == -1 || tab->second.subGroups.contains(subGroup));
}

// Changes the selection without a message to the parent, unlike SetSelection, so a parent can use
// it without being called back.
void UIAchTab::SelectQuietly(int group, int subGroup)
{
    m_group = group;
    m_subGroup = subGroup;
    UpdateScroll();
    Invalidate();
}

void UIAchTab::SetSelection(int group, int subGroup)
{
    // The new selection is stored before the message goes out, so a parent that looks at this
    // control while handling it finds the new state.
    m_group = group;
    m_subGroup = subGroup;
    if (m_parent) {
        m_parent->SendMsg(this, kTabChosenMsg, group, subGroup, 0, 0);
        m_parent->Invalidate();
    }
    UpdateScroll();
    Invalidate();
}

void UIAchTab::ClearTabs()
{
    m_tabs.clear();
    m_group = 0;
    m_subGroup = -1;
    UpdateLayout();
}

void UIAchTab::UpdateLayout()
{
    int subTabs = 0;
    for (const auto& [group, tab] : m_tabs) {
        subTabs += int(tab.subGroups.size());
    }
    // Counts the sub tabs of every group, folded or not, so the height need not change with the
    // selection. With 3 groups of 30 and 5 sub tabs of 20 it is 90 + 100 + 1 = 191.
    Resize(m_tabWidth, int(m_tabs.size()) * m_groupHeight + subTabs * m_subTabHeight + 1);
    Invalidate();
}

int UIAchTab::SubGroupCount(int group) const
{
    const auto tab = m_tabs.find(group);
    return tab == m_tabs.end() ? 0 : int(tab->second.subGroups.size());
}

int UIAchTab::VisibleSubTabs() const
{
    return std::min(SubGroupCount(m_group), m_visibleSubTabs);
}

// The group number doubles as its position, so groups should be numbered from 0 without gaps. With
// groups of 30, sub tabs of 20, group 1 selected and 2 sub tabs showing, group 1 starts at 30 and
// group 2 at 60 + 40 = 100.
int UIAchTab::GroupY(int group) const
{
    return group <= m_group ? m_groupHeight * group : m_groupHeight * group + VisibleSubTabs() * m_subTabHeight;
}

// The index is the place among the sub tabs on screen, not the sub group's number or its place in
// the map.
int UIAchTab::SubTabY(int index) const
{
    return SubTabsTop() + m_subTabHeight * index;
}

void UIAchTab::UpdateScroll()
{
    if (!m_scrollBar) {
        return;
    }
    const int count = SubGroupCount(m_group);
    const int hidden = count - m_visibleSubTabs;
    m_scrollable = hidden > 0;
    if (!m_scrollable) {
        m_firstSubTab = 0;
        m_scrollBar->SetRange(0, m_visibleSubTabs, count);
    } else {
        m_scrollBar->SetRange(hidden, m_visibleSubTabs, count);
        // The offset carries over when another group is selected, so it is cut to the new group's
        // range: 5 becomes 2 when just 2 sub tabs are hidden. If all fit, it went to 0 above.
        m_firstSubTab = std::clamp(m_firstSubTab, 0, hidden);
        m_scrollBar->SetPos(m_firstSubTab);
    }
    m_scrollBar->Move(0, SubTabsTop());
    m_scrollBar->Invalidate();
}

// Tests the unfolded sub tabs first and then the group captions around them. The outputs are
// written on a hit and left alone on a miss, so callers set their own starting values.
bool UIAchTab::HitTest(int x, int y, int& group, int& subGroup) const
{
    if (x < 0 || x > m_tabWidth || y < 0) {
        return false;
    }
    const int top = SubTabsTop();
    const int shown = VisibleSubTabs() * m_subTabHeight;
    if (y >= top && y < top + shown) {
        const auto tab = m_tabs.find(m_group);
        const int index = (y - top) / m_subTabHeight + m_firstSubTab;
        if (tab == m_tabs.end() || index >= int(tab->second.subGroups.size())) {
            return false;
        }
        group = m_group;
        // The index is a position in the map, while callers need the sub group's number, so the
        // map is walked to that entry and its key is taken.
        subGroup = std::next(tab->second.subGroups.begin(), index)->first;
        return true;
    }
    // Below the sub tabs their height is taken off first, which undoes the shift made by GroupY.
    // With groups of 30, sub tabs from 60 to 100 and y 105, (105 - 40) / 30 gives group 2.
    const int hit = y < top ? y / m_groupHeight : (y - shown) / m_groupHeight;
    if (!m_tabs.contains(hit)) {
        return false;
    }
    group = hit;
    subGroup = -1;
    return true;
}

void UIAchTab::OnDraw()
{
    DrawBitmap(0, 0, GetUIBitmap(AchievementBitmapName("bg_tab.bmp")), false);
    for (const auto& [group, tab] : m_tabs) {
        DrawGroup(group, tab);
    }
}

void UIAchTab::DrawGroup(int group, const STabGroup& tab)
{
    const int y = GroupY(group);
    const int captionHeight = GetTextHeight(tab.caption, 0, 0, m_fontSize, true);
    // A group that is not selected is just its caption; its sub tabs stay folded.
    if (group != m_group) {
        const char* file = group == m_hoverGroup ? "tab_over.bmp" : "tab_out.bmp";
        DrawBitmap(0, y, GetUIBitmap(AchievementBitmapName(file)), false);
        TextOut(kCaptionX, y + (m_groupHeight - captionHeight) / 2, tab.caption, 0, 0, m_fontSize, m_colors[1], true);
        return;
    }
    DrawBitmap(0, y, GetUIBitmap(AchievementBitmapName("tab_press.bmp")), false);
    TextOut(kCaptionX, y + (m_groupHeight - captionHeight) / 2, tab.caption, 0, 0, m_fontSize, m_colors[0], true);
    int index = 0;
    int drawn = 0;
    for (const auto& [subGroup, caption] : tab.subGroups) {
        // index counts all sub tabs and drawn counts those on screen. With a first sub tab of 2
        // and room for 4, positions 2 to 5 are drawn in places 0 to 3.
        if (index++ < m_firstSubTab) {
            continue;
        }
        if (drawn == m_visibleSubTabs) {
            break;
        }
        const int subY = SubTabY(drawn++);
        std::uint32_t color = m_colors[3];
        if (subGroup == m_subGroup) {
            DrawBitmap(0, subY, GetUIBitmap(AchievementBitmapName("tab_sub_press.bmp")), false);
            DrawBitmap(kSubArrowX, subY + kSubArrowY, GetUIBitmap(AchievementBitmapName("tab_subarrow.bmp")), true);
            color = m_colors[2];
        } else {
            const char* file = subGroup == m_hoverSubGroup ? "tab_sub_over.bmp" : "tab_sub_out.bmp";
            DrawBitmap(0, subY, GetUIBitmap(AchievementBitmapName(file)), false);
        }
        const int subHeight = GetTextHeight(caption, 0, 0, m_fontSize);
        TextOut(kSubCaptionX, subY + (m_subTabHeight - subHeight) / 2, caption, 0, 0, m_fontSize, color);
    }
}

void UIAchTab::OnLBtnDown(int x, int y)
{
    int group = 0;
    int subGroup = 0;
    if (!HitTest(x, y, group, subGroup)) {
        return;
    }
    // A click on a caption arrives with sub group -1 and selects the group itself.
    SetSelection(group, subGroup);
    GetUIHost().SetCapture(this);
}

void UIAchTab::OnMouseMove(int x, int y)
{
    int group = 0;
    int subGroup = 0;
    if (!HitTest(x, y, group, subGroup)) {
        group = 0;
        subGroup = 0;
    }
    m_hoverGroup = group;
    m_hoverSubGroup = subGroup;
    Invalidate();
}

void UIAchTab::OnLBtnUp(int, int)
{
    GetUIHost().ReleaseCapture();
}

void UIAchTab::OnWheel(int delta)
{
    if (m_scrollable) {
        // Steps by one sub tab, and through SendMsg, so the wheel obeys the same limits as the
        // scroll bar.
        SendMsg(this, 7, delta < 0 ? 1 : -1, 0, 0, 0);
    }
}

// Returns how many sub tabs the view really moved after the clamp in UpdateScroll. Messages that
// do not scroll go to UIWindow, but its result is dropped and 0 is returned.
std::intptr_t UIAchTab::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    const int before = m_firstSubTab;
    int moved = before;
    if (!ApplyScrollMsg(message, value1, m_visibleSubTabs, moved)) {
        UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
        return 0;
    }
    if (moved != before) {
        m_firstSubTab = moved;
        UpdateScroll();
        Invalidate();
    }
    return m_firstSubTab - before;
}
