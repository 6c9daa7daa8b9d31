/*
 * These helpers work directly on a primitive's public fields. The step helpers change colour,
 * texture frame, roll or alpha in place, and the draw helpers turn a primitive's state into
 * sprites or queued triangles. Nothing is kept here between calls; the colour hold's counter lives
 * in the primitive.
 */
#include "effect/primitives/primshared.h"

#include "3dlib/matrix.h"
#include "actor/actorhost.h"
#include "effect/effectlimits.h"
#include "effect/primitives/effectprim.h"
#include "effect/primitives/primenv.h"

#include <algorithm>

namespace {
constexpr std::uint32_t kFlagSlowColor = 0x800;
}

int PrimStepsThisFrame()
{
    const IActorHost* host = ActorHost();
    return host ? host->StepsThisFrame() : 1;
}

std::array<float, 3> VecSum(const std::array<float, 3>& a, const std::array<float, 3>& b)
{
    return { a[0] + b[0], a[1] + b[1], a[2] + b[2] };
}

void VecAdd(std::array<float, 3>& a, const std::array<float, 3>& b)
{
    a = VecSum(a, b);
}

void ApplyPending(float& live, float pending)
{
    if (pending != kPendingMarker) {
        live = pending;
    }
}

void ApplyPending(std::array<float, 3>& live, const std::array<float, 3>& pending)
{
    for (std::size_t i = 0; i < 3; ++i) {
        ApplyPending(live[i], pending[i]);
    }
}

std::array<float, 3> HeadingStep(const CMatrix& matrix, float v)
{
    const float ahead[3] = { 0, 0, v };
    return matrix.Apply(ahead);
}

void StepWrappingRedColor(CEffectPrim& prim)
{
    prim.m_red += prim.m_redSpeed;
    // An overshoot is dropped, not carried over: red 250 with speed 10 gives 260 and restarts at
    // 0, while green at the same values stops at 255.
    if (prim.m_red > 255) {
        prim.m_red = 0;
    } else if (prim.m_red < 0) {
        prim.m_red = 255;
    }
    prim.m_green = std::clamp(prim.m_green + prim.m_greenSpeed, 0, 255);
    prim.m_blue = std::clamp(prim.m_blue + prim.m_blueSpeed, 0, 255);
}

void StepPrimColor(CEffectPrim& prim)
{
    if ((prim.m_flags & kFlagSlowColor) == 0) {
        StepWrappingRedColor(prim);
        return;
    }
    // While a channel stands at 254 the count rises on each call, and only a multiple of the
    // period lets the colour move: with period 4, counts 1 to 3 hold all three channels and count
    // 4 moves them. The test for a positive period also keeps the remainder from dividing by zero.
    if (prim.m_red == 254 || prim.m_green == 254 || prim.m_blue == 254) {
        ++prim.m_colorStepCount;
        if (prim.m_colorStepPeriod > 0 && prim.m_colorStepCount % prim.m_colorStepPeriod != 0) {
            return;
        }
    }
    const auto wrap = [](int value) { return value > 254 ? 0 : (value < 0 ? 254 : value); };
    prim.m_red = wrap(prim.m_red + prim.m_redSpeed);
    prim.m_green = wrap(prim.m_green + prim.m_greenSpeed);
    prim.m_blue = wrap(prim.m_blue + prim.m_blueSpeed);
}

void AdvanceTextureFrameHeld(CEffectPrim& prim)
{
    if (!prim.AdvanceTextureFrame()) {
        // The lower bound keeps the index at 0 when the frame count is 0.
        prim.m_curMotion = std::max(0, prim.m_frameCount - 1);
    }
}

void FaceCamera(CEffectPrim& prim)
{
    float yaw = 0;
    float pitch = 0;
    PrimEnv().CameraAngles(yaw, pitch);
    prim.m_roll = prim.m_dirAngle - yaw;
}

bool EndSpriteStep(CEffectPrim& prim)
{
    prim.UpdateAlpha();
    prim.PushTrail();
    return prim.AdvanceSpriteFrame();
}

void DrawSpritesOf(CEffectPrim& prim, const CMatrix& view)
{
    prim.DrawSprites(view);
}

void EmitWorldTriangle(CEffectPrim& prim, const CMatrix& view, const std::array<SPrimCorner, 3>& corners,
    int textureSlot, std::uint32_t color, std::uint32_t renderFlags, std::uint32_t destBlend)
{
    // The slot is tested before Next(), so a slot beyond the count asks for no record.
    SPrimTriangle* triangle = prim.HasTextureSlot(textureSlot) ? prim.Triangles().Next() : nullptr;
    if (!triangle) {
        return;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        auto& vertex = triangle->vertex[i];
        // This assigns the whole vertex, so colour and texture coordinates must be set after it.
        vertex = CEffectPrim::MakeVertex(view, corners[i].pos);
        vertex.diffuse = color;
        vertex.u = corners[i].u;
        vertex.v = corners[i].v;
    }
    triangle->texture = prim.TextureAt(textureSlot);
    triangle->srcBlend = 5;
    triangle->destBlend = destBlend;
    prim.Queue(*triangle, renderFlags);
}
