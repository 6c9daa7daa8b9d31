/*
 * Turns the server's action, chat, devotion, cast-cancel and delay packets into messages and hook
 * calls on the actors concerned. Three action packets with different layouts are read into one
 * common argument list, so a single method builds the attack record for all of them. Each method
 * looks its actor up by id first, and an absent actor ends or shortens the work. What an actor
 * does with a message is its own matter; this code decides who gets it, in which order, and what
 * reaches the chat window. Optional hooks are tested before they are called.
 */
#include "mode/game/gamemode.h"

#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/gameactor.h"
#include "appbase/clientinfo.h"
#include "gamedata/mannerwords.h"
#include "mode/game/actoreffectsteps.h"
#include "mode/game/actorstephooks.h"
#include "mode/game/gamemodehooks.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/packetview.h"
#include "platform/clock.h"
#include "state/clientstate.h"
#include "world/world.h"

#include <string>

namespace {

// This marker also fits the signed 16-bit damage of packet 0x008A, so one test serves all three
// layouts.
constexpr std::int32_t kIgnoredDamage = -30000;
constexpr std::int32_t kDefaultMotionMs = 1440;
constexpr int kPetTalkChance = 25;
constexpr int kPetTalkSituation = 1;
constexpr std::uint32_t kMonsterTalkColor = 0xFAFAFA;
constexpr std::uint32_t kChatRoomColor = 0x222222;
constexpr std::uint32_t kChatColor = 0xFFFFFF;
constexpr std::uint32_t kOperatorColor = 0x00FFFF;
constexpr std::uint32_t kOperatorColorService5 = 0xFFFF00;
constexpr std::uint32_t kOperatorColorService10 = 0x1D8DFF;
constexpr std::size_t kChatShortest = 9;
constexpr std::size_t kChatLongest = 369;
constexpr std::size_t kChatTextAt = 8;
constexpr int kDevotionEffect = 232;
constexpr int kDevotionSlots = 5;
constexpr int kCastEffect = 1114;

// The oldest id in the table has 16-bit damage at 22 and 27 and no flag byte, so 0 is passed for
// the flag.
void HandleAction008A(CGameMode& mode, const CPacketView& p)
{
    mode.OnRecvActorAction(
        p.U32(2), p.U32(6), p.U32(10), p.I32(14), p.I32(18), p.I16(22), 0, p.I16(24), p.U8(26), p.I16(27));
}

// Both damages are 32 bits wide here, so the count moves from 24 to 26, the action type to 28 and
// the second damage to 29.
void HandleAction02E1(CGameMode& mode, const CPacketView& p)
{
    mode.OnRecvActorAction(
        p.U32(2), p.U32(6), p.U32(10), p.I32(14), p.I32(18), p.I32(22), 0, p.I16(26), p.U8(28), p.I32(29));
}

// The flag byte at 26 pushes the count, the action type and the second damage one byte further
// than in 0x02E1.
void HandleAction08C8(CGameMode& mode, const CPacketView& p)
{
    mode.OnRecvActorAction(
        p.U32(2), p.U32(6), p.U32(10), p.I32(14), p.I32(18), p.I32(22), p.U8(26), p.I16(27), p.U8(29), p.I32(30));
}

const SGamePacketRow kActionRows[] = {
    { 0x008A, &HandleAction008A },
    { 0x02E1, &HandleAction02E1 },
    { 0x08C8, &HandleAction08C8 },
    { 0x008D, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvActorChat(p); } },
    { 0x01CF, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvDevotionLinks(p); } },
    { 0x01B9, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvCastCancel(p.U32(2)); } },
    { 0x01D2, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvActorDelay(p.U32(2), p.U32(6)); } },
};

std::uint32_t OperatorColor()
{
    switch (GetServiceType()) {
    case 5: return kOperatorColorService5;
    case 10: return kOperatorColorService10;
    default: return kOperatorColor;
    }
}

} // namespace

std::span<const SGamePacketRow> ActionPacketRows()
{
    return kActionRows;
}

