#pragma once

#include <cstdint>

class CWorld;

// The common last step of the packets that place an actor and of the option change: stores
// the actor's level, refreshes its job state, and makes its running state effects agree with
// the effect-state word. Only actors of the world's actor list are touched (never the own
// character); an actor that is not there is skipped.
void ApplyActorEffectState(
    CWorld& world, std::uint32_t actorId, std::uint32_t option, std::int32_t level, std::uint32_t effectState);
