/*
 * Animates two groups of particles by different means: the cores get a fresh camera-facing matrix
 * each step, while the rays have their corners rewritten directly. Init builds the cores and then
 * two sets of rays whose bases lie at right angles to each other. Update moves every part to the
 * effect's position and ages it, and the age decides when it starts to fade. IsAlive reads the
 * alphas that Update leaves behind.
 */
#include "effect/classes/lightsphereeffect.h"

#include "3dlib/trigtables.h"
#include "effect/classes/facingquad.h"
#include "effect/effectmath.h"
#include "effect/effectmemorymgr.h"
#include "effect/effectrandom.h"
#include "effect/particle.h"

#include <algorithm>
#include <array>

namespace lightsphere {

struct SColor {
    int red;
    int green;
    int blue;
};

struct SSphereColors {
    int effectId;
    SColor core;
    // The ray colours for a random draw of 0 and of 1.
    std::array<SColor, 2> rays;
};

constexpr SSphereColors kColors[] = {
    { 1197, { 255, 124, 128 }, { { { 255, 124, 128 }, { 255, 74, 78 } } } },
    { 1198, { 255, 255, 55 }, { { { 255, 255, 155 }, { 255, 255, 55 } } } },
    { 1199, { 59, 204, 255 }, { { { 59, 204, 255 }, { 109, 154, 255 } } } },
};

// The colours of the id; null for an id without colours (the parts stay white).
const SSphereColors* ColorsOf(int effectId)
{
    for (const SSphereColors& colors : kColors) {
        if (colors.effectId == effectId) {
            return &colors;
        }
    }
    return nullptr;
}

constexpr int kCoreFadeAge = 300;
constexpr int kRayFadeAge = 500;
constexpr float kRayGrowth = 1.02f;
constexpr float kRayLongest = 10.0f;

void PlaceCorner(D3DTLVERTEX& corner, float x, float y, float z)
{
    // Writes the position alone, so whatever else the corner holds from ResetCorners and SetColor
    // stays as it was.
    corner.x = x;
    corner.y = y;
    corner.z = z;
}

} // namespace lightsphere

CLightSphereEffect::~CLightSphereEffect()
{
    CLightSphereEffect::Release();
}

void CLightSphereEffect::Init()
{
    const lightsphere::SSphereColors* colors = lightsphere::ColorsOf(m_effectId);
    for (int k = 0; k < kCoreCount; ++k) {
        auto* core = AllocParticle<CParticle>(m_pos, 5);
        if (!core) {
            continue;
        }
        CParticle::ResetCorners(core->m_corners);
        core->m_index = k;
        core->SetTexture("effect\\thunder_center.bmp");
        if (colors) {
            core->SetColor(colors->core.red, colors->core.green, colors->core.blue);
        }
        core->m_alpha = 1;
        core->m_size = 3.5f;
        // Added to y as it stands, while a ray stores +10 and subtracts it, so both groups are
        // centred on y -10.
        core->m_fWork[kHeightOffset] = -10.0f;
        core->m_fWork[kPulsePhase] = 0;
        m_cores.push_back(core);
    }
    MakeRays(0);
    MakeRays(1);
}

void CLightSphereEffect::MakeRays(int baseDirection)
{
    const lightsphere::SSphereColors* colors = lightsphere::ColorsOf(m_effectId);
    for (int row = 0; row < kRayRows; ++row) {
        for (int column = 0; column < kRayColumns; ++column) {
            auto* ray = AllocParticle<CParticle>(m_pos, 5);
            if (!ray) {
                continue;
            }
            CParticle::ResetCorners(ray->m_corners);
            ray->m_index = column;
            ray->m_row = row;
            ray->SetTexture("effect\\white02.bmp");
            ray->m_alpha = 40;
            ray->m_size = 1.0f;
            ray->m_iWork[kElevation] = EffectRand(360);
            ray->m_angle = float(EffectRand(360));
            ray->m_iWork[kFlicker] = EffectRand(360);
            ray->m_fWork[kHeightOffset] = 10.0f;
            ray->m_fWork[kBaseDirection] = float(baseDirection);
            // Drawn even when the id has no colours, so the sequence of random draws is the same
            // for every id.
            const int pick = EffectRand(2);
            if (colors) {
                const lightsphere::SColor& color = colors->rays[std::size_t(pick)];
                ray->SetColor(color.red, color.green, color.blue);
            }
            m_rays.push_back(ray);
        }
    }
}

