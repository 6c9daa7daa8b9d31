/*
 * Handles packets that start, end or update statuses on actors. The longer forms are unpacked and
 * passed to ApplyStatusChange, while the short form is worked through here: tell the actor, update
 * the own status list, classify the id, run special steps, refresh the icons and show a line. Own
 * statuses are kept in g_ownStatusList, and party members' notices reach the chat with a name
 * prefix. Special steps go through hooks and the player actor, which can both be absent, so each
 * is tested before use.
 */
#include "actor/eventspriteflag.h"
#include "actor/gameactor.h"
#include "appbase/soundmgr.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/actoreffectsteps.h"
#include "mode/game/actorstephooks.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodehooks.h"
#include "mode/game/gamemodehost.h"
#include "mode/game/statustable.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/packetguard.h"
#include "mode/packets/packetview.h"
#include "state/clientstate.h"
#include "state/ownstatuslist.h"
#include "world/cooltimermgr.h"
#include "world/world.h"

#include <string>

namespace {

// Fallback colours, used when a status row brings none: cyan for a start, red for an end.
constexpr std::uint32_t kNoticeStartColor = 0xffff00;
constexpr std::uint32_t kNoticeEndColor = 0x0000ff;
constexpr int kNoticeChatShowMsg = 3;
constexpr int kNoticeOwnLineKind = 7;
constexpr int kNoticePartyLineKind = 9;
constexpr int kNoticePartyPrefixMsg = 1275;
constexpr int kNoticeStateMsg = 110;
constexpr int kNoticeSleepOffMsg = 70;
constexpr int kNoticeColorResetMsg = 128;
constexpr std::uint32_t kValuesStatus = 895;
constexpr std::uint32_t kMarkStatus = 184;
// These notices carry no duration, so the entry gets the lasting length as both its time values.
constexpr std::uint32_t kMarkLength = SOwnStatusEntry::kLastingMs;
constexpr std::size_t kValuesOffset = 9;

const SGamePacketRow kStatusNoticeRows[] = {
    { 0x0196, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvStatusChange(packet.I16(2), packet.U32(4), packet.U8(8));
      }> },
    { 0x043F, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvStatusChangeEx(packet); }> },
    { 0x08FF, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvStatusStart(packet); }> },
    { 0x0A3B, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvStatusValues(packet); }> },
    { 0x0AF5, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvStatusMark184(packet.U8(2)); }> },
    { 0x028A, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvActorOption(packet.U32(2), packet.U32(6), packet.I32(10), packet.U32(14));
      }> },
};

} // namespace

std::span<const SGamePacketRow> StatusNoticePacketRows()
{
    return kStatusNoticeRows;
}

// The id is read as signed 16 bits and then widened, so -1 becomes 0xFFFFFFFF. OnRecvStatusStart
// and OnRecvStatusChange widen it the same way.
void CGameMode::OnRecvStatusChangeEx(const CPacketView& packet)
{
    ApplyStatusChange(packet.U32(4), packet.U8(8), static_cast<std::uint32_t>(packet.I16(2)), packet.U32(9),
        packet.I32(13), packet.I32(17), packet.I32(21), 0, 0);
}

// No on/off byte is read from this packet: it counts as a start, hence the fixed 1 after the actor
// id.
void CGameMode::OnRecvStatusStart(const CPacketView& packet)
{
    ApplyStatusChange(packet.U32(2), 1, static_cast<std::uint32_t>(packet.I16(6)), packet.U32(8), packet.I32(12),
        packet.I32(16), packet.I32(20), 1, 0);
}

// Sends one status change per value, all under status 895. No values means no change at all,
// whatever the on byte says.
void CGameMode::OnRecvStatusValues(const CPacketView& packet)
{
    const std::uint32_t actorId = packet.U32(4);
    const std::uint8_t on = packet.U8(8);
    // The minimum length leaves room for one value and a stray byte; only whole values count.
    const std::size_t count = packet.RecordCount(kValuesOffset, 2);
    // A packet of 13 bytes gives (13 - 9) / 2 = 2 values, at offsets 9 and 11.
    for (std::size_t i = 0; i < count; ++i) {
        ApplyStatusChange(actorId, on, kValuesStatus, 0, packet.U16(kValuesOffset + 2 * i), 0, 0, 0, 0);
    }
}

