#pragma once

#include "ui/lists/uiscrollbar.h"

// The skinned vertical bar of the two Tavine boxes' ingredient lists: a track of top, middle
// and bottom pieces and a thumb of the same three pieces in the look of its state (normal,
// mouse over, pressed). Owned by its list; main thread only.
class UITavineScrollBar : public UIScrollBar {
public:
    void OnDraw() override;
};
