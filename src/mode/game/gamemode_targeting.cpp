/*
 * Turns the mouse buttons, the modifier keys and the object under the cursor into cursor shapes,
 * remembered targets and commands. HandlePick is the entry: a remembered monster goes to
 * TargetClick, a remembered player or companion to ActorClick, and a fresh pick to HoverPick,
 * which passes presses on to PressPick. Whether a target is allowed is worked out from a snapshot
 * of keys, aimed skill and map flags. Attacks leave as messages to the own player's actor, or to a
 * companion when the press is meant for it. Target ids, autoAction, attackRepeat and walkOnHold
 * live in the mode between calls, so the order of the checks matters.
 */
#include "mode/game/gamemode.h"

#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/aicommand.h"
#include "actor/gameactor.h"
#include "actor/player.h"
#include "appbase/mouse.h"
#include "gamedata/guildinfo.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/skillinfo.h"
#include "mode/game/gamemodehost.h"
#include "mode/game/handlerwindows.h"
#include "mode/game/worldinputids.h"
#include "platform/virtualkey.h"
#include "state/clientstate.h"
#include "ui/manager/windowids.h"
#include "world/actorpicknode.h"
#include "world/world.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// Sent to the mode itself: with 1 before an attack or a follow starts, with 0 when a left press
// comes during a repeating attack.
constexpr int kSetAutoActionMsg = 26;
constexpr int kManagerMsgShowChat = 3;
constexpr int kOverweightMsg = 307;
constexpr std::uint32_t kOverweightColor = 0x0000FF;
// Pick classes.
constexpr int kPickActor = 0;
constexpr int kPickItem = 1;
constexpr int kPickGroundSkill = 2;
constexpr int kPickType7 = 3;
constexpr int kPickCompanionLike = 4;
constexpr int kCaptureSkill = 231;
// This skill skips the weight check in RequestAttack altogether.
constexpr int kFixedRangeSkill = 10000;
// For this skill the weight check still runs and may post its chat line, but does not stop the
// request.
constexpr int kCollectionCaptureSkill = 40000;
// The companion command record's types written by presses on actors.
constexpr std::int32_t kAiAttack = 3;
constexpr std::int32_t kAiSkill = 7;
// The ground-skill objects a press attacks, and the skills whose aim never does.
constexpr std::array<int, 6> kAttackableGroundSkills { 141, 143, 152, 218, 222, 230 };
constexpr std::array<int, 4> kTrapSkills { 215, 216, 217, 218 };
// The ground-skill objects shown with the attack cursor with world flag A set.
constexpr std::array<int, 33> kFlagAGroundSkills { 141, 143, 144, 145, 147, 148, 149, 150, 151, 152, 153, 190, 191, 192,
    193, 194, 203, 210, 211, 212, 213, 214, 215, 216, 217, 218, 222, 229, 230, 231, 232, 233, 240 };

bool Pressed(CMouse::ButtonState state)
{
    return state == CMouse::BUTTON_PRESSED;
}

bool Held(CMouse::ButtonState state)
{
    return state == CMouse::BUTTON_HELD;
}

template <std::size_t N> bool Contains(const std::array<int, N>& list, int value)
{
    return std::ranges::find(list, value) != list.end();
}

// A missing property counts as not set.
bool PropertySet(const int* property)
{
    return property && *property != 0;
}

bool OwnOrAlliedGuild(const CGameActor& actor)
{
    const int guild = actor.GetGuildId();
    return g_clientState.IsOwnGuildId(guild) || g_GuildInfo.IsAlliedGuild(guild);
}

} // namespace

using namespace worldinput;

