/*
 * Handles packets that change looks and stats, stop an actor at a cell, correct a target out of
 * range, resurrect, or show a timed notice. kLookRows cuts the fields out of the packet and calls
 * the handler. The two look handlers update g_clientState first when the id is the player's own,
 * then the actor in the world, because the actor step may read the state just stored. LookTarget
 * resolves the id for them and for the stop packets, and null from it means there is no actor to
 * change.
 */
#include "actor/gameactor.h"
#include "appbase/soundmgr.h"
#include "gamedata/formatmsg.h"
#include "gamedata/iteminfo.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/actoreffectsteps.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodehost.h"
#include "mode/game/ownparams.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/packetview.h"
#include "platform/clock.h"
#include "state/clientstate.h"
#include "world/world.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

constexpr int kStatusPlusWnd = 49;
constexpr int kFirstStat = kFirstStatParam;
constexpr int kLastStat = kLastStatParam;
constexpr int kFirstCombat = kFirstCombatParam;
constexpr int kLastCombat = kLastCombatParam;
constexpr int kLastParam = 55;
constexpr int kSkillObjectLookMsg = 47;
constexpr int kMoveToCellMsg = 19;
constexpr int kSetCellMsg = 61;
constexpr int kAttackTargetMsg = 60;
constexpr int kResurrectMsg = 98;
// Both ends are included, so 4007 still counts and 4008 does not.
constexpr std::int64_t kTransformFirst = 4001;
constexpr std::int64_t kTransformLast = 4007;
// The jobs that carry a second weapon instead of a shield.
constexpr std::array<int, 6> kTwoWeaponJobs { 12, 4013, 4035, 4059, 4065, 4101 };
constexpr std::uint32_t kNoticeColor = 0xFFC8C8;
constexpr int kNoticeFontSize = 14;
constexpr int kNoticeEffect = 543;
// Used by notice kind 30. Kind 22, which puts an item's name in its text, uses kNoticeEffect
// instead.
constexpr int kItemNoticeEffect = 432;

// The value and second value as one 64-bit number.
std::int64_t Wide(std::int32_t value, std::int32_t second)
{
    // Going through unsigned first keeps a negative value from spreading into the high half: value
    // -1 with second 0 gives 4294967295, not -1.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(second)) << 32
        | static_cast<std::uint32_t>(value));
}

bool IsTransformJob(std::int64_t job)
{
    return job >= kTransformFirst && job <= kTransformLast;
}

const SGamePacketRow kLookRows[] = {
    { 0x01D7,
        [](CGameMode& mode, const CPacketView& packet) {
            mode.OnRecvLookChange(packet.U32(2), packet.U8(6), packet.I32(7), packet.I32(11));
        } },
    { 0x00C3,
        [](CGameMode& mode, const CPacketView& packet) {
            mode.OnRecvLookChangeV1(packet.U32(2), packet.U8(6), packet.U8(7));
        } },
    { 0x00BD, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvStatusInfo(packet); } },
    { 0x00BC,
        [](CGameMode& mode, const CPacketView& packet) {
            mode.OnRecvStatRaiseResult(packet.U16(2), packet.U8(4), packet.U8(5));
        } },
    { 0x0141,
        [](CGameMode& mode, const CPacketView& packet) {
            mode.OnRecvStatBonus(packet.I32(2), packet.I32(6), packet.I32(10));
        } },
    { 0x0088,
        [](CGameMode& mode, const CPacketView& packet) {
            mode.OnRecvStopAtCell(packet.U32(2), packet.I16(6), packet.I16(8), 0);
        } },
    { 0x08CD,
        [](CGameMode& mode, const CPacketView& packet) {
            mode.OnRecvStopAtCell(packet.U32(2), packet.I16(6), packet.I16(8), 1);
        } },
    { 0x0139,
        [](CGameMode& mode, const CPacketView& packet) {
            mode.OnRecvTargetOutOfRange(
                packet.U32(2), packet.I16(6), packet.I16(8), packet.I16(10), packet.I16(12), packet.I16(14));
        } },
    { 0x0148, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvResurrection(packet.U32(2)); } },
    { 0x020E,
        [](CGameMode& mode, const CPacketView& packet) {
            mode.OnRecvStarPlaceNotice(packet.Name(2), packet.I32(26), packet.U8(30), packet.U8(31));
        } },
};

