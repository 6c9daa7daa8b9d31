#pragma once

#include "ui/uibitmapbutton.h"

// The bitmap button of the character creation window's hair styles; that window creates it
// and handles its messages.
class UIHairStyleButton : public UIBitmapButton { };
