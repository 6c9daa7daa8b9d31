/*
 * Carries out the server's orders about effects on actors: starting and ending them, sphere
 * counts, bonds between two actors, coloured numbers and texts. A table row reads a packet's
 * fields at fixed offsets and calls one CGameMode handler, which looks the actor up by id and then
 * launches an effect or sends the actor a message. Effects live in two places, on the actor itself
 * and in a registry reached through the hooks of GameModeHooks by owner id and effect id, so code
 * that ends one must address the right place. A hook may be unset and is tested before it is
 * called.
 */
#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/gameactor.h"
#include "mode/game/actoreffectsteps.h"
#include "mode/game/actorstephooks.h"
#include "mode/game/emittersettings.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodehooks.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/ownpoints.h"
#include "mode/packets/packetguard.h"
#include "mode/packets/packetview.h"
#include "state/clientstate.h"
#include "state/optionbits.h"
#include "world/world.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// The actor id fills bytes 4 to 7, so the text begins at 8.
constexpr std::size_t kActorTextOffset = 8;
constexpr std::size_t kActorTextMax = 255;
constexpr int kEffectNumberKind = 114;
constexpr int kSphereEffect = 228;
// The same value goes into three colour channels: 64 is about a quarter of the 255 that ends the
// bond.
constexpr int kBondTint = 64;
constexpr int kBondEndTint = 255;
// Close to 28 hours, so in practice the state lasts until the packet that ends the bond replaces
// it with one of 1 ms.
constexpr std::uint32_t kBondLastingMs = 99999999;
constexpr std::int32_t kBondVarKey = 3;
constexpr int kSpecialLevelEffect = 568;
constexpr std::uint32_t kSmokedEffect = 1021;
constexpr int kSmokeEmitterEffect = 974;
// The smoke under effect 1021: thirty yellowish particles of one size at three times the usual
// speed, for 1250 steps.
constexpr SEmitterSettings kSmokeEmitter { .velocityMin = { -2.0f, 2.0f, -2.0f },
    .velocityMax = { 0.0f, -1.0f, 0.0f },
    .acceleration = { 0.0f, -7.5f, 0.0f },
    .spread = { -1.0f, 2.0f, -1.0f },
    .color = { 255, 255, 100, 100 },
    .rateMin = 20.0f,
    .rateMax = 100.0f,
    .sizeMin = 30.0f,
    .sizeMax = 30.0f,
    .lifeMin = 5.0f,
    .lifeMax = 10.0f,
    .srcBlend = 5,
    .destBlend = 2,
    .speed = 3.0f,
    .particleCount = 30,
    .textureName = "smoke2.bmp",
    .lifeLimitSteps = 1250 };
// Registry ends of an owner's effect of one id are bounded: an effect manager that still finds
// an effect it has queued for deletion cannot hold the handler.
constexpr int kRegistryEndRounds = 64;

// Ties an effect id to the colour of the number shown with it; an effect without a row shows no
// number.
struct SEffectColour {
    std::uint32_t effectId;
    std::uint32_t colour;
};

// Effects 331 and 332 also change the own hp and sp in OnRecvActorEffectValue; 657 and 658 share
// their colours but touch no total.
constexpr SEffectColour kEffectColours[] = { { 331, 0xFF00FF00 }, { 332, 0xFF0000FF }, { 657, 0xFF00FF00 },
    { 658, 0xFF0000FF }, { 659, 0xFFFF0000 }, { 660, 0xFFFF00FF }, { 661, 0xFF000000 }, { 662, 0xFFFFFFFF },
    { 663, 0xFFFFFF00 }, { 664, 0xFFFF55B1 } };

// Effect kinds 0..9 (kind 4 launches nothing).
constexpr int kKindEffects[] = { 371, 158, 155, 154, 0, 305, 306, 338, 337, 582 };
// The 0 in kKindEffects at this index only keeps the later kinds in step with their positions;
// this kind must be caught before the table is read.
constexpr std::uint32_t kFlagOnlyKind = 4;

