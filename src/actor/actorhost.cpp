/*
 * Stores the pointer to the game mode's host without owning it, and answers world, ground height
 * and distance questions that also hold when no host is set.
 */
#include "actor/actorhost.h"

#include "resource/3dattr.h"
#include "world/world.h"

#include <cmath>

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

std::array<float, 2> PointAtCellDistance(float targetX, float targetZ, float originX, float originZ, int distance)
{
    constexpr float kUnitsPerCell = 5.0f;
    const float dx = targetX - originX;
    const float dz = targetZ - originZ;
    const float length = std::hypot(dx, dz);
    // Guards the division below when target and origin coincide.
    if (length <= 0.0f) {
        return { originX, originZ };
    }
    // From (0, 0) toward (30, 40) at distance 2, the length is 50 and the scale 0.2, giving (6,
    // 8).
    const float scale = static_cast<float>(distance) * kUnitsPerCell / length;
    return { originX + dx * scale, originZ + dz * scale };
}
