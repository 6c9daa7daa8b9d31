#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <utility>

// The outcome of making an item (81): the item's name with a made or failed line. OK, or any
// button, closes it. Made only through the window manager's factory; owned by the window
// manager; main thread only.
class UIMakeTargetResultWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 81;
    static constexpr int kOkButtonId = 167;
    static constexpr int kSetResultMsg = 40;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 6 (any button) closes; 40 (item id, non-zero for success) sets what is shown.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The message strings of the two lines: 428 and 430, or 429 and 431 after a success.
    std::pair<int, int> ResultMsgIds() const;
    int GetItemId() const { return m_itemId; }

private:
    int m_itemId = 0;
    int m_succeeded = 0;
};
