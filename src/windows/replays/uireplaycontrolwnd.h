#pragma once

#include "ui/window/uiframewnd.h"

#include <array>
#include <cstdint>

class UIBarGraph4;
class UIReplayButton;
class UIStaticText;

// The playback control window (187) of a replay: play time against the total with a progress
// bar, the speed, the player's location, and the buttons play and pause (which swap places at
// each press), back to the start, end, faster and slower, which go to the game mode as
// messages 274 to 279. The game mode's dispatcher refreshes the texts each frame while playing
// (message 60).
//
// Owned by the window manager; main thread only.
class UIReplayControlWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 187;
    static constexpr int kRefreshMsg = 60;
    // Button ids.
    enum : int { kStart = 384, kPause = 385, kStop = 386, kEnd = 387, kFaster = 388, kSlower = 389 };
    // Text indexes.
    enum : int { kTimeText = 0, kSpeedText = 1, kSpareText = 2, kLocationText = 3 };

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    bool WantsFullRedraw() const override { return true; }
    // 6 runs a button, 35 swaps play and pause, 60 refreshes the texts, 234 is ignored.
    // Others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The message text of a speed: 1956 to 1962 for 0.25 to 16, else 1963.
    static int SpeedMsg(float speed);

    bool IsPlaying() const { return m_playing; }
    UIReplayButton* StartButton() const { return m_start; }
    UIReplayButton* PauseButton() const { return m_pause; }
    const std::string& Text(int index) const;

private:
    void RefreshTexts();
    void SetNormalSpeed();

    UIReplayButton* m_start = nullptr; // children
    UIReplayButton* m_pause = nullptr;
    std::array<UIStaticText*, 4> m_texts {};
    // What the progress bar reads at each draw: the play time and the total, in milliseconds.
    std::int32_t m_playTimeMs = 0;
    std::int32_t m_totalTimeMs = 0;
    bool m_playing = false;
};
