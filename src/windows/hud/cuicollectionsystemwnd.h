#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>

class CActRes;
class CSprRes;

// The slot machine of the collection system (id 196): the player starts it with a click, the
// game mode asks the server for the draw, and the animation stops on the frame of the result
// the server sends, closing itself a little over two seconds later.
//
// Made by the window manager's factory; main thread only.
class CUICollectionSystemWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 196;
    // 80 with flag 0 and the draw id, or flag 1 and the frame to stop on.
    static constexpr int kSetupMsg = 80;
    // The game mode's message that requests the draw (with the draw id).
    static constexpr int kDrawModeMsg = 280;
    static constexpr std::uint32_t kStartFrameMs = 15;
    static constexpr std::uint32_t kStoppingFrameMs = 200;
    static constexpr std::uint32_t kCloseDelayMs = 2000;

    CUICollectionSystemWnd();

    void OnDraw() override;
    void OnProcess() override;
    void OnLBtnDown(int x, int y) override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Advances the frame once more than the frame interval has passed since the last step,
    // unless stopped.
    void StepFrame(std::uint32_t nowMs);
    // Stops on the stop frame and deletes the window once more than the close delay has passed
    // since then. Touches no member after the deletion.
    void CheckClose(std::uint32_t nowMs);
    // The layers of the current frame at the window's centre, each tinted and mirrored as its
    // clip says; nothing without the resources.
    void DrawFrame();

    int Action() const { return m_action; }
    int Frame() const { return m_frame; }
    bool IsStopped() const { return m_stopped; }

private:
    CActRes* m_act = nullptr;
    CSprRes* m_spr = nullptr;
    std::uint32_t m_frameIntervalMs = kStartFrameMs;
    std::int32_t m_drawId = -1;
    int m_action = 0;
    int m_frame = 0;
    int m_stopFrame = -1;
    bool m_stopped = false;
    std::uint32_t m_tickMs = 0;
};
