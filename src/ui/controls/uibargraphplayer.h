#pragma once

#include "ui/controls/uibargraphhomun.h"

// The character window's value bar: the companion's bar over another background picture.
class UIBarGraphPlayer : public UIBarGraphHomun {
protected:
    const char* BackgroundName() const override { return "gze_bg1.bmp"; }
};
