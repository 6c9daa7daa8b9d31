#pragma once

#include "ui/window/uiscrollwnd.h"

#include <cstdint>

// The content of the quest detail window for a recommended quest: its three text blocks and
// its non-player character, without scroll bars. Owned by the detail window; main thread
// only.
class UIRecommededQuestScrollWnd : public UIScrollWnd {
public:
    UIRecommededQuestScrollWnd(int width, int height);
    // Clears with the key colour and has the detail window composed again.
    void OnDraw() override;
    void OnWheel(int delta) override;
    // 6 with 184 closes the detail window; then UIScrollWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    void BuildContent(std::uint32_t key);
    std::uint32_t GetKey() const { return m_key; }

private:
    std::uint32_t m_key = 0;
};