// Gathers what the target rules depend on, so that one decision sees the same keys and flags
// throughout. Without a world the four map flags keep their initial values.
CGameMode::STargetContext CGameMode::TargetContext() const
{
    STargetContext c;
    c.shift = keyHeld(plat::VK_SHIFT);
    c.ctrl = keyHeld(plat::VK_CONTROL);
    c.alt = keyHeld(plat::VK_MENU);
    // Aim kinds 2 and 4 are the ones that go to an actor. With other kinds both skill tests below
    // stay false, even if skillAimId still holds a skill.
    c.actorSkillAimed = skillAimKind == 2 || skillAimKind == 4;
    c.friendSkill = c.actorSkillAimed && IsFriendTargetSkill(skillAimId);
    c.shiftSkill = c.actorSkillAimed && IsShiftFriendTargetSkill(skillAimId);
    c.noShift = g_clientState.m_cmdNoShift == 1;
    if (m_world) {
        c.flagA = m_world->m_mapFlagA != 0;
        c.flagB = m_world->m_mapFlagB != 0;
        c.flagC = m_world->m_mapFlagC != 0;
        c.flagD = m_world->m_mapFlagD != 0;
    }
    c.property7 = PropertySet(g_clientState.GetMapProperty7());
    c.property8 = PropertySet(g_clientState.GetMapProperty8());
    c.property16 = PropertySet(g_clientState.GetMapProperty16());
    // Ctrl or the matching setting makes an attack repeat, but flag A switches that off, so
    // attacks there are sent one at a time.
    c.keepAttacking = !c.flagA && (c.ctrl || g_clientState.m_isNoCtrl == 1);
    return c;
}

// Decides whether someone of the own or an allied guild may be targeted: a friend skill may, a
// shift skill needs Shift or the no-Shift setting, and a plain attack may not.
bool CGameMode::GuildFriendRule(const STargetContext& c)
{
    return c.friendSkill || (c.shiftSkill && (c.shift || c.noShift));
}

// Decides whether a player or a companion may be targeted. It starts from the Shift key and lets
// the map rules widen the answer. Flag B ends the decision early, and flag A replaces the answer
// with the guild rule where a guild can be read. actorClick marks a call for a remembered actor,
// where pick may be null.
bool CGameMode::PlayerRule(
    const STargetContext& c, std::uint32_t id, const CGameActor* actor, const SPickRecord* pick, bool actorClick) const
{
    // A plain attack on a player needs Shift; a friend skill turns this round and works without
    // it.
    bool valid = c.friendSkill ? !c.shift : c.shift;
    // With nothing under the cursor, a remembered actor is judged by the keys alone.
    if (actorClick && !pick) {
        return valid;
    }
    // Sides decide here: someone of another side is open without Shift, the own side keeps the key
    // rule, and the party and guild rules below are not reached.
    if (c.flagB) {
        if (actor && actor->m_battleTeam != g_clientState.m_own.m_sideValue) {
            valid = true;
        }
        return valid;
    }
    // Property 8 is looked at only when property 7 is not set, so party membership goes before
    // guild membership.
    if (c.property7) {
        if (!g_clientState.IsPartyMember(static_cast<int>(id), true)) {
            valid = true;
        }
    } else if (c.property8 && actor && !g_clientState.IsOwnGuildId(actor->GetGuildId())) {
        valid = true;
    }
    if (c.flagA) {
        if (!actor) {
            return valid;
        }
        // For a remembered actor of object type 8, 9 or 10 the owner's guild counts. If the owner
        // is not found, the own account id still identifies an own unit, and any other keeps the
        // answer so far.
        const CGameActor* subject = actor;
        if (actorClick && (actor->m_objectType == 8 || actor->m_objectType == 9 || actor->m_objectType == 10)) {
            subject = AnyActor(static_cast<std::uint32_t>(actor->m_ownerGid));
            if (!subject) {
                return actor->m_ownerGid == g_clientState.m_accountId ? GuildFriendRule(c) : valid;
            }
        }
        // This replaces the key rule instead of widening it: a plain attack on a guild mate is
        // refused even with Shift held, and one on an outsider needs no Shift.
        return OwnOrAlliedGuild(*subject) ? GuildFriendRule(c) : true;
    }
    const bool extra = pick && pick->extra != 0;
    if ((extra || c.flagC || c.flagD || c.property16) && !g_clientState.IsPartyMember(static_cast<int>(id), true)) {
        valid = true;
    }
    return valid;
}

// The reverse of the player rule: a plain attack works without Shift and a friend skill needs it.
// The no-Shift setting allows both.
bool CGameMode::MonsterRule(const STargetContext& c)
{
    const bool valid = c.friendSkill ? c.shift : !c.shift;
    return valid || c.noShift;
}

