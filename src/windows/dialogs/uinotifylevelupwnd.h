#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>

// The notify icons: a 43 x 43 window that is only its icon button (175), in a corner of the
// screen, telling the player that something happened; a press opens, or finds, the window
// where it can be seen and brings it to the front. The icon stays until deleted by id.
// Made and owned by the window manager; main thread only.

// The base level went up (21): the press opens the status window (11), unfolded.
class UINotifyLevelUpWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 21;
    static constexpr int kIconButton = 175;

    void OnCreate(int width, int height) override;
    // The window shows only its button.
    void OnDraw() override { }
    // 6 with 175 opens the window the icon leads to; every other message goes to UIWindow,
    // not to the frame window's handler.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

protected:
    // The icon's bitmap stem under "basic_interface".
    virtual const char* IconStem() const { return "lv_up"; }
    virtual void OpenTarget();
};

// The job level went up (49): the press opens the skill list (37).
class UINotifyJobLevelUpWnd : public UINotifyLevelUpWnd {
public:
    static constexpr int kWindowId = 49;

protected:
    void OpenTarget() override;
};

// New quests arrived (143): the press opens the quest window (321).
class UINotifyQuestWnd : public UINotifyLevelUpWnd {
public:
    static constexpr int kWindowId = 143;

protected:
    const char* IconStem() const override { return "quest"; }
    void OpenTarget() override;
};