// The own look values of the body layers and palettes (types 3 to 7) that both look packets
// share; other types are left alone.
void StoreOwnLayerLook(CClientState& state, int type, std::int32_t value)
{
    // Both callers reach this from their default case, so a type they handle themselves must not
    // be added here.
    switch (type) {
    case 3: state.m_accessoryBottom = value; break;
    case 4: state.m_accessoryTop = value; break;
    case 5: state.m_accessoryMid = value; break;
    case 6: state.m_headPalette = value; break;
    case 7: state.m_bodyPalette = value; break;
    default: break;
    }
}

// A look change of type 0 for an id that is no actor may belong to a skill object of the world.
void SendSkillObjectLook(CWorld* world, std::uint32_t accountId, std::int32_t value, std::int32_t second)
{
    // With no world, or no skill object of that id, the change is dropped.
    CGameObject* skill = world ? world->GetSkillByAID(accountId) : nullptr;
    if (skill) {
        skill->SendMsg(nullptr, kSkillObjectLookMsg, value, second, 0, 0);
    }
}

} // namespace

std::span<const SGamePacketRow> LookPacketRows()
{
    return kLookRows;
}

CGameActor* CGameMode::LookTarget(std::uint32_t accountId) const
{
    if (!m_world) {
        return nullptr;
    }
    // The player's own id resolves through Player() and not by lookup. The cast below turns an
    // object that is not a CGameActor into null, as it does a null object.
    CGameObject* object = accountId == static_cast<std::uint32_t>(g_clientState.m_accountId)
        ? m_world->Player()
        : m_world->GetGameActorByAID(accountId);
    return dynamic_cast<CGameActor*>(object);
}

// Own state is updated even when no actor is found, so it does not depend on the world being
// there.
void CGameMode::OnRecvLookChange(std::uint32_t accountId, std::uint8_t type, std::int32_t value, std::int32_t second)
{
    const bool own = accountId == static_cast<std::uint32_t>(g_clientState.m_accountId);
    const std::int64_t wide = Wide(value, second);
    if (own) {
        CClientState& state = g_clientState;
        switch (type) {
        case 0:
            // Palettes 0 and 1 just follow the job: 1 for 4001 to 4007, 0 for others. A value of 2
            // or more is kept through the job change.
            if (state.m_bodyPalette < 2) {
                state.m_bodyPalette = IsTransformJob(wide) ? 1 : 0;
            }
            // Compares with the 64-bit number but stores only the low part. Value 7 with second 1
            // gives 4294967303, which differs from job 7, so SetOwnJob(7) still runs.
            if (state.m_job != wide) {
                state.SetOwnJob(value);
            }
            break;
        case 1: state.m_head = value; break;
        case 2:
            state.m_own.m_lookType2 = { value, second };
            // The second number is kept separately only when it has no view class and the first is
            // not 0. The actor's shield below follows a slightly different rule.
            if (value != 0 && CClientState::GetItemViewClass(second) == -1) {
                state.m_own.m_lookType2Third = second;
            }
            break;
        case 11:
            state.m_accessoryBottom = state.m_accessoryTop = state.m_accessoryMid = state.m_robe = 0;
            break;
        case 12: state.m_robe = value; break;
        case 13: state.m_own.m_lookType13 = value; break;
        default: StoreOwnLayerLook(state, type, value); break;
        }
    }
    CGameActor* actor = LookTarget(accountId);
    if (!actor) {
        if (!own && type == 0) {
            SendSkillObjectLook(m_world.get(), accountId, value, second);
        }
        return;
    }
    switch (type) {
    case 0:
        actor->SetJob(value);
        // Pushes the palette chosen in the own branch above to the actor, so that branch must run
        // first. For other jobs the actor's palette is not set here.
        if (own && IsTransformJob(wide)) {
            actor->SetBodyPalette(g_clientState.m_bodyPalette);
        }
        actor->UpdateImfName();
        actor->UpdateHeadPalette();
        actor->UpdateBodyPalette();
        break;
    case 1:
        actor->SetHead(value);
        actor->UpdateImfName();
        actor->UpdateHeadPalette();
        break;
    case 2: {
        const int job = actor->GetDisplayJob();
        // Goes by the display job. With value 10 and second 20, job 12 gets weapons 10 and 20,
        // while job 7 gets 10 and 0; a negative value gives such a job -1 as its second.
        const bool twoWeapons = std::find(kTwoWeaponJobs.begin(), kTwoWeaponJobs.end(), job) != kTwoWeaponJobs.end();
        actor->SetWeapon(value, twoWeapons ? second : (value < 0 ? -1 : 0));
        // A second number that has a view class is not given to the actor as a shield; 0 is passed
        // on and so replaces the old one.
        if (CClientState::GetItemViewClass(second) == -1 || second == 0) {
            actor->SetShield(second);
        }
        break;
    }
    case 3: actor->SetBottomAccessory(value); break;
    case 4: actor->SetTopAccessory(value); break;
    case 5: actor->SetMidAccessory(value); break;
    case 6: actor->SetHeadPalette(value); break;
    case 7: actor->SetBodyPalette(value); break;
    // Changes the actor alone: the own branch stores nothing for type 9.
    case 9: actor->SetLookKind9(value); break;
    case 11:
        // Type 11 takes no value. It clears the three accessories and the robe together, as the
        // own branch does in the state.
        actor->SetBottomAccessory(0);
        actor->SetTopAccessory(0);
        actor->SetMidAccessory(0);
        actor->SetRobe(0, 0);
        break;
    case 12: actor->SetRobe(value, 0); break;
    case 13: actor->SetCostume(value, 1); break;
    default: break;
    }
}

