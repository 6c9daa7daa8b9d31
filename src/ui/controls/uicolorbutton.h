#pragma once

#include "ui/controls/uibutton.h"

// A button with a coloured face and a centred caption; the frame, normal and over colours
// come from the skin's colour chips.
class UIColorButton : public UIButton {
public:
    // Reads the normal and over colours from the colour chips.
    UIColorButton();

    void OnDraw() override;

private:
    int m_overRed = 0, m_overGreen = 0, m_overBlue = 0;
    int m_normalRed = 0, m_normalGreen = 0, m_normalBlue = 0;
};
