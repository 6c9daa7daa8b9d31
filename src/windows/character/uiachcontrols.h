#pragma once

#include "gamedata/achievementmgr.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/text/uitextviewer.h"
#include "ui/window/uiwindow.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class UIButton;

// The controls of the achievement window: its two-level tab column, its achievement list,
// text viewer, scroll bar, gauge and the bitmap with a balloon. Each is a child of a panel of
// that window, talks to its parent through SendMsg and is deleted with it. Bitmaps lie in
// the window's own interface folder. Main thread only.

// The achievement window's interface folder, with the name of one of its bitmaps.
std::string AchievementBitmapName(std::string_view file);

// The achievements of one tab by id, as the achievement window keeps them.
using AchievementMap = std::map<std::int32_t, ACHIEVE_INFO>;

// A vertical scroll bar with 11-pixel arrows and width, drawn from the achievement bitmaps.
class UIAchScrollBar : public UIScrollBar {
public:
    static constexpr int kSize = 11;

    // Places the bar at (x, y), vertical, `length` long.
    void SetupVertical(int x, int y, int length);
    // Nothing but the key colour while the range is 0.
    void OnDraw() override;
};

// A gauge: a frame, a background and a fill of value / maximum of the whole width, with the
// balloon "label( value / maximum )" under the mouse. Colours are GDI values.
class UICustomGageBar : public UIWindow {
public:
    static constexpr std::uint32_t kDefaultFill = 0xCE7B52;
    static constexpr std::uint32_t kDefaultBackground = 0xFFFFFF;
    static constexpr std::uint32_t kDefaultOuterFrame = 0xEFE7E7;
    static constexpr std::uint32_t kDefaultInnerFrame = 0xADADAD;

    // Creates the gauge at its size, then stores value and maximum.
    void Setup(int width, int height, int value, int maximum);
    void SetValue(int value, int maximum);
    void SetLabel(std::string_view label) { m_label = label; }
    void SetColors(std::uint32_t fill, std::uint32_t background, std::uint32_t outerFrame, std::uint32_t innerFrame);
    int GetValue() const { return m_value; }
    int GetMaximum() const { return m_maximum; }

    // Only the key colour when the value or the maximum is negative or the value above the
    // maximum.
    void OnDraw() override;
    void OnMouseHover(int x, int y) override;
    // The balloon's text.
    std::string BalloonText() const;

private:
    int m_value = -1;
    int m_maximum = -1;
    std::string m_label;
    std::uint32_t m_fill = kDefaultFill;
    std::uint32_t m_background = kDefaultBackground;
    std::uint32_t m_outerFrame = kDefaultOuterFrame;
    std::uint32_t m_innerFrame = kDefaultInnerFrame;
};

// A bitmap with a balloon text under the mouse and, for an item, the item's icon; a right
// click on the icon shows the item in the item information window (12).
class UIToolTipBitmapWnd : public UIWindow {
public:
    static constexpr int kIconX = 20;
    static constexpr int kIconY = 15;
    static constexpr int kIconBox = 24;

    // A non-null text becomes the balloon text; the bitmap (an achievement bitmap's file name)
    // is loaded and the window takes its size when it loads; the item id is stored.
    void Setup(std::string_view bitmapFile, const char* text, int itemId);
    // Stores the icon position and draws the item's icon there.
    void DrawItemIcon(int itemId, int x, int y);

    void OnDraw() override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;

    const std::string& GetBalloonText() const { return m_balloonText; }
    int GetItemId() const { return m_itemId; }

private:
    std::string m_balloonText;
    std::string m_bitmapFile;
    int m_itemId = 0;
    int m_iconX = 0;
    int m_iconY = 0;
};

// A text viewer of one colour, outlined or not, that can strike its lines through; a click
// tells the parent message 145 with the viewer's id unless the id is -1 or clicks are off.
class UIAchTV : public UITextViewer {
public:
    static constexpr int kLineClickedMsg = 145;

    // The viewer's reset, and the strike-through cleared.
    void ResetContent() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;

    void SetNoClick(bool noClick) { m_noClick = noClick; }
    void SetLineColor(std::uint32_t color) { m_lineColor = color; }
    void SetOutlineColor(std::uint32_t color) { m_outlineColor = color; }
    void SetStruckThrough(bool struck) { m_struck = struck; }
    std::uint32_t GetLineColor() const { return m_lineColor; }
    bool IsStruckThrough() const { return m_struck; }

private:
    bool m_noClick = false;
    std::uint32_t m_lineColor = 0;
    std::uint32_t m_outlineColor = 0; // 0: no outline
    bool m_struck = false;
};

// The tab column: groups with captions, each with its sub-groups; the selected group's
// sub-tabs show below it, at most a few at a time with a scroll bar. A press selects a group
// (sub-group -1) or a sub-group and tells the parent message 22 with both.
class UIAchTab : public UIWindow {
public:
    static constexpr int kTabChosenMsg = 22;
    static constexpr std::uint32_t kDefaultColors[4] = { 0x9C1810, 0x9C6B5A, 0x9B6A59, 0x9B6A59 };

