#pragma once

#include "ui/window/uiframewnd.h"

class UIListBox;

// A plain dialog (9) with a list box and OK and Cancel, either of which closes it. The window
// manager makes a new one each time and owns it; main thread only.
class UIToolTipWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 9;
    static constexpr int kOkButton = 167;
    static constexpr int kCancelButton = 168;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    UIListBox* List() const { return m_list; }

private:
    UIListBox* m_list = nullptr;
};