// Only 1 adds the entry; every other value removes it.
void CGameMode::OnRecvStatusMark184(std::uint8_t add)
{
    if (add == 1) {
        g_ownStatusList.Add(kMarkStatus, 0, kMarkLength, kMarkLength, CCooltimerMgr::Now());
    } else {
        const std::uint32_t ids[] = { kMarkStatus };
        g_ownStatusList.RemoveFirstOf(ids);
    }
}

void CGameMode::OnRecvActorOption(
    std::uint32_t actorId, std::uint32_t option, std::int32_t level, std::uint32_t effectState)
{
    ApplyActorEffectState(actorId, option, level, effectState);
}

// Three cases: the own player gets list, steps and line; an online party member gets steps and a
// prefixed line; any other actor only gets the state message.
void CGameMode::OnRecvStatusChange(std::int16_t statusId, std::uint32_t actorId, std::uint8_t started)
{
    const bool own = actorId == static_cast<std::uint32_t>(g_clientState.m_accountId);
    // Sent before the party test below, so actors outside the party get it too. The own player
    // gets the same message at the very end.
    if (!own && m_world) {
        if (CGameObject* actor = m_world->GetGameActorByAID(actorId)) {
            actor->SendMsg(nullptr, kNoticeStateMsg, statusId, started, 0, 0);
        }
    }
    std::string prefix;
    if (!own) {
        const SMemberInfo member = g_clientState.GetPartyMemberByAid(static_cast<int>(actorId));
        // The chat line needs a listed member who is online; everyone else is done here.
        if (member.m_aid == 0 || member.m_isOffline) {
            return;
        }
        prefix = FormatMsg(kNoticePartyPrefixMsg, member.m_name);
    }
    const bool starts = started != 0;
    // A negative id has no row and so no entry either; the list keeps the id's bits.
    const auto listId = static_cast<std::uint32_t>(static_cast<std::int32_t>(statusId));
    if (own) {
        // An end always drops the entry. A start drops the old entry before adding a new one,
        // except for untracked ids, where the removal is skipped.
        if (!starts || !IsUntrackedStatusId(listId)) {
            g_ownStatusList.Remove(listId, false, 0);
        }
        if (starts) {
            g_ownStatusList.Add(listId, 0, SOwnStatusEntry::kLastingMs, SOwnStatusEntry::kLastingMs, CCooltimerMgr::Now());
        }
    }
    const SStatusClass row = ClassifyStatusNotice(statusId, starts);
    // An id with no handling only has its icons refreshed: no special steps, no line, and no state
    // message for the own player.
    if (row.kind == StatusKind::Unhandled) {
        RefreshStatusIcons(actorId);
        return;
    }
    // Runs before the icon refresh because it can take entries off the own status list, as the end
    // of status 64 does; the refresh then works from the final list.
    ApplyStatusNoticeSpecial(actorId, statusId, starts, own);
    RefreshStatusIcons(actorId);
    if (row.kind == StatusKind::Message) {
        const std::string text = GetMsgString(row.msgId);
        // A text of one character or none counts as no message.
        if (text.size() > 1) {
            const std::uint32_t color = row.color != 0 ? row.color : starts ? kNoticeStartColor : kNoticeEndColor;
            m_host.SendManagerMsg(kNoticeChatShowMsg);
            // The prefix is empty for the own player, which selects line kind 7; a party member's
            // line normally gets kind 9.
            m_host.AddChatLineOfKind(
                prefix + text, color, prefix.size() < 2 ? kNoticeOwnLineKind : kNoticePartyLineKind);
        }
    }
    if (own) {
        if (CGameActor* player = OwnPlayer()) {
            player->SendMsg(nullptr, kNoticeStateMsg, statusId, started, 0, 0);
        }
    }
}

