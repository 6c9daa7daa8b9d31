#include "mode/game/gamemode.h"

#include "actor/actorrecords.h"
#include "appmode/modemsg.h"
#include "gamedata/skillinfo.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/packetview.h"
#include "state/clientstate.h"
#include "world/cooltimermgr.h"

#include <algorithm>
#include <cstdint>
#include <list>
#include <vector>

namespace {

constexpr std::size_t kCooldownListHead = 4;
constexpr std::size_t kCooldownRecordV2 = 10;
constexpr std::size_t kCooldownRecordV1 = 6;
constexpr std::size_t kSpellChoiceHead = 8;
constexpr int kSpellChoiceWnd = 99;
constexpr int kSpellChoiceKindMsg = 27;
constexpr int kSpellChoiceAddMsg = 31;
constexpr std::uint16_t kHomunSkillUpdate = 0x0239;
constexpr std::uint16_t kMercSkillUpdate = 0x029E;

const SGamePacketRow kSkillCooldownRows[] = {
    { 0x043D,
        [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvSkillCooldown(packet.U16(2), packet.U32(4)); } },
    { 0x0985, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvSkillCooldownListV2(packet); } },
    { 0x043E, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvSkillCooldownListV1(packet); } },
    { 0x010E, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvSkillInfoUpdate(packet); } },
    { 0x0239, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvSkillInfoUpdate(packet); } },
    { 0x029E, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvSkillInfoUpdate(packet); } },
    { 0x0442, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvSpellList(packet); } },
    { 0x0147, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvItemSkill(packet); } },
    { 0x0A3A, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvCoolTime(p.U16(2), p.U32(4), p.U32(8)); } },
};

SCooldownGauge CooldownGauge(
    const SIconPlace& place, std::uint32_t totalMs, std::uint32_t startMs, std::uint32_t elapsedMs)
{
    SCooldownGauge gauge;
    gauge.place = place;
    gauge.totalMs = totalMs;
    gauge.startMs = startMs;
    gauge.elapsedMs = elapsedMs;
    return gauge;
}

// A pie, started now with `elapsedMs` already run, on each icon place that shows the skill.
void AddCooldownGauges(const std::vector<SIconPlace>& places, std::uint32_t skillId, std::uint32_t totalMs,
    std::uint32_t now, std::uint32_t elapsedMs, std::vector<SCooldownGauge>& gauges)
{
    for (const SIconPlace& place : places) {
        if (place.skillId == static_cast<std::int32_t>(skillId)) {
            gauges.push_back(CooldownGauge(place, totalMs, now, elapsedMs));
        }
    }
}

SShortcutCooldown* FindSkillCooldown(std::uint32_t skillId)
{
    auto& list = g_clientState.m_shortcutCooldowns;
    const auto it = std::find_if(
        list.begin(), list.end(), [skillId](const SShortcutCooldown& record) { return record.id == skillId; });
    return it == list.end() ? nullptr : &*it;
}

// A cool-down of the skill that ends `remainingMs` from now, added with a pie on each icon place
// that shows the skill, started with what has run of the total (nothing when the remaining time
// is above it). One packet sends the times signed, another unsigned: 64 bits hold either.
void AddRunningCooldown(std::uint16_t skillId, std::int64_t remainingMs, std::int64_t totalMs, std::uint32_t now)
{
    const auto elapsedMs = static_cast<std::uint32_t>(std::max<std::int64_t>(0, totalMs - remainingMs));
    SShortcutCooldown record;
    record.id = skillId;
    record.endMs = now + static_cast<std::uint32_t>(remainingMs);
    record.totalMs = static_cast<std::uint32_t>(totalMs);
    AddCooldownGauges(
        g_clientState.m_shortcutIconPlaces, skillId, record.totalMs, now, elapsedMs, record.shortcutGauges);
    AddCooldownGauges(
        g_clientState.m_quickSlotIconPlaces, skillId, record.totalMs, now, elapsedMs, record.quickSlotGauges);
    g_clientState.AddShortcutCooldown(std::move(record));
}

} // namespace

std::span<const SGamePacketRow> SkillCooldownPacketRows()
{
    return kSkillCooldownRows;
}

// A record that exists keeps its end and total times: only the shortcut places it has no gauge
// for get one, with the new delay. The quick-slot window gets a gauge only with a new record,
// so only its first place of the skill shows one.
void CGameMode::OnRecvSkillCooldown(std::uint16_t skillId, std::uint32_t delayMs)
{
    const std::uint32_t now = CCooltimerMgr::Now();
    SShortcutCooldown made;
    made.id = skillId;
    made.endMs = now + delayMs;
    made.totalMs = delayMs;
    for (const SIconPlace& place : g_clientState.m_shortcutIconPlaces) {
        if (place.skillId != skillId) {
            continue;
        }
        const SCooldownGauge gauge = CooldownGauge(place, delayMs, now, 0);
        if (SShortcutCooldown* record = FindSkillCooldown(skillId)) {
            auto& gauges = record->shortcutGauges;
            const bool shown = std::any_of(gauges.begin(), gauges.end(),
                [&place](const SCooldownGauge& shownGauge) { return shownGauge.place.slot == place.slot; });
            if (!shown) {
                gauges.push_back(gauge);
            }
        } else {
            made.shortcutGauges.push_back(gauge);
            g_clientState.AddShortcutCooldown(made);
        }
    }
    for (const SIconPlace& place : g_clientState.m_quickSlotIconPlaces) {
        if (place.skillId == skillId && !FindSkillCooldown(skillId)) {
            made.quickSlotGauges.push_back(CooldownGauge(place, delayMs, now, 0));
            g_clientState.AddShortcutCooldown(made);
        }
    }
}

