/*
 * Carries one clip along a straight flight. Init computes the flight and fixes the clip's rotation
 * once; after the delay, each Update places the clip at the counter's point and advances its
 * animation.
 */
#include "effect/classes/clipshoteffect.h"

#include "effect/classes/ez2strparticle.h"
#include "effect/effecthost.h"
#include "effect/effectmemorymgr.h"
#include "world/view.h"

CClipShotEffect::CClipShotEffect(const char* clipName, float steps)
    : m_clipName(clipName)
    , m_steps(steps)
{
}

CClipShotEffect::~CClipShotEffect()
{
    CClipShotEffect::Release();
}

void CClipShotEffect::Init()
{
    m_particle = AllocClipParticle(m_pos, m_clipName, true, true);
    // Init clears the delay, so SetStartDelay has an effect only when called after it.
    m_startDelay = 0;
    m_counter = 0;
    m_flight = CStraightFlight(m_pos, m_targetPos, m_steps);
    m_pos = m_flight.Base();
    if (m_particle) {
        const IEffectHost* host = EffectHost();
        m_particle->m_clipRotation = ClipRotation(m_flight.HeadingDegrees(host ? host->ViewAngle() : 0.0f));
    }
}

void CClipShotEffect::Update()
{
    if (m_startDelay > 0) {
        m_startDelay -= CEZ2STRParticle::kStepMs;
        return;
    }
    if (m_particle) {
        m_pos = m_flight.PointAt(m_counter);
        m_particle->m_pos = m_pos;
        m_particle->Step(0, 0, 0);
    }
    // The counter advances even without a particle, so the flight still runs out and the shot
    // ends.
    ++m_counter;
}

bool CClipShotEffect::IsAlive()
{
    return m_targetId != 0 && m_flight.Covers(m_counter);
}

void CClipShotEffect::Render()
{
    const CView* view = EffectView();
    if (m_particle && view) {
        m_particle->Render(view->ViewMatrix());
    }
}

void CClipShotEffect::Release()
{
    FreeParticle(m_particle);
    m_particle = nullptr;
}
