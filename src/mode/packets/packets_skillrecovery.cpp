/*
 * Handles the start of a skill cast and the recovery of hit points or spell points. Each comes in
 * two packet forms, and the row passes a layout number, 0 or 1, to a shared reader. Recovery adds
 * to the own counter and then shows the number and an effect on the own character.
 */
#include "mode/game/gamemode.h"

#include "actor/actormsg.h"
#include "actor/gameactor.h"
#include "mode/game/actoreffectsteps.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/ownpoints.h"
#include "mode/packets/packetview.h"
#include "state/clientstate.h"

namespace {

constexpr int kRecoveryHitPoints = 5;
constexpr int kRecoverySpellPoints = 7;
constexpr std::uint32_t kRecoveryHpColor = 0xFF00FF00;
constexpr std::uint32_t kRecoverySpColor = 0xFF0000FF;
constexpr int kRecoveryHpEffect = 331;
constexpr int kRecoverySpEffect = 332;
constexpr int kRecoveryNumberKind = 114;

const SGamePacketRow kSkillRecoveryRows[] = {
    { 0x013E, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvSkillCasting(packet, 0); } },
    { 0x07FB, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvSkillCasting(packet, 1); } },
    { 0x013D, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvRecovery(packet, 0); } },
    { 0x0A27, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvRecovery(packet, 1); } },
};

} // namespace

std::span<const SGamePacketRow> SkillRecoveryPacketRows()
{
    return kSkillRecoveryRows;
}

void CGameMode::OnRecvSkillCasting(const CPacketView& packet, int layout)
{
    // Only layout 1 has the byte at 24, so it must not be read for the other one.
    const std::uint8_t extraFlag = layout == 1 ? packet.U8(24) : 0;
    StartSkillCasting(packet.U32(2), packet.U32(6), packet.I16(10), packet.I16(12), packet.U16(14), packet.I32(16),
        packet.U32(20), extraFlag, 0);
}

void CGameMode::OnRecvRecovery(const CPacketView& packet, int layout)
{
    const std::int16_t kind = packet.I16(2);
    // Layout 1 widens the amount from 16 to 32 bits at the same offset. A kind other than 5 or 7
    // changes nothing.
    const std::int32_t amount = layout == 1 ? packet.I32(4) : packet.I16(4);
    if (kind == kRecoveryHitPoints) {
        ShowRecovery(g_clientState.m_own.m_hp, amount, kRecoveryHpColor, kRecoveryHpEffect);
    } else if (kind == kRecoverySpellPoints) {
        ShowRecovery(g_clientState.m_own.m_sp, amount, kRecoverySpColor, kRecoverySpEffect);
    }
}

// The counter is a reference to the own hit or spell points in g_clientState and is changed in
// place.
void CGameMode::ShowRecovery(int& counter, std::int32_t amount, std::uint32_t color, int effectId)
{
    // Listeners are told only when AddOwnPoints returns true, but the number and the effect below
    // appear either way, as long as the own character exists.
    if (AddOwnPoints(counter, amount)) {
        g_clientState.OnHpSpChanged();
    }
    if (CGameActor* player = OwnPlayer()) {
        player->SendMsg(nullptr, AMSG_DAMAGE_NUMBER, amount, color, kRecoveryNumberKind, 0);
        LaunchActorEffect(*player, effectId);
    }
}
