/*
 * Carries the player from the character server to the map server. The address answer stores the
 * character, map and server and drops the old connection before the map server state begins; the
 * later acceptance sets time and position, switches to the game mode and ends the login loop. Both
 * steps share the login session, which holds the map name and address in between.
 */
#include "net/loginmode.h"

#include "appmode/modemgr.h"
#include "net/loginhooks.h"
#include "net/loginscreen.h"
#include "net/loginsession.h"
#include "net/qenconnection.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "state/clientstate.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

constexpr const char* kPingLogFile = "PingLog.txt";

// One block of the ping log: the server, the map server's address, the map and the time.
void AppendPingLog(const SLoginSession& session)
{
    // Without a writable path the block is skipped and the hand-off goes on.
    const std::optional<std::filesystem::path> path = plat::ResolvePath(kPingLogFile, plat::PathUse::Write);
    if (!path) {
        return;
    }
    std::ofstream log(*path, std::ios::binary | std::ios::app);
    const plat::LocalTime now = plat::LocalNow();
    char time[32];
    std::snprintf(time, sizeof time, "%04d-%02d-%02d %02d:%02d:%02d", now.year, now.month, now.day, now.hour,
        now.minute, now.second);
    log << "\nserver:" << g_clientState.m_worldName << "\nip:" << session.mapServer.ipText
        << "\nmap:" << session.mapName << ".gat\ntime:" << time << "\n\n";
}

} // namespace

void CLoginMode::OnZoneServerAddress(const SZoneServerAddress& address)
{
    g_clientState.m_charId = static_cast<int>(address.characterId);
    // Reaches OnCharacterChosen, which applies the chosen record before the selection window is
    // deleted.
    SendMsg(10009, g_clientState.m_login.selectedSlot);
    m_screen.PostDelete(kCharSelectWnd);
    SLoginSession& session = LoginSession();
    session.mapName = address.mapName;
    std::array<char, 16>& mapName = g_clientState.m_mapName;
    mapName.fill('\0');
    // At most 15 characters are copied, so the 16-byte array stays terminated; the session keeps
    // the full name.
    std::copy_n(address.mapName.begin(), std::min(address.mapName.size(), mapName.size() - 1), mapName.begin());
    session.mapServer = address.address;
    // The new address is already stored when the old connection closes.
    Disconnect();
    GoTo(kMapServer);
}

void CLoginMode::OnMapServerAccepted(const SMapServerAccepted& accepted)
{
    g_clientState.SetLoginTime(accepted.serverTime);
    g_clientState.SetCharStatus(accepted.position.x, accepted.position.y, accepted.position.direction);
    if (accepted.hasExtraByte) {
        g_clientState.m_own.m_mapEntryByte = accepted.extraByte;
    }
    const SLoginSession& session = LoginSession();
    g_clientState.m_firstMapAfterLogin = true;
    m_modeMgr.Switch(CModeMgr::kGameMode, session.mapName + ".rsw");
    StopLoop();
    OpenWaitWindow(121);
    m_connection.SetHold(false);
    const auto& isPingLogOn = LoginHooks().isPingLogOn;
    if (isPingLogOn && isPingLogOn()) {
        AppendPingLog(session);
    }
    // Only the answer with the extra byte also clears the equip state and the character list.
    if (accepted.hasExtraByte) {
        g_clientState.SetEquipState(0);
        ClearCharacterList();
    }
}
