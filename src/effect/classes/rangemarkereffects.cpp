/*
 * Draws three kinds of area mark: a grid of pictures following the ground, one flat square, and
 * petals that drift upward and start over. The grid's extent is read from the owning skill at
 * Init, while its ground heights are looked up again on every step. Each class fills its list in
 * Init and builds the particles' matrices in Update, so a changed size shows only after the next
 * Update. The petals also keep their offsets in an array beside the list.
 */
#include "effect/classes/rangemarkereffects.h"

#include "3dlib/trigtables.h"
#include "actor/actorhost.h"
#include "actor/skill.h"
#include "effect/effectlimits.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/particle.h"
#include "effect/particlelist.h"

#include <algorithm>
#include <cstdlib>

namespace rangemarker {

constexpr float kPi = 3.141592f;
constexpr float kQuarterTurn = 1.570796f;
constexpr float kMarkerLift = 1.2f;
constexpr const char* kCaltropTexture = "effect\\makibishi.bmp";
// A marker's state once it shows the caltrop picture, which is then set once, not every frame.
constexpr std::uint8_t kCaltropSet = 1;

// Returns null when no particle can be had, so callers check before setting more fields.
CParticle* NewMarker(const std::array<float, 3>& position, const char* texture)
{
    CParticle* marker = AllocParticle<CParticle>(position, 5);
    if (marker) {
        marker->SetTexture(texture);
        marker->m_alpha = 255;
        marker->SetColor(255, 255, 255);
    }
    return marker;
}

// The petal's height and its four angles drawn anew, alpha 0.
void RollPetal(CParticle& petal, std::array<float, 3>& offset)
{
    offset[1] = float(EffectRand(100));
    for (int angle = 0; angle < 4; ++angle) {
        petal.m_fWork[std::size_t(angle)] = float(EffectRand(360));
    }
    petal.m_alpha = 0;
}

} // namespace rangemarker

CCellRangeEffect::~CCellRangeEffect()
{
    CCellRangeEffect::Release();
}

void CCellRangeEffect::Init()
{
    const CGameObject* owner = GetActorById(m_ownerId);
    if (!owner) {
        return;
    }
    // An owner that is not a CSkill gives range 0 and so a single marker. Range 2 gives 5 x 5 =
    // 25; the count grows with the square of the range, which the clamp bounds.
    const auto* skill = dynamic_cast<const CSkill*>(owner);
    const int range = std::clamp(skill ? skill->m_range : 0, 0, kMaxCaltropRange);
    for (int i = -range; i <= range; ++i) {
        for (int j = -range; j <= range; ++j) {
            CParticle* marker = rangemarker::NewMarker(m_pos, "effect\\torch_violet08.bmp");
            if (!marker) {
                continue;
            }
            // Column and row run from -range to range, so Update can multiply them by the cell
            // size to get offsets centred on the effect.
            marker->m_index = j;
            marker->m_row = i;
            marker->m_size = 8;
            // A pooled particle keeps the state byte of its last effect.
            marker->m_state = 0;
            m_markers.push_back(marker);
        }
    }
}

void CCellRangeEffect::Update()
{
    // The turn by the view pitch is the same for all markers, so it is built once per step outside
    // the loop.
    CMatrix stand;
    stand.MakeXRotation(EffectViewPitch() * kDegreesToRadians);
    stand.AppendXRotation(rangemarker::kPi);
    for (CParticle* marker : m_markers) {
        const float x = m_pos[0] + float(marker->m_index) * m_cellSize;
        const float z = m_pos[2] + float(marker->m_row) * m_cellSize;
        marker->m_pos = { x, ActorGroundHeight(x, z, m_pos[1]) - rangemarker::kMarkerLift, z };
        CMatrix scale;
        scale.MakeScale(marker->m_size, marker->m_size, 1);
        marker->m_matrix.Multiply(scale, stand);
        ++marker->m_age;
    }
}

void CCellRangeEffect::Render()
{
    for (CParticle* marker : m_markers) {
        // The caltrop look replaces the start picture; its size shows from the next step.
        if (m_effectId == 1007 && marker->m_state != rangemarker::kCaltropSet) {
            marker->SetTexture(rangemarker::kCaltropTexture);
            marker->m_size = 2.5f;
            marker->m_destBlend = 6;
            marker->m_state = rangemarker::kCaltropSet;
        }
        marker->RenderQuad(0, 0, 1, 0, 1, 0, 1);
    }
}

void CCellRangeEffect::Release()
{
    FreeParticles(m_markers);
}

CSquareRangeEffect::~CSquareRangeEffect()
{
    CSquareRangeEffect::Release();
}

void CSquareRangeEffect::Init()
{
    const bool square = m_effectId == 991;
    if (square) {
        // Seven cells at 2.5 each make the marker's size 17.5; other ids use the m_cells they
        // already have.
        m_cells = 7;
    }
    CParticle* marker = rangemarker::NewMarker(m_pos, "effect\\SquareRange.tga");
    if (!marker) {
        return;
    }
    marker->m_size = m_cells * 2.5f;
    if (square) {
        m_lifeTime = 300;
        marker->SetColor(92, 92, 92);
        marker->m_destBlend = 6;
    }
    m_markers.push_back(marker);
}

