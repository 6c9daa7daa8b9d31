/*
 * Holds the owning actor above the ground while a clip plays. Update rewrites the actor's height
 * directly, and Release is what sets it back; the destructor only frees the particle.
 */
#include "effect/classes/holvanecontroleffect.h"

#include "actor/actorhost.h"
#include "actor/gameactor.h"
#include "appbase/soundmgr.h"
#include "effect/classes/ez2strparticle.h"
#include "effect/effectmemorymgr.h"
#include "effect/effectsound.h"
#include "world/view.h"

#include <algorithm>

namespace {

constexpr float kHolvaneLiftStep = 0.5f;
// The particle's first work value holds the lift.
constexpr std::size_t kLift = 0;

// The owner while a game mode with a world exists; null otherwise.
CGameActor* LiftedOwner(std::int32_t ownerId)
{
    // An id that belongs to an object of another class also gives null.
    return HostWorld() ? dynamic_cast<CGameActor*>(GetActorById(ownerId)) : nullptr;
}

} // namespace

CHolvaneControlEffect::~CHolvaneControlEffect()
{
    FreeParticle(m_particle);
}

void CHolvaneControlEffect::Init()
{
    m_particle = AllocClipParticle(m_pos, "WL_TELEKINESIS_INTENSE.str", true);
    if (m_particle) {
        m_particle->m_fWork[kLift] = 0;
        CParticle::ResetCorners(m_particle->m_corners);
    }
}

float CHolvaneControlEffect::Lift() const
{
    return m_particle ? m_particle->m_fWork[kLift] : 0.0f;
}

void CHolvaneControlEffect::Update()
{
    if (!m_particle) {
        return;
    }
    if (CGameActor* owner = LiftedOwner(m_ownerId)) {
        float& lift = m_particle->m_fWork[kLift];
        // Lift is negative, so max stops it at the limit: from 0 it reaches -20 after 40 steps.
        lift = std::max(m_liftLimit, lift - kHolvaneLiftStep);
        // The height is rebuilt from the ground each step, so the lift does not add up and the
        // owner follows the terrain.
        owner->m_pos[1] = ActorGroundHeight(owner->m_pos[0], owner->m_pos[2], 0.0f) + lift;
        m_particle->Step(0, 0, 0);
        m_particle->m_pos = m_pos;
    }
    ++m_particle->m_age;
}

void CHolvaneControlEffect::Render()
{
    const CView* view = EffectView();
    if (m_particle && view) {
        m_particle->Render(view->ViewMatrix());
    }
}

void CHolvaneControlEffect::Release()
{
    if (CGameActor* owner = LiftedOwner(m_ownerId)) {
        owner->m_pos[1] = ActorGroundHeight(owner->m_pos[0], owner->m_pos[2], 0.0f);
        const auto player = GetPlayerPosition();
        EffectPlayWave({ "effect\\t_공격력.wav", m_pos[0] - player[0], 0, m_pos[2] - player[2], 250, 40, 1.0f });
    }
    FreeParticle(m_particle);
    // Keeps the destructor from handing the same particle back again.
    m_particle = nullptr;
}
