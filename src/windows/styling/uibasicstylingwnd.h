#pragma once

#include "windows/styling/uistylingshoptabparentwnd.h"

#include <vector>

class UIStylingShopButton;

// The styling shop's hair page (tab 183): the preview with its own style and cloth-colour
// arrows, a grid of hair-colour buttons (button i stands for colour i + 1, four to a row) that
// act as a radio group, and the purchase list. Owned by the shop window; main thread only.
class UIBasicStylingWnd : public UIStylingshopTabParentWnd {
public:
    static constexpr int kColorButton = 478;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 6 with 478: dye the preview (a Doram hair style that cannot be dyed keeps its colour and
    // says so); the other colour buttons go back to normal. Others go to the window base.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    const std::vector<UIStylingShopButton*>& GetColorButtons() const { return m_colorButtons; }

private:
    std::vector<UIStylingShopButton*> m_colorButtons; // children
};
