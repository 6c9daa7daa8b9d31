#pragma once

#include "state/actorview.h"

class CGameObject;

// The values of a world object that the client state reads, copied now: the ones every object
// has, and those of an actor when it is one (the others stay 0).
SActorView ActorViewOf(const CGameObject& object);
