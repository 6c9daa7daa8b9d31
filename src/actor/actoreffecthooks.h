#pragma once

#include "nlib/hookmembers.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CEffect;
class CGameActor;
class CQenEffectBase;

// What the actors need of the effect code, which sits above them: making scripted effects
// and their duration table, and the registry effects that the effect manager makes by id for
// an owner's server id. Set once at start-up by the effect code (SetActorEffectHooks). An
// unset member means that kind of effect does not exist: no scripted effect is made (launches
// give null), no id is registered, nothing is found and nothing is made.
struct SActorEffectHooks {
    // A new, unattached scripted effect of an id (0..60000); null when none can be made.
    std::function<std::unique_ptr<CQenEffectBase>(int effectId)> createScripted;
    // The duration, in steps, of a scripted effect id.
    std::function<int(int effectId)> scriptedDuration;

    // Registry effects.
    std::function<bool(int effectId)> isRegisteredEffect;
    // A new registry effect of an id for an owner at a position; null when none was made. With
    // reuseExisting the owner's effect of that id is handed back when it has one.
    std::function<CEffect*(
        std::uint32_t ownerGid, int effectId, const std::array<float, 3>& position, bool reuseExisting)>
        createEffect;
    std::function<void(std::uint32_t ownerGid, int effectId)> removeEffectById;
    std::function<bool(std::uint32_t ownerGid, int effectId)> hasEffect;
    std::function<void(CEffect* effect)> removeEffect;
    // Queues the effect for deletion only when it has ended (its own life test); a live one goes
    // on and ends by its own rule. Null is ignored.
    std::function<void(CEffect* effect)> checkAlive;
    std::function<void(CEffect* effect, int count)> setCount;
    std::function<void(CEffect* effect, const std::array<float, 3>& position)> setPosition;
    // Turns an effect about the vertical axis.
    std::function<void(CEffect* effect, float degrees)> setRotation;
    // Where along its path an effect starts (0..1).
    std::function<void(CEffect* effect, float start)> setStartPosition;
    // The level-99 aura of an actor on or off, with the status value.
    std::function<void(CGameActor& actor, bool on, std::int64_t value)> createLevel99Aura;
    // The owner's first registry effect of an id; null when it has none.
    std::function<CEffect*(std::uint32_t ownerGid, int effectId)> findEffect;
    // The owner's first effect of ids 1262 to 1265 that is a tetra-ball effect, its ball count,
    // putting a ball of an element id into a slot or taking the slot's ball out, and moving the
    // first ball of a new effect (in slot 0) into its slot.
    std::function<CEffect*(std::uint32_t ownerGid)> findTetraBall;
    std::function<int(CEffect* effect)> tetraBallCount;
    std::function<void(CEffect* effect, int slot, int elementId)> addTetraBall;
    std::function<void(CEffect* effect, int slot)> removeTetraBall;
    std::function<void(CEffect* effect, int slot)> moveTetraBallToSlot;

    // Ground skill units.
    // A new registry effect as createEffect, with the parameter the effect reads (a size, a
    // level); null when none was made.
    std::function<CEffect*(std::uint32_t ownerGid, int effectId, const std::array<float, 3>& position, int parameter)>
        createEffectWithParam;
    // The frames a scripted effect runs in all, and setting them (an effect kept alive).
    std::function<int(CQenEffectBase& effect)> effectDuration;
    std::function<void(CQenEffectBase& effect, int frames)> setEffectDuration;
    // The colour components (0..255) a scripted effect tints its sprites with.
    std::function<void(CQenEffectBase& effect, int red, int green, int blue)> setEffectColor;
};

void SetActorEffectHooks(SActorEffectHooks hooks);
const SActorEffectHooks& ActorEffectHooks();
// Every member of the record and whether it is set, in the record's order.
std::vector<SHookMemberState> ListActorEffectHooks(const SActorEffectHooks& hooks);
