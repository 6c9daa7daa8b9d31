/*
 * Shows a dying model's last animation and then fades it out. OnProcess counts logic steps and
 * sets the alpha, while Render advances the animation by the clock, so the two run independently.
 * The constructor takes a model reference and an instance, which the destructor gives back. If the
 * model is not found, the object still counts to its end but draws nothing.
 */
#include "actor/grannycorpse3d.h"

#include "3dlib/3dgrannymodelres.h"
#include "3dlib/matrix.h"
#include "platform/clock.h"
#include "resource/resmgr.h"

#include <cmath>
#include <utility>

namespace {

constexpr int kDeathAnimation = 3;
// Opaque while the count is at most kOpaqueSteps; the alpha is kLastStep - count after that,
// and the corpse ends past kLastStep.
constexpr std::int32_t kOpaqueSteps = 355;
constexpr std::int32_t kLastStep = 600;
// The light comes from this camera-space point.
constexpr float kLightPoint[3] = { 0, -300, 0 };

} // namespace

CGrannyCorpse3d::CGrannyCorpse3d(std::string modelName)
    : m_modelName(std::move(modelName))
{
    m_modelRes = InstanceCResMgr().GetAs<C3dGrannyModelRes>(m_modelName);
    if (m_modelRes) {
        m_modelRes->AddRef();
        m_modelInstance = m_modelRes->NewInstance();
        m_control = m_modelRes->PlayMotion(kDeathAnimation, m_modelInstance, nullptr, 1);
    }
    // The first Render measures its elapsed time from here.
    m_clockMs = plat::Ms32();
}

CGrannyCorpse3d::~CGrannyCorpse3d()
{
    if (m_modelRes) {
        // Played once, the control was freed by the sampling after it completed.
        if (m_modelRes->HasControl(m_modelInstance, m_control)) {
            m_modelRes->StopMotion(m_control);
        }
        // The instance is freed through the model, so this must come before the reference is
        // released.
        m_modelRes->FreeInstance(m_modelInstance);
        m_modelRes->Release();
    }
}

bool CGrannyCorpse3d::OnProcess()
{
    const std::int32_t c = m_frameCount;
    if (c > kOpaqueSteps) {
        // The alpha drops from 255 to 600 - 356 = 244 at the first fading step, then by 1 a step,
        // so it fits in a byte.
        m_modelAlpha = std::uint8_t(c >= kLastStep ? 0 : kLastStep - c);
    }
    ++m_frameCount;
    return c <= kLastStep;
}

void CGrannyCorpse3d::Render(const CMatrix& viewMatrix)
{
    const std::uint32_t now = plat::Ms32();
    // Animation time runs at 2 units per second of clock time. The unsigned difference stays right
    // when the millisecond counter wraps.
    m_animTime += 2 * float(now - m_clockMs) / 1000.0f;
    m_clockMs = now;
    if (!m_modelRes) {
        return;
    }
    m_modelRes->SamplePose(m_animTime, m_modelInstance);
    CMatrix inverse;
    inverse.Inverse(viewMatrix);
    // The inverse view takes the point into world space, and its normalised position serves as the
    // light direction. A zero length is left as it is to avoid a division by zero.
    std::array<float, 3> light = inverse.Apply(kLightPoint);
    const float length = std::sqrt(light[0] * light[0] + light[1] * light[1] + light[2] * light[2]);
    if (length > 0) {
        for (float& component : light) {
            component /= length;
        }
    }
    SGrannyPlacement placement;
    placement.position = m_pos;
    placement.yawDegrees = m_yaw;
    placement.tipRadians = GrannyTipRadians(m_modelName);
    placement.alpha = m_modelAlpha;
    placement.lightDir = light;
    placement.weight = 100;
    // With weight 100 the brightness runs from 155, facing away from the light, to 255, facing it.
    placement.base = 155;
    DrawGrannyModel(*m_modelRes, m_meshBuffer, viewMatrix, placement);
}
