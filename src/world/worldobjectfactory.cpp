#include "world/worldobjectfactory.h"

#include <utility>

namespace {

SWorldObjectFactory s_objectFactory;

} // namespace

void SetWorldObjectFactory(SWorldObjectFactory factory)
{
    s_objectFactory = std::move(factory);
}

const SWorldObjectFactory& WorldObjectFactory()
{
    return s_objectFactory;
}