// The effect-style flag's replacements.
constexpr std::pair<std::uint32_t, std::uint32_t> kStyledEffects[] = { { 90, 1162 }, { 92, 1163 }, { 95, 1161 } };

bool IsHiddenActor(const CGameActor& actor)
{
    const auto option = static_cast<std::uint32_t>(actor.m_option);
    return IsOptionBit1(option) || IsOptionBit2(option);
}

// The sphere effect of a display job for the older (0x01E1) and newer (0x01D0) packets.
int SphereEffectFor(int displayJob, bool newer)
{
    switch (displayJob) {
    case 4038:
        return 504;
    case 24:
    case 4228:
        return 629;
    case 4215:
    case 4229:
        // The newer packet gives these jobs the registry effects 1135 and 1225, while the older
        // one stays with effects held on the actor. For example, job 4229 gets 1135 from 0x01D0
        // but 629 from 0x01E1.
        return newer ? 1135 : 629;
    case 4240:
    case 4242:
        return newer ? 1225 : kSphereEffect;
    default:
        return kSphereEffect;
    }
}

// Must name each registry effect that SphereEffectFor can answer; one left out would be launched
// on the actor and ended there by OnRecvSpheresEx.
bool IsRegistrySphere(int effectId)
{
    return effectId == 1135 || effectId == 1225;
}

// Launches the effect and hands a launched one its count, in the one record a scripted effect's
// start message carries (the count as its first value, no actor ids).
void LaunchCounted(CGameActor& actor, int effectId, std::int16_t count)
{
    // The record is on the stack, so its address is good only until SendMsg returns.
    if (CGameObject* effect = LaunchActorEffect(actor, effectId)) {
        const SEffectTargetRecord record { { static_cast<float>(count), 0.0f, 0.0f }, {} };
        effect->SendMsg(nullptr, AMSG_EFFECT_START, ToArg(&record), 0, 0, 0);
    }
}

// Needs both hooks: without findEffect the loop could not tell when the last effect is gone.
void RemoveRegistryEffects(std::uint32_t ownerId, int effectId)
{
    const SGameModeHooks& hooks = GameModeHooks();
    if (!hooks.findEffect || !hooks.removeRegistryEffect) {
        return;
    }
    // The search runs again after each removal, so several effects of one id go in one call, up to
    // the limit of rounds.
    for (int round = 0; round < kRegistryEndRounds && hooks.findEffect(ownerId, effectId); ++round) {
        hooks.removeRegistryEffect(ownerId, effectId);
    }
}

void SetSphereCount(CEffect& effect, std::int16_t count)
{
    if (const auto& setCount = GameModeHooks().setEffectCount) {
        setCount(effect, count);
    }
}

void SetBondTint(CGameActor& actor, int tint)
{
    actor.SetColor(-1, tint, tint, tint);
}

// A text over an actor: at most 255 bytes; a packet without one does nothing.
void HandleActorText(CGameMode& mode, const CPacketView& packet)
{
    if (packet.Size() > kActorTextOffset) {
        std::string text = packet.TrailingText(kActorTextOffset, false);
        // The minimum lets resize only shorten: without it a text of 10 bytes would be padded with
        // zeros to 255.
        text.resize(std::min(text.size(), kActorTextMax));
        mode.OnRecvActorText(packet.U32(4), text);
    }
}