// The older form with a one-byte value. It has no second number, so the shield comes as its own
// type 8, and types 9 and 11 to 13 do nothing.
void CGameMode::OnRecvLookChangeV1(std::uint32_t accountId, std::uint8_t type, std::uint8_t value)
{
    const bool own = accountId == static_cast<std::uint32_t>(g_clientState.m_accountId);
    if (own) {
        CClientState& state = g_clientState;
        switch (type) {
        case 0:
            // A byte ends at 255 and cannot reach 4001, so there is no transform job to test for
            // and a palette below 2 goes to 0.
            if (state.m_bodyPalette < 2) {
                state.m_bodyPalette = 0;
            }
            state.SetOwnJob(value);
            break;
        case 1: state.m_head = value; break;
        case 2:
            state.m_own.m_lookType2 = { value, 0 };
            break;
        // Fills the same field that the newer packet fills from its second number under type 2.
        case 8: state.m_own.m_lookType2Third = value; break;
        default: StoreOwnLayerLook(state, type, value); break;
        }
    }
    CGameActor* actor = LookTarget(accountId);
    if (!actor) {
        if (!own && type == 0) {
            SendSkillObjectLook(m_world.get(), accountId, value, 0);
        }
        return;
    }
    switch (type) {
    case 0:
        actor->SetJob(value);
        actor->UpdateImfName();
        actor->UpdateHeadPalette();
        actor->UpdateBodyPalette();
        break;
    case 1:
        actor->SetHead(value);
        actor->UpdateImfName();
        actor->UpdateHeadPalette();
        break;
    // The byte goes to the call that takes a class, unlike the newer packet's value, which goes to
    // SetWeapon.
    case 2: actor->SetWeaponByClass(value, 0); break;
    case 3: actor->SetBottomAccessory(value); break;
    case 4: actor->SetTopAccessory(value); break;
    case 5: actor->SetMidAccessory(value); break;
    case 6: actor->SetHeadPalette(value); break;
    case 7: actor->SetBodyPalette(value); break;
    case 8: actor->SetShield(value); break;
    default: break;
    }
}

