#pragma once

#include "ui/window/uiframewnd.h"

class UIEditCtrl;

// The minimap's memo input window (window 274): a title, a memo edit of 20 bytes and an OK
// button that appends the memo at the position the minimap recorded to the map's memo file
// and has the minimap read its memos again. Owned by the window manager; main thread only.
class UIEditctrlWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 274;
    static constexpr int kOkButtonId = 167;

    UIEditctrlWnd()
        : UIFrameWnd(false)
    {
    }

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Appends the memo; false, and the window kept, when the file cannot be written.
    bool SaveMemo();
    UIEditCtrl* MemoEdit() const { return m_memoEdit; }

private:
    UIEditCtrl* m_memoEdit = nullptr;
};