void CGameMode::OnRecvActorAction(std::uint32_t sourceId, std::uint32_t targetId, std::uint32_t startTick,
    std::int32_t attackMotion, std::int32_t attackedMotion, std::int32_t damage, std::uint8_t flag, std::int16_t count,
    std::uint8_t actionType, std::int32_t secondDamage)
{
    // The whole action is dropped, not just its number: no talk and no message to the actor
    // follow.
    if (damage == kIgnoredDamage) {
        return;
    }
    // The record is a local passed by address, so a receiver that needs it after SendMsg returns
    // must copy it.
    SAttackRecord info;
    info.damage = damage;
    info.damage2 = secondDamage;
    info.actionType = actionType;
    info.targetGid = static_cast<std::int32_t>(targetId);
    info.startTick = startTick;
    info.hitCount = count;
    info.attackSpeed = attackMotion != 0 ? attackMotion : kDefaultMotionMs;
    // A missing target motion becomes 1440 ms, except when IsAttackType0Or4 accepts the action
    // type; then the 0 is kept. The attack motion above has no such exception.
    info.targetMotion
        = attackedMotion != 0 || CClientState::IsAttackType0Or4(actionType) ? attackedMotion : kDefaultMotionMs;
    info.blueNumber = flag != 0 ? 1 : 0;

    // The source can be a skill object instead of an actor, so the world is asked for one when the
    // first lookup fails.
    CGameObject* acting = LookTarget(sourceId);
    if (!acting && m_world) {
        acting = m_world->GetSkillByAID(sourceId);
    }
    if (!acting) {
        return;
    }
    auto* actor = dynamic_cast<CGameActor*>(acting);
    // Talk is tried only as an actor in action kind 0 turns to another target, not on each further
    // hit. It is tested before AMSG_ACTION goes out, while the actor's fields still describe the
    // time before this action.
    if (actor && actor->m_actionKind == 0 && actor->m_targetGid != info.targetGid
        && (actionType < 1 || actionType > 3)) {
        RunActionTalk(*actor, sourceId);
    }
    acting->SendMsg(nullptr, AMSG_ACTION, ToArg(&info), 0, 0, 0);
}

void CGameMode::RunActionTalk(CGameActor& actor, std::uint32_t sourceId)
{
    // For the own player the pet reacts, and only if it is in view; for any other actor the
    // monster talk is looked up.
    if (&actor == OwnPlayer()) {
        if (!OwnPetInView()) {
            return;
        }
        const SPetInfo& pet = g_clientState.m_petInfo;
        const int hunger = CClientState::GetPercentBand(pet.hunger);
        const int reaction = g_clientState.GetCubeTableValue(
            hunger, CClientState::GetPercentBandOf1000(pet.intimacy), kPetTalkSituation);
        // Remainders 0 to 24 pass and 25 to 99 do not, about one attempt in four. The talk code is
        // requested before the reaction.
        if (randomDraw() % 100 < kPetTalkChance) {
            RequestPetEmotion(g_clientState.GetPetTalkCode(pet.job, kPetTalkSituation, hunger));
            RequestPetEmotion(reaction);
        }
        return;
    }
    const std::string text
        = g_clientState.GetEnemyMonsterTalk(actor.GetDisplayJob(), 0, 0, static_cast<int>(sourceId));
    // No text for this job means neither a balloon nor a chat line.
    if (text.empty()) {
        return;
    }
    actor.SendMsg(nullptr, AMSG_CHAT_BALLOON, ToArg(text.c_str()), 0, 0, 0);
    // Hidden chat holds back only the chat line; the balloon above has already been sent.
    if (!g_clientState.ChatHidden()) {
        m_host.AddChatLineOfKind(text, kMonsterTalkColor, 0);
    }
}

