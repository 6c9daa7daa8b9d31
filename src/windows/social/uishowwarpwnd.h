#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>

class UIListBox;

// The warp destinations the server lists (id 308): message 34 adds one destination by its map
// name ("Random" and "cancel" are two special entries); choosing an entry sends nothing. The
// close button deletes the window. Rebuilt from scratch for every list the server sends.
//
// Made by the window manager's factory; main thread only.
class UIShowWarpWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 308;
    static constexpr int kAddMsg = 34;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 34 (text) adds a line; 6 is recorded for the replay, and its close button (184) deletes
    // the window; 18 and 19 go to the list; others to the frame.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    UIListBox* List() const { return m_list; }

private:
    UIListBox* m_list = nullptr; // child
};
