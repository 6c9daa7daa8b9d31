#pragma once

#include "ui/text/uieditctrl.h"

// An edit control that reports Enter and the loss of focus to its parent as the command
// message 6 with its window id, as a button would; the parent reads the text itself. The
// wheel over it scrolls the parent. Owned by its parent window; main thread only.
class UIEditCtrlVarId : public UIEditCtrl {
public:
    void OnKillFocus() override;
    void OnWheel(int delta) override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    void SetText(std::string_view text) override;
};