void CSquareRangeEffect::Update()
{
    for (CParticle* marker : m_markers) {
        marker->m_pos = m_pos;
        CMatrix scale;
        scale.MakeScale(marker->m_size, marker->m_size, 1);
        CMatrix flat;
        flat.MakeXRotation(rangemarker::kQuarterTurn);
        marker->m_matrix.Multiply(scale, flat);
        ++marker->m_age;
    }
}

void CSquareRangeEffect::Render()
{
    for (CParticle* marker : m_markers) {
        marker->RenderQuad(0, 0, 1, 0, 1, 0, 1);
    }
}

void CSquareRangeEffect::Release()
{
    FreeParticles(m_markers);
}

CCherryBlossomEffect::CCherryBlossomEffect()
    : CEffect(1013)
{
}

CCherryBlossomEffect::~CCherryBlossomEffect()
{
    CCherryBlossomEffect::Release();
}

void CCherryBlossomEffect::Init()
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            CParticle* petal = AllocParticle<CParticle>(m_pos, 5);
            if (!petal) {
                continue;
            }
            petal->SetTexture("effect\\cherry_circle.bmp");
            petal->m_index = c;
            petal->m_row = r;
            petal->m_speed = 0.15f;
            petal->m_size = 0.55f;
            // The slot depends on column and row, not on the list position: column 3 of row 2 uses
            // slot 11 even if an earlier petal could not be made.
            std::array<float, 3>& offset = m_offsets[std::size_t(c + 4 * r)];
            // RollPetal sets only the height, so x and z have to be cleared here.
            offset = {};
            rangemarker::RollPetal(*petal, offset);
            m_petals.push_back(petal);
        }
    }
}

// Moves a whole-degree angle toward its target, 3 up or 2 down a step, and picks a new target once
// they are less than 3 apart. From 199 with target 200 the angle goes to 202 and the next target
// is drawn from 0 to 198. The angle can dip just below 0, hence the absolute value.
void CCherryBlossomEffect::DriftAngle(float& angle, float& target)
{
    const int c = WholeDegrees(angle);
    const int t = WholeDegrees(target);
    const int d = t - c;
    angle = float(d > 0 ? c + 3 : c - 2);
    if (std::abs(d) < 3) {
        const int spread = std::abs(c);
        if (d > 0) {
            target = float(spread == 0 ? 0 : EffectRand(spread));
        } else {
            target = float(spread == 0 ? 359 : 359 - EffectRand(spread));
        }
    }
}

// The petal's phase follows from its y offset. From a start of 0 to 99 down to 0 it stays at alpha
// 0, which serves as a random delay: 60 takes 60 / 0.15 = 400 steps. Between 0 and -20 it has full
// alpha and sways; from -20 to -30 it loses 4 alpha a step, and those 10 units last about 67
// steps, more than the 64 needed to reach 0. Below -30 it is rolled anew.
void CCherryBlossomEffect::StepPetal(CParticle& petal, float pitch)
{
    std::array<float, 3>& offset = m_offsets[std::size_t(petal.m_index + 4 * petal.m_row)];
    const float speed = petal.m_speed;
    if (offset[1] < -30) {
        offset[0] = 0;
        offset[2] = 0;
        rangemarker::RollPetal(petal, offset);
    } else if (offset[1] < 0) {
        DriftAngle(petal.m_fWork[0], petal.m_fWork[2]);
        DriftAngle(petal.m_fWork[1], petal.m_fWork[3]);
        offset[0] += speed * GetSin(WholeDegrees(petal.m_fWork[0]));
        offset[2] += speed * GetSin(WholeDegrees(petal.m_fWork[1]));
        petal.m_alpha = offset[1] < -20 ? std::max(0, petal.m_alpha - 4) : 255;
    }
    offset[1] -= speed;
    CMatrix scale;
    scale.MakeScale(petal.m_size, petal.m_size, 1);
    CMatrix turn;
    turn.MakeXRotation(rangemarker::kPi);
    turn.AppendXRotation(pitch * kDegreesToRadians);
    CMatrix scaledTurn;
    scaledTurn.Multiply(scale, turn);
    CMatrix place;
    place.MakeTranslation(offset[0], offset[1], offset[2]);
    petal.m_matrix.Multiply(scaledTurn, place);
    ++petal.m_age;
}

void CCherryBlossomEffect::Update()
{
    const float pitch = EffectViewPitch();
    for (CParticle* petal : m_petals) {
        petal->m_pos = m_pos;
        StepPetal(*petal, pitch);
    }
}

void CCherryBlossomEffect::Render()
{
    for (CParticle* petal : m_petals) {
        petal->RenderQuad(0, 0, 1, 0, 1, 0, 1);
        petal->RenderQuad(0, 0, 1, 0, 1, 0, 1);
    }
}

void CCherryBlossomEffect::Release()
{
    FreeParticles(m_petals);
}
