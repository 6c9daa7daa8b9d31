#pragma once

#include "ui/window/uiframewnd.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class UICheckBox;
class UIScrollBar;
struct SSubChatWndSetting;

// The battle-message options (id 132): the 22 kinds of chat and system lines, each switched
// on or off for one chat tab (a tab of the main chat window, or a detached chat window) with a
// click, and an "all on" box. The chat windows tell it which tab to show (message 6 with 176);
// every click writes straight into that tab's record in the client state. Records are only
// ever looked up, never made: a tab without a record keeps the window as it was.
//
// Made by the window manager's factory; main thread only.
class UIBattleMsgOptionWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 132;
    static constexpr int kOptionCount = 22;
    static constexpr int kTabButton = 176;
    static constexpr int kAllOnBox = 196;
    static constexpr int kRowsTop = 17;
    static constexpr int kRowHeight = 20;
    // Message 6 with kTabButton: value 2 the tab's key, value 3 the set (1 the main chat
    // window's tabs, 0 the detached windows), value 4 the mode.
    enum EShowMode : int { kOpenOrClose = 0, kTabRemoved = 1, kTabChanged = 2 };
    // The message ids of the labels, option k (0-based) being chat filter k.
    static constexpr std::array<int, kOptionCount> kLabelMsgIds = { 1291, 1277, 1278, 1279, 1280, 1281, 1282, 1283,
        1284, 1285, 1286, 1287, 1288, 1331, 1549, 1618, 1619, 1620, 1622, 1623, 2365, 2980 };

    // Fills the labels from the message table; the title is message 1289 until a tab is shown.
    UIBattleMsgOptionWnd();

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    // Below the title bar a double click does nothing, so a row toggles once.
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnWheel(int delta) override;
    // 6 with 176, 196 and 184; 7 (rows), 9 and 10 (a page up and down) from the scroll bar,
    // answering the change of the first row. Others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The range of the scroll bar for the labels and one empty row, with the first row clamped
    // into it.
    virtual void UpdateScroll();
    // The label under a point of the window, or -1 (above the rows, below the visible ones,
    // left of or beyond the window's width, past the last label).
    int HitTestOption(int x, int y) const;

    const std::vector<std::string>& GetLabels() const { return m_labels; }
    const std::string& GetTitle() const { return m_title; }
    const std::array<bool, kOptionCount>& GetOptions() const { return m_options; }
    int GetTabKey() const { return m_tabKey; }
    bool IsMainSet() const { return m_mainSet; }
    bool IsAllOn() const { return m_allOn; }
    int GetFirstRow() const { return m_firstRow; }
    int GetVisibleRows() const { return m_visibleRows; }
    int GetHoverRow() const { return m_hoverRow; }
    bool IsScrollable() const { return m_scrollable; }
    UIScrollBar* ScrollBar() const { return m_scrollBar; }
    UICheckBox* AllOnBox() const { return m_allOnBox; }

private:
    // The record of the shown tab in its set; null when there is none.
    SSubChatWndSetting* FindRecord() const;
    void ShowTab(int key, bool mainSet, int mode);
    void SetAll(bool on);
    void ToggleOption(int option);
    // The all-on value from the option bytes, shown by the box.
    void UpdateAllOn();
    std::intptr_t ScrollBy(std::intptr_t rows);

    UIScrollBar* m_scrollBar = nullptr; // a child
    UICheckBox* m_allOnBox = nullptr; // a child
    int m_hoverRow = -1;
    int m_visibleRows = 0;
    bool m_scrollable = false;
    int m_firstRow = 0;
    std::vector<std::string> m_labels;
    std::string m_title;
    std::array<bool, kOptionCount> m_options {};
    int m_tabKey = -1;
    bool m_mainSet = true;
    bool m_allOn = false;
};