// Fields start at byte 2, after the packet id; the actor text is the exception, with its actor id
// at byte 4.
const SGamePacketRow kActorEffectRows[] = {
    { 0x0B0D, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvRemoveEffect(packet.U32(2), packet.U32(6));
      }> },
    { 0x019B, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvActorEffectKind(packet.U32(2), packet.U32(6));
      }> },
    { 0x01F3, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvActorEffect(packet.U32(2), packet.U32(6));
      }> },
    { 0x0284, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvActorEffectValue(packet.U32(2), packet.U32(6), packet.I32(10));
      }> },
    { 0x01EA, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvActorEffect347(packet.U32(2)); }> },
    { 0x0440, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvSpheres228(packet.U32(2), packet.I16(6), packet.U16(8));
      }> },
    { 0x01E1, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvSpheres(packet.U32(2), packet.I16(6));
      }> },
    { 0x01D0, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvSpheresEx(packet.U32(2), packet.I16(6));
      }> },
    { 0x01D1, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          // Any nonzero word switches the bond on.
          mode.OnRecvActorBond(packet.U32(2), packet.U32(6), packet.U32(10) != 0);
      }> },
    { 0x08D2, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvActorMessage144(packet.U32(2), packet.I16(6), packet.I16(8));
      }> },
    { 0x08CF, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvKindSpheres(packet.U32(2), packet.I16(6), packet.I16(8));
      }> },
    { 0x08B3, WholeOnly<&HandleActorText> },
    { 0x0AB8, WholeOnly<[](CGameMode& mode, const CPacketView&) { mode.OnRecvOwnMessage149(); }> },
};

} // namespace

std::span<const SGamePacketRow> ActorEffectPacketRows()
{
    return kActorEffectRows;
}

// Tries the registry first, with the actor as owner, and falls back to an effect on the actor both
// when the hook is unset and when it creates nothing.
void CGameMode::CreateOrLaunchActorEffect(CGameActor& actor, int effectId)
{
    const SGameModeHooks& hooks = GameModeHooks();
    if (hooks.createEffect && hooks.createEffect(static_cast<std::uint32_t>(actor.m_gid), effectId, actor.m_pos, -1, -1)) {
        return;
    }
    LaunchActorEffect(actor, effectId);
}

// CreateOrLaunchActorEffect may have used either place, so both are cleared. The registry is
// cleared even when the actor is not found, since its entries are kept by id.
void CGameMode::OnRecvRemoveEffect(std::uint32_t actorId, std::uint32_t effectId)
{
    const auto id = static_cast<int>(effectId);
    if (CGameActor* actor = AnyActor(actorId)) {
        EndAllActorEffects(*actor, id);
    }
    RemoveRegistryEffects(actorId, id);
}

void CGameMode::OnRecvActorEffectKind(std::uint32_t actorId, std::uint32_t kind)
{
    auto* actor = m_world ? dynamic_cast<CGameActor*>(m_world->GetGameActorByAID(actorId)) : nullptr;
    // The kind comes from the packet and indexes the table: 3 launches 154, 9 launches 582, and 10
    // or more is dropped. As it is unsigned, this one comparison covers the whole range.
    if (!actor || kind >= std::size(kKindEffects)) {
        return;
    }
    if (kind == kFlagOnlyKind) {
        effectKind4Seen = 1;
    } else {
        LaunchActorEffect(*actor, kKindEffects[kind]);
    }
}

void CGameMode::OnRecvActorEffect(std::uint32_t actorId, std::uint32_t effectId)
{
    CGameActor* actor = AnyActor(actorId);
    if (!actor) {
        return;
    }
    const SGameModeHooks& hooks = GameModeHooks();
    if (effectId == kSmokedEffect && hooks.createEffect) {
        // The smoke under the effect has no owner, so it stays where the actor stood.
        if (CEffect* smoke = hooks.createEffect(0, kSmokeEmitterEffect, actor->m_pos, -1, -1)) {
            if (hooks.setSmokeEmitter) {
                hooks.setSmokeEmitter(*smoke, kSmokeEmitter);
            }
        }
    }
    // A copy, because the test for effect 568 below needs the number the packet carried, not its
    // replacement. With the option on, 90 is shown as 1162.
    std::uint32_t shown = effectId;
    if (g_clientState.IsMinimalEffectOn()) {
        for (const auto& [from, to] : kStyledEffects) {
            if (shown == from) {
                shown = to;
                break;
            }
        }
    }
    CreateOrLaunchActorEffect(*actor, static_cast<int>(shown));
    if (effectId == kSpecialLevelEffect && CClientState::IsJob6001To6016(actor->GetDisplayJob())) {
        // The level goes up before updateJobState runs, so the hook sees the new one.
        ++actor->m_level;
        actor->RemoveAura();
        if (const SActorStepHooks& steps = ActorStepHooks(); steps.updateJobState) {
            steps.updateJobState(*actor);
        }
    }
}

