#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <string_view>

// The daily attendance card (328): a grid of day tiles with each day's reward, stamps on the
// days attended, the event period, the days left and today's tile blinking while today can
// still be attended; clicking today's tile asks the server to check attendance. The period
// and rewards come from the attendance manager. Made only through the window manager's
// factory; owned by the window manager; main thread only.
class UICheckAttendanceWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 328;
    static constexpr int kOkButtonId = 184;
    static constexpr int kTodayTileMsgValue = 167;
    static constexpr int kSetDaysMsg = 34;
    static constexpr int kMaxTiles = 20;
    static constexpr std::uint16_t kCheckRequestId = 0x0AEF;

    UICheckAttendanceWnd();

    void OnCreate(int width, int height) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    // 6 with 167 sends the check request while today is open, 6 with 184 closes; 34 takes
    // the attended days and today's state as days x 10 + (0 while today is open).
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    // The stamps of the attended days, on the screen over every window surface.
    void OnPostDraw() override;

    // The tile index under a window point, or -1 (outside the grid or in a gap between tiles).
    static int DayAt(int x, int y);
    // The stamp texture of tile `tile`; empty for a tile not attended.
    std::string_view StampName(int tile) const;

    int GetDayCount() const { return m_dayCount; }
    int GetAttendedDays() const { return m_attendedDays; }
    bool IsTodayOpen() const { return m_todayOpen != 0; }
    int GetDaysLeft() const { return m_daysLeft; }
    int GetTileLook() const { return m_tileLook; }

private:
    // The tiles drawn: the day count, at most kMaxTiles.
    int TileCount() const;
    void DrawStatusText();

    int m_dayCount = 0;
    std::uint8_t m_todayOpen = 0;
    int m_attendedDays = 0;
    int m_daysLeft = 0;
    int m_tileLook = 0;
};
