#pragma once

#include "ui/lists/uicomboboxdefwnd.h"

// The item store's small combo box: its list opens upward (the window grows up by the list's
// height and sits at the fixed x 214), in blue or pink pictures. A choice counts also during
// replay playback.
class UIItemStoreComboBoxWnd : public UIComboBoxDefWnd {
public:
    static constexpr int kFixedX = 214;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 6 with 256 opens or closes the list upward; 39 (row) takes a choice. Others go to
    // UIWindow.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Set before creation by the owner.
    void SetPink(bool pink) { m_pink = pink; }

protected:
    void OpenOrClose() override;
    bool TakesChoices() const override { return true; }

private:
    bool m_pink = false;
};
