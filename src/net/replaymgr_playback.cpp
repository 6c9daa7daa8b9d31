// The start of a loaded replay, for the login mode.
#include "net/replaymgr.h"

#include "nlib/replayblock.h"
#include "platform/fs.h"
#include "state/clientstate.h"
#include "ui/manager/uiwindowmgr.h"

#include <algorithm>

namespace {

constexpr int kClientStateSnapshot = 3;
constexpr int kChatShownOption = 6;
constexpr int kShortcutShownOption = 7;

} // namespace

std::optional<std::string> CReplayMgr::GetPlaybackWorldName() const
{
    const auto nameEnd = std::find(m_head.mapRecord.begin(), m_head.mapRecord.begin() + kReplayMapNameBytes, 0);
    const std::string mapName(m_head.mapRecord.begin(), nameEnd);
    // The map name comes from the file: another name would load another world, so a name that
    // is no plain file name refuses the replay.
    if (mapName.empty() || plat::SafeComponent(mapName) != mapName) {
        return std::nullopt;
    }
    return mapName + ".rsw";
}

std::optional<std::string> CReplayMgr::StartPlayback(CClientState& state)
{
    std::optional<std::string> world = GetPlaybackWorldName();
    if (!world) {
        return std::nullopt;
    }
    SetMode(kLoaded);
    const auto nameEnd = std::find(m_head.name.begin(), m_head.name.end(), 0);
    state.SetCharName(std::string(m_head.name.begin(), nameEnd));
    state.m_mapName.fill(0);
    std::copy_n(m_head.mapRecord.begin(), kReplayMapNameBytes - 1, state.m_mapName.begin());
    state.m_mapNumber = m_head.mapType;
    state.SetCharStatus(m_head.cellX, m_head.cellY, m_head.direction);
    if (g_WindowMgr) {
        g_WindowMgr->ApplyReplayOptions(GetRecordOption(kChatShownOption), GetRecordOption(kShortcutShownOption));
    }
    state.PrepareReplayPlayback();
    ReadSnapshot(kClientStateSnapshot);
    return world;
}

bool CReplayMgr::ReadSnapshot(int kind)
{
    const auto producer = std::find_if(
        m_snapshots.begin(), m_snapshots.end(), [&](const SReplaySnapshot& s) { return s.kind == kind; });
    if (producer == m_snapshots.end() || !producer->read) {
        return false;
    }
    // A block of another producer (a file that mixed up its kinds) is not handed over.
    const std::vector<std::uint8_t> block = ReadIndexBlock(kind);
    if (!BeginsReplaySection(block, producer->beginTag)) {
        return false;
    }
    producer->read(block);
    return true;
}