// Besides answering, this posts the overweight line to the chat when the limit is reached, so call
// it only when an action is really being tried.
bool CGameMode::IsOverweight90()
{
    constexpr std::int64_t kLimitPercent = 90;
    const std::int64_t weight = g_clientState.m_own.m_weight;
    const std::int64_t maximum = std::max<std::int64_t>(g_clientState.m_own.m_maxWeight, 1);
    // The percentage is cut to a whole number: 1799 of 2000 gives 89 and passes, 1800 gives 90 and
    // stops. The 64-bit product cannot overflow, and the lower bound of 1 above prevents a
    // division by zero.
    if (weight * 100 / maximum < kLimitPercent) {
        return false;
    }
    m_host.SendManagerMsg(kManagerMsgShowChat);
    m_host.AddChatLine(GetMsgString(kOverweightMsg), kOverweightColor);
    return true;
}

// Sends the attack or the aimed skill to the own player. The first test relies on its order, since
// IsOverweight90 has a visible effect. once matters for a plain attack only; aim kinds other than
// 0, 2 and 4 send nothing.
void CGameMode::RequestAttack(std::uint32_t actorId, int once)
{
    if (skillAimId != kFixedRangeSkill && IsOverweight90() && skillAimId != kCollectionCaptureSkill) {
        return;
    }
    CGameActor* own = OwnPlayer();
    if (!own) {
        return;
    }
    if (skillAimKind == 0) {
        own->SendMsg(nullptr, AMSG_ATTACK_TARGET, actorId, once, 0, 0);
    } else if (skillAimKind == 2 || skillAimKind == 4) {
        own->SendMsg(nullptr, AMSG_SKILL_ON_TARGET, actorId, skillAimId, 0, 0);
        // The target message has no place for the level, so it follows in a message of its own.
        own->SendMsg(nullptr, AMSG_SET_SKILL_LEVEL, skillAimLevel, 0, 0, 0);
    }
}

// Starts an attack on an actor. A repeating attack is sent with once = 0 and sets attackRepeat to
// 1; a single one uses 1 and 0, so the two values must stay opposite.
void CGameMode::AttackRequestOn(const STargetContext& c, std::uint32_t actorId)
{
    SendMsg(kSetAutoActionMsg, 1);
    lockedTargetId = actorId;
    walkOnHold = 0;
    RequestAttack(actorId, c.keepAttacking ? 0 : 1);
    attackRepeat = c.keepAttacking ? 1 : 0;
}

// Offers a press to companion kind 0 and then kind 1. Alt with the right button commands kind 0,
// Alt with the left button kind 1. True comes back only when a companion skill used up the press;
// an Alt command returns false, which is why callers test Alt before attacking themselves.
bool CGameMode::RunCompanionHandlers(
    const STargetContext& c, std::uint32_t targetId, bool valid, bool commands, bool fallThroughWhenNotReady)
{
    for (const int kind : { 0, 1 }) {
        const CMouse::ButtonState button = kind == 0 ? g_mouse.GetRBtn() : g_mouse.GetLBtn();
        const bool present = IsCompanionPresent(kind);
        std::array<int, 6>& selection = CompanionSelection(kind);
        const auto target = static_cast<std::int32_t>(targetId);
        if (commands && present && Pressed(button) && c.alt) {
            CGameActor* companion = ReadyCompanion(kind);
            const SAiCommand attack { kAiAttack, 0, 0, 0, 0, target };
            // Shift with Alt gives the attack through SetAIResMsg at once and leaves the selection
            // as it is.
            if (c.shift) {
                if (companion) {
                    companion->SetAIResMsg(attack.ToMessage(), kind);
                }
            } else if (selection[kSelected] != 0 && selection[kSelectedTarget] == target) {
                if (companion) {
                    companion->SetAIMsg(attack.ToMessage(), kind);
                }
                selection[kSelected] = 0;
            } else {
                if (m_world && g_clientState.m_hasHomun) {
                    m_world->MarkActor(targetId);
                }
                SetCursorAction(kCursorAimOn);
                selection[kSelectedTarget] = target;
                selection[kSelectedX] = 0;
                selection[kSelectedY] = 0;
                selection[kCellCommanded] = 0;
                selection[kSelected] = 1;
            }
            selection[kClickConsumed] = 1;
        }
        const bool skillAimed
            = kind == 0 ? CClientState::IsSkillId8000Range(skillAimId) : CClientState::IsSkillId8200Range(skillAimId);
        // Skills go by the left button for both kinds, and the aimed skill's id range says which
        // companion is meant. Kind 1 also needs a valid target; kind 0 does not.
        if (Pressed(g_mouse.GetLBtn()) && skillAimed && present && (kind == 0 || valid)) {
            CGameActor* companion = ReadyCompanion(kind);
            // When the companion is not ready, the caller chooses: either the press stays free for
            // the player's own action, or it is used up with nothing sent.
            if (!companion && fallThroughWhenNotReady) {
                continue;
            }
            if (companion) {
                const SAiCommand skill { kAiSkill, 0, 0, skillAimLevel, skillAimId, target };
                companion->SetAIMsg(skill.ToMessage(), kind);
            }
            return true;
        }
    }
    return false;
}

