#pragma once

#include "ui/lists/uiscrollbar.h"

// The slim vertical bar of the navigation lists: 7-pixel arrows and thickness, drawn from the
// navigation interface's pieces. Owned by its list; main thread only.
class UIScrollBar_Navi : public UIScrollBar {
public:
    UIScrollBar_Navi();
    // Track, arrows and thumb while shown and vertical; afterwards the thumb is no longer
    // lengthened to 8 pixels, and the list is composed again.
    void OnDraw() override;
};