void CGameMode::OnRecvStatusInfo(const CPacketView& packet)
{
    g_clientState.m_own.m_param9 = packet.I16(2);
    g_clientState.RefreshItemWnd();
    // Stats come as byte pairs from offset 4, value then cost: the second stat is at 6 and 7. The
    // combat words start at 16, which leaves room for six pairs.
    for (int i = 0; i < kLastStat - kFirstStat + 1; ++i) {
        StoreOwnStat(kFirstStat + i, packet.U8(4 + 2 * static_cast<std::size_t>(i)));
        g_clientState.m_own.m_baseStatCosts[static_cast<std::size_t>(i)] = packet.U8(5 + 2 * static_cast<std::size_t>(i));
        g_clientState.RefreshItemWnd();
    }
    for (int type = kFirstCombat; type <= kLastCombat; ++type) {
        // Two bytes per type, so the third combat type is read at 20.
        StoreOwnCombat(type, packet.I16(16 + 2 * static_cast<std::size_t>(type - kFirstCombat)));
    }
    if (m_host.HasWindow(kStatusWnd)) {
        m_host.SendWindowMsg(kStatusWnd, kStatusWndRedrawMsg);
    }
}

void CGameMode::OnRecvStatRaiseResult(std::uint16_t type, std::uint8_t result, std::uint8_t value)
{
    // Cleared before the result is tested, so a refused raise also ends the wait.
    statRaiseWait = 0;
    if (result == 0) {
        return;
    }
    if (type >= kFirstStat && type <= kLastStat) {
        StoreOwnStat(type, value);
        if (m_host.HasWindow(kStatusWnd)) {
            m_host.SendWindowMsg(kStatusWnd, kStatusWndRedrawMsg);
        }
    } else if (type >= kFirstCombat && type <= kLastCombat) {
        StoreOwnCombat(type, value);
    } else if (type == kLastParam) {
        g_clientState.m_own.m_param55 = value;
        g_clientState.RefreshItemWnd();
        m_host.MakeWindow(kStatusPlusWnd);
    }
}

void CGameMode::OnRecvStatBonus(std::int32_t type, std::int32_t base, std::int32_t bonus)
{
    // The type comes straight from the packet and becomes an array index below, so anything
    // outside the stat range must stop here.
    if (type < kFirstStat || type > kLastStat) {
        return;
    }
    StoreOwnStat(type, base);
    g_clientState.m_own.m_statBonuses[static_cast<std::size_t>(type - kFirstStat)] = bonus;
    g_clientState.RefreshItemWnd();
}

// Serves two packets that differ only in the flag passed on: 0 for 0x0088 and 1 for 0x08CD.
void CGameMode::OnRecvStopAtCell(std::uint32_t accountId, std::int16_t x, std::int16_t y, int flag)
{
    if (CGameActor* actor = LookTarget(accountId)) {
        actor->SendMsg(nullptr, kMoveToCellMsg, x, y, flag, 0);
    }
}

void CGameMode::OnRecvTargetOutOfRange(std::uint32_t targetId, std::int16_t targetX, std::int16_t targetY,
    std::int16_t ownX, std::int16_t ownY, std::int16_t range)
{
    // Stored before the world check, so the range is kept even when there is nobody to move.
    g_clientState.m_own.m_attackRange = range;
    if (!m_world) {
        return;
    }
    if (CGameObject* target = m_world->GetGameActorByAID(targetId)) {
        target->SendMsg(nullptr, kSetCellMsg, targetX, targetY, 0, 0);
    }
    if (CGameObject* player = m_world->Player()) {
        // The player's cell is set before the attack message goes out, and the target's before
        // that, so the attack starts from the corrected cells.
        player->SendMsg(nullptr, kSetCellMsg, ownX, ownY, 0, 0);
        player->SendMsg(nullptr, kAttackTargetMsg, static_cast<std::intptr_t>(targetId), 0, 0, 0);
    }
}

