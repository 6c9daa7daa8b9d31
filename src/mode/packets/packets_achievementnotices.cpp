/*
 * Takes the server's achievement, title, quest, attendance and guild packets and brings the
 * client's state and open windows in line with them. Each table row ties a packet id to a lambda
 * that passes WholeOnly's length check, then hands fixed-offset fields or the whole packet to a
 * CGameMode method. Methods that get the whole packet walk its records themselves and stay within
 * the bytes present. Where a method both stores data and refreshes a window, it stores first, so
 * the window can read the new state when its message arrives. Refresh messages go only to windows
 * that are already open.
 */
#include "mode/game/gamemode.h"

#include "actor/actornamecardholder.h"
#include "actor/gameactor.h"
#include "appbase/language.h"
#include "gamedata/formatmsg.h"
#include "gamedata/guildinfo.h"
#include "gamedata/guildmgr.h"
#include "gamedata/luabridge.h"
#include "gamedata/questinfo.h"
#include "gamedata/renewquestmgr.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/packetguard.h"
#include "mode/packets/packetview.h"
#include "mode/packets/questhuntrecord.h"
#include "state/clientstate.h"
#include "ui/manager/windowids.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

constexpr int kAchievementListWnd = 270;
constexpr int kAchievementListRefreshMsg = 60;
// The last summary field is the 32-bit value at offset 18, so the records begin at 18 + 4 = 22.
constexpr std::size_t kAchievementListHead = 22;
// A record is the id (4), the completed byte (1), ten words (40), and the reward byte (1) after
// the 32-bit value at 45 (4): 4 + 1 + 40 + 4 + 1 = 50.
constexpr std::size_t kAchievementRecordBytes = 50;
constexpr int kTitleRefreshMsg = 60;
constexpr std::size_t kQuestListHead = 8;
// The hunt count is the last field of the head, 16 bits at offset 13, so the hunts start at 15.
constexpr std::size_t kQuestRecordHead = 15;
constexpr SQuestHuntLayout kQuestListHunts { 44, false, true };
constexpr SQuestHuntLayout kQuestListHuntsEx { 48, true, true };
constexpr int kAttendanceDayMsg = 34;
constexpr int kAttendanceEndedMsg = 3472;
constexpr std::uint32_t kNoticeRed = 0x0000FF;
constexpr int kGuildManageWnd = 60;
constexpr int kGuildManageRefreshMsg = 60;
constexpr std::size_t kAgitListHead = 4;
constexpr int kGuildBaseMsg = 3632;
constexpr std::size_t kGuildBaseMaxBytes = 255;
constexpr int kGuildBaseBoxWidth = 250;
constexpr int kGuildBaseBoxHeight = 130;
constexpr int kGuildBaseFailedMsg = 1090;
constexpr int kGuildBaseRefusedMsg = 3633;

// The lambdas read without checks of their own, so a new row needs WholeOnly and offsets within
// the length table's size for its id.
const SGamePacketRow kAchievementNoticeRows[] = {
    { 0x0A23, WholeOnly<[](CGameMode& mode, const CPacketView& p) { mode.OnRecvAchievementList(p); }> },
    { 0x0A2F, WholeOnly<[](CGameMode& mode, const CPacketView& p) { mode.OnRecvTitleChanged(p.U8(2), p.I32(3)); }> },
    { 0x09F8, WholeOnly<[](CGameMode& mode, const CPacketView& p) { mode.OnRecvQuestList(p); }> },
    { 0x0AFF, WholeOnly<[](CGameMode& mode, const CPacketView& p) { mode.OnRecvQuestListEx(p); }> },
    { 0x0AF0, WholeOnly<[](CGameMode& mode, const CPacketView& p) { mode.OnRecvAttendance(p.I32(2), p.I32(6)); }> },
    { 0x0B47, WholeOnly<[](CGameMode& mode, const CPacketView& p) {
          mode.OnRecvGuildEmblemVersion(p.I32(2), p.I32(6), p.U32(10));
      }> },
    { 0x0B2B, WholeOnly<[](CGameMode& mode, const CPacketView& p) {
          mode.OnRecvGuildIdChange(p.U8(2), p.I32(3), p.I32(7));
      }> },
    { 0x0B27, WholeOnly<[](CGameMode& mode, const CPacketView& p) { mode.OnRecvGuildIdList(p); }> },
    { 0x0B2D, WholeOnly<[](CGameMode& mode, const CPacketView& p) {
          mode.OnRecvGuildBaseInfo(p.U8(2), p.I32(3), p.I32(7));
      }> },
    { 0x0B2E, WholeOnly<[](CGameMode& mode, const CPacketView& p) { mode.OnRecvGuildBaseResult(p.U16(2)); }> },
};

