#pragma once

#include "ui/window/uiframewnd.h"

#include <array>
#include <cstdint>

class UIEditCtrl;

// The talk-box trap input window (84): asks for the message a talk-box trap will hold. The own
// player sends it the pending skill request (message 68: four 32-bit values, skill id, cell x,
// cell y, skill level); OK hands the request and the typed text to the game mode (message 131
// with the SGroundSkillTextRequest the game mode reads), cancel drops it. Each window keeps its
// own request.
//
// Made anew on every request and owned by the window manager; main thread only.
class UITalkboxTrapInputWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 84;
    static constexpr int kRequestMsg = 68;
    static constexpr int kMaxTextBytes = 78;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 68 copies the request the value points to (nothing for null); 6 runs OK (167) and cancel
    // (168) and ignores other ids. Others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    UIEditCtrl* Input() const { return m_input; }

private:
    UIEditCtrl* m_input = nullptr; // a child
    std::array<std::int32_t, 4> m_request {};
};
