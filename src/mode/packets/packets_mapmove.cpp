#include "mode/game/gamemode.h"

#include "appbase/clientinfo.h"
#include "appbase/soundmgr.h"
#include "appmode/modemgr.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/actorstephooks.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/packetview.h"
#include "net/handoffreplies.h"
#include "platform/fs.h"
#include "state/clientstate.h"
#include "state/mappropertymgr.h"
#include "state/ownstatuslist.h"
#include "world/world.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kWaitTextMsg = 121;
constexpr int kMapKindNoticeMsg = 855;
constexpr std::uint32_t kMapKindNoticeColor = 0x9B9BFF;
constexpr int kReducedEffectsKey = 15;
constexpr int kEmblemMapKey = 9;
// The own statuses a map change ends (only the first of them that is listed).
constexpr std::uint32_t kMapChangeStatuses[] = { 200, 201, 4 };
constexpr std::size_t kMusicNameBytes = 24;

const SGamePacketRow kMapMoveRows[] = {
    { 0x0091, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvMapChange(packet); } },
    { 0x0199, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvMapKind(packet.U16(2)); } },
    { 0x01D6, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvMapType(packet.I16(2)); } },
    { 0x07FE, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvBgm(packet); } },
};

bool MapProperty(int mapType, int key)
{
    return g_MapPropertyMgr && g_MapPropertyMgr->GetProperty(mapType, key) != 0;
}

// The map-property packets start from the reduced-effects default.
void ResetReducedEffects()
{
    g_clientState.m_mapSession.alternateEffect = g_clientState.m_cmdMinEffect;
}

} // namespace

std::span<const SGamePacketRow> MapMovePacketRows()
{
    return kMapMoveRows;
}

void CGameMode::OnRecvMapChange(const CPacketView& packet)
{
    // The name becomes the world's file name: one that is no plain file name ending in ".gat"
    // is refused as a failed move would be.
    const std::optional<std::string> mapName = MapNameFromServer(packet.MapName(2));
    if (!mapName) {
        std::fprintf(stderr, "quenmark: a map change to a map name that cannot be used was refused\n");
        FailMapServerMove();
        return;
    }
    // The entry cell is where the next world places the own character, on this map or on
    // the new one: no other packet tells the position after a change on the same server.
    g_clientState.SetCharStatus(packet.I16(18), packet.I16(20), g_clientState.m_dir);
    SuspendReplayForMapChange();
    std::array<char, 16>& currentMap = g_clientState.m_mapName;
    const std::string current(currentMap.data(), strnlen(currentMap.data(), currentMap.size()));
    if (current != *mapName) {
        currentMap.fill('\0');
        std::copy_n(mapName->begin(), std::min(mapName->size(), currentMap.size() - 1), currentMap.begin());
        m_modeMgr.Switch(CModeMgr::kGameMode, *mapName + ".rsw");
        m_host.OpenWaitWindow(GetMsgString(kWaitTextMsg));
        m_host.SetModalResult(kModalResultClosed);
        g_clientState.ResetBuyingStoreList();
    } else {
        // A move within the map (a teleport, a return to a save point on this map) starts
        // the world's state again like an entry, which ends with the map-loaded notice: the
        // server sends what stands around the new cell only after it.
        ReloadWorld();
        ResetForMapChange();
        ResetWorldState();
        // The boards' windows are made after the map's windows were reset, which removes them.
        AttachSignBoards();
        FadeOut(false);
        StartFadeIn();
    }
    g_ownStatusList.RemoveFirstOf(kMapChangeStatuses);
    g_clientState.ReturnMailAttachments();
}

void CGameMode::ResetForMapChange()
{
    m_nameCards.Clear();
    m_partyMarks.clear();
    effectKind4Seen = 0;
    m_otherMarks.clear();
    m_questMarks.clear();
    m_flaggedUnits.clear();
    g_clientState.m_mapEntered = false;
}

void CGameMode::OnRecvMapKind(std::uint16_t kind)
{
    ResetReducedEffects();
    switch (kind) {
    case 1:
    case 5:
        if (m_world) {
            m_world->m_mapFlagC = 1;
        }
        break;
    case 2:
        if (m_world) {
            m_world->m_mapFlagD = 1;
        }
        break;
    case 3:
        if (m_world) {
            m_world->m_mapFlagA = 1;
        }
        g_clientState.m_mapSession.alternateEffect = 1;
        break;
    case 4: m_host.AddChatLineOfKind(GetMsgString(kMapKindNoticeMsg), kMapKindNoticeColor, 0); break;
    default: break;
    }
    if (MapProperty(g_clientState.m_mapNumber, kReducedEffectsKey)) {
        g_clientState.m_mapSession.alternateEffect = 1;
    }
    if (GetServiceType() != 0 && g_MapPropertyMgr) {
        g_MapPropertyMgr->Clear();
    }
}

void CGameMode::OnRecvMapType(std::int16_t mapType)
{
    ResetReducedEffects();
    g_clientState.m_mapNumber = mapType;
    const auto type = static_cast<std::uint16_t>(mapType);
    if (type == 5 || type == 6) {
        if (m_world) {
            m_world->m_mapFlagC = 1;
        }
        fightMap = 1;
    } else if (type != 11 && type != 12) {
        if (MapProperty(mapType, kEmblemMapKey) || type == 8 || type == 18) {
            if (m_world) {
                m_world->m_mapFlagA = 1;
            }
            g_clientState.m_mapSession.alternateEffect = 1;
        } else if (type == 19 && m_world) {
            m_world->m_mapFlagB = 1;
            m_world->m_mapFlagC = 1;
        }
    }
    if (MapProperty(mapType, kReducedEffectsKey)) {
        g_clientState.m_mapSession.alternateEffect = 1;
    }
    const auto& restart = ActorStepHooks().restartOwnStatusEffects;
    CGameActor* player = OwnPlayer();
    if (!g_clientState.m_mapEntered && restart && player) {
        restart(*player);
    }
}

void CGameMode::OnRecvBgm(const CPacketView& packet)
{
    if (!g_SoundMgr || !g_SoundMgr->IsMusicOn()) {
        return;
    }
    // The name becomes a path under the music folder: anything but a plain file name plays
    // nothing.
    const std::string name = packet.Text(2, kMusicNameBytes);
    if (name.empty() || plat::SafeComponent(name) != name) {
        std::fprintf(stderr, "quenmark: the server's music name cannot be used\n");
        return;
    }
    g_SoundMgr->PlayBgm(("bgm\\" + name + ".mp3").c_str(), 1);
    g_SoundMgr->SetOneShotMusic(true);
}
