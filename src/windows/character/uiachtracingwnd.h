#pragma once

#include "ui/window/uiframewnd.h"

#include <array>
#include <cstdint>

class UITextButton;
struct SPlacementRecord;

// The achievement tracker (271): the achievements the player pinned, open ones first, each a
// title button that folds or unfolds its condition lines and a button that opens the
// achievement window at it. The pinned list lives in the client state; the window only shows
// it. A see-through window at its saved place. Made and owned by the window manager; main
// thread only.
class UIAchTracingWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 271;
    static constexpr int kTitleButton = 461;
    static constexpr int kJumpButton = 462;
    static constexpr int kLayoutMsg = 34;
    static constexpr int kEntries = 3;
    static constexpr std::uint32_t kDoneColor = 0x0DFF6F;

    bool IsClickThrough() const override { return true; }
    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 34 (the layout record, reset when off the screen) and 98 (461 folds or unfolds the
    // entry of the button's achievement, 462 opens the achievement window at it). Others go
    // to UIWindow::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    UITextButton* GetTitleButton(int entry) const { return m_titles[std::size_t(entry)]; }
    UITextButton* GetJumpButton(int entry) const { return m_jumps[std::size_t(entry)]; }

private:
    // Draws entry k of the pinned list at y and gives the y after it.
    int DrawEntry(int entry, int y);

    SPlacementRecord* m_layout = nullptr; // the window manager's record, not owned
    std::array<UITextButton*, kEntries> m_titles {}; // children
    std::array<UITextButton*, kEntries> m_jumps {}; // children
};