// Works in two stages. A few endings apply to any actor and return at once; everything after that
// is for the own player only.
void CGameMode::ApplyStatusNoticeSpecial(std::uint32_t actorId, std::int32_t statusId, bool started, bool own)
{
    const SGameModeHooks& hooks = GameModeHooks();
    // The hook can be unset, in which case the removal is skipped without notice.
    const auto removeRegistry = [&hooks](std::uint32_t ownerId, int effectId) {
        if (hooks.removeRegistryEffect) {
            hooks.removeRegistryEffect(ownerId, effectId);
        }
    };
    // Steps for any actor: the player for the own id, else the world's actor.
    if (!started) {
        switch (statusId) {
        case 1125:
            removeRegistry(actorId, 1362);
            return;
        case 1166:
            removeRegistry(actorId, 1599);
            return;
        case 1165:
        case 1167:
            if (CGameActor* actor = AnyActor(actorId)) {
                // Status 1165 ends effect 1610, and 1167 ends 1601.
                EndOneActorEffect(*actor, statusId == 1165 ? 1610 : 1601);
            }
            return;
        default:
            break;
        }
    }
    if (!own) {
        return;
    }
    // The player can be missing. The helpers below test for that themselves, so the cases can call
    // them freely.
    CGameActor* player = OwnPlayer();
    const SActorStepHooks& steps = ActorStepHooks();
    const auto setAction = [&](int action) {
        if (player && steps.setAction) {
            steps.setAction(*player, action, 1);
        }
    };
    const auto holdMotion = [&](bool held) {
        if (player) {
            player->m_motionHeld = held ? 1 : 0;
        }
    };
    const auto endOne = [&](int effectId) {
        if (player) {
            EndOneActorEffect(*player, effectId);
        }
    };
    const auto endAll = [&](int effectId) {
        if (player) {
            EndAllActorEffects(*player, effectId);
        }
    };
    const auto sendPlayer = [&](int message) {
        if (player) {
            player->SendMsg(nullptr, message, 0, 0, 0, 0);
        }
    };
    switch (statusId) {
    // The start plays an action and then holds the motion; the end goes back to action 0 and then
    // releases it.
    case 29:
        if (started) {
            if (player && steps.playActIndex) {
                steps.playActIndex(*player, 64, 4, 1);
            }
        } else {
            setAction(0);
        }
        holdMotion(started);
        break;
    case 64:
        if (!started) {
            // Both ends are included, so ten entries go when status 64 ends, whichever of them are
            // present.
            for (std::uint32_t id = 897; id <= 906; ++id) {
                g_ownStatusList.Remove(id, false, 0);
            }
        }
        break;
    case 182:
        if (started && g_SoundMgr) {
            g_SoundMgr->PlayWave(SWaveRequest { "lava_golem_move.wav" });
        }
        break;
    case 253:
        bossMarkShown = started ? 1 : 0;
        break;
    case 260:
        g_eventSpriteFlag = started ? 1 : 0;
        break;
    case 339:
        if (!started) {
            // Ten effects from 1300 to 1309 and ten from 1467 to 1476 are removed, each by its own
            // call.
            const auto ownId = static_cast<std::uint32_t>(g_clientState.m_accountId);
            for (int i = 0; i < 10; ++i) {
                removeRegistry(ownId, 1300 + i);
                removeRegistry(ownId, 1467 + i);
            }
        }
        break;
    case 358:
    case 730:
    case 755:
        if (!started) {
            // Pairs each status with its effect: 358 with 752, 730 with 1040, 755 with 1061. All
            // instances end, unlike the next case, which ends one.
            endAll(statusId == 358 ? 752 : statusId == 730 ? 1040 : 1061);
        }
        break;
    case 433:
    case 434:
        if (!started) {
            endOne(statusId == 433 ? 453 : 879);
        }
        break;
    case 435:
        if (!started) {
            sendPlayer(kNoticeSleepOffMsg);
        }
        break;
    case 673:
        if (!started) {
            g_clientState.SetEquipState(0);
        }
        break;
    case 710:
        if (!started) {
            sendPlayer(kNoticeColorResetMsg);
        }
        break;
    case 893:
        if (started) {
            // The end goes back to action 0 only while m_healthState is 0; with another value the
            // current action is left alone.
            setAction(47);
        } else if (player && player->m_healthState == 0) {
            setAction(0);
        }
        break;
    case 933:
        // Like status 29, the action is set before the hold changes, but here start and end both
        // go through setAction.
        setAction(started ? 48 : 0);
        holdMotion(started);
        break;
    default:
        break;
    }
}
