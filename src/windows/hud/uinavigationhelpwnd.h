#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>

class UITextViewer;

// The help of the navigation (id 229): a fixed text of the route guide's commands and search
// rules with a close button. The navigation window toggles it; the window manager makes it
// only while none is open.
//
// Made by the window manager's factory; main thread only.
class UINavigationHelpWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 229;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 6 from the close button deletes the window; every other message is ignored, so Enter
    // and Escape do nothing here.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The viewer of the help text, a child of this window; null before OnCreate.
    UITextViewer* HelpViewer() const { return m_helpViewer; }

private:
    UITextViewer* m_helpViewer = nullptr;
};
