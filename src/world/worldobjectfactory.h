#pragma once

#include "nlib/hookmembers.h"

#include <functional>
#include <memory>
#include <vector>

class CGameObject;
struct SWorldEffect;
struct SWorldSound;

// How the world makes the objects whose classes live above it: the own player and the effect
// and sound emitters of the world file (each given its entry, as the emitter reads it itself).
// Set once at start-up by the actor code (SetWorldObjectFactory). An unset member makes
// nothing: the world then has no player, or the emitter is left out.
struct SWorldObjectFactory {
    std::function<std::unique_ptr<CGameObject>()> createPlayer;
    std::function<std::unique_ptr<CGameObject>(const SWorldEffect&)> createEffectEmitter;
    std::function<std::unique_ptr<CGameObject>(const SWorldSound&)> createSoundEmitter;
};

void SetWorldObjectFactory(SWorldObjectFactory factory);
const SWorldObjectFactory& WorldObjectFactory();
// Every member of the record and whether it is set, in the record's order.
std::vector<SHookMemberState> ListWorldObjectFactory(const SWorldObjectFactory& hooks);
