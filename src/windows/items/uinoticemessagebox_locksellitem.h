#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>

// The short notice the inventory shows while the favourite-tab lock is turned on: it closes
// itself after its display time by pressing its own close button, which the inventory answers
// by removing it. Owned by the inventory as a child; main thread only.
class UINoticeMessageBox_LockSellItem : public UIFrameWnd {
public:
    static constexpr int kCloseButton = 184;
    static constexpr std::uint32_t kDisplayMs = 2000;
    static constexpr int kNoticeMsg = 2951;

    UINoticeMessageBox_LockSellItem();

    void OnCreate(int width, int height) override;
    void OnProcess() override;
    void OnDraw() override;
    // 6 with 184 goes to the parent as 6 with 184 from the notice; other 6 ids are ignored.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    std::uint32_t GetShownAtMs() const { return m_shownAtMs; }

private:
    std::uint32_t m_shownAtMs = 0;
    std::uint32_t m_displayMs = kDisplayMs;
};
