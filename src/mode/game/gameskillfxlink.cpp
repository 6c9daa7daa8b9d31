/*
 * Lets skill effects act on the running game without holding on to it. The game mode is fetched
 * through a function pointer when a call needs it, and a mode without a world counts as none, in
 * which case queries give neutral values and actions do nothing. Two kinds of effect share the
 * FxHandle type: scripted effects travel as their address, registry effects as a serial that the
 * effect manager resolves. A handle must therefore go back only to the calls for its own kind.
 */
#include "mode/game/gameskillfxlink.h"

#include "actor/actorhost.h"
#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/gameactor.h"
#include "actor/qeneffectbase.h"
#include "appbase/soundmgr.h"
#include "appmode/modemsg.h"
#include "effect/effect.h"
#include "effect/effectlimits.h"
#include "effect/effectmgr.h"
#include "effect/effectsound.h"
#include "effect/scripted/scripteddurations.h"
#include "mode/game/gamemode.h"
#include "world/world.h"

#include <string>

namespace {

// Undoes the cast of LaunchScriptedEffect. The handle is a bare address with no lookup behind it,
// so it may be used only while the effect lives; 0 becomes null.
CQenEffectBase* ScriptedEffect(FxHandle effect)
{
    return reinterpret_cast<CQenEffectBase*>(effect);
}

std::array<float, 3> AsArray(const SFxPosition& at)
{
    return { at.x, at.y, at.z };
}

} // namespace

CGameSkillFxLink::CGameSkillFxLink(CGameMode* (*currentMode)())
    : m_currentMode(currentMode)
{
}

// Asked anew on each call, so a change of mode is noticed at once. Callers may use World() without
// a test of their own, because a mode lacking one is reported as null.
CGameMode* CGameSkillFxLink::Mode() const
{
    CGameMode* mode = m_currentMode ? m_currentMode() : nullptr;
    return mode && mode->World() ? mode : nullptr;
}

CGameActor* CGameSkillFxLink::Actor(int aid) const
{
    const CGameMode* mode = Mode();
    // Gives null without a mode; callers here that use the actor themselves test for it.
    return mode ? AsGameActor(mode->World()->GetAnyActorByAID(std::uint32_t(aid))) : nullptr;
}

FxHandle CGameSkillFxLink::LaunchScriptedEffect(int aid, int effectId)
{
    CGameActor* actor = Actor(aid);
    return actor ? reinterpret_cast<FxHandle>(actor->LaunchEffect(effectId)) : 0;
}

void CGameSkillFxLink::SendEffectPosition(FxHandle effect, const SFxPosition& position)
{
    if (CQenEffectBase* scripted = ScriptedEffect(effect)) {
        // The record lives on this stack frame and is passed by address, so it is good only for
        // the duration of SendMsg.
        SEffectTargetRecord record { AsArray(position), {} };
        scripted->SendMsg(nullptr, AMSG_EFFECT_START, ToArg(&record), 0, 0, 0);
    }
}

void CGameSkillFxLink::SendEffectCount(FxHandle effect, std::int64_t count)
{
    if (CQenEffectBase* scripted = ScriptedEffect(effect)) {
        // Where pointers have 32 bits, the count is cut to its low 32 bits.
        scripted->SendMsg(nullptr, AMSG_EFFECT_VALUE, std::intptr_t(count), 0, 0, 0);
    }
}

bool CGameSkillFxLink::ShowsScriptedEffect(int aid, int effectId)
{
    const CGameActor* actor = Actor(aid);
    return actor && actor->HasEffect(effectId);
}

int CGameSkillFxLink::ScriptedEffectFrames(int effectId)
{
    // The range is tested before the lookup; ids below 0 or from kScriptedEffectIdCount upwards
    // give -1.
    return effectId >= 0 && effectId < kScriptedEffectIdCount ? GetScriptedEffectDuration(effectId) : -1;
}

