#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>

class UIBarGraph2;

// The progress bar of a map load (id 7). When it is made it chooses the loading picture
// (g_loadingPictureChoice over the client's list of loading pictures) and hands it to the
// window manager to draw behind the windows; a picture that cannot be loaded leaves none.
//
// Made by the window manager's factory; main thread only.
class UILoadingWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 7;
    // Message 17: the 1st value is the percentage loaded.
    static constexpr int kProgressMsg = 17;

    void OnCreate(int width, int height) override;
    void OnDraw() override { }
    // 17 sets the bar; every other message is ignored and answers 0.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    UIBarGraph2* Bar() const { return m_bar; }

private:
    UIBarGraph2* m_bar = nullptr; // a child
};
