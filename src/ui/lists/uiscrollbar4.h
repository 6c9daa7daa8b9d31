#pragma once

#include "ui/lists/uiscrollbar.h"

// A small horizontal slider without arrows and with a thumb of a fixed length.
class UIScrollBar4 : public UIScrollBar {
public:
    UIScrollBar4();
    int GetThumbLength() override { return m_fixedThumbLength; }
    void OnDraw() override;

private:
    int m_fixedThumbLength = 12;
};