// The whole list anew: 10-byte records of skill id (u16), total and remaining time (s32).
void CGameMode::OnRecvSkillCooldownListV2(const CPacketView& packet)
{
    g_clientState.m_shortcutCooldowns.clear();
    const std::uint32_t now = CCooltimerMgr::Now();
    const std::size_t count = packet.RecordCount(kCooldownListHead, kCooldownRecordV2);
    for (std::size_t n = 0; n < count; ++n) {
        const std::size_t at = kCooldownListHead + n * kCooldownRecordV2;
        AddRunningCooldown(packet.U16(at), packet.I32(at + 6), packet.I32(at + 2), now);
    }
}

void CGameMode::OnRecvCoolTime(std::uint16_t skillId, std::uint32_t remainingMs, std::uint32_t totalMs)
{
    // A skill with a cool-down already keeps it, pies and all.
    if (FindSkillCooldown(skillId)) {
        return;
    }
    AddRunningCooldown(skillId, remainingMs, totalMs, CCooltimerMgr::Now());
}

// Appended to the list as it is: 6-byte records of skill id (u16) and remaining time (s32),
// total unknown, no gauges. The client clock (the replay's during playback) is used as for the
// other cool-downs, so that replayed gauges follow the replay.
void CGameMode::OnRecvSkillCooldownListV1(const CPacketView& packet)
{
    const std::uint32_t now = CCooltimerMgr::Now();
    const std::size_t count = packet.RecordCount(kCooldownListHead, kCooldownRecordV1);
    for (std::size_t n = 0; n < count; ++n) {
        const std::size_t at = kCooldownListHead + n * kCooldownRecordV1;
        SShortcutCooldown record;
        record.id = packet.U16(at);
        record.endMs = now + packet.U32(at + 2);
        g_clientState.AddShortcutCooldown(std::move(record));
    }
}

// One skill of the own (0x010E), homunculus (0x0239) or mercenary (0x029E) list: skill id 2,
// level 4, SP cost 6, range 8 (s16 each but the id), upgradable flag 10.
void CGameMode::OnRecvSkillInfoUpdate(const CPacketView& packet)
{
    skillUpPending = 0;
    const std::uint16_t listId = packet.U16(0);
    const int skillId = packet.U16(2);
    SSkillInfo record = listId == kHomunSkillUpdate ? g_clientState.GetSkillInfo8000(skillId)
        : listId == kMercSkillUpdate                ? g_clientState.GetSkillInfo8200(skillId)
                                                    : g_clientState.GetSkillInfoGeneral(skillId);
    record.m_skillId = skillId;
    record.m_level = packet.I16(4);
    record.m_spCost = packet.I16(6);
    record.m_range = packet.I16(8);
    record.m_upgradable = packet.U8(10);
    g_clientState.UpdateSkillRange(record);
    g_clientState.ClampSkillUseLevel(record);
    if (listId == kHomunSkillUpdate) {
        g_clientState.UpdateHomunSkillInfo(record, true);
    } else if (listId == kMercSkillUpdate) {
        g_clientState.UpdateMercSkillInfo(record, true);
    } else {
        g_clientState.UpdateSkillInfo(record, true);
    }
}

// The list kind at 4, then skill ids (u16) from 8.
void CGameMode::OnRecvSpellList(const CPacketView& packet)
{
    const std::size_t count = packet.RecordCount(kSpellChoiceHead, 2);
    if (count == 0) {
        return;
    }
    m_host.MakeWindow(kSpellChoiceWnd);
    m_host.SendWindowMsg(kSpellChoiceWnd, kSpellChoiceKindMsg, packet.I32(4));
    for (std::size_t n = 0; n < count; ++n) {
        m_host.SendWindowMsg(kSpellChoiceWnd, kSpellChoiceAddMsg, packet.U16(kSpellChoiceHead + n * 2));
    }
}

// Skill id 2, target kind 4, level 8, SP cost 10, range 12, upgradable flag 38: the skill is
// listed with the item-granted skills and used at once.
void CGameMode::OnRecvItemSkill(const CPacketView& packet)
{
    SSkillInfo record;
    record.m_skillId = packet.U16(2);
    record.m_type = packet.I32(4);
    record.m_level = packet.I16(8);
    record.m_spCost = packet.I16(10);
    record.m_range = packet.I16(12);
    record.m_upgradable = packet.U8(38);
    record.m_idName = GetSkillIdName(record.m_skillId);
    g_clientState.AddItemSkill(record);
    SendMsg(GMSG_USE_SKILL_SLOT, ToArg(&record), record.m_level, 1);
}
