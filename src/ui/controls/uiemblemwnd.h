#pragma once

#include "ui/controls/titleboard.h"
#include "ui/window/uiwindow.h"

// A guild's emblem beside an actor, following the actor every frame (parked off the screen
// while the actor is out of view, and over the own character, whom the world's actor list it
// looks in does not hold), framed while the emblem-frame option is on. Made by the
// game mode for one actor; owned by the window manager under every other window. Main thread
// only.
class UIEmblemWnd : public UIWindow {
public:
    static constexpr int kSize = 24;
    static constexpr int kFramedSize = 28;
    static constexpr int kParked = -100;

    UIEmblemWnd();

    void OnProcess() override;
    void OnDraw() override;
    // 34: the actor id and the guild id; 60 (guild id): a new emblem of the window's guild has
    // arrived, redraw. Others go to UIWindow.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    int GetActorId() const { return m_actorId; }
    int GetGuildId() const { return m_guildId; }

private:
    int m_lastActorX = titleboard::kUnplaced;
    int m_lastActorY = titleboard::kUnplaced;
    int m_actorId = 0;
    int m_guildId = 0;
};
