#pragma once

#include "ui/lists/uiscrollbar.h"

// The slim vertical bar of the quest windows: arrows of 3 pixels, 7 pixels thick, drawn from
// the quest interface's own pieces. Owned by its window; main thread only.
class UIRenewQuestScrollBar : public UIScrollBar {
public:
    UIRenewQuestScrollBar();
    void OnDraw() override;
};
