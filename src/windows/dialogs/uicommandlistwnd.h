#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <string>

class UIScrollBar;
class UITab;

// The command list window (112): the client's chat commands on two pages (the on/off
// switches the option scripts named, and the command list), two entries a row; a click runs
// the command through the game mode (message 42) and hovering shows its help text from
// "l_GetCmdHelpMsg". The lists belong to the client state. Made and owned by the window
// manager; main thread only.
class UICommandListWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 112;
    static constexpr int kColumns = 2;
    static constexpr int kRowHeight = 20;
    static constexpr int kHelpCommand = 106; // passes its switch value to the help text

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnWheel(int delta) override;
    // 6 with 184 closes; 7 scrolls by rows, 9 and 10 by a page less a row (each answering how
    // far it moved); 22 the tab strip changed pages. Others go to UIFrameWnd.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Recomputes the scroll range from the shown page's entries and clamps the position.
    void UpdateScroll();
    // The entry under a window point; -1 for none.
    int HitTest(int x, int y) const;
    // The entries of the shown page (0 the switches, 1 the commands).
    int EntryCount() const;
    int ShownPage() const;
    int ScrollRange() const;
    int ScrollPos() const { return m_firstRow; }
    int VisibleRows() const { return m_visibleRows; }
    bool CanScroll() const { return m_canScroll; }
    int Selected() const { return m_selected; }
    UITab* Tab() const { return m_tab; }

private:
    int EntryCommand(int entry) const;
    std::string EntryText(int entry) const;
    int EntrySwitchValue(int entry) const;
    std::intptr_t ScrollTo(int position);
    void Select(int entry);

    UITab* m_tab = nullptr; // a child
    UIScrollBar* m_scrollBar = nullptr; // a child
    int m_selected = -1;
    int m_visibleRows = 0;
    bool m_canScroll = false;
    int m_firstRow = 0;
};