void CLightSphereEffect::StepCore(CParticle& core) const
{
    core.m_pos = m_pos;
    // Starting from 1, alpha reaches 255 after 254 steps and holds there until age 300. It then
    // loses 1 a step and gets to 0 in the step at age 554, later than any ray.
    core.m_alpha = core.m_age < lightsphere::kCoreFadeAge ? std::min(255, core.m_alpha + 1)
                                                          : std::max(0, core.m_alpha - 1);
    // Two degrees a step make a pulse of 180 steps. The swing goes into a local size, so m_size
    // stays 3.5 and the drawn size runs between 3.325 and 3.675 without drifting.
    const int phase = PosMod(WholeDegrees(core.m_fWork[kPulsePhase]) + 2, 360);
    core.m_fWork[kPulsePhase] = float(phase);
    const float size = core.m_size + 0.05f * core.m_size * GetSin(phase);
    MakeFacingQuadMatrix(core.m_matrix, size);
    const float lift[3] = { 0, core.m_fWork[kHeightOffset], 0 };
    core.m_matrix.AppendTranslation(lift);
    ++core.m_age;
}

void CLightSphereEffect::StepRay(CParticle& ray)
{
    using namespace lightsphere;
    // From size 1 the growth stops after 117 steps, at about 10.14, because the test comes before
    // the multiplication.
    if (ray.m_size < kRayLongest) {
        ray.m_size *= kRayGrowth;
    }
    // Rays start at alpha 40 and lose 1 a step from age 501 on, so they are dark after the step at
    // age 540.
    if (ray.m_age > kRayFadeAge) {
        ray.m_alpha = std::max(0, ray.m_alpha - 1);
    }
    int& flicker = ray.m_iWork[kFlicker];
    // The phase moves on by 1 or 2 degrees at random, so rays that start at the same phase drift
    // apart. The length swings between 0 and twice m_size.
    flicker = (flicker + 1 + EffectRand(2)) % 360;
    const float length = ray.m_size + ray.m_size * GetSin(flicker);
    const float h = ray.m_fWork[kHeightOffset];
    const int e = ray.m_iWork[kElevation];
    const int a = WholeDegrees(ray.m_angle);
    const float reach = GetCos(e) * length;
    // Both tip corners get the same point, which narrows the quad to a spike. Elevation e splits
    // the length into height and horizontal reach, and a turns that reach around the vertical
    // axis.
    for (std::size_t tip = 0; tip < 2; ++tip) {
        PlaceCorner(ray.m_corners[tip], GetCos(a) * reach, GetSin(e) * length - h, GetSin(a) * reach);
    }
    // The exact comparison holds because MakeRays stores a whole 0 or 1 here. The base is one unit
    // wide and centred on the sphere's middle.
    if (ray.m_fWork[kBaseDirection] == 0) {
        PlaceCorner(ray.m_corners[2], -0.5f, -h, 0);
        PlaceCorner(ray.m_corners[3], 0.5f, -h, 0);
    } else {
        PlaceCorner(ray.m_corners[2], 0, -h, -0.5f);
        PlaceCorner(ray.m_corners[3], 0, -h, 0.5f);
    }
    ++ray.m_age;
}

void CLightSphereEffect::Update()
{
    for (CParticle* core : m_cores) {
        StepCore(*core);
    }
    for (CParticle* ray : m_rays) {
        ray->m_pos = m_pos;
        StepRay(*ray);
    }
}

void CLightSphereEffect::Render()
{
    for (CParticle* core : m_cores) {
        core->RenderQuad(0, 0, 1, 0, 1, 0, 1);
    }
    for (CParticle* ray : m_rays) {
        ray->RenderQuad(0, 0, 1, 0, 1, 0, 1);
    }
}

bool CLightSphereEffect::IsAlive()
{
    // With both lists empty any_of gives false, so a sphere that got no particles counts as ended
    // at once.
    const auto lit = [](const CParticle* part) { return part->m_alpha > 0; };
    return std::any_of(m_cores.begin(), m_cores.end(), lit) || std::any_of(m_rays.begin(), m_rays.end(), lit);
}

void CLightSphereEffect::Release()
{
    for (CParticle* core : m_cores) {
        FreeParticle(core);
    }
    for (CParticle* ray : m_rays) {
        FreeParticle(ray);
    }
    m_cores.clear();
    m_rays.clear();
}
