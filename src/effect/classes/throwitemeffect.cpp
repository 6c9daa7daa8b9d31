/*
 * Throws pictures of items from the effect's position to its target position on an arc, spinning
 * them and fading them out after the flight. Init makes the particles and SetUp fills each from
 * its table row; Aim stores direction and distance in the particle, but height difference and
 * flight length in the effect. Update steps the particles in list order, which matters because
 * StepParticle hands position, angle and alpha from one particle to the next through the carry
 * members. Aiming happens during setup, so a flight does not follow a moving target.
 */
#include "effect/classes/throwitemeffect.h"

#include "3dlib/trigtables.h"
#include "actor/gameactor.h"
#include "effect/effectlimits.h"
#include "effect/effectmath.h"
#include "effect/effectmemorymgr.h"
#include "effect/particle.h"
#include "world/view.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kKnifeFanId = 981;
constexpr int kOrbThrowId = 989;
constexpr int kMaxFlightFrames = 100;
// A speed of 0 in the table: the aimed distance / 25.
constexpr float kSpeedByDistance = 0;
// -1 in the table: by the effect's level.
constexpr int kByLevel = -1;

// One effect's look and flight. A first colour value of kByLevel hands both colour and blend to
// ApplyLevelLook, so the row's other colour values and its blend go unread.
struct SThrowRow {
    int effectId;
    const char* texture;
    int life;
    float arc;
    int delay;
    float scale;
    std::array<int, 3> colour;
    float angle;
    float speed;
    float raise;
    int blend;
};

// 유저인터페이스\item\ is the item pictures' folder.
const SThrowRow kThrowRows[] = {
    { 298, "유저인터페이스\\item\\빈병.bmp", 300, 30, 0, 1.5f, { 135, 255, 135 }, 0, kSpeedByDistance, 8, 6 },
    { 299, "유저인터페이스\\item\\빈포션병.bmp", 300, 30, 0, 1.5f, { kByLevel, 0, 0 }, 0, kSpeedByDistance, 8, kByLevel },
    { 308, "유저인터페이스\\item\\돌.bmp", 300, 10, 0, 1.0f, { 255, 255, 255 }, 0, 2.0f, 8, 6 },
    { 539, "유저인터페이스\\item\\화염병.bmp", 300, 1, 5, 1.5f, { 255, 255, 255 }, 0, kSpeedByDistance, 8, 6 },
    { 541, "유저인터페이스\\item\\버서크포션.bmp", 300, 30, 0, 1.5f, { kByLevel, 0, 0 }, 0, kSpeedByDistance, 8,
        kByLevel },
    { 600, "유저인터페이스\\item\\베넘나이프.bmp", 200, 1, 0, 2.0f, { 255, 200, 255 }, 330, 3.0f, 8, 6 },
    { 613, "유저인터페이스\\item\\수리검.bmp", 200, 1, 0, 2.0f, { 255, 200, 255 }, 330, 3.0f, 8, 6 },
    { 614, "유저인터페이스\\item\\쿠나이_독.bmp", 200, 1, 0, 2.0f, { 255, 200, 255 }, 330, 3.0f, 8, 6 },
    { 615, "유저인터페이스\\item\\풍마_열화.bmp", 200, 1, 0, 2.0f, { 255, 200, 255 }, 330, 3.0f, 8, 6 },
    { 616, "effect\\coin_a.bmp", 200, 1, 0, 2.0f, { 255, 200, 255 }, 330, 3.0f, 8, 6 },
    { 914, "유저인터페이스\\item\\폭탄버섯포자.bmp", 300, 30, 0, 1.5f, { kByLevel, 0, 0 }, 0, kSpeedByDistance, 8,
        kByLevel },
    { 980, "유저인터페이스\\item\\염산병.bmp", 300, 1, 10, 1.5f, { 255, 255, 255 }, 0, kSpeedByDistance, 8, 6 },
    { 981, "유저인터페이스\\item\\쿠나이_독.bmp", 200, 1, 0, 3.0f, { 255, 200, 255 }, 330, 1.5f, 8, 6 },
    { 982, "effect\\coin_a.bmp", 200, 10, 0, 2.5f, { 255, 200, 0 }, 330, 2.0f, 8, 6 },
    { 983, "유저인터페이스\\item\\쿠나이_화.bmp", 200, 1, 0, 2.0f, { 255, 200, 255 }, 330, 1.0f, 8, 6 },
    { 989, nullptr, 200, 0, 0, 2.0f, { 255, 255, 255 }, 330, 1.5f, 15, 2 },
};