// Entry for the object under the cursor, where pick is null if there is none. The given result is
// passed back unchanged when nothing here has a say in it.
int CGameMode::HandlePick(int result, const SPickRecord* pick)
{
    const CMouse::ButtonState left = g_mouse.GetLBtn();
    const bool mouseStill = g_mouse.GetX() == prevMouseX && g_mouse.GetY() == prevMouseY;
    // The macro reporter reporting characters takes the object of a left press.
    if (pick && Pressed(left)) {
        if (IMacroReportWindow* reporter = ReportingMacroWindow(); reporter && reporter->GetReportKind() == 0) {
            reporter->AddPickedActor(static_cast<std::uint32_t>(pick->objectId));
            return -1;
        }
    }
    // While this window is open, no cursor, target or attack is handled here.
    if (m_host.HasWindow(kCollectionWnd)) {
        return result;
    }
    if (m_world) {
        m_world->PruneMarkedActors();
    }
    if (skillAimKind == 1) {
        return result;
    }
    if (autoAction != 0) {
        SetCursorAction(kCursorAttack);
        // During a repeating attack a left press asks for it to end. Without a press the result is
        // set to 0, so the object under the cursor reaches HoverPick at the end.
        if (attackRepeat != 0) {
            if (Pressed(left)) {
                SendMsg(kSetAutoActionMsg, 0);
            } else {
                SetCursorAction(kCursorPlain);
                if (!pick) {
                    return result;
                }
                result = 0;
            }
        } else {
            // A single attack whose button is still held ends the handling here, so no new target
            // is taken up meanwhile.
            if (Held(left)) {
                return 1;
            }
            if (!pick && targetActorId == 0 && pressedActorId == 0) {
                autoAction = 0;
            }
        }
    } else if (!pick) {
        // Moving off into empty space forgets both remembered actors. While the mouse rests they
        // are kept, even if this call found no pick.
        if (attackRepeat == 0 && !Pressed(left) && !mouseStill) {
            pressedActorId = 0;
            targetActorId = 0;
        }
        return result;
    }
    if (attackRepeat == 0) {
        // A remembered target goes before the object now under the cursor, except for the two pick
        // classes below, and before pressedActorId.
        if (targetActorId != 0) {
            if (pick && pick->kind == kPickType7) {
                SetCursorAction(kCursorPlain);
                return 0;
            }
            if (pick && pick->kind == kPickCompanionLike) {
                SetCursorAction(kCursorPlain);
                SetMouseOverObject(static_cast<std::uint32_t>(pick->objectId));
                return HoverPick(pick, result);
            }
            // Only the id is remembered, so the actor is looked up on each call and the id dropped
            // once the actor is gone.
            if (CGameActor* target = AnyActor(targetActorId)) {
                TargetClick(result, pick, *target);
            } else {
                targetActorId = 0;
            }
            return result;
        }
        if (pressedActorId != 0) {
            if (CGameActor* pressed = AnyActor(pressedActorId)) {
                ActorClick(result, pick, *pressed);
            } else {
                pressedActorId = 0;
            }
            return result;
        }
    }
    if (pick && result == 0) {
        SetMouseOverObject(static_cast<std::uint32_t>(pick->objectId));
        return HoverPick(pick, 0);
    }
    return result;
}

