#pragma once

#include "ui/controls/uibitmapbutton.h"

// One icon of the menu icon bar: a bitmap button whose look does not follow the mouse; a move
// over it sets its tooltip (the caption and the window's hotkey, which the scripts give).
class UIMenuIcon final : public UIBitmapButton {
public:
    void OnMouseMove(int x, int y) override;
};
