#pragma once

#include "ui/window/uiwindow.h"

// A tab strip drawn as one bitmap per selected tab: tabs one under the other, or side by side
// in a strip wider than high. A press on another tab tells the window (22 with the new index);
// message 13 sets the index.
class UITab : public UIWindow {
public:
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    // Message 13 sets the index to the first value; every message answers 0 and none goes on.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Set by the creating window: the number of tabs and the bitmap family (0 to 3).
    void SetTabCount(int count) { m_tabCount = count; }
    void SetTabSet(int set) { m_tabSet = set; }
    int GetIndex() const { return m_state; }

private:
    int m_tabCount = 3;
    int m_tabSet = 0;
};
