#include "actor/actorhost.h"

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