// For the own actor, effect 331 with value 50 passes 50 to AddOwnPoints for the hp, shows 50 in
// 0xFF00FF00 and then starts the effect. For another actor the first step is left out. If the
// actor is not found, the own totals stay as they are too.
void CGameMode::OnRecvActorEffectValue(std::uint32_t actorId, std::uint32_t effectId, std::int32_t value)
{
    CGameActor* actor = AnyActor(actorId);
    if (!actor) {
        return;
    }
    if (actorId == static_cast<std::uint32_t>(g_clientState.m_accountId) && (effectId == 331 || effectId == 332)) {
        // A reference, so that AddOwnPoints works on the stored total itself and not on a copy.
        int& counter = effectId == 331 ? g_clientState.m_own.m_hp : g_clientState.m_own.m_sp;
        if (AddOwnPoints(counter, value)) {
            g_clientState.OnHpSpChanged();
        }
    }
    for (const SEffectColour& row : kEffectColours) {
        if (row.effectId == effectId) {
            actor->SendMsg(nullptr, AMSG_DAMAGE_NUMBER, value, row.colour, kEffectNumberKind, 0);
            break;
        }
    }
    CreateOrLaunchActorEffect(*actor, static_cast<int>(effectId));
}

void CGameMode::OnRecvActorEffect347(std::uint32_t actorId)
{
    if (g_clientState.m_isEffectOn == 0 || actorId == 0) {
        return;
    }
    if (CGameActor* actor = AnyActor(actorId)) {
        LaunchActorEffect(*actor, 347);
    }
}

void CGameMode::OnRecvSpheres228(std::uint32_t actorId, std::int16_t count, std::uint16_t mode)
{
    if (g_clientState.m_isEffectOn == 0) {
        return;
    }
    CGameActor* actor = AnyActor(actorId);
    if (!actor) {
        return;
    }
    if (IsHiddenActor(*actor)) {
        EndOneActorEffect(*actor, kSphereEffect);
    }
    // Mode 0 restarts the spheres with the new count, mode 1 starts them only if none are running,
    // and another mode starts nothing.
    if (mode == 0) {
        EndOneActorEffect(*actor, kSphereEffect);
    } else if (mode != 1 || IsEffectRunning(*actor, kSphereEffect)) {
        return;
    }
    LaunchCounted(*actor, kSphereEffect, count);
}

// Spheres already running are left alone, so a packet with another count changes nothing until
// they end.
void CGameMode::OnRecvSpheres(std::uint32_t actorId, std::int16_t count)
{
    if (g_clientState.m_isEffectOn == 0) {
        return;
    }
    CGameActor* actor = AnyActor(actorId);
    if (!actor) {
        return;
    }
    const int sphere = SphereEffectFor(actor->GetDisplayJob(), false);
    if (IsHiddenActor(*actor)) {
        EndOneActorEffect(*actor, sphere);
        return;
    }
    if (IsEffectRunning(*actor, sphere) || actorId == 0) {
        return;
    }
    LaunchCounted(*actor, sphere, count);
}

