/*
 * Turns the two status packets into one common step that brings actors, the own-status list,
 * cooldown displays, effects and the chat into line with a status that starts or ends. The packet
 * rows read the fields at each layout's offsets and call ApplyStatusChange. That method updates
 * the tracked state first, then asks ClassifyStatus what to show and hands special ids to
 * ApplyStatusSpecial, which may rewrite the chat text or stop the step. Icons, the chat line and
 * the own actor's message come last. Another actor's status goes past the actor message only when
 * that actor is an online party member.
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
#include "mode/packets/packetview.h"
#include "state/clientstate.h"
#include "state/ownstatuslist.h"
#include "state/vamelsystemmgr.h"
#include "world/cooltimermgr.h"
#include "world/world.h"

#include <string>

namespace {

constexpr std::uint32_t kStartColor = 0xffff00;
constexpr std::uint32_t kEndColor = 0x0000ff;
constexpr int kChatForwardMsg = 3;
constexpr int kOwnLineKind = 7;
constexpr int kPartyLineKind = 9;
constexpr int kPartyPrefixMsg = 1275;
constexpr int kStateMsg = 110;

constexpr std::uint32_t kCombinedStatus = 64;
// Added to value1 when status 64 arrives, so a value1 of 3 makes it status 900.
constexpr std::int64_t kCombinedBase = 897;
constexpr std::uint32_t kKeyedStatus = 895;
constexpr std::uint32_t kKeyedRangeFirst = 363;
constexpr std::uint32_t kKeyedRangeLast = 367;
constexpr std::uint32_t kValueKeyedStatus = 339;
constexpr std::uint32_t kMailCountStatus = 824;
constexpr std::uint32_t kStampedStatus = 373;
constexpr std::uint32_t kCooldownBurstStatus = 175;
constexpr std::uint32_t kClanEmblemStatus = 696;
constexpr std::uint32_t kCooldownBurstFirst = 10000;
constexpr std::uint32_t kCooldownBurstLast = 10019;
constexpr std::int64_t kMinuteMs = 60000;

const SGamePacketRow kStatusRows[] = {
    { 0x0983,
        [](CGameMode& mode, const CPacketView& packet) {
            // The id is read as a signed 16-bit field and then widened, so a negative one becomes
            // a very large unsigned id.
            mode.ApplyStatusChange(packet.U32(4), packet.U8(8), static_cast<std::uint32_t>(packet.I16(2)),
                packet.U32(13), packet.I32(17), packet.I32(21), packet.I32(25), 0, packet.U32(9));
        } },
    { 0x0984,
        [](CGameMode& mode, const CPacketView& packet) {
            // This layout has no on/off byte, so a start is passed. The id and the actor also sit
            // in a different order than in 0x0983, while total time again comes just before
            // remaining time.
            mode.ApplyStatusChange(packet.U32(2), 1, static_cast<std::uint32_t>(packet.I16(6)), packet.U32(12),
                packet.I32(16), packet.I32(20), packet.I32(24), 1, packet.U32(8));
        } },
};

CGameActor* ActorOf(CGameObject* object)
{
    // Gives null for a null object as well as for one that is not a CGameActor, so callers need a
    // single check.
    return dynamic_cast<CGameActor*>(object);
}

void PlayFlatWave(std::string_view name)
{
    if (g_SoundMgr) {
        g_SoundMgr->PlayWave(SWaveRequest { name });
    }
}

// Appends a shortcut cool-down entry with its whole time, or restarts the one of the id (its
// whole time kept) when `replace`.
void SetShortcutCooldown(std::uint32_t id, std::uint32_t now, std::uint32_t remaining, std::uint32_t total, bool replace)
{
    std::list<SShortcutCooldown>& list = g_clientState.m_shortcutCooldowns;
    if (replace) {
        for (SShortcutCooldown& entry : list) {
            if (entry.id == id) {
                entry.endMs = now + remaining;
                return;
            }
        }
    }
    // Also reached with `replace` set when no entry has the id; the cooldown is then added with
    // the given total.
    SShortcutCooldown entry;
    entry.id = id;
    entry.endMs = now + remaining;
    entry.totalMs = total;
    g_clientState.AddShortcutCooldown(entry);
}

// Whole minutes of a remaining time.
std::int64_t Minutes(std::uint32_t remainingMs)
{
    // Rounds down: 119,999 ms gives 1 and 59,999 ms gives 0, which callers take as "no time to
    // show".
    return std::int64_t(remainingMs) / kMinuteMs;
}

} // namespace

std::span<const SGamePacketRow> StatusPacketRows()
{
    return kStatusRows;
}

void CGameMode::RefreshStatusIcons(std::uint32_t actorId)
{
    const SGameModeHooks& hooks = GameModeHooks();
    if (actorId == static_cast<std::uint32_t>(g_clientState.m_accountId) && hooks.rebuildOwnStatusIcons) {
        hooks.rebuildOwnStatusIcons(*this);
    }
}

// The order matters: the id is remapped first, tracked state changes next, and the display
// follows. An unhandled id therefore still updates the own-status list.
void CGameMode::ApplyStatusChange(std::uint32_t actorId, std::uint8_t on, std::uint32_t statusId,
    std::uint32_t remainingMs, std::int32_t value1, std::int32_t value2, std::int32_t, std::int32_t,
    std::uint32_t totalMs)
{
    // Must run before anything else reads the id, since the actor message, the list and the
    // classification all need the remapped one.
    if (statusId == kCombinedStatus) {
        // Computed wide: a large value must not overflow on its way to an id.
        statusId = static_cast<std::uint32_t>(kCombinedBase + value1);
    }
    const bool own = actorId == static_cast<std::uint32_t>(g_clientState.m_accountId);
    const bool starts = on != 0;
    // Sent before the party check below, so actors in the world who are not in the party still get
    // their state. The own player gets its message at the end instead, with 0 in place of value2.
    if (!own && m_world) {
        if (CGameObject* actor = m_world->GetGameActorByAID(actorId)) {
            actor->SendMsg(nullptr, kStateMsg, statusId, on, value1, value2);
        }
    }
    std::string prefix;
    if (!own) {
        const SMemberInfo member = g_clientState.GetPartyMemberByAid(static_cast<int>(actorId));
        if (member.m_aid == 0 || member.m_isOffline) {
            return;
        }
        prefix = FormatMsg(kPartyPrefixMsg, member.m_name);
    }
    // Read once, so the shortcut cooldowns, the gauge and the list entry all count from the same
    // moment.
    const std::uint32_t now = CCooltimerMgr::Now();
    COwnStatusList& statuses = g_ownStatusList;
    const bool keyedById = statusId == kKeyedStatus;
    if (own && starts) {
        if (statusId == kClanEmblemStatus) {
            if (CGameActor* player = OwnPlayer()) {
                player->SetClanEmblem(1, value2);
            }
        }
        // These two statuses append a cooldown under another id: 46 uses 577 and 684 uses 9999.
        if (statusId == 46 || statusId == 684) {
            SetShortcutCooldown(statusId == 46 ? 577 : 9999, now, remainingMs, totalMs, false);
        } else if (statusId == kCooldownBurstStatus) {
            // Both ends are included. Ids already in the list are restarted and keep their own
            // total time.
            for (std::uint32_t id = kCooldownBurstFirst; id <= kCooldownBurstLast; ++id) {
                SetShortcutCooldown(id, now, remainingMs, totalMs, true);
            }
        }
        if (statusId != kMailCountStatus) {
            std::uint32_t key = 0;
            if (statusId >= kKeyedRangeFirst && statusId <= kKeyedRangeLast) {
                // Keeps the low two bits, so a value1 of 6 gives key 2. ApplyStatusSpecial picks
                // the effect of these statuses from the same bits.
                key = static_cast<std::uint32_t>(value1) & 3;
            } else if (statusId == kValueKeyedStatus || keyedById) {
                key = static_cast<std::uint32_t>(value1);
            }
            // Must come before Add, or the removal could take the new entry with it.
            const std::size_t removed = statuses.Remove(statusId, keyedById, key);
            if (removed > 0 && g_CooltimerMgr) {
                g_CooltimerMgr->RemoveCooltimer(static_cast<int>(statusId));
            }
            // A status without a time limit gets no gauge but is still listed below. With a total
            // of 60,000 and 45,000 remaining, the gauge starts with 15,000 elapsed; the comparison
            // keeps the unsigned subtraction from wrapping.
            if (remainingMs != SOwnStatusEntry::kLastingMs && g_CooltimerMgr) {
                // A remaining time above the total has no elapsed part.
                const std::uint32_t elapsed = remainingMs <= totalMs ? totalMs - remainingMs : 0;
                g_CooltimerMgr->AddCooltimer(static_cast<int>(statusId), totalMs, now, elapsed);
            }
            statuses.Add(statusId, key, totalMs, remainingMs, now, value1);
        } else if (g_VamelSystemMgr) {
            // Not a status at all: the mail count the inbox shows.
            g_VamelSystemMgr->m_mailCount = value2;
        }
    } else if (own) {
        statuses.Remove(statusId, keyedById, static_cast<std::uint32_t>(value1));
    }

    const SStatusClass status = ClassifyStatus(statusId, starts);
    if (status.kind == StatusKind::Unhandled) {
        RefreshStatusIcons(actorId);
        return;
    }
    std::string text;
    std::uint32_t color = starts ? kStartColor : kEndColor;
    // A special id without a message leaves the text empty, so a line appears only if its special
    // step writes one.
    if (status.kind == StatusKind::Message || (status.kind == StatusKind::Special && status.msgId != 0)) {
        text = GetMsgString(status.msgId);
        if (status.color != 0) {
            color = status.color;
        }
    }
    // The text goes by reference and may be replaced. A false result skips the icons, chat line
    // and own message below.
    if (status.kind == StatusKind::Special
        && !ApplyStatusSpecial(actorId, statusId, starts, own, remainingMs, value1, value2, text)) {
        return;
    }
    RefreshStatusIcons(actorId);
    // A text of one character or none gives no chat line.
    if (text.size() > 1) {
        m_host.SendManagerMsg(kChatForwardMsg);
        m_host.AddChatLineOfKind(prefix + text, color, prefix.size() > 1 ? kPartyLineKind : kOwnLineKind);
    }
    if (own && m_world) {
        if (CGameObject* player = m_world->Player()) {
            player->SendMsg(nullptr, kStateMsg, statusId, on, value1, 0);
        }
    }
}

// Runs after the own-status list is updated and before the chat line is added. Returning true lets
// the caller finish the common end.
bool CGameMode::ApplyStatusSpecial(std::uint32_t actorId, std::uint32_t statusId, bool starts, bool own,
    std::uint32_t remainingMs, std::int32_t value1, std::int32_t value2, std::string& text)
{
    // Null for a party member's status, which turns the helpers that act on the player into no-ops
    // for them.
    CGameActor* player = own && m_world ? ActorOf(m_world->Player()) : nullptr;
    const SActorStepHooks& steps = ActorStepHooks();
    const SGameModeHooks& hooks = GameModeHooks();
    const auto sendOwnState = [&] {
        if (player) {
            player->SendMsg(nullptr, kStateMsg, statusId, starts ? 1 : 0, value1, 0);
        }
        RefreshStatusIcons(static_cast<std::uint32_t>(g_clientState.m_accountId));
    };
    const auto setAction = [&](int action, int flag) {
        if (player && steps.setAction) {
            steps.setAction(*player, action, flag);
        }
    };
    const auto endOne = [&](int effectId) {
        if (player) {
            EndOneActorEffect(*player, effectId);
        }
    };
    const auto launch = [&](int effectId) {
        if (player) {
            LaunchActorEffect(*player, effectId);
        }
    };
    switch (statusId) {
    case 29:
        if (player) {
            if (starts) {
                if (steps.playActIndex) {
                    steps.playActIndex(*player, 64, 4, 1);
                }
            } else {
                setAction(0, 1);
            }
            player->m_motionHeld = starts ? 1 : 0;
        }
        break;
    case 182:
        if (own) {
            PlayFlatWave("lava_golem_move.wav");
        }
        break;
    case 250:
    case 312:
        // Under a minute, the text from the message table stays as it is.
        if (const std::int64_t minutes = Minutes(remainingMs); minutes > 0) {
            text = FormatMsg(statusId == 250 ? 2031 : 2462, minutes, value1);
        }
        break;
    case 252:
        if (const std::int64_t minutes = Minutes(remainingMs); minutes > 0) {
            const std::int64_t hours = minutes / 60;
            // 7,500,000 ms is 125 minutes, shown as 2 hours and 5 minutes; below an hour the
            // format with minutes alone is used.
            text = hours > 0 ? FormatMsg(2472, hours, minutes - hours * 60, value1) : FormatMsg(2471, minutes, value1);
        }
        break;
    case 253:
        if (own) {
            bossMarkShown = starts ? 1 : 0;
        }
        break;
    case 260:
        if (own) {
            g_eventSpriteFlag = starts ? 1 : 0;
        }
        break;
    case 339:
        if (own) {
            const std::uint32_t ownId = static_cast<std::uint32_t>(g_clientState.m_accountId);
            // Clears both effect ranges, 1300 to 1309 and 1467 to 1476, so neither a changed value
            // nor a switched minimal-effect setting leaves an old effect behind.
            for (int i = 0; i < 10; ++i) {
                if (hooks.removeRegistryEffect) {
                    hooks.removeRegistryEffect(ownId, 1300 + i);
                    hooks.removeRegistryEffect(ownId, 1467 + i);
                }
            }
            if (starts && hooks.createRegistryEffect) {
                const std::int64_t base = g_clientState.IsMinimalEffectOn() ? 1466 : 1299;
                // A value1 of 1 gives effect 1300, or 1467 with minimal effects on.
                hooks.createRegistryEffect(ownId, static_cast<int>(static_cast<std::uint32_t>(base + value1)));
            }
        }
        break;
    case 354:
        if (starts) {
            launch(729);
        }
        break;
    case 358:
        if (starts) {
            launch(752);
        } else if (player) {
            EndAllActorEffects(*player, 752);
        }
        break;
    case 363:
    case 364:
    case 365:
    case 366:
    case 367:
        // Ends one of the effects 735 to 738, on a start as well as an end.
        endOne(735 + (value1 & 3));
        break;
    case 373: {
        COwnStatusList& statuses = g_ownStatusList;
        statuses.status373Stamp = CCooltimerMgr::Now();
        // A nonzero value2 stores 0 instead of value1.
        statuses.status373Value = value2 == 0 ? value1 : 0;
        // On an own start this takes back the entry ApplyStatusChange has just added.
        if (value1 == 0) {
            statuses.Remove(statusId, false, 0);
        }
        break;
    }
    case 433:
        endOne(453);
        break;
    case 434:
    case 439:
    case 441:
    case 451: {
        const int effectId = statusId == 434 ? 879 : statusId == 439 ? 865 : statusId == 441 ? 867 : 871;
        // Ended on a start too, so a repeated start does not stack a second copy of the effect.
        endOne(effectId);
        if (starts) {
            launch(effectId);
        }
        break;
    }
    case 435:
        if (player) {
            player->SendMsg(nullptr, starts ? 69 : 70, 0, 0, 0, 0);
        }
        break;
    case 621:
    case 651:
    case 665:
    case 675:
        if (own) {
            sendOwnState();
        }
        // Ends the whole step: the own character has already had its message and icon refresh, and
        // no chat line follows.
        return false;
    case 636:
        // value1 counts hundredths on top of 1, so 50 is shown as 1.5.
        text = FormatMsg(1924, value2, double(value1) / 100.0 + 1.0);
        break;
    case 673:
        if (own && starts) {
            g_clientState.SetEquipState(value1);
        }
        break;
    case 676:
    case 710:
        if (own) {
            sendOwnState();
        }
        break;
    case 893:
        setAction(starts ? 47 : 0, 1);
        break;
    case 933:
        setAction(starts ? 48 : 0, 1);
        if (player) {
            player->m_motionHeld = starts ? 1 : 0;
        }
        break;
    case 1125:
        // Works by actor id rather than through the player, so a party member's status shows the
        // effect too.
        if (starts) {
            if (hooks.createRegistryEffect) {
                hooks.createRegistryEffect(actorId, 1362);
            }
            PlayFlatWave("effect\\s포이즌버스터.wav");
        } else if (hooks.removeRegistryEffect) {
            hooks.removeRegistryEffect(actorId, 1362);
        }
        break;
    default:
        break;
    }
    return true;
}
