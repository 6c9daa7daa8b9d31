#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>

// The taming slot machine (91): an animation spins until the player clicks, which sends the
// taming request for the target (game-mode message 149); the server's answer (message 80)
// names the picture it stops on, and the window closes two seconds after it has come to rest.
//
// Made and owned by the window manager; main thread only.
class UIPetTamingDeceiveWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 91;
    static constexpr int kTamingMsg = 80;
    static constexpr int kTamingRequestMsg = 149;
    static constexpr std::uint32_t kRestMs = 2000;

    void OnCreate(int, int) override { }
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    // 80: with the first value 0 the target is the second; otherwise the answer: the stop frame
    // is the second value and the spin slows to its final speed. Others are ignored.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    int GetDivisor() const { return m_divisor; }
    int GetStopFrame() const { return m_stopFrame; }
    int GetAction() const { return m_action; }
    // The frame shown now.
    int CurrentFrame() const { return m_frameCounter / m_divisor; }
    // Moves the animation on by one drawn frame, `frameCount` frames to the action.
    void Advance(int frameCount);

private:
    static constexpr int kNoStopFrame = -1;

    bool IsAtRest() const { return CurrentFrame() == m_stopFrame && m_stopLimit >= m_divisor; }

    int m_divisor = 1;
    int m_action = 0;
    int m_frameCounter = 0;
    int m_targetId = 0;
    int m_stopFrame = kNoStopFrame;
    int m_stopLimit = 10000;
    bool m_clicked = false;
    bool m_stopped = false;
    std::uint32_t m_stopMs = 0;
};
