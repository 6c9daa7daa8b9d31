#pragma once

#include "gamedata/tipfile.h"
#include "ui/window/uiframewnd.h"

#include <cstdint>

class UITextViewer;

// The tip of the day (38): one tip of the tip-of-the-day table in a text viewer, Back and Next
// cycling through all tips, and the show-at-start check box it shares with the tip box. Made
// and owned by the window manager (at most one); main thread only.
class UITipOfTheDayWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 38;
    static constexpr int kNextButton = 201;
    static constexpr int kBackButton = 229;
    static constexpr int kCheckBox = 196;
    // Message 29 shows the tip its first value points to.
    static constexpr int kShowTipMsg = 29;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Stores the window's show-at-start value as "SHOWTIPSATSTARTUP", creating the key;
    // failures are ignored.
    void WriteShowAtStart() const;

    int TipIndex() const { return m_index; }
    std::uint32_t ShowAtStart() const { return m_showAtStart; }
    UITextViewer* Viewer() const { return m_viewer; }

private:
    void ShowTip(const Tip& tip);
    // Moves by `step` through the tips, wrapping at both ends; nothing for an empty table.
    void Step(int step);

    UITextViewer* m_viewer = nullptr;
    int m_index = 0;
    std::uint32_t m_showAtStart = 0;
};