const SThrowRow* FindThrowRow(int effectId)
{
    const auto row = std::find_if(
        std::begin(kThrowRows), std::end(kThrowRows), [effectId](const SThrowRow& r) { return r.effectId == effectId; });
    // Null for an id without a row; SetUp then only aims, and SetLevel only stores the level.
    return row == std::end(kThrowRows) ? nullptr : row;
}

bool IsColouredByLevel(const SThrowRow& row)
{
    return row.colour[0] == kByLevel;
}

// Colour and blend of the level-coloured potions; other levels are white, the particle's
// default, which a look given for an earlier level must not outlast.
void ApplyLevelLook(CParticle& particle, int level)
{
    constexpr std::array<int, 3> kWhite { 255, 255, 255 };
    constexpr std::array<std::array<int, 3>, 6> kLevelColours {
        { { 255, 135, 135 }, { 255, 205, 135 }, { 255, 255, 135 }, kWhite, { 135, 135, 255 }, kWhite }
    };
    if (level == -1) {
        level = 1;
    }
    // Level 3 reads entry 2, { 255, 255, 135 }. Level 9 lies outside the table and becomes white
    // with blend 6, while level 6 is white with blend 2.
    const auto& colour = level >= 1 && level <= 6 ? kLevelColours[std::size_t(level - 1)] : kWhite;
    particle.SetColor(colour[0], colour[1], colour[2]);
    particle.m_destBlend = level == 6 ? 2 : 6;
}

const char* OrbTexture(int element)
{
    switch (element) {
    case 1: return "effect\\WaterOrb.bmp";
    case 2: return "effect\\StoneOrb.bmp";
    case 3: return "effect\\FireOrb.bmp";
    case 4: return "effect\\LightningOrb.bmp";
    default: return nullptr;
    }
}

// The work values of a thrown item: direction in m_iWork[1], distance in m_fWork[0]; m_vel is
// its world position and m_state 1 once its transform was built.
constexpr std::size_t kDirection = 1;
constexpr std::size_t kDistance = 0;

} // namespace

CThrowItemEffect::~CThrowItemEffect()
{
    CThrowItemEffect::Release();
}

void CThrowItemEffect::Init()
{
    if (m_effectId == kKnifeFanId) {
        m_throwCount = 8;
    } else if (m_effectId == 982) {
        m_throwCount = 10;
    } else if (m_effectId == kOrbThrowId) {
        if (const auto* owner = dynamic_cast<const CGameActor*>(GetActorById(m_ownerId))) {
            // One orb per sphere of the owner; a count of 0 makes no particle.
            m_throwCount = std::clamp(owner->m_sphereCount, 0, kMaxOrbCount);
            m_copiesPerThrow = 1;
        }
    }
    for (int t = 0; t < m_throwCount; ++t) {
        // Copy 0 goes into the list first and its further copies follow, because StepParticle
        // builds a copy from the particle stepped just before it.
        for (int c = 0; c < m_copiesPerThrow; ++c) {
            CParticle* particle = AllocParticle<CParticle>(m_pos, 5);
            if (!particle) {
                continue;
            }
            particle->m_effectId = m_effectId;
            particle->m_index = c;
            particle->m_row = t;
            particle->m_type = 1;
            // A pooled particle keeps the state byte of its last effect: not drawn until moved.
            particle->m_state = 0;
            SetUp(*particle, t);
            m_particles.push_back(particle);
        }
    }
}

