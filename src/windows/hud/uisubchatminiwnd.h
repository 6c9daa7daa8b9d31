#pragma once

#include "ui/window/uiframewnd.h"

// The two switch icons at the lower right corner of the main chat window (id 133). The
// switches are the window manager's layout values "ONSTSUBCHAT" and "ONBTSUBCHAT"; the main
// chat window places the strip with message 6 (id 180) whenever it moves. Made and owned by
// the window manager; main thread only.
class UISubChatMiniWnd : public UIFrameWnd {
public:
    static constexpr int kIconCount = 2;
    static constexpr int kIconWidth = 32;
    static constexpr int kIconHeight = 32;
    enum : int { kPlaceId = 180, kClickId = 185, kSwitchedId = 254 };

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 0 < x <= 32 flips the first switch, any other x the second.
    void OnLBtnDown(int x, int y) override;
    // Message 6 with id 180 (x, y: the chat window's lower right corner) places the strip,
    // with id 185 (k) clicks icon k; the rest go to UIFrameWnd.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
};
