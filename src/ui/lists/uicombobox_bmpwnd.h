#pragma once

#include "ui/lists/uicomboboxdefwnd.h"

#include <string>
#include <string_view>

// A combo box over a background picture, with its own drop-down button pictures. It is built
// by Setup, not by Create.
class UIComboBox_BmpWnd : public UIComboBoxDefWnd {
public:
    // Sizes the window, keeps the background picture's name and builds the children as the
    // plain combo box does, the button from buttonBase + "_out.bmp", "_over.bmp" and
    // "_press.bmp".
    void Setup(int width, int height, std::string_view buttonBase, std::string_view backgroundPath);
    void OnDraw() override;

private:
    std::string m_backgroundPath;
};
