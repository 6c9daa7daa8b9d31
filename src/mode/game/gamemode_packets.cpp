/*
 * Gives the packet pump its callbacks into the game mode, so that packet code reaches messages,
 * windows and notices without knowing the mode itself. ProcessPackets runs the pump first and only
 * then looks at a postponed link-lost notice. The callbacks capture `this`, so they must not be
 * called once the mode is gone.
 */
#include "mode/game/gamemode.h"

#include "mode/game/gamemodehost.h"
#include "platform/clock.h"

#include <cstdio>

namespace {

constexpr int kLinkBrokenMsg = 1;
constexpr std::uint32_t kPlayTimeNoticeColor = 0x62B0FF;
constexpr const char* kPlayTimeFormat = "%u 시간이 경과했습니다.";
constexpr const char* kPlayTimeWarning = "과도한 게임이용은 정상적인 일상생활에 지장을 줄 수 있습니다.";

} // namespace

CGamePacketPump::SEvents CGameMode::MakePumpEvents()
{
    CGamePacketPump::SEvents events;
    events.linkBroken = [this] { SendMsg(kLinkBrokenMsg); };
    events.windowMsg = [this](int windowId, int message) { m_host.SendWindowMsg(windowId, message); };
    events.playTimeNotice = [this](std::uint32_t hours) { ShowPlayTimeNotice(hours); };
    events.isRunning = [this] { return IsRunning(); };
    return events;
}

void CGameMode::ProcessPackets()
{
    m_packets.Run();
    // The notice of a link lost while a modal window was open, once the player has answered it.
    if (m_linkLostNoticeDue && IsRunning() && !m_host.IsModalOpen()) {
        ShowConnectionLostNotice();
    }
}

void CGameMode::ShowPlayTimeNotice(std::uint32_t hours)
{
    char text[64];
    std::snprintf(text, sizeof text, kPlayTimeFormat, hours);
    // The handle of the last balloon goes in and the returned one replaces it, so the next notice
    // can refer to this one.
    timedBalloon = m_host.ShowNoticeBalloon(timedBalloon, text, kPlayTimeWarning, kPlayTimeNoticeColor, 0);
    timedBalloonTime = plat::Ms32();
}