// Sets the cursor for the object and remembers its id, so that later calls of HandlePick go to
// TargetClick or ActorClick. Button presses are then passed to PressPick in the same call.
int CGameMode::HoverPick(const SPickRecord* pick, int result)
{
    if (!pick) {
        return result;
    }
    const STargetContext c = TargetContext();
    const CMouse::ButtonState left = g_mouse.GetLBtn();
    const CMouse::ButtonState right = g_mouse.GetRBtn();
    const auto id = static_cast<std::uint32_t>(pick->objectId);
    const int job = pick->classId;
    CGameActor* actor = AnyActor(id);
    const bool alive = actor && actor->m_actionKind != CRenderObject::kDeadActionKind;
    const bool own = id == static_cast<std::uint32_t>(g_clientState.m_accountId);
    const int heldResult = Held(left) ? 2 : 1;
    const bool anyFlag = c.flagC || c.flagA || c.property16;
    // The own character changes no cursor and is not remembered, but a press on it still reaches
    // PressPick below.
    if (!own) {
        switch (pick->kind) {
        case kPickActor:
            if (job == worldinput::kWarpPortalJob) {
                SetCursorAction(kCursorPortal);
                result = 2;
            } else if (g_clientState.IsNpcKindActor(static_cast<int>(id), job)) {
                SetCursorAction(kCursorTalk);
                result = heldResult;
            } else if (CClientState::IsPcJob(job)) {
                if (PlayerRule(c, id, actor, pick, false) && alive) {
                    SetCursorAction(c.actorSkillAimed ? kCursorAimOn : kCursorAttack);
                    pressedActorId = id;
                    result = 1;
                } else {
                    SetCursorAction(c.actorSkillAimed && alive ? kCursorAim : kCursorPlain);
                    result = 0;
                    // Remembered although the rule refuses it: ActorClick judges the actor anew on
                    // later calls, for instance once Shift goes down.
                    if (left == CMouse::BUTTON_NONE && autoAction == 0 && targetActorId == 0) {
                        pressedActorId = id;
                    }
                }
            } else if (CClientState::IsMonsterJob(job)) {
                bool valid = MonsterRule(c);
                // Runs after MonsterRule, so a monster of the own guild is refused on these maps
                // even with the no-Shift setting.
                if ((c.property8 || c.flagA) && actor && g_clientState.IsOwnGuildId(actor->GetGuildId())) {
                    valid = false;
                }
                if (walkOnHold != 0) {
                    if (valid) {
                        SetCursorAction(c.actorSkillAimed           ? kCursorAimOn
                                : actor && actor->m_objectType == 7 ? kCursorPlain
                                                                    : kCursorAttack);
                    } else {
                        SetCursorAction(c.actorSkillAimed ? kCursorAim : kCursorPlain);
                    }
                }
                if (Pressed(right) && c.alt && m_world) {
                    m_world->MarkActor(id);
                }
                // From the next call on, HandlePick sends this monster to TargetClick.
                if (left == CMouse::BUTTON_NONE && autoAction == 0) {
                    targetActorId = id;
                }
                result = Held(left) || Held(right) ? 2 : 1;
            } else {
                result = 1;
            }
            break;
        case kPickItem:
            SetCursorAction(kCursorPickUp);
            result = heldResult;
            break;
        case kPickGroundSkill: {
            const bool listed
                = c.flagA ? Contains(kFlagAGroundSkills, job) || job == 264 : Contains(kAttackableGroundSkills, job);
            SetCursorAction(skillAimKind == 5 ? kCursorAim : listed ? kCursorAttack : kCursorPlain);
            result = heldResult;
            break;
        }
        case kPickType7:
            SetCursorAction(kCursorPlain);
            result = 0;
            break;
        case kPickCompanionLike:
            if (CClientState::IsJob6001To6016(job)) {
                SetCursorAction(kCursorPlain);
                result = 0;
                bool ownerFriendly = false;
                if (c.flagA && actor) {
                    // The owner may not be in the world; then the owner id is compared with the
                    // own account id.
                    const CGameActor* owner = AnyActor(static_cast<std::uint32_t>(actor->m_ownerGid));
                    ownerFriendly = owner ? OwnOrAlliedGuild(*owner) : actor->m_ownerGid == g_clientState.m_accountId;
                }
                const bool ownHomun = g_clientState.IsOwnUnitType8Id(static_cast<int>(id));
                // Without the capture skill, this companion is a target only on a flagged map, and
                // only if it is neither the own one nor a friend's. The rest keep the plain cursor
                // and result 0.
                if (skillAimId != kCaptureSkill && (!anyFlag || ownHomun || ownerFriendly)) {
                    break;
                }
                result = 1;
                if (!alive) {
                    break;
                }
                SetCursorAction(!c.flagC && !c.flagA ? kCursorAimOn : ownHomun ? kCursorAimOn : kCursorAttack);
                targetActorId = id;
            } else {
                bool valid = c.friendSkill ? !c.shift : c.shift;
                // The own mercenary keeps the Shift rule on every map.
                if (anyFlag && !g_clientState.IsOwnUnitType9Id(static_cast<int>(id))) {
                    valid = true;
                }
                // With flag A set, the owner's guild has the last word and replaces the answer
                // above. If the owner is not found and is not this account, that answer stands.
                if (c.flagA && actor) {
                    if (const CGameActor* owner = AnyActor(static_cast<std::uint32_t>(actor->m_ownerGid))) {
                        valid = OwnOrAlliedGuild(*owner) ? GuildFriendRule(c) : true;
                    } else if (actor->m_ownerGid == g_clientState.m_accountId) {
                        valid = GuildFriendRule(c);
                    }
                }
                if (valid && alive) {
                    SetCursorAction(c.actorSkillAimed ? kCursorAimOn : kCursorAttack);
                    pressedActorId = id;
                    result = 1;
                } else {
                    SetCursorAction(c.actorSkillAimed && alive ? kCursorAim : kCursorPlain);
                    result = 0;
                }
            }
            break;
        default:
            break;
        }
    }
    if (!Pressed(left) && !Pressed(right)) {
        return result;
    }
    return PressPick(c, *pick, actor, result);
}