void CGameMode::OnRecvResurrection(std::uint32_t accountId)
{
    if (m_world) {
        if (CGameObject* actor = m_world->GetGameActorByAID(accountId)) {
            actor->SendMsg(nullptr, kResurrectMsg, 0, 0, 0, 0);
        }
    }
    // The own flags are cleared whether or not there is a world or a player object to message.
    if (accountId == static_cast<std::uint32_t>(g_clientState.m_accountId)) {
        if (CGameObject* player = m_world ? m_world->Player() : nullptr) {
            player->SendMsg(nullptr, kResurrectMsg, 0, 0, 0, 0);
        }
        npcDialogOpen = 0;
        playerDead = 0;
    }
    // The lookup is tested by the member's m_aid, where 0 means the id is not in the party. This
    // covers any actor, in view or not.
    if (g_clientState.GetPartyMemberByAid(static_cast<int>(accountId)).m_aid != 0) {
        g_clientState.SetPartyMemberState(static_cast<int>(accountId), 0);
        g_clientState.RefreshMessengerAndMembers();
    }
}

void CGameMode::OnRecvStarPlaceNotice(std::string name, std::int32_t number, std::uint8_t place, std::uint8_t kind)
{
    // Set on entry for every notice, even one that ends up with no text to show.
    timedBalloonTime = plat::Ms32();
    const std::string ownName = g_clientState.GetCharName();
    // Kinds 10 and 11 name a job by its number when the packet carries no name.
    if ((kind == 10 || kind == 11) && name.empty()) {
        // The name was passed by value, so it can be replaced here without touching the packet.
        name = g_clientState.GetJobName(number, g_clientState.m_sex);
    }
    // Places 0 to 2 select three consecutive messages: kind 1 with place 2 gives 840 + 2 = 842. A
    // higher place gives 0, which means no message.
    const auto byPlace = [place](int first) { return place <= 2 ? first + place : 0; };
    int msgId = 0;
    int effectId = 0;
    bool sound = false;
    std::string text;
    switch (kind) {
    case 0: msgId = byPlace(837); break;
    case 1:
        msgId = byPlace(840);
        effectId = kNoticeEffect;
        sound = true;
        break;
    case 10: msgId = byPlace(843); break;
    case 11:
        msgId = byPlace(846);
        effectId = kNoticeEffect;
        sound = true;
        break;
    case 20:
        // Kinds 20 to 40 build their text directly and leave msgId at 0, so the common formatting
        // after the switch does not overwrite it.
        text = FormatMsg(927, name, place);
        effectId = kNoticeEffect;
        break;
    case 21:
        text = FormatMsg(1190, name);
        effectId = kNoticeEffect;
        break;
    case 22: {
        // For this kind the number is an item id; for kinds 10 and 11 it is a job, and for kind 40
        // it is printed as it is.
        SItemInfo item;
        item.SetItemId(number);
        text = FormatMsg(1265, item.GetBaseName());
        effectId = kNoticeEffect;
        break;
    }
    case 30:
        text = GetMsgString(1033);
        effectId = kItemNoticeEffect;
        break;
    case 40: text = "Target HP : " + std::to_string(number); break;
    default: break;
    }
    if (msgId != 0) {
        // The own character name fills the first slot and the name from the packet, or the job
        // name, the second.
        text = FormatMsg(msgId, ownName, name);
    }
    if (!text.empty() || kind == 40) {
        // Hands in the balloon held so far and keeps the one returned, so timedBalloon stays the
        // handle for the next notice.
        timedBalloon = m_host.ShowNoticeBalloon(timedBalloon, text, {}, kNoticeColor, kNoticeFontSize);
    }
    // Null without a world or player. The notice itself does not need one, so only the effect is
    // left out then.
    CGameActor* player = m_world ? dynamic_cast<CGameActor*>(m_world->Player()) : nullptr;
    if (effectId != 0 && player) {
        LaunchActorEffect(*player, effectId);
    }
    // Asked for by kinds 1 and 11 only, and skipped when there is no sound manager.
    if (sound && g_SoundMgr) {
        g_SoundMgr->PlayWave(SWaveRequest { "effect\\T_피링.wav", 0.0f, -250.0f, 0.0f });
    }
}
