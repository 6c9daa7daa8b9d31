#pragma once

#include "ui/controls/titleboard.h"
#include "ui/window/uiframewnd.h"

#include <string>

// A marker bitmap over an actor (a battlefield sign), following the actor every frame and
// staying where it was while the actor is not found. Made by the game mode for one actor;
// owned by the window manager on top of the others. Main thread only.
class UIWordDisplayWnd : public UIFrameWnd {
public:
    static constexpr int kSize = 24;

    UIWordDisplayWnd();

    void OnProcess() override;
    void OnDraw() override;
    // 34: the actor id. Every message answers 0 and goes nowhere else.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    int GetActorId() const { return m_actorId; }

private:
    int m_lastActorX = titleboard::kUnplaced;
    int m_lastActorY = titleboard::kUnplaced;
    std::string m_text;
    int m_actorId = 0;
};
