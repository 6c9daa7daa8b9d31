#pragma once

#include "ui/window/uiframewnd.h"

class UIListBox_NaviSearch;

// The route-guide window (314) beside the navigation window: the objects of the current
// route from the start to the destination, one line each, refilled from the route guide
// whenever it is told anything. Owned by the window manager; main thread only.
class UINavigationRuideWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 314;
    static constexpr int kListId = 319;
    static constexpr int kRefreshMsg = 60;

    void OnCreate(int width, int height) override;
    void OnDestroy() override;
    void OnDraw() override;
    // 6 (184 also closes the window) and 60 refill the list; nothing is passed on.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The route's objects (start icon first, then route icons) and the target line; lines
    // longer than 49 bytes are cut on a character boundary.
    void FillRouteList();
    UIListBox_NaviSearch* GetList() const { return m_list; }

private:
    UIListBox_NaviSearch* m_list = nullptr; // child
};