void CGameMode::OnRecvActorChat(const CPacketView& packet)
{
    const std::uint32_t speakerId = packet.U32(4);
    // Blocked speakers are dropped before anything else, so their lines reach neither the balloon
    // nor the chat log.
    if (g_clientState.m_play.IsBlocked(speakerId)) {
        return;
    }
    const std::size_t length = packet.Bytes().size();
    // The text starts at 8, so these limits allow 1 to 361 bytes after the head.
    if (length < kChatShortest || length > kChatLongest) {
        return;
    }
    std::string text = packet.TrailingText(kChatTextAt, true);
    CGameActor* speaker = ViewedActor(speakerId);
    // Filtering changes the text itself, so the window, the balloon and the log below all get the
    // filtered words.
    if (speaker && speaker->m_companionKind == 0 && HasMannerWord(text)) {
        FilterMannerWords(text);
    }
    // While a chat room is open the line goes there alone, without a balloon.
    if (m_host.HasWindow(kChatRoomWnd)) {
        m_host.SendChatLine(kChatRoomLineMsg, text, kChatRoomColor, 0, {});
    } else {
        // Operator lines are shown even when chat is hidden; hiding applies to the other speakers.
        if (IsOperatorAid(speakerId)) {
            m_host.AddChatLineOfKind(text, OperatorColor(), kChatKind);
        } else if (!g_clientState.ChatHidden()) {
            m_host.AddChatLineOfKind(text, kChatColor, kChatKind);
        }
        if (speaker) {
            speaker->SendMsg(nullptr, AMSG_CHAT_BALLOON, ToArg(text.c_str()), 0, 0, 0);
        }
    }
    // Reached on both branches, so a line that hidden chat kept off the screen is still offered to
    // the log.
    WriteChatLogIfSaving(text);
}

void CGameMode::OnRecvDevotionLinks(const CPacketView& packet)
{
    if (g_clientState.m_isEffectOn == 0) {
        return;
    }
    const std::uint32_t sourceId = packet.U32(2);
    CGameActor* source = LookTarget(sourceId);
    if (!source) {
        return;
    }
    // One stop per possible link goes out before new links start, as the packet gives the full set
    // of targets and not a change to it.
    for (int i = 0; i < kDevotionSlots; ++i) {
        source->SendMsg(nullptr, AMSG_EFFECT_STOP, kDevotionEffect, 0, 0, 0);
    }
    for (int i = 0; i < kDevotionSlots; ++i) {
        // The five target ids lie at 6, 10, 14, 18 and 22; an id of 0 marks an unused slot.
        const std::uint32_t targetId = packet.U32(6 + 4 * static_cast<std::size_t>(i));
        if (targetId == 0) {
            continue;
        }
        if (CGameObject* effect = LaunchActorEffect(*source, kDevotionEffect)) {
            // The ids travel as floats and as integers. A float holds whole numbers exactly only
            // up to 16777216, so 16777217 would be rounded; the integer pair keeps such ids exact.
            const SEffectTargetRecord link { { static_cast<float>(sourceId), static_cast<float>(targetId), 0.0f },
                { sourceId, targetId, 0 } };
            effect->SendMsg(source, AMSG_EFFECT_START, ToArg(&link), 0, 0, 0);
        }
    }
}

void CGameMode::OnRecvCastCancel(std::uint32_t casterId)
{
    CGameActor* caster = LookTarget(casterId);
    if (!caster) {
        return;
    }
    caster->SendMsg(nullptr, AMSG_EFFECT_A_OFF, 0, 0, 0, 0);
    caster->SendMsg(nullptr, AMSG_EFFECT_B_OFF, 0, 0, 0, 0);
    caster->SendMsg(nullptr, AMSG_CAST_BAR_OFF, 0, 0, 0, 0);
    // The registry effect is removed only for other actors, not for the own player.
    if (caster != OwnPlayer()) {
        if (const auto& remove = GameModeHooks().removeRegistryEffect) {
            remove(casterId, kCastEffect);
        }
    }
    const auto& setAction = ActorStepHooks().setAction;
    // The action is reset only if the actor is still casting, so a cancel that arrives late does
    // not cut off a newer action.
    if (caster->m_actionKind == kCastingAction && setAction) {
        setAction(*caster, 0, 1);
    }
}

void CGameMode::OnRecvActorDelay(std::uint32_t id, std::uint32_t delayMs)
{
    // The timer is stored by id even when the actor cannot be found; only the hook call needs the
    // actor itself.
    g_clientState.SetActorTimer(static_cast<int>(id), static_cast<int>(delayMs));
    CGameActor* actor = LookTarget(id);
    const auto& setDelayEnd = ActorStepHooks().setDelayEnd;
    if (actor && setDelayEnd) {
        setDelayEnd(*actor, plat::Ms32(), delayMs);
    }
}
