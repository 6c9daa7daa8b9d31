#include "actor/actorclassfactory.h"

#include "actor/renderobject.h"

#include <utility>

namespace {

SActorClassFactory s_factory;

} // namespace

void SetActorClassFactory(SActorClassFactory factory)
{
    s_factory = std::move(factory);
}

const SActorClassFactory& ActorClassFactory()
{
    return s_factory;
}
