/*
 * Shows a point total and a countdown over a numbered background, and sends a service request when
 * clicked. A kValuesMsg message sets the values and copies them into the client state; OnProcess
 * then counts the seconds down locally between messages, and OnDraw paints the result.
 */
#include "windows/social/uimileagewnd.h"

#include "gamedata/formatmsg.h"
#include "platform/clock.h"
#include "state/clientstate.h"
#include "ui/controls/uiimage.h"
#include "ui/uihost.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kToolTipMsg = 2619;
constexpr std::uint16_t kCafeServicePacket = 0x0A16;
constexpr const char* kCafeServiceKeyword = "TARNPCCAFE";
constexpr std::uint32_t kTextColor = 0xFFFFFF;
constexpr std::uint32_t kOutlineColor = 0x000000;
constexpr std::uint32_t kTransparent = 0xFF00FF;
constexpr int kFontHeight = 12;

} // namespace

void UIMileageWnd::OnCreate(int /*width*/, int /*height*/)
{
    m_toolTip = FormatMsg(kToolTipMsg, kFullPoints);
}

// For kValuesMsg the values are, in order: active flag, points, elapsed seconds and background
// number. An inactive message only hides the window and leaves the earlier numbers as they were.
std::intptr_t UIMileageWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message != kValuesMsg) {
        return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
    }
    CClientState::SMileage& kept = g_clientState.m_mileage;
    kept.active = value1 != 0;
    SetShow(kept.active ? 1 : 0);
    if (kept.active) {
        m_points = static_cast<int>(value2);
        kept.points = m_points;
        m_background = static_cast<int>(value4);
        kept.background = m_background;
        // The elapsed seconds come from the server: the difference is taken in 64 bits.
        const std::int64_t left = std::int64_t(kHourSeconds) - std::int64_t(static_cast<std::int32_t>(value3));
        // Elapsed time beyond the hour gives 0, and a negative one gives the full hour.
        m_secondsLeft = static_cast<int>(std::clamp<std::int64_t>(left, 0, kHourSeconds));
        m_lastTickMs = plat::Ms32();
        // Replaces the show state set above: an active window still follows m_cmdTarnPc.
        SetShow(g_clientState.m_cmdTarnPc);
    }
    Invalidate();
    return 0;
}

void UIMileageWnd::OnProcess()
{
    if (!IsShown() || m_points >= kFullPoints || m_secondsLeft == 0) {
        return;
    }
    // Unsigned subtraction keeps the span right when the millisecond counter wraps.
    const std::uint32_t passedMs = plat::Ms32() - m_lastTickMs;
    if (passedMs < 1000) {
        return;
    }
    const std::uint32_t wholeSeconds = passedMs / 1000;
    m_secondsLeft = static_cast<int>(std::max<std::int64_t>(0, std::int64_t(m_secondsLeft) - wholeSeconds));
    // Advances by whole seconds only, so the rest isn't lost: after 2350 ms, 2 seconds are taken
    // off and 350 ms carry over. The tick stands still while the window is hidden, so that time
    // comes off in one step when it is shown again.
    m_lastTickMs += wholeSeconds * 1000;
    Invalidate();
    g_clientState.m_mileage.elapsedSeconds = kHourSeconds - m_secondsLeft;
}

// 125 seconds read "02 : 05"; at full points there is nothing left to count, so dashes appear.
std::string UIMileageWnd::TimeText() const
{
    if (m_points >= kFullPoints) {
        return "-- : --";
    }
    char text[32];
    std::snprintf(text, sizeof(text), "%02d : %02d", m_secondsLeft / 60, m_secondsLeft % 60);
    return text;
}

void UIMileageWnd::OnDraw()
{
    ClearDC(kTransparent);
    char name[96];
    std::snprintf(name, sizeof(name), "유저인터페이스\\basic_interface\\mileage_bg%d.bmp", m_background);
    DrawBitmap(0, 0, GetUIBitmap(name), true);
    TextOutCenteredWithOutline(0, 15, TimeText(), m_width, 0, kTextColor, kOutlineColor, 0, kFontHeight);
    TextOutRightAlignedWithOutline(
        m_width - 9, m_height - 16, std::to_string(m_points), 0, kTextColor, kOutlineColor, 0, kFontHeight);
}

void UIMileageWnd::OnMouseHover(int /*x*/, int /*y*/)
{
    if (m_toolTip.empty()) {
        return;
    }
    int x = 10;
    int y = -20;
    GetGlobalCoor(x, y);
    GetUIHost().ShowBalloonText(m_toolTip, x, y, 0xFFFFFFFF, false);
}

void UIMileageWnd::OnLBtnUp(int /*x*/, int /*y*/)
{
    // The packet is 26 bytes: 2 for the id, then the keyword in a field of 24 at offset 2.
    SendWindowTablePacket(
        kCafeServicePacket, 2 + 24, [](CPacketWriter& packet) { packet.Text(2, kCafeServiceKeyword, 24); });
}
