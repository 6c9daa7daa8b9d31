#include "mode/game/gamemode.h"

#include "3dlib/screenoverlays.h"
#include "appbase/startupvalues.h"
#include "appmode/modemgr.h"
#include "gamedata/claninfomgr.h"
#include "gamedata/guildinfo.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/packetview.h"
#include "mode/packets/wireencodings.h"
#include "net/qenconnection.h"
#include "platform/clock.h"
#include "state/clientstate.h"
#include "world/navigationmgr.h"
#include "world/view.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr int kStatKindFirst = 32;
constexpr int kStatKindLast = 37;
constexpr int kCartWndRefreshMsg = 55;
constexpr std::uint32_t kCameraInfoColor = 0x64FFFF;
constexpr std::uint8_t kCameraInfoToggle = 1;
constexpr int kLoginSubStateAfterRestart = 5;
// A server's camera (a scene a game master or a script shows) is taken as sent, also past what
// the player can steer to. Only what no camera can take is held: the eye at or behind its target
// or past every map's extent (1,024 cells of 5 units), a tilt at or past straight down or up,
// where the view's look-at has no up direction, and more than one turn, which points the same
// way within one.
constexpr float kServerCameraNearest = 1.0f;
constexpr float kServerCameraFarthest = 10000.0f;
constexpr float kServerCameraSteepest = 89.0f;
constexpr float kServerCameraFullTurn = 360.0f;

const SGamePacketRow kSessionRows[] = {
    { 0x0073, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvEnterAccept(packet); } },
    { 0x007F, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvServerTick(packet.U32(2)); } },
    { 0x0093, [](CGameMode& mode, const CPacketView&) { mode.OnRecvReconnected(); } },
    { 0x00B3, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvRestartResult(packet.U8(2)); } },
    { 0x00BE,
        [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvStatRaiseCost(packet.U16(2), packet.U8(4)); } },
    { 0x0121, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvCartInfo(packet); } },
    { 0x013A, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvOwnAttackRange(packet.I16(2)); } },
    { 0x014E, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvGuildTabMask(packet.U32(2)); } },
    { 0x02DE,
        [](CGameMode& mode, const CPacketView& packet) {
            mode.OnRecvBattlefieldScore(packet.I16(2), packet.I16(4));
        } },
    { 0x0441, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvSkillRemoved(packet.U16(2)); } },
    { 0x083D,
        [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvStoreSearchMark(packet.I16(2), packet.I16(4)); } },
    { 0x0A78, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvCameraInfo(packet); } },
};

} // namespace

std::span<const SGamePacketRow> SessionPacketRows()
{
    return kSessionRows;
}

std::string CGameMode::CurrentMapWorldName()
{
    const std::array<char, 16>& name = g_clientState.m_mapName;
    return std::string(name.data(), strnlen(name.data(), name.size())) + ".rsw";
}

// The map server accepted the character: the server clock starts, the character stands at
// its cell, and the map's world starts anew; the sends held during the change go out.
void CGameMode::OnRecvEnterAccept(const CPacketView& packet)
{
    g_clientState.SetLoginTime(packet.U32(2));
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t dir = 0;
    DecodePosDir(packet.Array<3>(6), x, y, dir);
    g_clientState.SetCharStatus(x, y, dir);
    m_modeMgr.Switch(CModeMgr::kGameMode, CurrentMapWorldName());
    m_host.Connection().SetHold(false);
}

void CGameMode::OnRecvServerTick(std::uint32_t serverTick)
{
    if (tickReplyCount == 0) {
        g_clientState.SetLoginTime(serverTick);
    } else {
        g_clientState.SyncConnectionTime(serverTick);
    }
    ++tickReplyCount;
    tickReplyArrived = 1;
    // The round trip since the last client-time packet, which asks for this reply.
    if (lastClientTimeSent) {
        g_clientState.AddAverageSample(plat::Ms32() - *lastClientTimeSent);
    }
}