void CThrowItemEffect::SetUp(CParticle& particle, int throwIndex)
{
    const SThrowRow* row = FindThrowRow(m_effectId);
    const auto* owner = dynamic_cast<const CGameActor*>(GetActorById(m_ownerId));
    // Orbs take their texture from the owner, so without one the row is skipped and the particle
    // is only aimed.
    if (row && !(m_effectId == kOrbThrowId && !owner)) {
        m_lifeTime = row->life;
        m_arcHeight = row->arc;
        m_startDelay = row->delay;
        const char* texture = m_effectId == kOrbThrowId ? OrbTexture(owner->m_sphereKind) : row->texture;
        if (texture) {
            particle.SetTexture(texture);
        }
        particle.m_size = row->scale;
        if (IsColouredByLevel(*row)) {
            ApplyLevelLook(particle, m_level);
        } else {
            particle.SetColor(row->colour[0], row->colour[1], row->colour[2]);
            particle.m_destBlend = row->blend;
        }
        particle.m_angle = row->angle;
        particle.m_alpha = 255;
        particle.m_vel = { m_pos[0], m_pos[1] - row->raise, m_pos[2] };
        // Without a target actor the fan of knives is aimed around its thrower; any other item
        // would fly at the world's origin, so it is held where it starts and fades there.
        const bool held = m_targetId == 0 && m_effectId != kKnifeFanId;
        if (m_targetId == 0) {
            // The point 8 units away gives the fan a short flight: at speed 1.5 Aim finds frame 6,
            // since 5 * 1.5 = 7.5 falls short and 9 does not.
            m_targetPos = held ? m_pos : std::array<float, 3> { m_pos[0] - 8, m_pos[1], m_pos[2] };
        }
        particle.m_speed = held ? 0.0f : row->speed;
        if (row->speed == kSpeedByDistance) {
            // The speed needs the distance, so Aim runs here first. It runs again below because
            // the flight length depends on the final speed: at distance / 25 per frame, about 26
            // frames.
            Aim(particle, throwIndex);
            particle.m_speed = particle.m_fWork[kDistance] / 25.0f;
        }
    }
    Aim(particle, throwIndex);
}

void CThrowItemEffect::Aim(CParticle& particle, int throwIndex)
{
    const float dx = m_targetPos[0] - m_pos[0];
    const float dz = m_targetPos[2] - m_pos[2];
    m_heightDelta = m_targetPos[1] - m_pos[1];
    int direction = WholeDegrees(GetVectorAngle(dx, dz));
    if (m_effectId == kKnifeFanId && m_throwCount > 0) {
        // Eight knives stand 360 / 8 = 45 degrees apart, so throw 3 is turned 135 degrees from the
        // aimed direction.
        direction += throwIndex * (360 / m_throwCount);
    }
    particle.m_iWork[kDirection] = PosMod(direction, 360);
    const float distance = std::sqrt(dx * dx + dz * dz);
    particle.m_fWork[kDistance] = distance;
    for (int i = 0; i < kMaxFlightFrames; ++i) {
        // Finds the first frame whose travel exceeds the distance: at speed 3 and distance 100 it
        // is 34, since 33 * 3 = 99. A speed of 0 or a way too long for 99 frames finds none, and
        // m_flightFrames keeps its earlier value.
        if (float(i) * particle.m_speed > distance) {
            m_flightFrames = i;
            break;
        }
    }
}

void CThrowItemEffect::Update()
{
    for (CParticle* particle : m_particles) {
        StepParticle(*particle);
        ++particle->m_age;
    }
}

