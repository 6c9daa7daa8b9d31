#pragma once

#include <functional>
#include <memory>

class CRenderObject;

// The actor classes that live above the actor code and that actors make themselves: the
// message effects that show damage digits over a head. Set once at start-up by the code that
// builds them (SetActorClassFactory). An unset member means the class does not exist yet:
// nothing is made.
struct SActorClassFactory {
    // A new message effect, not yet in the world; it follows an actor once told so.
    std::function<std::unique_ptr<CRenderObject>()> newMsgEffect;
};

void SetActorClassFactory(SActorClassFactory factory);
const SActorClassFactory& ActorClassFactory();
