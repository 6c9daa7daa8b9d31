/*
 * Handles packets about what is shown over and around actors: name cards with titles, hit point
 * gauges and warning areas on the ground. OverheadPacketRows hands out a table whose rows pair a
 * packet id with a lambda that reads fields at fixed byte offsets and passes them to a CGameMode
 * handler. Names end up in m_nameCards, gauges become a message to the actor, and a warning area
 * becomes one effect filled with planes cell by cell. Gauge and warning packets for an actor that
 * cannot be found are dropped.
 */
#include "actor/actormsg.h"
#include "actor/actornamecardholder.h"
#include "actor/gameactor.h"
#include "gamedata/mainlua.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodehooks.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/packetguard.h"
#include "mode/packets/packetview.h"
#include "nlib/mstimer.h"
#include "state/clientstate.h"
#include "world/cooltimermgr.h"
#include "world/world.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::size_t kOverheadPositionNameOffset = 8;
constexpr std::intptr_t kOverheadGaugeTwentieths = 20;
constexpr int kOverheadWarningEffect = 1114;
// The script sizes the area; a bound keeps a wild answer from making millions of planes.
constexpr int kOverheadWarningSideMax = 64;

const SGamePacketRow kOverheadRows[] = {
    { 0x0A30, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
         mode.OnRecvActorNamesWithTitle(
             packet.U32(2), packet.Name(6), packet.Name(30), packet.Name(54), packet.Name(78), packet.I32(102));
     }> },
    { 0x0AFD, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
         mode.OnRecvActorPositionName(packet.U32(4), packet.TrailingText(kOverheadPositionNameOffset, true));
     }> },
    { 0x0977, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
         mode.OnRecvActorHpGauge(packet.U32(2), packet.I32(6), packet.I32(10));
     }> },
    { 0x0A36, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
         mode.OnRecvActorHpGaugeScaled(packet.U32(2), packet.I8(6));
     }> },
    { 0x0A41, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
         mode.OnRecvWarningArea(
             packet.U32(2), packet.U16(6), packet.I16(8), packet.U16(10), packet.U16(12), packet.U32(14));
     }> },
};

} // namespace

// The span views a constant array with static storage, so callers may keep it for the life of the
// program.
std::span<const SGamePacketRow> OverheadPacketRows()
{
    return kOverheadRows;
}

void CGameMode::OnRecvActorNamesWithTitle(std::uint32_t actorId, const std::string& name, const std::string& partyName,
    const std::string& guildName, const std::string& positionName, std::int32_t titleId)
{
    SetActorNamesWithTitle(actorId, name, partyName, guildName, positionName, titleId);
}

// The packet carries only the title's number, so the text is looked up here and the whole record
// is handed to m_nameCards in one go.
void CGameMode::SetActorNamesWithTitle(std::uint32_t actorId, const std::string& name, const std::string& partyName,
    const std::string& guildName, const std::string& positionName, std::int32_t titleId)
{
    // Another player's title must not become the one the own equipment window shows.
    if (actorId == static_cast<std::uint32_t>(g_clientState.m_accountId)) {
        g_clientState.m_ownTitleId = titleId;
    }
    SNameCardRecord record;
    record.id = actorId;
    record.name = name;
    record.partyName = partyName;
    record.guildName = guildName;
    record.positionName = positionName;
    record.titleName = g_clientState.GetTitleString(titleId);
    m_nameCards.SetCard(record);
}

void CGameMode::OnRecvActorPositionName(std::uint32_t actorId, const std::string& positionName)
{
    m_nameCards.SetPositionName(actorId, positionName);
}

void CGameMode::OnRecvActorHpGauge(std::uint32_t actorId, std::int32_t hp, std::int32_t maxHp)
{
    // The own character is not in the actor list, so its gauge never follows these packets.
    if (CGameObject* actor = m_world ? m_world->GetGameActorByAID(actorId) : nullptr) {
        actor->SendMsg(nullptr, AMSG_MONSTER_HP_BAR, hp, maxHp, 0, 0);
    }
}

void CGameMode::OnRecvActorHpGaugeScaled(std::uint32_t actorId, std::int8_t twentieths)
{
    // The world is tested before the lookup because a packet handled without a world must be
    // ignored, not followed through a null pointer.
    if (CGameObject* actor = m_world ? m_world->GetGameActorByAID(actorId) : nullptr) {
        // The message takes a value and its maximum, so this packet's share is sent against a
        // fixed maximum of 20: a value of 5 reads as 5 of 20, a quarter of the bar.
        actor->SendMsg(nullptr, AMSG_MONSTER_HP_BAR, twentieths, kOverheadGaugeTwentieths, 0, 0);
    }
}

void CGameMode::OnRecvWarningArea(std::uint32_t actorId, std::uint16_t skillId, std::int16_t level, std::uint16_t cellX,
    std::uint16_t cellY, std::uint32_t durationMs)
{
    if (!AnyActor(actorId)) {
        return;
    }
    CLuaBridge* lua = MainLuaBridge();
    int width = 0;
    int height = 0;
    // The script function takes two integers and gives two back, hence the widening to int.
    // Without the script, or when the call fails, there is no size and so no area.
    if (!lua || !lua->Call("GetSkillScale", "dd>dd", int { skillId }, int { level }, &width, &height)) {
        return;
    }
    // With both sides capped at 64, one packet adds at most 4096 planes.
    width = std::min(width, kOverheadWarningSideMax);
    height = std::min(height, kOverheadWarningSideMax);
    // An empty area makes no effect at all: it would never get an end time.
    if (width <= 0 || height <= 0) {
        return;
    }
    const SGameModeHooks& hooks = GameModeHooks();
    CEffect* area = hooks.createEffect ? hooks.createEffect(actorId, kOverheadWarningEffect, {}, -1, -1) : nullptr;
    if (!area) {
        return;
    }
    for (int i = 0; i < width; ++i) {
        for (int j = 0; j < height; ++j) {
            // Centres the area on the cell. At cellX 100 a width of 5 covers 98 to 102, while a
            // width of 4 covers 98 to 101, so an even side reaches one cell further down than up.
            // The sums are done in int, so near the map edge they can go below zero instead of
            // wrapping round.
            const std::array<float, 3> point = CellGroundPoint(cellX + i - width / 2, cellY + j - height / 2);
            if (hooks.addWarningPlane) {
                hooks.addWarningPlane(*area, point);
            }
        }
    }
    // One timer ends the whole area, planes included, so it is set once after the loops and not
    // per plane.
    if (hooks.setWarningEnd) {
        SMsTimer life;
        life.Start(CCooltimerMgr::Now(), durationMs);
        hooks.setWarningEnd(*area, life);
    }
}
