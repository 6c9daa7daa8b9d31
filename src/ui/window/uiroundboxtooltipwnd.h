#pragma once

#include "ui/window/uiframewnd.h"

#include <string>

class UIColoringTextViewer;

// The rounded two-tone box (window 276) that lists, one message per line, the restrictions on
// moving an item; shown beside the mouse while it rests on an item's move information.
// Owned by the window manager; the viewer is its child. Main thread only.
class UIRoundBoxTooltipWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 276;
    static constexpr int kShowItemMsg = 147;

    // Makes the viewer once.
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 147 (item id): the item's restrictions, or hides the window when it has none; 6 with 184
    // (close): deletes window 276. Others go to UIFrameWnd.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    UIColoringTextViewer* GetViewer() const { return m_viewer; }
    // The lines for an item's move flags, "\n" between them; the number of lines and the
    // longest line (the first of equal byte length).
    static std::string BuildMoveText(int itemId, int& lineCount, std::string& longest);

private:
    // False when the item has no restrictions (the window is hidden then).
    bool ShowItem(int itemId);

    UIColoringTextViewer* m_viewer = nullptr;
};
