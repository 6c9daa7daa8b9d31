/*
 * Moves the camera one step per Update and derives the view matrices from it. The order matters:
 * the values first ease towards their destinations, the sprite factors are taken from them, the
 * shake is added, and only then is the eye placed, lifted out of the ground and turned into
 * matrices. Shake offsets go into the eased values themselves, so the easing of later steps wears
 * them down.
 */
#include "world/view.h"

#include "3dlib/renderer.h"
#include "3dlib/screenscales.h"
#include "3dlib/trigtables.h"
#include "platform/clock.h"
#include "resource/3dattr.h"
#include "resource/floattoint.h"
#include "state/viewsettings.h"
#include "world/gameobject.h"
#include "world/world.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDegreesToRadians = 3.141592f / 180.0f;

// Into [0, 360); a value that is not finite counts as 0, so no loop can run away.
float WrapDegrees(float degrees)
{
    if (!std::isfinite(degrees)) {
        return 0.0f;
    }
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    // Adding 360 to a tiny negative value can round to exactly 360, which lies outside the range.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

int WholeDegrees(float degrees)
{
    return TruncToInt32(degrees).value_or(0);
}

} // namespace

CView::CView(std::uint32_t jitterSeed)
    : m_jitter(jitterSeed)
{
}

CView::~CView() = default;

void CView::Reset()
{
    m_pitch = m_destPitch = -45.0f;
    m_yaw = m_destYaw = 0.0f;
    m_distance = m_destDistance = 300.0f;
    m_lookAt = m_destLookAt = {};
    m_up = { 0.0f, 1.0f, 0.0f };
}

void CView::StartShake(bool active, std::int32_t kind, float amplitude1, float amplitude2, float amplitude3)
{
    SetShakeAmplitudes(amplitude1, amplitude2, amplitude3);
    m_shakeActive = active;
    m_shakeStartMs = plat::Ms32();
    m_shakeDurationMs = kind == 0 ? 650u : kind == 1 ? 200u : std::uint32_t(kind);
}

void CView::SetShakeAmplitudes(float amplitude1, float amplitude2, float amplitude3)
{
    m_shakeAmplitude[0] = amplitude1;
    m_shakeAmplitude[1] = amplitude2;
    m_shakeAmplitude[2] = amplitude3;
}

void CView::GetLookVector(float out[3]) const
{
    const float d[3] = { m_lookAt[0] - m_eye[0], m_lookAt[1] - m_eye[1], m_lookAt[2] - m_eye[2] };
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (int i = 0; i < 3; ++i) {
        // When the eye and the look-at point coincide there is no direction, and the result is all
        // zeros.
        out[i] = length > 0.0f ? d[i] / length : 0.0f;
    }
}

void CView::GetLookDirection(float out[3]) const
{
    GetLookVector(out);
    for (int i = 0; i < 3; ++i) {
        out[i] = -out[i];
    }
}