// Carries out a press of either button on the picked object. Whether the target is allowed is
// worked out again from the keys and flags, not taken from the cursor HoverPick chose.
int CGameMode::PressPick(const STargetContext& c, const SPickRecord& pick, CGameActor* actor, int result)
{
    constexpr std::uint16_t kContactNpcPacket = 0x0090;
    const CMouse::ButtonState left = g_mouse.GetLBtn();
    const CMouse::ButtonState right = g_mouse.GetRBtn();
    const auto id = static_cast<std::uint32_t>(pick.objectId);
    const int job = pick.classId;
    const bool anyFlag = c.flagC || c.flagA || c.property16;
    CGameActor* own = OwnPlayer();
    switch (pick.kind) {
    case kPickActor:
        if (job == worldinput::kWarpPortalJob) {
            break;
        }
        if (g_clientState.IsNpcKindActor(static_cast<int>(id), job)) {
            // The player's actor must be in action kind 0 or 6; otherwise the press on the NPC
            // does nothing.
            if (own && actor && (own->m_actionKind == 0 || own->m_actionKind == 6)) {
                std::int32_t x = 0;
                std::int32_t y = 0;
                WorldToCell(actor->m_pos[0], actor->m_pos[2], x, y);
                own->SendMsg(nullptr, AMSG_TURN_TO_CELL, x, y, 0, 0);
                // The packet number and the actor id are written low byte first: id 0x01020304
                // gives 90 00 04 03 02 01 01.
                const std::uint8_t packet[7] = { kContactNpcPacket & 0xFF, kContactNpcPacket >> 8,
                    static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8),
                    static_cast<std::uint8_t>(id >> 16), static_cast<std::uint8_t>(id >> 24), 1 };
                m_host.SendPacket(packet);
            }
            break;
        }
        if (CClientState::IsMonsterJob(job)) {
            const bool valid = MonsterRule(c);
            // A skill handed to a companion is the press's whole answer.
            if (RunCompanionHandlers(c, id, valid, true, false)) {
                break;
            }
            // An Alt press has been handled as a companion command above, so it must not start the
            // player's own attack as well.
            if (Pressed(left) && valid && !c.alt) {
                AttackRequestOn(c, id);
                targetActorId = id;
            } else if (attackRepeat == 0 && left == CMouse::BUTTON_RELEASED) {
                targetActorId = 0;
            }
            break;
        }
        if (CClientState::IsPcJob(job)) {
            bool valid = c.friendSkill ? !c.shift : c.shift;
            if (pick.extra != 0 || c.flagC || c.property16 || c.noShift) {
                valid = true;
            }
            // Alt commands are off here, and a companion that is not ready leaves the press to the
            // player's own attack.
            if (valid && Pressed(left) && RunCompanionHandlers(c, id, valid, false, true)) {
                break;
            }
            // Only aim kind 4 may go to the own character. The test comes after the companion,
            // whose skill may be used on the own character.
            if (id == static_cast<std::uint32_t>(g_clientState.m_accountId) && skillAimKind != 4) {
                break;
            }
            if (valid && (Pressed(left) || Pressed(right))) {
                AttackRequestOn(c, id);
                targetActorId = id;
            }
        }
        break;
    case kPickItem:
        if (Pressed(left) && skillAimKind == 0 && own) {
            own->SendMsg(nullptr, AMSG_PICKUP_TARGET, id, 0, 0, 0);
        }
        break;
    case kPickGroundSkill: {
        // The messages carry the address of this local record, so the receiver must be done with
        // it before the block ends.
        CPlayer::SSkillRecord aim { skillAimId, skillAimLevel };
        // With one of the trap skills aimed, an attackable object is not attacked; aim kind 5 then
        // still sends the skill to it.
        if (Contains(kAttackableGroundSkills, job) && !Contains(kTrapSkills, skillAimId)) {
            // Unlike an attack on an actor, the guild-battle flag does not stop the repeat here.
            const bool repeat = c.ctrl || g_clientState.m_isNoCtrl == 1;
            SendMsg(kSetAutoActionMsg, 1);
            walkOnHold = 0;
            attackRepeat = repeat ? 1 : 0;
            if (own) {
                own->SendMsg(nullptr, AMSG_SKILL_ON_TARGET_REC, id, ToArg(&aim), repeat ? 0 : 1, 0);
            }
        } else if (skillAimKind == 5 && own) {
            own->SendMsg(nullptr, AMSG_SKILL_ON_TARGET_REC, id, ToArg(&aim), 0, 0);
        }
        break;
    }
    case kPickType7:
        SetCursorAction(kCursorPlain);
        result = 0;
        break;
    case kPickCompanionLike:
        SetCursorAction(kCursorPlain);
        if (CClientState::IsJob6001To6016(job)) {
            const bool ownHomun = g_clientState.IsOwnUnitType8Id(static_cast<int>(id));
            // The capture skill works on any companion of this job range. Other requests need a
            // flagged map and a companion that is not the own one.
            if (skillAimId == kCaptureSkill || (anyFlag && !ownHomun)) {
                if (anyFlag && !ownHomun) {
                    SetCursorAction(kCursorAttack);
                }
                RequestAttack(id, 1);
                attackRepeat = 0;
            }
        } else {
            bool valid = c.friendSkill ? !c.shift : c.shift;
            if (pick.extra != 0 || anyFlag) {
                valid = true;
            }
            // Comes last so that it overrides the map flags: the own unit of type 9 can be reached
            // by aim kind 4 only.
            if (g_clientState.IsOwnUnitType9Id(static_cast<int>(id)) && skillAimKind != 4) {
                valid = false;
            }
            if (valid) {
                RequestAttack(id, 1);
            }
        }
        result = 0;
        break;
    default:
        break;
    }
    return result;
}

