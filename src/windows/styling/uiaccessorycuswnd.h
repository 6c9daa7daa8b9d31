#pragma once

#include "windows/styling/uistylingshoptabparentwnd.h"

class UIAccessoryShowCase;

// The styling shop's accessory page (tab 480): the preview, its purchase list below it and
// the show case of every accessory on sale to its right. Owned by the shop window; main thread
// only.
class UIAccessoryCusWnd : public UIStylingshopTabParentWnd {
public:
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 6 redraws the page; others go to the window base.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    UIAccessoryShowCase* GetShowCase() const { return m_showCase; }

private:
    UIAccessoryShowCase* m_showCase = nullptr; // a child
};
