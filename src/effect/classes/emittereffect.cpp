/*
 * Sprays a fixed pool of particles, with m_active holding one flag per particle and m_activeCount
 * the number of flags set. UpdateCulling decides through m_emitPaused whether Update may start
 * particles; Update then wakes as many as EmissionThisStep allows and steps every particle, moving
 * the active ones and retiring those whose life is over. Retired particles stay in the pool and
 * are set up again by InitParticle. The setters and ApplyToolParam only change fields, except that
 * a new count rebuilds the pool and a new speed is copied into it.
 */
#include "effect/classes/emittereffect.h"

#include "3dlib/trigtables.h"
#include "effect/effectlimits.h"
#include "effect/effectmath.h"
#include "effect/effectmemorymgr.h"
#include "effect/particle.h"
#include "world/view.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kEmitterNearDistance = 130.0f;
constexpr std::int32_t kEmitterParticleFlags = 5;
constexpr float kEmitterStartLift = -10.0f;

float ToolValue(std::span<const double> values, std::size_t index)
{
    // A value missing from a short list reads as 0, so callers may ask for any index.
    return index < values.size() ? float(values[index]) : 0.0f;
}

int WholeToolValue(std::span<const double> values, std::size_t index)
{
    return WholeDegrees(ToolValue(values, index));
}

std::array<float, 3> ToolVector(std::span<const double> values)
{
    return { ToolValue(values, 0), ToolValue(values, 1), ToolValue(values, 2) };
}

} // namespace

CEmitterEffect::CEmitterEffect() = default;

CEmitterEffect::~CEmitterEffect()
{
    CEmitterEffect::Release();
}

void CEmitterEffect::Init()
{
    for (int i = 0; i < m_particleCount; ++i) {
        CParticle* particle = AllocParticle<CParticle>(m_pos, kEmitterParticleFlags);
        if (!particle) {
            continue;
        }
        particle->m_speed = m_particleSpeed;
        InitParticle(*particle);
        // Both lists grow together so that one index means the same particle in each. A failed
        // allocation adds to neither, which can leave them shorter than m_particleCount.
        m_particles.push_back(particle);
        m_active.push_back(0);
    }
}

void CEmitterEffect::InitParticle(CParticle& particle)
{
    particle.m_pos = m_pos;
    particle.SetTexture(m_textureName);
    particle.m_life = RandomRange(m_lifeMin, m_lifeMax);
    particle.m_size = RandomRange(m_sizeMin, m_sizeMax);
    for (std::size_t axis = 0; axis < 3; ++axis) {
        // m_vec is the particle's velocity, while m_vel is its offset from the emitter;
        // MoveParticle adds the first to the second.
        particle.m_vec[axis] = RandomRange(m_velocityMin[axis], m_velocityMax[axis]);
    }
    particle.m_vel[0] = RandomRange(-m_spread[0], m_spread[0]);
    particle.m_vel[1] = RandomRange(-m_spread[1], m_spread[1]) + kEmitterStartLift;
    particle.m_vel[2] = RandomRange(-m_spread[2], m_spread[2]);
    // Render draws inactive particles too, so one that has not started yet must have alpha 0.
    particle.m_alpha = 0;
    particle.m_age = 0;
    if (m_particleSrcBlend != -1) {
        particle.m_srcBlend = m_particleSrcBlend;
    }
    if (m_particleDestBlend != -1) {
        particle.m_destBlend = m_particleDestBlend;
    }
}

bool CEmitterEffect::IsNearPlayer() const
{
    const auto player = GetPlayerPosition();
    const float dx = m_pos[0] - player[0];
    const float dy = m_pos[1] - player[1];
    const float dz = m_pos[2] - player[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz) < kEmitterNearDistance;
}

bool CEmitterEffect::UpdateCulling()
{
    if (IsNearPlayer()) {
        m_isCulled = false;
        m_emitPaused = false;
    } else {
        // Particles already in flight finish their lives before the effect is culled.
        m_emitPaused = true;
        // Update retires the particles that bring this count down, so it has to keep running
        // during the pause for the effect to be culled.
        if (m_activeCount == 0) {
            m_isCulled = true;
        }
    }
    return m_emitPaused;
}

