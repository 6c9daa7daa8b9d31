/*
 * Applies the server's quest hunt counts to the ongoing quests and reports each change to the
 * player. Two packet forms differ only in record size and in a second id, so both handlers go
 * through ApplyQuestHuntCounts with a flag. For each record it edits a copy of the quest, writes
 * the copy back to g_RenewQuestMgr and adds a chat line; after the loop it shows one balloon for
 * all records and refreshes the quest windows.
 */
#include "mode/game/gamemode.h"

#include "gamedata/formatmsg.h"
#include "gamedata/questinfo.h"
#include "gamedata/renewquestmgr.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/packetview.h"
#include "mode/packets/questhuntrecord.h"
#include "ui/manager/windowids.h"
#include "ui/window/uiwindow.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kHuntCountHead = 6;
constexpr int kHuntProgressMsg = 1610;
constexpr std::uint32_t kHuntLineColor = 0x00FFFF;
constexpr int kHuntLineKind = 18;

const SGamePacketRow kQuestHuntRows[] = {
    { 0x09FA, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvQuestHuntCount(packet); } },
    { 0x0AFE, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvQuestHuntCountV2(packet); } },
};

} // namespace

std::span<const SGamePacketRow> QuestHuntPacketRows()
{
    return kQuestHuntRows;
}

// Records of 12 bytes: quest id, target id, required count, current count; only entries
// without a second id match.
void CGameMode::OnRecvQuestHuntCount(const CPacketView& packet)
{
    ApplyQuestHuntCounts(packet, false);
}

// Records of 16 bytes: quest id, target id, second id, required count, current count.
void CGameMode::OnRecvQuestHuntCountV2(const CPacketView& packet)
{
    ApplyQuestHuntCounts(packet, true);
}

// Records that name an unknown quest or no matching hunt slot are skipped one by one. The window
// refreshes at the end run even when nothing matched.
void CGameMode::ApplyQuestHuntCounts(const CPacketView& packet, bool secondIds)
{
    const std::size_t recordBytes = secondIds ? 16 : 12;
    // Offset of the required count within a record; the current count follows two bytes later. In
    // the 16-byte form the second record starts at 6 + 16 = 22, with its counts at 34 and 36.
    const std::size_t countsAt = secondIds ? 12 : 8;
    const std::size_t count = packet.RecordCount(kHuntCountHead, recordBytes);
    std::vector<std::string> progress;
    // The manager check is part of the loop condition, so without a manager no record is read.
    for (std::size_t n = 0; n < count && g_RenewQuestMgr; ++n) {
        const std::size_t at = kHuntCountHead + n * recordBytes;
        const std::uint32_t questId = packet.U32(at);
        SOngoingQuestInfo quest = g_RenewQuestMgr->GetOngoingQuestInfo(questId);
        // An empty title stands for a quest that is not in the ongoing list.
        if (quest.title.empty()) {
            continue;
        }
        // The older form names only slots whose hunt id has no high half.
        const std::uint32_t secondId = secondIds ? packet.U32(at + 8) : 0;
        const int entry = FindQuestHuntSlot(quest, packet.U32(at + 4), secondId);
        if (entry < 0) {
            continue;
        }
        const std::uint16_t required = packet.U16(at + countsAt);
        const std::uint16_t current = packet.U16(at + countsAt + 2);
        quest.huntGoals[static_cast<std::size_t>(entry)] = static_cast<std::int16_t>(required);
        quest.huntCounts[static_cast<std::size_t>(entry)] = static_cast<std::int16_t>(current);
        // Built from the edited copy, so the goal and count must be set before this call for the
        // text to show the new numbers.
        progress.push_back(GetQuestObjectiveText(quest, entry));
        m_host.AddChatLineOfKind(
            FormatMsg(kHuntProgressMsg, quest.title, GetQuestObjectiveName(quest, entry), current, required),
            kHuntLineColor, kHuntLineKind);
        // Writing back inside the loop matters when several records name the same quest: the next
        // one fetches a fresh copy, which must already hold this slot's counts or they would be
        // overwritten with old ones.
        if (SOngoingQuestInfo* listed = g_RenewQuestMgr->FindOngoingQuestInfo(questId)) {
            *listed = quest;
        }
    }
    if (!progress.empty()) {
        ShowQuestBalloon(progress);
    }
    if (UIWindow* display = m_host.GetWindow(kQuestDisplayWnd)) {
        display->Invalidate();
    }
    if (m_host.HasWindow(kQuestDetailWnd)) {
        m_host.SendWindowMsg(kQuestDetailWnd, kListRefreshMsg);
    }
}
