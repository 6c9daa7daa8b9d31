/*
 * Handles notices about single skills, quest states and the entry queue. Each row reads its fields
 * and calls one CGameMode method; the two skill-record handlers get the whole packet and read it
 * themselves. Skill records end up in the lists of g_clientState, and skill messages in the chat.
 * Quest and queue notices are passed on to managers that may be absent, in which case the notice
 * is dropped.
 */
#include "mode/game/gamemode.h"

#include "gamedata/formatmsg.h"
#include "gamedata/renewquestmgr.h"
#include "gamedata/skillinfo.h"
#include "mode/game/entryqueuepackets.h"
#include "mode/game/gamemodehooks.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/packetview.h"
#include "state/clientstate.h"
#include "state/memberinfo.h"

#include <cstdio>
#include <set>
#include <string>

namespace {

constexpr int kSkill336 = 336;
constexpr std::uint32_t kSkillMessageColor = 0xFFCDCD;
constexpr int kSkillMessageKind = 10;

// A name at byte 2 is followed by the next field at byte 26, which leaves 24 bytes for the name.
// Rows that ignore the packet belong to notices whose arrival is all that matters.
const SGamePacketRow kSkillNoticeRows[] = {
    { 0x0111, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvSkillAdded(p); } },
    { 0x07E1, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvSkillChanged(p); } },
    { 0x07E6, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvSkillMessage(p.U16(2), p.U32(4)); } },
    { 0x02B7, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvQuestActive(p.U32(2), p.U8(6)); } },
    { 0x08D8, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvQueueApplyResult(p.U8(2), p.Name(3)); } },
    { 0x08D9, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvQueueWaiting(p.Name(2), p.I32(26)); } },
    { 0x08DB, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvQueueCancelResult(p.U8(2)); } },
    { 0x08DC, [](CGameMode& mode, const CPacketView&) { mode.OnRecvQueueNotice(); } },
    { 0x08DE, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvQueueReplyResult(p.U8(2)); } },
    { 0x08DF, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvQueueReady(p.Name(2), p.Name(26)); } },
    { 0x08E1, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvQueueMove(p.U8(2)); } },
    { 0x090E, [](CGameMode& mode, const CPacketView&) { mode.OnRecvQueueReset(); } },
};

// The registered entry-queue manager; without one a reply is dropped (its kind logged once).
IEntryQueuePackets* EntryQueue(const char* reply)
{
    IEntryQueuePackets* queue = GameModeHooks().entryQueue;
    static std::set<std::string> s_logged;
    // The insert is tried only while there is no manager, and its second value is true only the
    // first time a kind is seen. The set is static, so each kind is logged once per run and not
    // once per packet.
    if (!queue && s_logged.insert(reply).second) {
        std::fprintf(stderr, "quenmark: entry-queue reply %s dropped: there is no entry-queue manager\n", reply);
    }
    return queue;
}

} // namespace

std::span<const SGamePacketRow> SkillNoticePacketRows()
{
    return kSkillNoticeRows;
}

// Builds a new record from the packet alone and puts it in the own list, whatever range the id is
// in. The bytes 14 to 37 are not read, and the upgradable flag follows them at 38.
void CGameMode::OnRecvSkillAdded(const CPacketView& packet)
{
    SSkillInfo record;
    record.m_valid = 1;
    record.m_skillId = packet.U16(2);
    record.m_type = static_cast<int>(packet.U32(4));
    record.m_level = packet.I16(8);
    record.m_spCost = packet.I16(10);
    record.m_range = packet.I16(12);
    record.m_upgradable = packet.U8(38);
    record.m_idName = GetSkillIdName(record.m_skillId);
    g_clientState.NoteSkillRange(SSkillEntry { record.m_skillId, record.m_level });
    // Skill 336 also sets a flag of its own in the play state; nothing here clears it again.
    if (record.m_skillId == kSkill336) {
        g_clientState.m_play.skill336Learned = 1;
    }
    g_clientState.UpdateSkillInfo(record, true);
}

