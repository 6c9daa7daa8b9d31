#pragma once

// A message effect that follows an actor (a mark over its head). The actor keeps its
// followers by object id and sets whether they show while it hides; the message-effect class
// implements it.
class IActorFollower {
public:
    virtual ~IActorFollower() = default;
    virtual void SetShown(bool shown) = 0;
    // The kind the owner message gave it (22: the running total of a multi-hit attack).
    virtual int MsgEffectKind() const = 0;
};
