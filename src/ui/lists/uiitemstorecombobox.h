#pragma once

#include "ui/lists/uicomboboxex.h"

// The drop-down list of the item store's combo box: a pre-drawn picture per selected row
// (blue or pink), rows 15 high. A choice goes to the parent only and closes nothing; the list
// redraws itself every frame.
class UIItemStoreComboBox : public UIComboBoxEx {
public:
    enum : std::uint8_t { kBlue = 0, kPink = 1 };

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnUp(int x, int y) override;

    void SetImageStyle(std::uint8_t style) { m_imageStyle = style; }

private:
    std::uint8_t m_imageStyle = kBlue;
};
