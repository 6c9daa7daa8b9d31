#pragma once

#include "ui/lists/uilistaliases.h"
#include "ui/window/uiwindow.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class UIEditCtrl2;

// A strip of text tabs along one side of a window's content. It owns no pages: the parent
// shows the page of the selected tab when it hears message 22. Top and bottom strips may let
// the player rename a tab in place after a double click (a hidden edit control, a child).
// The control sizes itself to its tabs; neighbouring tabs overlap by one pixel. Owned by its
// parent; main thread only.
//
// Messages to the parent (sender the control): 22 (selected tab) on a press or SelectTab;
// 116 at the start of each drawing, and 116 (new text, tab, old width when the control became
// narrower, else 0) after a rename; 117 (selected tab) for a drag move while it holds the
// capture; 0 when the control hears message 0 from anything but its open edit control.
class UITabControl : public UIWindow, public UITabControlAliases<UITabControl> {
public:
    // Strip orientations: 0 left of the content (tabs stacked downward), 1 above, 2 right,
    // 3 below.
    enum EOrientation : int { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3 };
    static constexpr std::uint32_t kDefaultFill = 0x00FFFFFF;
    static constexpr std::uint32_t kDefaultOutline = 0x00C3C3C3;
    // The message string of a caption too long for the parent.
    static constexpr int kTooLongMsg = 1577;

    // The creation call in place of Create: stores the look (a fill or outline colour of 0
    // takes its default), removes all tabs, selects tab 0, sizes the control and makes the
    // hidden edit control (a second call keeps the first one's).
    void Setup(int orientation, int thickness, int tabMargin, bool equalWidths, bool noFill, bool editable,
        std::uint32_t selectedFill, std::uint32_t unselectedFill, std::uint32_t selectedOutline,
        std::uint32_t unselectedOutline, std::uint32_t selectedText, std::uint32_t unselectedText);
    // Appends a tab (colour -1) and selects tab 0.
    void AddTab(std::string_view text);
    // Measures every tab again (caption + margin; with equal widths all take the longest),
    // then UpdateSize.
    void RecalcWidths();
    // Resizes the control to its tabs and invalidates it.
    void UpdateSize();
    // Selects a tab below the tab count that is not selected yet and tells the parent (22). A
    // negative index is stored: then no tab shows as selected.
    void SelectTab(int index);
    // Closes the edit; removes the tab when it exists and selects tab 0. The parent is not told.
    void RemoveTab(int index);
    void RemoveAllTabs();
    int GetTabCount() const { return int(m_captions.size()); }
    // Sum of (length - 1) of the first `count` tabs: where tab `count` starts.
    int GetTabOffset(int count) const;
    // The tab under a point by full tab lengths along the strip; -1 for none.
    int TabFromPoint(int x, int y) const;
    // Empties and hides the edit control; a focused edit is told it lost the focus (the focus
    // itself stays).
    void CancelEdit();

    void DrawStripTab(int index);
    void DrawSideTab(int index);
    // Fills a tab's inside in its own colour, or `color` when it has none (-1).
    void FillTab(int index, int x, int y, int width, int height, std::uint32_t color);
    // One-pixel outline, open toward the content, outer corners cut.
    void DrawTabOutline(int x, int y, int width, int height, std::uint32_t color);

    void OnDropItem(int x, int y, SItemDragRecord* item) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    // Only message 0 (the end of the caption edit); every message answers 0.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    int GetSelectedTab() const { return m_selected; }
    const std::string& GetCaption(int index) const { return m_captions.at(std::size_t(index)); }
    int GetTabLength(int index) const { return m_lengths.at(std::size_t(index)); }
    // Owners that want a tab in its own colour write it here (-1: the state's fill colour).
    void SetTabColor(int index, std::uint32_t color) { m_tabColors.at(std::size_t(index)) = color; }
    UIEditCtrl2* GetEdit() const { return m_edit; }
    void SetFontSize(int size) { m_fontSize = size; }

private:
    bool IsStrip() const { return m_orientation == kTop || m_orientation == kBottom; }
    bool IsValidTab(int index) const { return index >= 0 && index < GetTabCount(); }
    // The caption's extent along the strip plus the margin.
    int MeasureTab(std::string_view caption);
    // Empties the edit and moves it out of sight.
    void HideEdit();
    // Applies a confirmed caption edit to the selected tab.
    void RenameSelected(const std::string& text);

    int m_selected = -1;
    int m_orientation = kTop;
    int m_thickness = 0;
    int m_tabMargin = 0;
    bool m_equalWidths = false;
    std::uint32_t m_selectedFill = kDefaultFill;
    std::uint32_t m_unselectedFill = kDefaultFill;
    std::uint32_t m_selectedOutline = kDefaultOutline;
    std::uint32_t m_unselectedOutline = kDefaultOutline;
    std::uint32_t m_selectedText = 0;
    std::uint32_t m_unselectedText = 0;
    bool m_editable = false;
    bool m_noFill = false;
    int m_lastDragX = 0;
    int m_lastDragY = 0;
    std::vector<std::string> m_captions;
    std::vector<std::uint32_t> m_tabColors;
    std::vector<int> m_lengths;
    UIEditCtrl2* m_edit = nullptr; // a child
    int m_fontSize = 12;
};