// Handles the monster remembered in targetActorId, whatever the cursor is over now; the pick is
// not used. It either keeps the target or sets targetActorId to 0, which frees the next call to
// take a new pick.
void CGameMode::TargetClick(int& result, const SPickRecord*, CGameActor& actor)
{
    const STargetContext c = TargetContext();
    const CMouse::ButtonState left = g_mouse.GetLBtn();
    const auto id = static_cast<std::uint32_t>(actor.m_gid);
    bool valid = c.friendSkill ? c.shift : !c.shift;
    if (c.actorSkillAimed) {
        SetCursorAction(kCursorAimOn);
    } else if (actor.m_objectType == 7) {
        SetCursorAction(kCursorPlain);
    } else if (c.property8 || c.flagA) {
        // Reached only when no actor skill is aimed and the object type is not 7, as the branches
        // above settle those cases first.
        if (g_clientState.IsOwnGuildId(actor.GetGuildId())) {
            valid = false;
            SetCursorAction(kCursorPlain);
        }
    } else {
        SetCursorAction(kCursorAttack);
    }
    result = 1;
    if (c.noShift) {
        valid = true;
    }
    if (RunCompanionHandlers(c, id, valid, true, false)) {
        return;
    }
    if (Pressed(left) && valid && !c.alt) {
        AttackRequestOn(c, targetActorId);
    } else if (attackRepeat == 0 && left == CMouse::BUTTON_RELEASED) {
        targetActorId = 0;
    }
    const bool moved = g_mouse.GetX() != prevMouseX || g_mouse.GetY() != prevMouseY;
    // Moving the mouse with no button down lets the target go, unless an attack is repeating.
    if (moved && attackRepeat == 0 && left == CMouse::BUTTON_NONE) {
        targetActorId = 0;
    }
    SetMouseOverObject(targetActorId);
    // Checked after the mouse-over object is set, so a dead target is still passed on in this call
    // and forgotten for the next.
    if (actor.m_actionKind == CRenderObject::kDeadActionKind) {
        targetActorId = 0;
    }
}