bool CGameSkillFxLink::IsRegisteredEffect(int effectId)
{
    return g_EffectMgr && g_EffectMgr->IsRegisteredEffect(effectId);
}

bool CGameSkillFxLink::OwnsRegistryEffect(int ownerAid, int effectId)
{
    return g_EffectMgr && g_EffectMgr->HasEffect(ownerAid, effectId);
}

FxHandle CGameSkillFxLink::CreateRegistryEffect(const SRegistryEffectRequest& request)
{
    if (!g_EffectMgr) {
        return 0;
    }
    const SFxPosition& at = request.position;
    const CEffect* effect = g_EffectMgr->CreateEffect(
        request.ownerAid, request.effectId, at.x, at.y, at.z, request.targetAid, request.parameter);
    // The serial is given out, not the address, so a later SetStartDelay can find out that the
    // effect has gone.
    return effect ? FxHandle(effect->m_serial) : 0;
}

void CGameSkillFxLink::SetStartDelay(FxHandle effect, int delayMs)
{
    // Resolve is asked for the live effect; without a manager or a match the delay is dropped.
    if (CEffect* made = g_EffectMgr ? g_EffectMgr->Resolve(std::uint64_t(effect)) : nullptr) {
        made->SetStartDelay(delayMs);
    }
}

bool CGameSkillFxLink::HasGameMode()
{
    return Mode() != nullptr;
}

int CGameSkillFxLink::OwnPlayerAid()
{
    const CGameMode* mode = Mode();
    const CGameObject* player = mode ? mode->World()->Player() : nullptr;
    return player ? int(player->ServerId()) : 0;
}

float CGameSkillFxLink::ViewAngleDegrees()
{
    const CGameMode* mode = Mode();
    return mode ? mode->GetViewAngle() : 0.0f;
}

void CGameSkillFxLink::WorldToCell(float x, float z, int& cellX, int& cellY)
{
    // Set first so that the caller reads cell 0, 0 and not stale values when there is no mode.
    cellX = 0;
    cellY = 0;
    if (const CGameMode* mode = Mode()) {
        mode->WorldToCell(x, z, cellX, cellY);
    }
}

SFxPosition CGameSkillFxLink::CellToWorld(int cellX, int cellY)
{
    SFxPosition at;
    if (const CGameMode* mode = Mode()) {
        // Only x and z are filled; the height is a separate question, answered by GroundHeight.
        mode->CellToWorld(cellX, cellY, at.x, at.z);
    }
    return at;
}

float CGameSkillFxLink::GroundHeight(float x, float z)
{
    return Mode() ? ActorGroundHeight(x, z, 0.0f) : 0.0f;
}

void CGameSkillFxLink::LaunchEffectOnActorPair(int effectId, int sourceAid, int targetAid)
{
    if (CGameMode* mode = Mode()) {
        // An id without an actor is handed on as null.
        mode->LaunchEffectOnActor(effectId, Actor(sourceAid), Actor(targetAid));
    }
}

void CGameSkillFxLink::LaunchDummyEffect(const SFxPosition& at, int effectId, int frames)
{
    // The actor host is asked for only while a mode with a world exists.
    IActorHost* host = Mode() ? ActorHost() : nullptr;
    if (host) {
        host->LaunchDummyEffect(AsArray(at), effectId, frames, 0);
    }
}

void CGameSkillFxLink::LaunchArrow(const SFxPosition& from, const SFxPosition& to, float speed)
{
    if (CGameMode* mode = Mode()) {
        mode->LaunchArrowEffect(AsArray(from), AsArray(to), speed);
    }
}

void CGameSkillFxLink::ShakeScreen()
{
    if (CGameMode* mode = Mode()) {
        mode->SendMsg(GMSG_VIEW_SHAKE);
    }
}

void CGameSkillFxLink::PlayWave(std::string_view fileName, const SFxPosition& at)
{
    // Needs no game mode, unlike the launches above.
    EffectPlayWave({ fileName, at.x, at.y, at.z, 250, 40, 1.0f });
}
