#pragma once

#include <functional>
#include <memory>

class CGameActor;

// How the appearance packets make the actors whose classes live with the actor code: a player
// character, or the actor for a non-player job (which picks its own class by the job). Set once
// at start-up by the actor code (SetActorFactory). An unset member makes nothing, and the
// packet then adds no actor. Main thread only.
struct SActorFactory {
    std::function<std::unique_ptr<CGameActor>()> createPc;
    std::function<std::unique_ptr<CGameActor>(int job)> createNpc;
};

void SetActorFactory(SActorFactory factory);
const SActorFactory& ActorFactory();
