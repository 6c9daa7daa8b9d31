/*
 * Launches a single beam primitive on frame 0 and ties its first part to a target actor. The three
 * public routines only choose a look; LaunchBeam does the work, asking TargetAid for the id and
 * the world for the actor. The far end is set from the actor's position at launch, and the id is
 * stored with the part.
 */
#include "effect/recipes/linkbeams.h"

#include "actor/actorhost.h"
#include "effect/effectmath.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/ringbands.h"
#include "effect/scripted/qeneffect.h"
#include "world/gameobject.h"
#include "world/world.h"

#include <string_view>

namespace {

// What differs between the beams; the fields are filled by position in the calls below.
struct SBeamLook {
    std::string_view texture;
    std::int16_t alpha;
    float radius;
    float farWidth;
};

// The target's account id: the exact one from the launch, else the float's whole number;
// 0 for none (a value of 0 or below).
std::uint32_t TargetAid(const CQenEffect& effect)
{
    if (effect.m_launchAid[1] != 0) {
        return effect.m_launchAid[1];
    }
    const int asInteger = WholeDegrees(effect.m_launchVec[1]);
    return asInteger > 0 ? std::uint32_t(asInteger) : 0;
}

void LaunchBeam(CQenEffect& effect, const SBeamLook& look)
{
    recipe::Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    CEffectPrim* prim = recipe::LaunchBandPrim(effect, 38, look.texture);
    if (!prim) {
        return;
    }
    recipe::LayersOff(*prim);
    SPrimPart& part = prim->m_part[0];
    part.state = 1;
    part.age = 0;
    part.alpha = look.alpha;
    part.param = 0;
    part.size = look.radius;
    part.params[4] = look.farWidth;
    part.quad.p[1] = effect.m_pos;
    part.params[0] = effect.m_launchVec[1];
    const std::uint32_t aid = TargetAid(effect);
    const CWorld* world = HostWorld();
    // Id 0 and a missing world both skip the lookup and count as no target.
    const CGameObject* target = aid != 0 && world ? world->GetAnyActorByAID(aid) : nullptr;
    if (!target) {
        // The part was switched on above, so it is switched off again here; the primitive itself
        // remains.
        part.state = 0;
        return;
    }
    prim->SetPartTargetId(0, aid);
    part.quad.p[3] = target->Position();
}

} // namespace

namespace recipe {

void LaunchLinkBeam(CQenEffect& effect)
{
    LaunchBeam(effect, { "effect\\alpha_center.tga", 0, 0.2f, 2.0f });
}

void LaunchWideLinkBeam(CQenEffect& effect)
{
    LaunchBeam(effect, { "effect\\alpha_center.tga", 0, 0.7f, 3.0f });
}

void LaunchCloudLink(CQenEffect& effect, std::uint8_t variant)
{
    LaunchBeam(effect, { "effect\\cloud11.tga", 45, 0.4f, variant == 2 ? 4.0f : 0 });
}

} // namespace recipe