void CGameMode::OnRecvRestartResult(std::uint8_t result)
{
    g_NavigationMgr.Reset(true);
    g_NavigationMgr.SetGuideState(CNavigationMgr::kGuideReset);
    if (g_ClanInfoMgr) {
        g_ClanInfoMgr->Reset();
    }
    if (result != 1) {
        return;
    }
    m_host.Connection().Disconnect();
    g_startup.loginFirstSubState = kLoginSubStateAfterRestart;
    m_modeMgr.Switch(CModeMgr::kLoginMode, "login.rsw");
}

void CGameMode::OnRecvReconnected()
{
    contactLock = 0;
}

void CGameMode::OnRecvOwnAttackRange(std::int16_t range)
{
    g_clientState.m_own.m_attackRange = range;
}

void CGameMode::OnRecvCartInfo(const CPacketView& packet)
{
    SOwnStatusValues& own = g_clientState.m_own;
    own.m_cartCount = packet.I16(2);
    own.m_cartMaxCount = packet.I16(4);
    own.m_cartWeight = packet.I32(6) / 10;
    own.m_cartMaxWeight = packet.I32(10) / 10;
    if (m_host.HasWindow(kCartWnd)) {
        m_host.SendWindowMsg(kCartWnd, kCartWndRefreshMsg);
    }
}

void CGameMode::OnRecvStatRaiseCost(std::uint16_t statKind, std::uint8_t cost)
{
    if (statKind >= kStatKindFirst && statKind <= kStatKindLast) {
        g_clientState.m_own.m_baseStatCosts[static_cast<std::size_t>(statKind - kStatKindFirst)] = cost;
        g_clientState.RefreshItemWnd();
    }
    if (m_host.HasWindow(kStatusWnd)) {
        m_host.SendWindowMsg(kStatusWnd, kStatusWndRedrawMsg);
    }
}

void CGameMode::OnRecvBattlefieldScore(std::int16_t firstTeam, std::int16_t secondTeam)
{
    g_clientState.m_own.m_battlefieldScores = { firstTeam, secondTeam };
    // The board shows them on score maps; a negative score hides it.
    g_ScreenOverlays.SetSideScore(0, firstTeam);
    g_ScreenOverlays.SetSideScore(1, secondTeam);
}

void CGameMode::OnRecvStoreSearchMark(std::int16_t x, std::int16_t y)
{
    g_clientState.m_own.m_storeSearchMark = { x, y };
}

void CGameMode::OnRecvGuildTabMask(std::uint32_t mask)
{
    g_GuildInfo.m_pageAccess = static_cast<int>(mask);
}

void CGameMode::OnRecvSkillRemoved(std::uint16_t skillId)
{
    g_clientState.RemoveSkill(skillId);
}

void CGameMode::OnRecvCameraInfo(const CPacketView& packet)
{
    if (packet.U8(2) == kCameraInfoToggle) {
        m_host.MakeWindow(kCameraInfoWnd);
        int& shown = g_clientState.m_showCameraInfo;
        shown = shown == 0 ? 1 : 0;
        m_host.SendManagerMsg(kChatShowMsg);
        m_host.AddChatLine(shown == 1 ? "Camera Info On" : "Camera Info Off", kCameraInfoColor);
        m_host.ShowWindow(kCameraInfoWnd, shown == 1);
        return;
    }
    const float range = packet.F32(3);
    const float rotation = packet.F32(7);
    const float latitude = packet.F32(11);
    // A value that is not a number would spread through the camera's matrices.
    if (!m_view || !std::isfinite(range) || !std::isfinite(rotation) || !std::isfinite(latitude)) {
        return;
    }
    m_view->SetDestinationDistance(std::clamp(range, kServerCameraNearest, kServerCameraFarthest));
    m_view->SetDestinationYaw(std::fmod(rotation, kServerCameraFullTurn));
    m_view->SetDestinationPitch(std::clamp(latitude, -kServerCameraSteepest, kServerCameraSteepest));
}
