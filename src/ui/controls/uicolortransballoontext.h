#pragma once

#include "ui/controls/uitransballoontext.h"

// A transparent balloon that shows only its first line, with colour codes, starting in white.
class UIColorTransBalloonText : public UITransBalloonText {
public:
    void OnDraw() override;
};
