#pragma once

#include "ui/controls/uibitmapbutton.h"

// A bitmap button of the replay windows whose release inside it reports the press (message 6
// with its id) and then message 35 to its window, so that the window can swap the button for
// its partner (start and pause). Without a window it reports its id to the current mode. It
// acts only while it holds the capture and is enabled. Owned by its window; main thread only.
class UIReplayButton : public UIBitmapButton {
public:
    static constexpr int kPressedMsg = 35;

    void OnLBtnUp(int x, int y) override;
};
