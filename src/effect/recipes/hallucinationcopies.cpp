/*
 * Leaves a trail of copies whose spacing halves as it nears the master. The spawn point lives in
 * the effect's launch vector, so it carries over from call to call and must be set before the
 * first one.
 */
#include "effect/recipes/hallucinationcopies.h"

#include "actor/actorhost.h"
#include "actor/hallupc.h"
#include "effect/recipes/recipesteps.h"
#include "effect/scripted/qeneffect.h"
#include "world/world.h"

#include <cmath>
#include <memory>

namespace {

constexpr int kCopyPeriod = 5;
// Closer than this the direction to the master is undefined: the spawn point stays.
constexpr float kMinSpawnDistance = 1e-4f;

} // namespace

namespace recipe {

void SpawnHallucinationClones(CQenEffect& effect)
{
    CAbleToMakeEffect* master = effect.Master();
    if (!master) {
        return;
    }
    std::array<float, 3> toMaster {};
    float lengthSquared = 0;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        toMaster[axis] = master->m_pos[axis] - effect.m_launchVec[axis];
        lengthSquared += toMaster[axis] * toMaster[axis];
    }
    const float length = std::sqrt(lengthSquared);
    TintMaster(effect, 200, 200, 0);
    if (effect.m_frameCount % kCopyPeriod != 0) {
        return;
    }
    CWorld* world = HostWorld();
    // A master of another type fails the cast and gets no copy, but the spawn point still moves.
    if (const auto* pc = dynamic_cast<const CPc*>(master); pc && world) {
        auto copy = std::make_unique<CHalluPC>(*pc);
        copy->m_pos = effect.m_launchVec;
        copy->SendMsg(&effect, 0, 200, 200, 0, 0);
        // The copy must be placed and sent its message before this line, since ownership passes to
        // the world here.
        world->AddObject(std::move(copy));
    }
    if (length < kMinSpawnDistance) {
        return;
    }
    for (std::size_t axis = 0; axis < 3; ++axis) {
        // The factors reduce to half the distance: from 8 units away the gaps are 8, 4, 2, 1.
        effect.m_launchVec[axis] += toMaster[axis] / length * (length / 2);
    }
}

} // namespace recipe