void CView::Update()
{
    if (m_world && m_world->Player()) {
        // With a player present this replaces whatever destination was set before.
        m_destLookAt = m_world->Player()->Position();
    }

    m_destYaw = WrapDegrees(m_destYaw);
    // Takes the shorter way round: from yaw 350 to 10 the difference of -340 becomes a turn of 20,
    // so this step goes to 352.
    const float turn = WrapDegrees(m_destYaw - m_yaw + 180.0f) - 180.0f;
    m_yaw = WrapDegrees(m_yaw + turn / 10.0f);
    m_pitch += (m_destPitch - m_pitch) / 10.0f;
    m_distance += (m_destDistance - m_distance) / 10.0f;
    if (g_isFixedCamera) {
        m_lookAt = m_destLookAt;
    } else {
        for (int i = 0; i < 3; ++i) {
            m_lookAt[i] += (m_destLookAt[i] - m_lookAt[i]) / 10.0f;
        }
    }
    UpdateSpriteFactors();
    StepShake();

    CMatrix rotation;
    rotation.MakeXRotation(m_pitch * kDegreesToRadians);
    rotation.AppendYRotation(m_yaw * kDegreesToRadians);
    // The eye starts straight behind the look-at point and is swung round it, pitch first and then
    // yaw.
    const float back[3] = { 0.0f, 0.0f, -m_distance };
    const std::array<float, 3> offset = rotation.Apply(back);
    for (int i = 0; i < 3; ++i) {
        m_eye[i] = m_lookAt[i] + offset[i];
    }
    if (m_world && m_world->Attr()) {
        const float ground = m_world->Attr()->GetHeight(m_eye[0], m_eye[2]);
        // As y grows downwards, a larger value than the ground's is below it.
        if (m_eye[1] > ground) {
            m_eye[1] = ground;
        }
    }
    m_viewMatrix.MakeLookAt(m_eye.data(), m_lookAt.data(), m_up.data());
    m_inverseViewMatrix.Inverse(m_viewMatrix);
}

void CView::UpdateSpriteFactors()
{
    // A pitch of 0 or 90 degrees would divide by zero; the game mode's limits keep it inside.
    const int p = std::clamp(WholeDegrees(-m_pitch), 1, 89);
    const float sinP = GetSin(p);
    const float cosP = GetCos(p);
    const float screenScale = g_Renderer && g_Renderer->GetScaleY() > 0.0f ? g_Renderer->GetScaleY() : 1.0f;
    const float distance = std::isfinite(m_distance) ? std::max(m_distance, 1.0f) : 1.0f;
    const float g = m_inputs.defaultDistance;
    // At a pitch of -45 both ratios are 1, so width and height factors are equal; a steeper pitch
    // raises the first and lowers the second.
    g_screenScales.spriteScale = { 0.16f * (sinP / cosP) / screenScale, 0.16f * (cosP / sinP) / screenScale };
    g_screenScales.layerDepthStep = g / distance * (sinP / GetSin(45)) * 0.000009f;
    g_screenScales.scaleDepthStep = g / distance * 0.000036f;
}

void CView::StepShake()
{
    if (!m_shakeActive) {
        return;
    }
    // The unsigned difference stays right when the millisecond clock wraps round.
    if (plat::Ms32() - m_shakeStartMs >= m_shakeDurationMs) {
        // Jumps to the destinations to clear what is left of the shake. The yaw is left alone
        // because shaking never changes it.
        m_lookAt = m_destLookAt;
        m_pitch = m_destPitch;
        m_distance = m_destDistance;
        m_shakeActive = false;
        return;
    }
    // At most one shake step is made per drawing, however many updates run in between.
    if (!m_frameDrawn) {
        return;
    }
    m_frameDrawn = false;
    // Gives a whole number from -2 to 2.
    const auto jitter = [this] { return float(int(m_jitter() % 5u) - 2); };
    const float a1 = m_shakeAmplitude[0] * s_shakeSign;
    const float a2 = m_shakeAmplitude[1] * s_shakeSign;
    const float a3 = m_shakeAmplitude[2] * s_shakeSign;
    const int yaw = WholeDegrees(m_yaw);
    // Drawn into named values one by one, so a given seed always yields the same shake.
    const float r1 = jitter();
    const float r2 = jitter();
    const float r3 = jitter();
    const float r4 = jitter();
    // A random 2 with an amplitude of 0.5 makes a push of 0.7, split over x and z by the yaw.
    m_lookAt[0] += GetCos(yaw) * (r1 / 10.0f + a1);
    m_lookAt[2] -= GetSin(yaw) * (r2 / 10.0f + a1);
    m_distance += r3 / 10.0f + a2;
    m_pitch += r4 / 15.0f + a3;
    // The amplitudes push the other way at the next shake step, while the random part keeps its
    // own sign.
    s_shakeSign = -s_shakeSign;
}
