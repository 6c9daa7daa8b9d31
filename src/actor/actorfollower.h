#pragma once

#include <cstdint>

// A message effect that follows an actor (a mark over its head). The actor keeps its
// followers by object id and sets whether they show while it hides; the message-effect class
// implements it.
class IActorFollower {
public:
    virtual ~IActorFollower() = default;
    virtual void SetShown(bool shown) = 0;
    // The kind the owner message gave it (22: the running total of a multi-hit attack).
    virtual int MsgEffectKind() const = 0;
    // The show value a message sprite is made with.
    virtual void SetSpriteValue(std::uint8_t value) = 0;
    // The extra value of the plain message sign (the miss mark's colour); the flag stored
    // after it is cleared.
    virtual void SetSignExtra(std::intptr_t value) = 0;
};