// Ends the old spheres and makes new ones with the new count, except for effect 1225: that one is
// kept and only has its count set. The sphere comes from the actor's present display job, so that
// is also the only effect ended here.
void CGameMode::OnRecvSpheresEx(std::uint32_t actorId, std::int16_t count)
{
    CGameActor* actor = AnyActor(actorId);
    if (!actor) {
        return;
    }
    const int sphere = SphereEffectFor(actor->GetDisplayJob(), true);
    const auto ownerId = static_cast<std::uint32_t>(actor->m_gid);
    const SGameModeHooks& hooks = GameModeHooks();
    const auto removeRegistry = [&] {
        if (hooks.removeRegistryEffect) {
            hooks.removeRegistryEffect(ownerId, sphere);
        }
    };
    // Effect 1225 has no branch here on purpose: it must survive to be found again below.
    if (!IsRegistrySphere(sphere)) {
        EndOneActorEffect(*actor, sphere);
    } else if (sphere == 1135) {
        removeRegistry();
    }
    // Actor id 0 gets only the ending above, never new spheres.
    if (actorId == 0) {
        return;
    }
    if (IsHiddenActor(*actor)) {
        // Effect 1225 is still running at this point and must go when its owner is hidden.
        if (IsRegistrySphere(sphere)) {
            removeRegistry();
        } else {
            EndOneActorEffect(*actor, sphere);
        }
        return;
    }
    if (!IsRegistrySphere(sphere)) {
        LaunchCounted(*actor, sphere, count);
        return;
    }
    // Only 1225 is looked up. Effect 1135 was just removed, and a manager that still finds effects
    // queued for deletion could hand back the dying one.
    CEffect* effect = sphere == 1225 && hooks.findEffect ? hooks.findEffect(ownerId, sphere) : nullptr;
    if (!effect && hooks.createEffect) {
        effect = hooks.createEffect(ownerId, sphere, sphere == 1225 ? std::array<float, 3> {} : actor->m_pos, -1, -1);
    }
    // Still null when the hook is unset or created nothing; the count is then dropped.
    if (effect) {
        SetSphereCount(*effect, count);
    }
}

// The two actors have different parts: the first gets the process state, the second has its motion
// held, and both are tinted and marked under kBondVarKey. What is set here for the start must be
// undone below for the end.
void CGameMode::OnRecvActorBond(std::uint32_t firstId, std::uint32_t secondId, bool on)
{
    CGameActor* first = AnyActor(firstId);
    CGameActor* second = AnyActor(secondId);
    if (on) {
        // A bond starts only with both actors present, so that neither is left half bound.
        if (!first || !second) {
            return;
        }
        first->SetProcessState(96, 4, 4, 96, 4, true, kBondLastingMs, false);
        first->m_tintLocked = 1;
        SetBondTint(*first, kBondTint);
        first->m_instantVar.SetValue(kBondVarKey, 1);
        second->m_instantVar.SetValue(kBondVarKey, 1);
        second->m_motionHeld = 1;
        second->m_tintLocked = 1;
        SetBondTint(*second, kBondTint);
        return;
    }
    // Each actor is released on its own, so one whose partner is no longer found still gets free.
    if (first) {
        // The arguments match those at the start except for the time: 1 ms lets the long state run
        // out almost at once.
        first->SetProcessState(96, 4, 4, 96, 4, true, 1, false);
        first->m_tintLocked = 0;
        SetBondTint(*first, kBondEndTint);
        first->m_instantVar.SetValue(kBondVarKey, 0);
    }
    if (second) {
        second->m_motionHeld = 0;
        second->m_tintLocked = 0;
        SetBondTint(*second, kBondEndTint);
        second->m_instantVar.SetValue(kBondVarKey, 0);
    }
}

void CGameMode::OnRecvActorMessage144(std::uint32_t actorId, std::int16_t value1, std::int16_t value2)
{
    if (CGameActor* actor = AnyActor(actorId)) {
        actor->SendMsg(nullptr, AMSG_KNOCKBACK, value1, value2, 0, 0);
    }
}

void CGameMode::OnRecvKindSpheres(std::uint32_t actorId, std::int16_t kind, std::int16_t count)
{
    // The actor handles its own count here; no effect is launched or ended by this handler.
    if (CGameActor* actor = AnyActor(actorId)) {
        actor->SetSpheres(kind, count);
    }
}

void CGameMode::OnRecvActorText(std::uint32_t actorId, const std::string& text)
{
    if (CGameActor* actor = AnyActor(actorId)) {
        // The message carries a pointer into the caller's string, valid only for the duration of
        // the call.
        actor->SendMsg(nullptr, AMSG_CHAT_BALLOON, ToArg(text.c_str()), 0, 0, 0);
    }
}

void CGameMode::OnRecvOwnMessage149()
{
    if (CGameActor* player = OwnPlayer()) {
        player->SendMsg(nullptr, AMSG_OWN_149, 0, 0, 0, 0);
    }
}