    // Creates the control at the width with the two tab heights and the four caption colours
    // (selected group, group, selected sub-group, sub-group; 0 takes the default), empties the
    // tree and makes the scroll bar.
    void Setup(int width, int groupHeight, int subTabHeight, const std::array<std::uint32_t, 4>& colors);
    // Sub-group -1 names the group; either creates what it names. Then selection (0, -1).
    void SetTabName(std::string_view text, int group, int subGroup);
    // The caption, or "" for a tab the tree does not hold (nothing is created).
    std::string GetTabName(int group, int subGroup) const;
    bool HasTab(int group, int subGroup) const;
    // Stores the selection and tells the parent message 22.
    void SetSelection(int group, int subGroup);
    // Stores the selection without telling the parent.
    void SelectQuietly(int group, int subGroup);
    void ClearTabs();
    // Height: every group tab and every sub-tab, plus one.
    void UpdateLayout();
    void UpdateScroll();
    // The group and sub-group (-1: the group tab) under a point; false for none.
    bool HitTest(int x, int y, int& group, int& subGroup) const;

    // Where group tab k stands, and the y of visible sub-tab j of the selected group.
    int GroupY(int group) const;
    int SubTabY(int index) const;

    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnWheel(int delta) override;
    // 7 (by the value), 9 and 10 (a page up or down) move the first visible sub-tab and answer
    // the change after clamping.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    int GetSelectedGroup() const { return m_group; }
    int GetSelectedSubGroup() const { return m_subGroup; }
    int GetHoveredGroup() const { return m_hoverGroup; }
    int GetHoveredSubGroup() const { return m_hoverSubGroup; }
    int GetFirstSubTab() const { return m_firstSubTab; }
    bool IsScrollable() const { return m_scrollable; }
    UIAchScrollBar* GetScrollBar() const { return m_scrollBar; }

private:
    struct STabGroup {
        std::string caption;
        std::map<int, std::string> subGroups;
    };

    int SubGroupCount(int group) const;
    // The smaller of the selected group's sub-groups and the visible sub-tabs.
    int VisibleSubTabs() const;
    int SubTabsTop() const { return m_groupHeight * (m_group + 1); }
    void DrawGroup(int group, const STabGroup& tab);

    int m_group = -1;
    int m_subGroup = -1;
    int m_tabWidth = 0;
    int m_groupHeight = 40;
    int m_subTabHeight = 26;
    int m_fontSize = 12;
    int m_hoverGroup = 0;
    int m_hoverSubGroup = 0;
    std::array<std::uint32_t, 4> m_colors {};
    std::map<int, STabGroup> m_tabs;
    UIAchScrollBar* m_scrollBar = nullptr; // child
    int m_firstSubTab = 0;
    int m_scrollBarX = 13;
    int m_visibleSubTabs = 3;
    bool m_scrollable = false;
};

// The list of a tab's achievements, one per row with a pin button at its left that pins the
// achievement to the tracing window. The ids refer to the owner's achievement map, which
// outlives the list. A selection tells the parent message 135 with the id (-1 for none).
class UIAchListWnd : public UIWindow {
public:
    static constexpr int kSelectionMsg = 135;
    static constexpr int kTracingWnd = 271;

    // Rows of height / rows pixels, the scroll bar and one invisible pin button per row.
    void Create(int width, int height, int rows);
    // Lists the map's ids in the list mode (0: completed by completion time, then open ones by
    // id; 1: completed ones with a reward still to receive, then open ones; others: none) and
    // selects the first.
    void SetList(const AchievementMap& achievements, int listMode);
    void SetSel(int index);
    // Selects the id (past the end when not listed) and scrolls it into view.
    void SelectId(std::int32_t id);
    void UpdateScroll();
    // The row under a point; false outside the rows of listed ids.
    bool HitTest(int x, int y, int& row) const;

    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnWheel(int delta) override;
    // 6 (a pin button: its row) toggles the pin; 7, 9 and 10 move the top row and answer the
    // change after clamping.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    const std::vector<std::int32_t>& GetListedIds() const { return m_ids; }
    int GetTop() const { return m_top; }
    int GetSelection() const { return m_selection; }
    int GetRowHeight() const { return m_rowHeight; }
    bool IsScrollable() const { return m_scrollable; }
    UIAchScrollBar* GetScrollBar() const { return m_scrollBar; }
    UIButton* GetRowButton(int row) const { return m_rowButtons.at(std::size_t(row)); }

private:
    using UIWindow::Create;
    std::int32_t IdAt(int index) const;
    void DrawRow(int row, std::int32_t id, const ACHIEVE_INFO& info);

    UIAchScrollBar* m_scrollBar = nullptr; // child
    std::vector<UIButton*> m_rowButtons; // children
    int m_rowHeight = 1;
    int m_rows = 0;
    int m_top = 0;
    int m_selection = 0;
    int m_scrollBarWidth = UIAchScrollBar::kSize;
    bool m_scrollable = false;
    std::vector<std::int32_t> m_ids;
    const AchievementMap* m_achievements = nullptr; // the owner's
};

// Moves a scrolled position by a scroll message (7: by the value; 9 and 10: a page of
// `page` - 1 up or down); false for other messages.
bool ApplyScrollMsg(int message, std::intptr_t value, int page, int& position);
