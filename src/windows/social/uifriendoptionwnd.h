#pragma once

#include "ui/window/uiframewnd.h"

#include <array>
#include <cstdint>

class UICheckBox;
struct SPlacementRecord;

// The friend option window (68): three check boxes for the whisper windows: open one for a
// whisper from somebody who is not a friend, open one for a friend's whisper, and play a sound
// when one opens. Each box writes its client-state option at once. The friend and party list
// window places it beside itself.
//
// Made and owned by the window manager; main thread only.
class UIFriendOptionWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 68;
    static constexpr int kTitleMsg = 355;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void StoreInfo() override;
    // 6 with 184 closes the window, with 196 from a check box sets its option (the second
    // value is the new state); 34 attaches the placement record. Others go to
    // UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    UICheckBox* Box(std::size_t row) const { return m_boxes[row]; }

private:
    std::array<UICheckBox*, 3> m_boxes {}; // children
    SPlacementRecord* m_layoutRecord = nullptr; // the window manager's
};
