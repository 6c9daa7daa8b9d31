/*
 * Update runs the whole life of a bolt: it launches new ones during the launch steps, then
 * lengthens, fades and reshapes each bolt, and finally frees those whose alpha is used up. A new
 * bolt goes through the same pass as the older ones, so it is already 0.4 long when first drawn.
 */
#include "effect/classes/electriceffect.h"

#include "3dlib/trigtables.h"
#include "effect/effectmemorymgr.h"
#include "effect/particle.h"

#include <algorithm>

namespace electric {

constexpr std::int32_t kRenderFlags = 13;
// Half the strip's width, and how far above the ground it runs (y points down).
constexpr float kHalfWidth = 0.6f;
constexpr float kLift = -1;
constexpr int kSoundStep = 25;

} // namespace electric

CElectricEffect::CElectricEffect()
    : CEffect(-1)
{
}

CElectricEffect::~CElectricEffect()
{
    CElectricEffect::Release();
}

void CElectricEffect::Init()
{
    m_lifeTime = kLifeSteps;
    AddTimedEvent(0, "effect\\T_전기.wav", electric::kSoundStep, 0);
}

void CElectricEffect::Update()
{
    if (m_frameCount >= kFirstLaunchStep && m_frameCount <= kLastLaunchStep) {
        LaunchBolts();
    }
    for (CParticle* bolt : m_bolts) {
        bolt->m_pos = m_pos;
        bolt->m_size += kGrowthPerStep;
        // From 255 the alpha reaches 0 on the 85th step, when the bolt is about 34 units long, and
        // the bolt is freed in that same Update.
        bolt->m_alpha -= kFadePerStep;
        bolt->m_matrix.MakeTranslation(m_pos[0], m_pos[1], m_pos[2]);
        ShapeBolt(*bolt);
        ++bolt->m_age;
    }
    // The predicate runs exactly once per element, so it can free the bolt as well as mark it for
    // removal.
    std::erase_if(m_bolts, [](CParticle* bolt) {
        if (bolt->m_alpha > 0) {
            return false;
        }
        FreeParticle(bolt);
        return true;
    });
}

void CElectricEffect::LaunchBolts()
{
    for (int direction = 0; direction < kDirections; ++direction) {
        CParticle* bolt = AllocParticle<CParticle>(m_pos, electric::kRenderFlags);
        if (!bolt) {
            continue;
        }
        bolt->m_index = direction;
        bolt->m_size = 0;
        bolt->m_alpha = kStartAlpha;
        bolt->SetTexture("effect\\elec1.tga");
        m_bolts.push_back(bolt);
    }
}

void CElectricEffect::ShapeBolt(CParticle& bolt)
{
    const int heading = 45 * bolt.m_index;
    const float dx = GetCos(heading);
    const float dz = GetSin(heading);
    // The side vector is the heading turned by 90 degrees. For index 0 at size 4 the heading is
    // (1, 0), so the corners lie at x 0 and 4 and z 0.6 and -0.6.
    const float sideX = -dz * electric::kHalfWidth;
    const float sideZ = dx * electric::kHalfWidth;
    const float tipX = dx * bolt.m_size;
    const float tipZ = dz * bolt.m_size;
    const float points[4][2]
        = { { sideX, sideZ }, { tipX + sideX, tipZ + sideZ }, { -sideX, -sideZ }, { tipX - sideX, tipZ - sideZ } };
    for (std::size_t i = 0; i < 4; ++i) {
        bolt.m_corners[i].x = points[i][0];
        bolt.m_corners[i].y = electric::kLift;
        bolt.m_corners[i].z = points[i][1];
    }
}

void CElectricEffect::Render()
{
    for (CParticle* bolt : m_bolts) {
        bolt->RenderQuad(1, 0, 1, 0, 1, 0, 1);
    }
}

void CElectricEffect::Release()
{
    for (CParticle* bolt : m_bolts) {
        FreeParticle(bolt);
    }
    m_bolts.clear();
}