// Updates one skill in whichever list its id belongs to. The record is shorter than that of
// OnRecvSkillAdded: the upgradable flag is at byte 14, not 38.
void CGameMode::OnRecvSkillChanged(const CPacketView& packet)
{
    // Cleared for any skill the packet names, before the record is read.
    skillUpPending = 0;
    const int skillId = packet.U16(2);
    // Starts from the stored record because the packet does not carry every field; the id name,
    // for one, is not set again here.
    SSkillInfo record = g_clientState.GetSkillInfo(skillId);
    record.m_skillId = skillId;
    record.m_type = static_cast<int>(packet.U32(4));
    record.m_level = packet.I16(8);
    record.m_spCost = packet.I16(10);
    record.m_range = packet.I16(12);
    record.m_upgradable = packet.U8(14);
    g_clientState.UpdateSkillRange(record);
    g_clientState.ClampSkillUseLevel(record);
    // The id alone decides the list: the 8000 range goes to the homun list, the 8200 range to the
    // merc list, and any other id to the own list.
    if (CClientState::IsSkillId8000Range(skillId)) {
        g_clientState.UpdateHomunSkillInfo(record, true);
    } else if (CClientState::IsSkillId8200Range(skillId)) {
        g_clientState.UpdateMercSkillInfo(record, true);
    } else {
        g_clientState.UpdateSkillInfo(record, true);
    }
}

// Prints one chat line with the skill's name in square brackets before the message text.
void CGameMode::OnRecvSkillMessage(std::uint16_t skillId, std::uint32_t msgId)
{
    // The message id comes from the server: one outside the table reads as "NO MSG : <id>".
    const std::string text = FormatMsg(static_cast<int>(msgId));
    m_host.AddChatLineOfKind("[" + GetSkillName(skillId) + "] " + text, kSkillMessageColor, kSkillMessageKind);
}

void CGameMode::OnRecvQuestActive(std::uint32_t questId, std::uint8_t active)
{
    if (!g_RenewQuestMgr) {
        return;
    }
    // The state is set before the windows are refreshed, so that they show the new one.
    g_RenewQuestMgr->SetOngoingQuestState(questId, active);
    g_RenewQuestMgr->RefreshQuestWindows();
}

// This and the queue handlers below work alike: EntryQueue returns the manager, or logs and
// returns null, and the values are passed on unchanged. The text given to it serves only for the
// log, where it also tells the kinds apart.
void CGameMode::OnRecvQueueApplyResult(std::uint8_t result, const std::string& queueName)
{
    if (IEntryQueuePackets* queue = EntryQueue("apply result")) {
        queue->OnApplyResult(result, queueName);
    }
}

// The place is a signed 32-bit number and is not checked here.
void CGameMode::OnRecvQueueWaiting(const std::string& queueName, std::int32_t place)
{
    if (IEntryQueuePackets* queue = EntryQueue("waiting")) {
        queue->OnWaiting(queueName, place);
    }
}

void CGameMode::OnRecvQueueCancelResult(std::uint8_t result)
{
    if (IEntryQueuePackets* queue = EntryQueue("cancel result")) {
        queue->OnCancelResult(result);
    }
}

void CGameMode::OnRecvQueueNotice()
{
    if (IEntryQueuePackets* queue = EntryQueue("notice")) {
        queue->OnNotice();
    }
}

void CGameMode::OnRecvQueueReplyResult(std::uint8_t result)
{
    if (IEntryQueuePackets* queue = EntryQueue("reply result")) {
        queue->OnReplyResult(result);
    }
}

void CGameMode::OnRecvQueueReady(const std::string& firstName, const std::string& secondName)
{
    if (IEntryQueuePackets* queue = EntryQueue("ready")) {
        queue->OnReady(firstName, secondName);
    }
}

void CGameMode::OnRecvQueueMove(std::uint8_t kind)
{
    if (IEntryQueuePackets* queue = EntryQueue("move")) {
        queue->OnMove(kind);
    }
}

void CGameMode::OnRecvQueueReset()
{
    if (IEntryQueuePackets* queue = EntryQueue("reset")) {
        queue->OnReset();
    }
}