// One record of the achievement list: the eight counters and the 64-bit value after them are
// ten 32-bit words, kept as they come.
SAchievementProgress ReadAchievementRecord(const CPacketView& record)
{
    SAchievementProgress progress;
    progress.id = record.I32(0);
    progress.completed = record.U8(4);
    for (std::size_t n = 0; n < progress.counts.size(); ++n) {
        // With ten words the last one, n = 9, is read at 5 + 36 = 41 and ends at 45, where the
        // next field starts.
        progress.counts[n] = record.I32(5 + 4 * n);
    }
    progress.completionTime = record.I32(45);
    progress.rewardReceived = record.U8(49);
    return progress;
}

} // namespace

std::span<const SGamePacketRow> AchievementNoticePacketRows()
{
    return kAchievementNoticeRows;
}

// The count the server gives is held to the records the packet really carries.
void CGameMode::OnRecvAchievementList(const CPacketView& packet)
{
    // The summary is replaced even when the packet carries no records.
    g_clientState.m_achievementSummary = { packet.I32(8), packet.I16(12), packet.I32(14), packet.I32(18) };
    // A packet of 122 bytes has room for (122 - 22) / 50 = 2 records, so a claimed count of 5 is
    // cut to 2.
    const std::size_t count
        = std::min<std::size_t>(packet.U32(4), packet.RecordCount(kAchievementListHead, kAchievementRecordBytes));
    for (std::size_t n = 0; n < count; ++n) {
        const CPacketView record(
            packet.Field(kAchievementListHead + n * kAchievementRecordBytes, kAchievementRecordBytes));
        const SAchievementProgress progress = ReadAchievementRecord(record);
        g_clientState.UpdateAchievementRecord(progress);
        // The title that AddRewardTitle returns is dropped here, so titles from the list are not
        // passed to AddNewTitleId as they are after a fresh reward.
        if (progress.rewardReceived == 1) {
            g_clientState.AddRewardTitle(progress.id);
        }
    }
    if (m_host.HasWindow(kAchievementListWnd)) {
        m_host.SendWindowMsg(kAchievementListWnd, kAchievementListRefreshMsg);
    }
}

void CGameMode::OnRecvTitleChanged(std::uint8_t result, std::int32_t titleId)
{
    // Any result but 0 leaves the stored title, the name card and the equipment window as they
    // were.
    if (result != 0) {
        return;
    }
    g_clientState.m_ownTitleId = titleId;
    // The own card is stored whole with its new title, so it shows at once, also while the
    // card still waits for its name reply.
    SNameCardRecord own = m_nameCards.CopyCard(static_cast<std::uint32_t>(g_clientState.m_accountId));
    own.titleName = g_clientState.GetTitleString(titleId);
    m_nameCards.SetCard(own);
    if (m_host.HasWindow(kEquipWnd)) {
        m_host.SendWindowMsg(kEquipWnd, kTitleRefreshMsg);
    }
}

void CGameMode::OnRecvQuestList(const CPacketView& packet)
{
    ApplyQuestList(packet, kQuestListHunts);
}

void CGameMode::OnRecvQuestListEx(const CPacketView& packet)
{
    ApplyQuestList(packet, kQuestListHuntsEx);
}

// Each record's hunt count sizes the step to the next one, so a record that does not fit the
// bytes left ends the list. Only three hunts have a slot; further ones are stepped over.
void CGameMode::ApplyQuestList(const CPacketView& packet, const SQuestHuntLayout& layout)
{
    if (!g_RenewQuestMgr) {
        return;
    }
    const std::uint32_t count = packet.U32(4);
    std::size_t at = kQuestListHead;
    // The server's count is only an upper limit: a record's head is read only when all 15 bytes of
    // it are there.
    for (std::uint32_t n = 0; n < count && at + kQuestRecordHead <= packet.Size(); ++n) {
        const CPacketView head(packet.Field(at, kQuestRecordHead));
        // A negative count is taken as 0; turned into an unsigned size as it is, it would become a
        // huge step.
        const std::size_t hunts = static_cast<std::size_t>(std::max<int>(head.I16(13), 0));
        // Two hunts in the 44-byte layout give 15 + 2 * 44 = 103 bytes, and in the 48-byte layout
        // 15 + 96 = 111.
        const std::size_t recordBytes = kQuestRecordHead + hunts * layout.recordBytes;
        // The loop condition keeps the offset within the packet, so this subtraction cannot wrap,
        // while adding the record size to the offset is avoided.
        if (packet.Size() - at < recordBytes) {
            break;
        }
        const std::uint32_t questId = head.U32(0);
        const std::uint8_t active = head.U8(4);
        // When the manager accepts the new state for the id, nothing else of the record is used;
        // the end time and hunts are read only for a quest that has to be added.
        if (!g_RenewQuestMgr->SetOngoingQuestState(questId, active)) {
            SOngoingQuestInfo quest;
            quest.state = active;
            SetQuestEndTime(quest, head.I32(9));
            quest.SetHuntCount(static_cast<int>(std::min<std::size_t>(hunts, kQuestHuntSlots)));
            for (std::size_t slot = 0; slot < kQuestHuntSlots; ++slot) {
                if (slot < static_cast<std::size_t>(quest.huntCount)) {
                    // For the first record, at offset 8, slot 1 of the 44-byte layout starts at 8
                    // + 15 + 44 = 67.
                    const std::size_t huntAt = at + kQuestRecordHead + slot * layout.recordBytes;
                    ReadQuestHunt(CPacketView(packet.Field(huntAt, layout.recordBytes)), layout, quest, slot);
                } else {
                    // Slots past the hunt count are marked with -1 in all four arrays, which keeps
                    // them apart from a real goal or count of 0.
                    quest.huntMinLevels[slot] = -1;
                    quest.huntMaxLevels[slot] = -1;
                    quest.huntCounts[slot] = -1;
                    quest.huntGoals[slot] = -1;
                }
            }
            g_RenewQuestMgr->AddOngoingQuest(questId, quest);
        }
        // The step uses the full hunt count, not the one capped to the slots; otherwise the next
        // head would be read from the middle of a hunt.
        at += recordBytes;
    }
    // One refresh follows the whole list, also when a cut-off record ended it early.
    g_RenewQuestMgr->RefreshQuestWindows();
}

