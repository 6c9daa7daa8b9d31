#pragma once

#include "actor/gameactor.h"

// An actor whose step does nothing, for tests that need real actors in a world.
class StandingActor final : public CGameActor {
public:
    bool OnProcess() override { return true; }
};
