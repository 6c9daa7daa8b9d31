#pragma once

// A message effect that follows an actor (a mark over its head). The actor keeps its
// followers by object id and sets whether they show while it hides; the message-effect class
// implements it.
class IActorFollower {
public:
    virtual ~IActorFollower() = default;
    virtual void SetShown(bool shown) = 0;
};