void CThrowItemEffect::StepParticle(CParticle& particle)
{
    particle.m_pos = m_pos;
    // Until the delay is over m_state stays 0, so Render leaves the item out.
    if (m_frameCount < m_startDelay) {
        return;
    }
    if (particle.m_index == 0) {
        // Only copy 0 spins by itself: 330 becomes 375 and wraps to 15.
        particle.m_angle = float(PosMod(WholeDegrees(particle.m_angle + 45.0f), 360));
    } else {
        // A further copy is rebuilt on each step from the particle before it and then takes its
        // own step below.
        m_carryAlpha += TrailingCopyAlphaStep(particle.m_index);
        particle.m_alpha = m_carryAlpha;
        particle.m_vel = m_carryPosition;
        particle.m_angle = m_carryAngle;
    }
    // Without a flight length, frame 0 still counts as flying and later frames as arrived, so a
    // held item soon starts to fade.
    float progress = m_frameCount == 0 ? 0.0f : 2.0f;
    if (m_flightFrames != 0) {
        progress = float(m_frameCount) / float(m_flightFrames);
    }
    float lift = 0;
    if (progress > 1.05f) {
        // Past the end the item stays in place; at 20 alpha per step, a full 255 is gone after 13
        // steps.
        particle.m_alpha = std::max(0, particle.m_alpha - 20);
    } else {
        const float distance = particle.m_fWork[kDistance];
        // Aimed at its own start there is no slope to climb.
        if (distance > 0) {
            // Spreads the height difference over the way: speed 2 over distance 50 with a
            // difference of 10 moves y by 0.4 per frame, which makes 10 in 25 frames.
            particle.m_vel[1] += particle.m_speed / distance * m_heightDelta;
        }
        const int direction = particle.m_iWork[kDirection];
        particle.m_vel[0] += GetCos(direction) * particle.m_speed;
        particle.m_vel[2] += GetSin(direction) * particle.m_speed;
        // Half a sine wave: 0 at the start, the full arc height at progress 0.5 and 0 again at 1.
        // It goes only into the transform, so it does not add up in m_vel.
        lift = GetSin(WholeDegrees(180.0f * progress)) * m_arcHeight;
    }
    // Stored before the return below, so that the next copy gets current values even from a
    // particle that has faded.
    m_carryPosition = particle.m_vel;
    m_carryAngle = particle.m_angle;
    m_carryAlpha = particle.m_alpha;
    if (particle.m_alpha <= 0) {
        return;
    }
    const CView* view = EffectView();
    // Scale and turns come before the translation so that the item turns about its own centre.
    particle.m_matrix.MakeScale(particle.m_size, particle.m_size, 1);
    particle.m_matrix.AppendXRotation((view ? view->Pitch() : 0.0f) * kDegreesToRadians);
    particle.m_matrix.AppendYRotation(particle.m_angle * kDegreesToRadians);
    const float at[3] = { particle.m_vel[0], particle.m_vel[1] - lift, particle.m_vel[2] };
    particle.m_matrix.AppendTranslation(at);
    particle.m_state = 1;
    // Limited to one particle so that the thrower turns 45 degrees once per Update, not once per
    // knife; the return above ends the turning when that knife has faded.
    if (m_effectId == kKnifeFanId && particle.m_row == 0 && particle.m_index == 0) {
        if (auto* owner = dynamic_cast<CGameActor*>(GetActorById(m_ownerId))) {
            owner->m_dirAngle = float(PosMod(WholeDegrees(owner->m_dirAngle + 45.0f), 360));
        }
    }
}

void CThrowItemEffect::Render()
{
    for (CParticle* particle : m_particles) {
        if (particle->m_state != 0) {
            particle->RenderQuad(1, 0, 1, 0, 1, 0, 1);
        }
    }
}

void CThrowItemEffect::SetLevel(int level)
{
    // Stored even when no particle changes its look, since SetUp reads it for particles made
    // later.
    m_level = level;
    const SThrowRow* row = FindThrowRow(m_effectId);
    if (!row || !IsColouredByLevel(*row)) {
        return;
    }
    for (CParticle* particle : m_particles) {
        ApplyLevelLook(*particle, m_level);
    }
}

void CThrowItemEffect::Release()
{
    for (CParticle* particle : m_particles) {
        FreeParticle(particle);
    }
    m_particles.clear();
}

bool CThrowItemEffect::IsAlive()
{
    // The life comes from the table row, not from the fade, so a faded item stays until its life
    // is over.
    return !IsLifeOver();
}

void CThrowItemEffect::InitSound()
{
    switch (m_effectId) {
    case 298: AddTimedEvent(0, "_heal_effect.wav", 0, 0); break;
    case 613:
    case 614:
    case 615:
    case 616: AddTimedEvent(0, "effect\\닌자_던지기.wav", 0, 0); break;
    case 914: AddTimedEvent(0, "effect\\G스포어익스플로젼.wav", 0, 0); break;
    default: break;
    }
}
