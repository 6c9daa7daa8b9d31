/*
 * Creates effects, arrows, corpses, NPC actors and the mouse pointer for the game mode. The
 * concrete classes come from function slots in ActorClassFactory and GameModeHooks, and an empty
 * slot gives null or false instead of an object. New world objects are moved into m_world, so the
 * raw pointers handed back own nothing, while MakeNpcActor leaves its actor with the caller. Start
 * values travel as messages that carry addresses of local variables. RestartActorStateEffects
 * stands apart and renews the aura and level effects of actors already in the world.
 */
#include "mode/game/gamemode.h"

#include "actor/actorclassfactory.h"
#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/characternpc.h"
#include "actor/gameactor.h"
#include "actor/mousepointer.h"
#include "actor/npc.h"
#include "appmode/modemsg.h"
#include "mode/game/actoreffectsteps.h"
#include "mode/game/actorstephooks.h"
#include "mode/game/gamemodehooks.h"
#include "state/clientstate.h"
#include "world/world.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The registry effect that brings a second one along.
constexpr int kPairedEffect = 539;
// Created together with effect 539 in LaunchEffectOnActor, with the same owner, position and
// target.
constexpr int kPairedSecondEffect = 980;

// The aura and level effects stop, and the job-state check starts them again.
void RestartStateEffects(CGameActor& actor)
{
    // The removal comes first, so the hook starts from an actor without an aura. With no
    // updateJobState hook the aura just stays removed.
    actor.RemoveAura();
    if (const SActorStepHooks& hooks = ActorStepHooks(); hooks.updateJobState) {
        hooks.updateJobState(actor);
    }
}

// The sprite name of a job in the client state's job table; empty for a job outside it.
std::string JobSpriteName(int job)
{
    const int index = CClientState::JobIndex(job);
    const std::vector<std::string>& names = g_clientState.m_jobSpriteNames;
    if (index < 0 || static_cast<std::size_t>(index) >= names.size()) {
        // MakeNpcActor finds no model extension in the empty name and so makes a plain CNpc.
        return {};
    }
    return names[static_cast<std::size_t>(index)];
}

// A new object of an actor class above this library, in the world; null without a world or
// while the class does not exist.
CRenderObject* AddClassObject(CWorld* world, const std::function<std::unique_ptr<CRenderObject>()>& make)
{
    // The world is tested before make is called, so no object is built that nobody could take
    // over.
    std::unique_ptr<CRenderObject> made = world && make ? make() : nullptr;
    // The cast holds because AddObject hands back the object it was given, which make produced as
    // a CRenderObject.
    return made ? static_cast<CRenderObject*>(world->AddObject(std::move(made))) : nullptr;
}

} // namespace

// Takes one of two routes: a registered effect is made by hook, any other is launched on the
// source and then told its target by message. An extra of -1 means no value is passed on. The
// result tells whether the effect was made.
bool CGameMode::LaunchEffectOnActor(int effectId, CGameActor* source, CGameActor* target, std::int32_t extra)
{
    if (!source || !target) {
        return false;
    }
    const SGameModeHooks& hooks = GameModeHooks();
    if (hooks.isRegisteredEffect && hooks.isRegisteredEffect(effectId)) {
        if (!hooks.createEffect) {
            return false;
        }
        const auto ownerId = static_cast<std::uint32_t>(source->m_gid);
        CEffect* effect = hooks.createEffect(ownerId, effectId, source->m_pos, target->m_gid, -1);
        // The level is set only on an effect that exists, and skipped without the hook.
        if (effect && extra != -1 && hooks.setEffectLevel) {
            hooks.setEffectLevel(*effect, extra);
        }
        // The second effect is made even if the first one failed. It gets no level, and the return
        // value reports the first alone.
        if (effectId == kPairedEffect) {
            hooks.createEffect(ownerId, kPairedSecondEffect, source->m_pos, target->m_gid, -1);
        }
        return effect != nullptr;
    }
    CGameObject* effect = LaunchActorEffect(*source, effectId);
    if (!effect) {
        return false;
    }
    // This record lives on the stack and the message carries its address, so it is valid only
    // until the function returns.
    const SEffectTargetRecord at { target->m_pos, {} };
    effect->SendMsg(source, AMSG_EFFECT_START, ToArg(&at), 0, 0, 0);
    if (extra != -1) {
        effect->SendMsg(source, AMSG_EFFECT_VALUE, extra, 0, 0, 0);
    }
    return true;
}

CGameObject* CGameMode::LaunchArrow(
    const std::array<float, 3>& from, std::uint32_t targetId, float delay, std::int32_t job)
{
    // A target id of 0 gives no arrow; LaunchArrowEffect is the form that flies between two fixed
    // points.
    CGameObject* arrow = targetId != 0 ? AddClassObject(m_world.get(), ActorClassFactory().newArrowEffect) : nullptr;
    if (!arrow) {
        return nullptr;
    }
    std::array<float, 3> start = from;
    // Both the start position and the delay are passed as addresses of locals here, while the
    // target id and job go by value.
    arrow->SendMsg(nullptr, AMSG_EFFECT_START, ToArg(start.data()), static_cast<std::intptr_t>(targetId),
        ToArg(&delay), job);
    return arrow;
}

