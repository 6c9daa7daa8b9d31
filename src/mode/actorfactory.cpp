#include "mode/actorfactory.h"

#include "actor/gameactor.h"

#include <utility>

namespace {

SActorFactory s_factory;

} // namespace

void SetActorFactory(SActorFactory factory)
{
    s_factory = std::move(factory);
}

const SActorFactory& ActorFactory()
{
    return s_factory;
}
