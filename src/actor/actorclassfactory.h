#pragma once

#include "nlib/hookmembers.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CGameActor;
class CGameObject;
class CRenderObject;

// The actor classes that live above the actor code and that actors and the game mode make:
// the message effects that show damage digits and signs over a head, the projectiles, the
// corpses and the 3-D model actors. Set once at start-up by the code that builds them
// (SetActorClassFactory). An unset member means the class does not exist yet: nothing is made,
// and the creator answers null as for a failed allocation. None of the made objects is in the
// world yet; the caller appends it.
struct SActorClassFactory {
    // A new message effect; it follows an actor once told so.
    std::function<std::unique_ptr<CRenderObject>()> newMsgEffect;
    // A projectile flying from a start point to a target, started by its message 14 (target
    // id) or 64 (target point).
    std::function<std::unique_ptr<CRenderObject>()> newArrowEffect;
    // A one-shot attack sprite played on a target after a delay, started by its message 14.
    std::function<std::unique_ptr<CRenderObject>()> newMandraAttackEffect;
    // The last frame of a dead actor's death action, fading out; the creator sets its
    // position, resources, action, motion and facing.
    std::function<std::unique_ptr<CRenderObject>()> newCorpse;
    // The death animation of a 3-D model actor at a position, turned by a yaw.
    std::function<std::unique_ptr<CGameObject>(
        const std::string& modelName, const std::array<float, 3>& position, float yaw)>
        newGrannyCorpse;
    // A non-player actor drawn from a 3-D model file.
    std::function<std::unique_ptr<CGameActor>(const std::string& modelName)> newGrannyActor;
};

void SetActorClassFactory(SActorClassFactory factory);
const SActorClassFactory& ActorClassFactory();
// Every member of the record and whether it is set, in the record's order.
std::vector<SHookMemberState> ListActorClassFactory(const SActorClassFactory& hooks);