CGameObject* CGameMode::LaunchArrowEffect(const std::array<float, 3>& from, const std::array<float, 3>& to, float delay)
{
    CGameObject* arrow = AddClassObject(m_world.get(), ActorClassFactory().newArrowEffect);
    if (!arrow) {
        return nullptr;
    }
    std::array<float, 3> start = from;
    std::array<float, 3> end = to;
    // This message carries both end points and no target id, unlike the start message of
    // LaunchArrow.
    arrow->SendMsg(nullptr, AMSG_EFFECT_OBJ_64, ToArg(start.data()), ToArg(end.data()), ToArg(&delay), 0);
    return arrow;
}

CGameObject* CGameMode::LaunchMandragoraAttack(std::uint32_t targetId, std::int32_t job, float delay)
{
    CGameObject* attack = AddClassObject(m_world.get(), ActorClassFactory().newMandraAttackEffect);
    if (!attack) {
        return nullptr;
    }
    // The target id comes first here, since this attack is given no start position. The argument
    // order therefore differs from the arrow's start message.
    attack->SendMsg(nullptr, AMSG_EFFECT_START, static_cast<std::intptr_t>(targetId), ToArg(&delay), job, 0);
    return attack;
}

CGameObject* CGameMode::MakeCorpse(const std::array<float, 3>& position, const std::string& actName,
    const std::string& sprName, std::int32_t action, std::int32_t motion, float facing)
{
    CRenderObject* corpse = AddClassObject(m_world.get(), ActorClassFactory().newCorpse);
    if (!corpse) {
        return nullptr;
    }
    corpse->m_pos = position;
    corpse->SetActName(actName);
    corpse->SetSprName(sprName);
    // Base and current action get the same value, so the corpse starts in the pose that action and
    // motion name.
    corpse->m_baseAction = action;
    corpse->m_curAction = action;
    corpse->m_curMotion = motion;
    corpse->m_dirAngle = facing;
    return corpse;
}

CGameObject* CGameMode::MakeGrannyCorpse(const std::array<float, 3>& position, float yaw, const std::string& modelName)
{
    const SActorClassFactory& factory = ActorClassFactory();
    // This factory takes arguments, so AddClassObject, which calls a function without any, cannot
    // serve here. The world is still checked before the object is made.
    if (!m_world || !factory.newGrannyCorpse) {
        return nullptr;
    }
    std::unique_ptr<CGameObject> corpse = factory.newGrannyCorpse(modelName, position, yaw);
    return corpse ? m_world->AddObject(std::move(corpse)) : nullptr;
}

CGameObject* CGameMode::MakeMousePointer()
{
    if (!m_world) {
        return nullptr;
    }
    CGameObject* pointer = m_world->AddObject(std::make_unique<CMousePointer>());
    // The id is kept instead of the pointer. SendToMousePointer looks it up each time, so a
    // pointer object gone from the world is simply not found.
    m_mousePointerId = pointer->ObjectId();
    return pointer;
}

std::intptr_t CGameMode::SendToMousePointer(int message, std::intptr_t value1, std::intptr_t value2)
{
    CGameObject* pointer = m_world && m_mousePointerId != 0 ? m_world->FindObject(m_mousePointerId) : nullptr;
    // A result of 0 can mean that there is no pointer object or that the object answered 0.
    return pointer ? pointer->SendMsg(nullptr, message, value1, value2, 0, 0) : 0;
}

std::unique_ptr<CGameActor> CGameMode::MakeNpcActor(int job)
{
    // Player jobs are settled first, so the sprite name table is never consulted for them.
    if (CClientState::IsPcJob(job)) {
        return std::make_unique<CCharacterNpc>();
    }
    const std::string spriteName = JobSpriteName(job);
    if (spriteName.find(".gr2") != std::string::npos) {
        const SActorClassFactory& factory = ActorClassFactory();
        // A 3D model without a factory gives null, not a CNpc, so callers have to check the
        // result.
        return factory.newGrannyActor ? factory.newGrannyActor(spriteName) : nullptr;
    }
    return std::make_unique<CNpc>();
}

void CGameMode::RestartActorStateEffects(int playerOnly)
{
    if (!m_world) {
        return;
    }
    // The cast also yields null for a world without a player. The player is refreshed whatever its
    // m_jobStatePending says.
    if (auto* player = dynamic_cast<CGameActor*>(m_world->Player())) {
        RestartStateEffects(*player);
    }
    if (playerOnly != 0) {
        return;
    }
    // A copy: the effects' messages may change the world's lists.
    const std::vector<CGameObject*> actors = m_world->Actors();
    for (CGameObject* object : actors) {
        auto* actor = dynamic_cast<CGameActor*>(object);
        // Actors from the list are restarted only while their job state is pending, unlike the
        // player above.
        if (actor && actor->m_jobStatePending != 0) {
            RestartStateEffects(*actor);
        }
    }
}
