#pragma once

#include "windows/styling/uistylingshoptabparentwnd.h"

// One saved look of the my-style page: a preview without buttons over its own purchase list,
// so the look can be bought directly. Draws nothing itself. Owned by the my-style page; main
// thread only.
class UISlotOfMyStyleWnd : public UIStylingshopTabParentWnd {
public:
    void OnCreate(int width, int height) override;
    void OnDraw() override { }
    // 6 redraws the slot; others go to the window base.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
};
