#include "actor/actorhost.h"

#include "resource/3dattr.h"
#include "world/world.h"

namespace {

IActorHost* s_host = nullptr;

} // namespace

void SetActorHost(IActorHost* host)
{
    s_host = host;
}

IActorHost* ActorHost()
{
    return s_host;
}

CWorld* HostWorld()
{
    IActorHost* host = ActorHost();
    return host ? host->World() : nullptr;
}

float ActorGroundHeight(float x, float z, float fallback)
{
    const CWorld* world = s_host ? s_host->World() : nullptr;
    const C3dAttr* attr = world ? world->Attr() : nullptr;
    return attr ? attr->GetHeight(x, z) : fallback;
}
