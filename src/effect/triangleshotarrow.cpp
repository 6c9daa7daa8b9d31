/*
 * Flies a looping arrow clip in a straight line from the effect's position to its target. Init
 * works out the step vector, the last counter value and the clip's rotation; each Update after the
 * delay places the particle from the counter, and IsAlive compares that counter with the limit.
 * Init clears the start delay, so SetStartDelay has to come after it.
 */
#include "effect/triangleshotarrow.h"

#include "effect/effecthost.h"
#include "effect/effectmemorymgr.h"
#include "effect/ez2strparticle.h"
#include "world/view.h"

#include <cmath>

namespace {

constexpr float kArrowPi = 3.141592f;
constexpr float kArrowShortShot = 40.0f;
constexpr float kArrowLead = 4.0f;
constexpr int kArrowStepMs = 16;

} // namespace

CTriangleShotArrow::~CTriangleShotArrow()
{
    CTriangleShotArrow::Release();
}

void CTriangleShotArrow::Init()
{
    m_current = m_pos;
    m_particle = AllocClipParticle(
        m_pos, "new_triangleshot\\new_triangleshot_arrow\\new_triangleshot_arrow.str", true, true);
    m_speedFactor = 1.0f;
    m_startDelay = 0;
    m_current[1] -= 10;
    m_targetPos[1] -= 10;
    m_counter = 0;
    std::array<float, 3> toTarget {};
    for (std::size_t axis = 0; axis < 3; ++axis) {
        toTarget[axis] = m_targetPos[axis] - m_current[axis];
        m_step[axis] = toTarget[axis] * 0.125f;
    }
    const float length
        = std::sqrt(toTarget[0] * toTarget[0] + toTarget[1] * toTarget[1] + toTarget[2] * toTarget[2]);
    m_lastFrame = 8.0f;
    if (length > 0 && std::isfinite(length)) {
        if (length < kArrowShortShot) {
            // Short shots take fewer steps of 5 units: at length 20 the factor is 2, the step
            // grows from 2.5 to 5 and the last counter value falls from 8 to 4.
            m_speedFactor = kArrowShortShot / length;
            for (float& value : m_step) {
                value *= m_speedFactor;
            }
        }
        m_lastFrame = 8.0f / m_speedFactor;
        for (std::size_t axis = 0; axis < 3; ++axis) {
            // The start moves 4 units along the flight, and since the steps still cover the whole
            // distance, the arrow ends 4 units past the target.
            m_current[axis] += kArrowLead * toTarget[axis] / length;
        }
    } else {
        // A target on the start point: no direction, so the arrow shows one step where it is.
        m_step = {};
        m_lastFrame = 0;
    }
    m_base = m_current;
    m_pos = m_current;
    if (m_particle) {
        const IEffectHost* host = EffectHost();
        float angle = std::atan2(m_targetPos[2] - m_current[2], m_targetPos[0] - m_current[0]) * 180.0f / kArrowPi
            + (host ? host->ViewAngle() : 0.0f);
        if (angle < 0) {
            angle += 360;
        }
        // The clip turns the other way round from the measured angle: 90 becomes 270.
        m_particle->m_clipRotation = 360 - angle;
    }
}

void CTriangleShotArrow::Update()
{
    if (m_startDelay > 0) {
        m_startDelay -= kArrowStepMs;
        return;
    }
    if (m_particle) {
        for (std::size_t axis = 0; axis < 3; ++axis) {
            // Worked out from the base each time rather than added up, so rounding errors do not
            // pile up.
            m_current[axis] = m_base[axis] + m_step[axis] * float(m_counter);
        }
        m_pos = m_current;
        m_particle->m_pos = m_current;
        m_particle->Step(0, 0, 0);
    }
    ++m_counter;
}

bool CTriangleShotArrow::IsAlive()
{
    // Without a target actor the arrow would fly toward the world's origin.
    return m_targetId != 0 && float(m_counter) <= m_lastFrame;
}

void CTriangleShotArrow::Render()
{
    const CView* view = EffectView();
    if (m_particle && view) {
        m_particle->Render(view->ViewMatrix());
    }
}

void CTriangleShotArrow::Release()
{
    FreeParticle(m_particle);
    m_particle = nullptr;
}
