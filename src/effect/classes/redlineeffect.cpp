/*
 * Raises thin light quads out of the ground, each in its own time: Init gives a column its place
 * and a random delay, Update moves its height and alpha on by the steps since that delay and
 * writes the corners, and Render draws those that can be seen. Height and alpha carry over from
 * one step to the next, so Update has to run once per step.
 */
#include "effect/classes/redlineeffect.h"

#include "3dlib/trigtables.h"
#include "effect/effectmemorymgr.h"
#include "effect/effectrandom.h"
#include "effect/particle.h"

#include <algorithm>

namespace redline {

constexpr float kTop = 120.0f;
constexpr float kRiseStep = 20.0f;
constexpr float kDistance = 5.0f;
constexpr float kHalfWidth = 0.6f;
constexpr int kStand = 10;
constexpr int kFade = 15;

void PlaceCorner(D3DTLVERTEX& corner, float x, float y)
{
    corner.x = x;
    corner.y = y;
    corner.z = 0;
}

} // namespace redline

CRedLineEffect::CRedLineEffect()
{
    m_lifeTime = 75;
}

CRedLineEffect::~CRedLineEffect()
{
    CRedLineEffect::Release();
}

void CRedLineEffect::Init()
{
    using namespace redline;
    for (int n = 0; n < kColumnCount; ++n) {
        auto* column = AllocParticle<CParticle>(m_pos, 5);
        if (!column) {
            continue;
        }
        column->m_index = n;
        column->m_row = n / 4;
        column->SetTexture("effect\\ring_red.tga");
        column->m_alpha = 0;
        column->m_iWork[kDelay] = 1 + EffectRand(40);
        column->m_fWork[kHeight] = 0;
        // Layer 0 at 0, 90, 180, 270 degrees, layer 1 between them.
        const int angle = 90 * (n % 4) + 45 * column->m_row;
        // Column 5, for instance, is in layer 1 and stands at 90 + 45 = 135 degrees.
        column->m_vel = { kDistance * GetCos(angle), 0, kDistance * GetSin(angle) };
        CParticle::ResetCorners(column->m_corners);
        m_columns.push_back(column);
    }
}

void CRedLineEffect::Update()
{
    using namespace redline;
    for (CParticle* column : m_columns) {
        for (std::size_t axis = 0; axis < 3; ++axis) {
            column->m_pos[axis] = m_pos[axis] + column->m_vel[axis];
        }
        // Negative while the column waits; height and alpha are still 0 then, so Render passes
        // over it.
        const int t = column->m_age - column->m_iWork[kDelay];
        float& height = column->m_fWork[kHeight];
        if (t >= 0) {
            height = std::min(kTop, height + kRiseStep);
            // Six steps of rising and ten of standing give 16: alpha is 255 for t 0 to 15, then
            // loses 15 a step and reaches 0 at t 32. With the longest delay of 40 that is age 72,
            // within the life time of 75.
            const int standEnd = int(kTop / kRiseStep) + kStand;
            column->m_alpha = t < standEnd ? 255 : std::max(0, column->m_alpha - kFade);
        }
        // y points down, so the top edge lies at minus height and the foot stays at 0.
        PlaceCorner(column->m_corners[0], -kHalfWidth, -height);
        PlaceCorner(column->m_corners[1], kHalfWidth, -height);
        PlaceCorner(column->m_corners[2], -kHalfWidth, 0);
        PlaceCorner(column->m_corners[3], kHalfWidth, 0);
        ++column->m_age;
    }
}

void CRedLineEffect::Render()
{
    for (CParticle* column : m_columns) {
        if (column->m_fWork[kHeight] > 0 && column->m_alpha > 0) {
            column->RenderQuad(0, 0, 1, 0, 1, 0, 1);
        }
    }
}

void CRedLineEffect::Release()
{
    for (CParticle* column : m_columns) {
        FreeParticle(column);
    }
    m_columns.clear();
}
