#pragma once

#include "ui/window/uiwindow.h"

// A window over the whole my-style page that reports the mouse to the page: a press as
// message 6 with its id and the point, a double click as message 121. Owned by the page; main
// thread only.
class UISlotForSelectWnd : public UIWindow {
public:
    static constexpr int kSelectId = 187;
    static constexpr int kDoubleClickMsg = 121;

    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
};
