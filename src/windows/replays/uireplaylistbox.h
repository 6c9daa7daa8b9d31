#pragma once

#include "ui/lists/uilistbox.h"

// The replay selection's list: a press selects the line under the mouse and tells the window
// (message 80), which shows that replay's head. Owned by its window; main thread only.
class UIReplayListBox : public UIListBox {
public:
    static constexpr int kSelectionMsg = 80;

    void OnLBtnDown(int x, int y) override;
};