int CEmitterEffect::EmissionThisStep()
{
    // At a rate of 50, one step yields 50 / 60 = 0.83 particles: none start and 0.83 is carried.
    // The next step brings the carry to about 1.67, so one starts and 0.67 remains.
    const float rate = float(WholeDegrees(RandomRange(m_rateMin, m_rateMax)));
    const float emitted = m_timeStep * rate;
    int count = WholeDegrees(emitted);
    m_emitRemainder += emitted - float(count);
    // An infinite or NaN remainder would survive every later addition, so it is dropped here.
    if (!std::isfinite(m_emitRemainder)) {
        m_emitRemainder = 0;
    }
    if (m_emitRemainder > 1) {
        const int whole = WholeDegrees(m_emitRemainder);
        count += whole;
        m_emitRemainder -= float(whole);
    }
    // More than the inactive particles could never start.
    return std::clamp(count, 0, int(m_particles.size() - m_activeCount));
}

void CEmitterEffect::Update()
{
    if (!m_emitPaused) {
        for (int n = EmissionThisStep(); n > 0; --n) {
            // The flag is set before the next search, so each start in this step takes a different
            // particle.
            const auto inactive = std::find(m_active.begin(), m_active.end(), 0);
            if (inactive == m_active.end()) {
                break;
            }
            *inactive = 1;
            ++m_activeCount;
            InitParticle(*m_particles[std::size_t(inactive - m_active.begin())]);
        }
    }
    for (std::size_t i = 0; i < m_particles.size(); ++i) {
        UpdateParticle(i);
    }
}

void CEmitterEffect::UpdateParticle(std::size_t index)
{
    CParticle& particle = *m_particles[index];
    particle.m_pos = m_pos;
    if (m_active[index]) {
        // Life is in seconds of 60 steps: with a life of 5 the particle moves at ages 0 to 299 and
        // retires at age 300. A life of 0 never retires.
        if (particle.m_life == 0 || particle.m_life * 60.0f > float(particle.m_age)) {
            MoveParticle(particle);
        } else {
            m_active[index] = 0;
            --m_activeCount;
        }
    }
    // Inactive particles age as well, which does no harm because InitParticle sets the age back to
    // 0 at the start.
    ++particle.m_age;
}

void CEmitterEffect::MoveParticle(CParticle& particle)
{
    particle.SetColor(m_colorRed, m_colorGreen, m_colorBlue);
    // The fade step is applied before truncating, so fading out loses one more than fading in
    // gains (4.25 a step: 4 in, 5 out).
    const float fade = m_timeStep * 255.0f;
    // With a life of 5 the fade out begins at age 241. At 5 a step it takes 51 steps from 255 to
    // 0, which fits into the 59 moves that are left.
    if (particle.m_life * 60.0f - float(particle.m_age) < 60.0f) {
        particle.m_alpha = std::max(0, WholeDegrees(float(particle.m_alpha) - fade));
    } else {
        particle.m_alpha = std::min(255, WholeDegrees(float(particle.m_alpha) + fade));
    }
    for (std::size_t axis = 0; axis < 3; ++axis) {
        // The offset moves with the velocity as it stands and the acceleration is added
        // afterwards, so it counts from the next step on. The speed factor scales the movement but
        // not the acceleration.
        particle.m_vel[axis] += particle.m_vec[axis] * particle.m_speed * m_timeStep;
        particle.m_pos[axis] = m_pos[axis] + particle.m_vel[axis];
        particle.m_vec[axis] += m_acceleration[axis] * m_timeStep;
    }
    particle.m_matrix.MakeScale(particle.m_size, particle.m_size, 1);
    // Only the fixed orientation puts the position into the matrix. The other branch leaves it in
    // m_pos alone, and Render passes the same flag to RenderQuad, so the two must agree.
    if (m_fixedOrientation == 1) {
        particle.m_matrix.AppendXRotation(GetRadian(WholeDegrees(m_angles[0])));
        particle.m_matrix.AppendYRotation(GetRadian(WholeDegrees(m_angles[1])));
        particle.m_matrix.AppendZRotation(GetRadian(WholeDegrees(m_angles[2])));
        particle.m_matrix.AppendTranslation(particle.m_pos.data());
    } else if (const CView* view = EffectView()) {
        particle.m_matrix.AppendXRotation(view->Pitch() * kDegreesToRadians);
    }
}