// Handles the player or companion remembered in pressedActorId. It judges the actor anew on each
// call, so pressing or releasing Shift over a resting mouse changes the cursor.
void CGameMode::ActorClick(int& result, const SPickRecord* pick, CGameActor& actor)
{
    const STargetContext c = TargetContext();
    const CMouse::ButtonState left = g_mouse.GetLBtn();
    const auto id = static_cast<std::uint32_t>(actor.m_gid);
    const bool alive = actor.m_actionKind != CRenderObject::kDeadActionKind;
    const bool valid = PlayerRule(c, id, &actor, pick, true);
    if (valid && alive) {
        SetCursorAction(c.actorSkillAimed ? kCursorAimOn : kCursorAttack);
        result = 1;
    } else {
        SetCursorAction(c.actorSkillAimed && alive ? kCursorAim : kCursorPlain);
    }
    // Alt commands need a living actor and no aimed actor skill; flag A allows them even on an
    // actor the rule refuses.
    if (RunCompanionHandlers(c, id, valid, (valid || c.flagA) && alive && !c.actorSkillAimed, false)) {
        return;
    }
    if (Pressed(left) && valid && !c.alt) {
        SendMsg(kSetAutoActionMsg, 1);
        lockedTargetId = id;
        walkOnHold = 0;
        if (c.keepAttacking) {
            RequestAttack(id, 0);
            // An aimed skill leaves attackRepeat as it was; only a plain attack starts repeating.
            if (!c.actorSkillAimed) {
                attackRepeat = 1;
            }
        } else {
            RequestAttack(id, 1);
            attackRepeat = 0;
        }
    }
    // Shift with the right button starts following this character. Both progress flags are cleared
    // so that nothing of an earlier follow carries over, and an overweight player does not start.
    if (Pressed(g_mouse.GetRBtn()) && c.shift) {
        if (IsOverweight90()) {
            return;
        }
        SendMsg(kSetAutoActionMsg, 1);
        followCharId = actor.CharId();
        followRequested = false;
        followLost = false;
        walkOnHold = 0;
    }
    // The actor stays remembered only while the mouse rests; any movement drops it, and the next
    // call starts from a fresh pick.
    if (g_mouse.GetX() == prevMouseX && g_mouse.GetY() == prevMouseY) {
        SetMouseOverObject(pressedActorId);
    } else {
        pressedActorId = 0;
        ClearMouseOverObject();
    }
}

// Attacks or aims a skill at an actor named by a window, with no pick at hand. A dead player does
// nothing. Unlike AttackRequestOn, it does not set lockedTargetId.
void CGameMode::RequestAttackFromWindow(std::uint32_t actorId)
{
    if (playerDead != 0) {
        return;
    }
    const STargetContext c = TargetContext();
    // A plain attack needs Shift here whatever the map; the flags below widen the choice for aimed
    // skills only.
    bool valid = c.shift;
    if (c.actorSkillAimed) {
        if (c.friendSkill || GuildFriendRule(c)) {
            valid = true;
        }
        // Flags C and D go before flag A: if either is set, party membership decides and the guild
        // is not looked at.
        if (c.flagC || c.flagD) {
            if (!g_clientState.IsPartyMember(static_cast<int>(actorId), true)) {
                valid = true;
            }
        } else if (c.flagA) {
            const CGameActor* actor = AnyActor(actorId);
            // An actor that is not in the world has no guild to read, so the answer so far stands.
            if (actor && !OwnOrAlliedGuild(*actor)) {
                valid = true;
            }
        }
    }
    if (actorId == static_cast<std::uint32_t>(g_clientState.m_accountId) && skillAimKind != 4) {
        return;
    }
    if (valid && Pressed(g_mouse.GetLBtn()) && !c.alt) {
        SendMsg(kSetAutoActionMsg, 1);
        walkOnHold = 0;
        RequestAttack(actorId, c.keepAttacking ? 0 : 1);
        attackRepeat = c.keepAttacking ? 1 : 0;
    }
}
