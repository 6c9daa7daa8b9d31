#pragma once

#include "windows/styling/uistylingshoptabparentwnd.h"

class UI2ndCostumeCheckBox;

// The styling shop's second-costume page (tab 481): the preview, two check boxes that switch
// its body style between the basic style and the second costume, and the purchase list. Owned
// by the shop window; main thread only.
class UI2ndCostumeWnd : public UIStylingshopTabParentWnd {
public:
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 6 with 196 from a box that became checked: the preview takes its body style and the
    // other box is unchecked. Others go to the window base.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The basic-style box checked when the preview's body style is 0, the second-costume box
    // otherwise.
    void SetBoxesFromPreview();
    UI2ndCostumeCheckBox* GetBasicBox() const { return m_basicBox; }
    UI2ndCostumeCheckBox* GetCostumeBox() const { return m_costumeBox; }

private:
    UI2ndCostumeCheckBox* m_basicBox = nullptr; // children
    UI2ndCostumeCheckBox* m_costumeBox = nullptr;
};
