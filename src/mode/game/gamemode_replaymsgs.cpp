/*
 * Carries out the replay commands sent to the game mode as messages. HandleReplayMsg changes the
 * replay manager's mode or speed, starts and ends recordings, and leaves for the login mode.
 * StartReplayRecording gathers the map, position and character data for the file's head, and
 * EndReplayRecording closes the recording. All of them work on the shared g_ReplayMgr and return
 * early when it is null or, for a start, when the file list is.
 */
#include "mode/game/gamemode.h"

#include "actor/gameactor.h"
#include "appbase/clientinfo.h"
#include "appbase/startupvalues.h"
#include "appmode/modemgr.h"
#include "appmode/modemsg.h"
#include "mode/game/gamemodehost.h"
#include "net/replayfilelist.h"
#include "net/replayformat.h"
#include "net/replaymgr.h"
#include "state/clientstate.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace {

constexpr int kReplayOpenSubState = 25;
constexpr int kReplayStopSubState = 26;
constexpr const char* kReplayLoginWorld = "login.rsw";
constexpr std::size_t kReplayMapNameBytes16 = 16;

} // namespace

// Returns 0 for every message, handled or not, so the result does not tell whether anything was
// done.
std::intptr_t CGameMode::HandleReplayMsg(int message)
{
    if (!g_ReplayMgr) {
        return 0;
    }
    switch (message) {
    case GMSG_REPLAY_RECORD_START:
        StartReplayRecording();
        break;
    case GMSG_REPLAY_RECORD_STOP:
        if (g_ReplayMgr->GetMode() == CReplayMgr::kRecording) {
            EndReplayRecording();
        }
        // Added even when no recording was running; after a real stop, the line is made once the
        // recording has ended.
        m_host.AddChatLine(g_ReplayMgr->MakeSavedLine(), CReplayMgr::kLineColor);
        break;
    case GMSG_REPLAY_PAUSE:
    case GMSG_REPLAY_RESUME:
        // Has to come before SetMode, because SetReplayPause decides by the mode the manager was
        // in until now.
        SetReplayPause(message == GMSG_REPLAY_PAUSE ? 1 : 0);
        g_ReplayMgr->SetMode(message == GMSG_REPLAY_PAUSE ? kReplayPausedMode : kReplayPlayingMode);
        break;
    case GMSG_REPLAY_QUIT_TO_LOGIN:
    case GMSG_REPLAY_STOP_TO_LOGIN: {
        const bool quit = message == GMSG_REPLAY_QUIT_TO_LOGIN;
        // The first sub-state and the manager's mode are set before the switch, so both are in
        // place when login mode starts. Quitting gives 25 and playing mode, stopping gives 26 and
        // idle.
        g_startup.loginFirstSubState = quit ? kReplayOpenSubState : kReplayStopSubState;
        g_ReplayMgr->SetMode(quit ? kReplayPlayingMode : CReplayMgr::kIdle);
        m_modeMgr.Switch(CModeMgr::kLoginMode, kReplayLoginWorld);
        break;
    }
    case GMSG_REPLAY_FASTER:
        // The manager's factor changes first; ApplyReplaySpeed then reads it back for the actors.
        g_ReplayMgr->SpeedUp();
        ApplyReplaySpeed();
        break;
    case GMSG_REPLAY_SLOWER:
        g_ReplayMgr->SpeedDown();
        ApplyReplaySpeed();
        break;
    default:
        break;
    }
    return 0;
}

void CGameMode::StartReplayRecording()
{
    if (!g_ReplayFileList) {
        return;
    }
    // The cell stays 0, 0 when there is no own player.
    std::int32_t cellX = 0;
    std::int32_t cellY = 0;
    if (const CGameActor* own = OwnPlayer()) {
        const std::array<float, 3> position = own->Position();
        WorldToCell(position[0], position[2], cellX, cellY);
    }
    m_host.ResetWindowOptions();
    // The map record: the map's name without its extension in 16 bytes, then a word.
    std::array<std::uint8_t, kReplayMapRecordBytes> mapRecord {};
    // "field.rsw" becomes "field"; a name without a dot is kept whole, as rfind then gives npos.
    // Cutting to 15 bytes leaves at least one zero of the cleared record behind the name.
    std::string mapName = m_worldName.substr(0, m_worldName.rfind('.'));
    mapName.resize(std::min(mapName.size(), kReplayMapNameBytes16 - 1));
    std::copy(mapName.begin(), mapName.end(), mapRecord.begin());
    const std::string charName = g_clientState.GetCharName();
    SReplayHeadInfo head;
    head.charName = charName;
    head.mapRecord = mapRecord;
    head.mapType = g_clientState.m_mapNumber;
    head.cellX = cellX;
    head.cellY = cellY;
    head.direction = g_clientState.m_dir;
    head.serviceType = GetServiceType();
    head.serverType = GetServerKind();
    head.sex = g_clientState.GetCharSex();
    // The replay manager writes the head, opens the file the record window named, reports
    // the start or the existing name, and writes the snapshots in their order.
    g_ReplayMgr->BeginRecording(*g_ReplayFileList, head);
}

// Does nothing and returns 0 when no recording runs, so it may be called at any time. Otherwise
// the play time is read after the recording has ended.
std::uint32_t CGameMode::EndReplayRecording()
{
    if (!g_ReplayMgr || g_ReplayMgr->GetMode() != CReplayMgr::kRecording) {
        return 0;
    }
    g_ReplayMgr->EndRecording();
    return g_ReplayMgr->GetPlayTimeHms();
}