void CGameMode::OnRecvAttendance(std::int32_t result, std::int32_t day)
{
    if (result == 0) {
        if (m_host.HasWindow(kAttendanceWnd)) {
            // The day and a final digit 1 share one argument: day 7 goes out as 71. The day is
            // widened before the multiplication.
            m_host.SendWindowMsg(kAttendanceWnd, kAttendanceDayMsg, static_cast<std::intptr_t>(day) * 10 + 1);
        }
    } else if (result == 1) {
        // Result 1 closes the window after the notice; results other than 0 and 1 change nothing.
        m_host.AddChatLineOfKind(GetMsgString(kAttendanceEndedMsg), kNoticeRed, 0);
        m_host.DeleteWindow(kAttendanceWnd);
    }
}

void CGameMode::OnRecvGuildEmblemVersion(std::int32_t guildId, std::int32_t version, std::uint32_t actorId)
{
    // The actor takes the guild id even when it is 0, while the emblem version is stored only for
    // a real guild and needs no actor in view.
    if (CGameActor* actor = ViewedActor(actorId)) {
        actor->SetGuildId(guildId);
    }
    if (guildId != 0 && g_GuildMgr) {
        g_GuildMgr->SetEmblemVersion(guildId, version);
    }
}

// The two values name guilds: when the first is the own guild the base leaves its list;
// otherwise it joins the list unless the second is the own guild.
void CGameMode::OnRecvGuildIdChange(std::uint8_t id, std::int32_t guildA, std::int32_t guildB)
{
    if (g_clientState.IsOwnGuildId(guildA)) {
        g_GuildInfo.RemoveAgitId(id);
    } else if (!g_clientState.IsOwnGuildId(guildB)) {
        g_GuildInfo.AddAgitId(id);
    }
    if (m_host.HasWindow(kGuildManageWnd)) {
        m_host.SendWindowMsg(kGuildManageWnd, kGuildManageRefreshMsg);
    }
}

void CGameMode::OnRecvGuildIdList(const CPacketView& packet)
{
    g_GuildInfo.ClearAuxList();
    // Every byte after the first four is one id, so a 7-byte packet adds three. The clearing has
    // to come first, or it would remove the ids just added.
    for (const std::uint8_t id : packet.Tail(kAgitListHead)) {
        g_GuildInfo.AddAgitId(id);
    }
}

void CGameMode::OnRecvGuildBaseInfo(std::uint8_t base, std::int32_t value1, std::int32_t value2)
{
    // The answer is shown only while the guild window is open; if it was closed in the meantime,
    // the reply is dropped.
    if (!m_host.HasWindow(kGuildManageWnd)) {
        return;
    }
    std::string name;
    // Without the Lua bridge the name stays empty and the box still appears.
    if (g_clientState.m_luaBridge) {
        g_clientState.m_luaBridge->Call("get_agit_name", "d>s", static_cast<int>(base), &name);
    }
    // The second value fills the text before the first, each followed by 100, so swapping the
    // arguments would swap the figures shown.
    const std::string text = CutAtCharacter(FormatMsg(kGuildBaseMsg, name, value2, 100, value1, 100), kGuildBaseMaxBytes);
    m_host.ShowMsgBox(text, kBoxTitle, kGuildBaseBoxWidth, kGuildBaseBoxHeight);
}

void CGameMode::OnRecvGuildBaseResult(std::uint16_t result)
{
    // Only results 1 and 2 have a line; any other value passes without a message.
    if (result == 1) {
        m_host.AddChatLine(GetMsgString(kGuildBaseFailedMsg), kNoticeRed);
    } else if (result == 2) {
        m_host.AddChatLine(GetMsgString(kGuildBaseRefusedMsg), kNoticeRed);
    }
}
