#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <string>

// The PC-cafe mileage gauge (id 267): a background picture, a count-down of up to one hour and
// the point count. A click asks the server for the PC-cafe service. Message 34 (active flag,
// points, elapsed seconds, background index) comes from the mileage packet and from the game
// mode after a map change.
//
// Made by the window manager's factory; main thread only.
class UIMileageWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 267;
    static constexpr int kValuesMsg = 34;
    // From this many points on, the count-down stops and shows "-- : --".
    static constexpr int kFullPoints = 300;
    static constexpr int kHourSeconds = 3600;

    void OnCreate(int width, int height) override;
    void OnProcess() override;
    void OnDraw() override;
    // The gauge is not dragged.
    void OnLBtnDown(int /*x*/, int /*y*/) override { }
    void OnMouseMove(int /*x*/, int /*y*/) override { }
    void OnMouseHover(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    int GetSecondsLeft() const { return m_secondsLeft; }
    int GetPoints() const { return m_points; }
    // "%02d : %02d" of the seconds left, or "-- : --" once the points are full.
    std::string TimeText() const;

private:
    std::uint32_t m_lastTickMs = 0;
    int m_points = 0;
    int m_secondsLeft = 0;
    int m_background = 1;
    std::string m_toolTip;
};