void CEmitterEffect::Render()
{
    for (CParticle* particle : m_particles) {
        particle->RenderQuad(m_fixedOrientation, 0, 1, 0, 1, 0, m_depthTest);
    }
}

bool CEmitterEffect::IsAlive()
{
    // The limit step itself still counts as alive: with a limit of 10 the effect ends at frame 11.
    if (m_lifeLimit > 0 && m_frameCount > m_lifeLimit) {
        return false;
    }
    return IsOwnerAlive();
}

void CEmitterEffect::Reset()
{
    for (CParticle* particle : m_particles) {
        InitParticle(*particle);
    }
}

void CEmitterEffect::Release()
{
    for (CParticle* particle : m_particles) {
        FreeParticle(particle);
    }
    m_particles.clear();
    m_active.clear();
    // EmissionThisStep subtracts this count from the unsigned pool size, so it must go to 0
    // together with the lists or the difference would wrap round.
    m_activeCount = 0;
}

void CEmitterEffect::SetParticleCount(int count)
{
    count = std::clamp(count, 0, kMaxEmitterParticles);
    if (count == m_particleCount) {
        return;
    }
    m_particleCount = count;
    // Init reads the new count and appends to the lists, so the count is stored first and the old
    // particles are released before it runs.
    Release();
    Init();
}

void CEmitterEffect::SetSpeed(float speed)
{
    if (speed == m_particleSpeed) {
        return;
    }
    m_particleSpeed = speed;
    for (CParticle* particle : m_particles) {
        particle->m_speed = speed;
    }
}

void CEmitterEffect::ApplyToolParam(
    std::string_view function, int number, std::span<const double> values, std::string_view text)
{
    const bool plainEmitter = function == "SetEmitterInfo";
    // New size, life, velocity, spread, texture and blend values reach a particle at its next
    // InitParticle, whereas position, colour and acceleration affect active particles in the next
    // step. Unknown numbers are ignored.
    switch (number) {
    case 1: m_velocityMin = ToolVector(values); break;
    case 2: m_velocityMax = ToolVector(values); break;
    case 3: m_acceleration = ToolVector(values); break;
    case 4: m_pos = ToolVector(values); break;
    case 5: m_spread = ToolVector(values); break;
    case 6:
        // Limited from above only, as the scripts have always been read.
        m_colorRed = std::min(WholeToolValue(values, 0), 255);
        m_colorGreen = std::min(WholeToolValue(values, 1), 255);
        m_colorBlue = std::min(WholeToolValue(values, 2), 255);
        m_colorAlpha = std::min(WholeToolValue(values, 3), 255);
        break;
    case 7:
        m_rateMin = ToolValue(values, 0);
        m_rateMax = ToolValue(values, 1);
        break;
    case 8:
        m_sizeMin = ToolValue(values, 0);
        m_sizeMax = ToolValue(values, 1);
        break;
    case 9:
        m_lifeMin = ToolValue(values, 0);
        m_lifeMax = ToolValue(values, 1);
        break;
    case 10: m_textureName = std::string(text); break;
    case 11: SetSpeed(ToolValue(values, 0)); break;
    case 12: m_particleSrcBlend = WholeToolValue(values, 0); break;
    case 13: m_particleDestBlend = WholeToolValue(values, 0); break;
    case 14: SetParticleCount(WholeToolValue(values, 0)); break;
    case 43: m_depthTest = WholeToolValue(values, 0) != 0 ? 1 : 0; break;
    case 45:
        if (plainEmitter) {
            m_fixedOrientation = WholeToolValue(values, 0) != 0 ? 1 : 0;
        }
        break;
    case 46:
        if (plainEmitter) {
            m_angles = ToolVector(values);
        }
        break;
    default: break;
    }
}
