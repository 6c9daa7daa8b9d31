/*
 * Steps and draws four simple primitive kinds through functions that RegisterMarkerKinds puts in
 * the kind table. The moving kinds add accelerations to speeds before using them, build m_pos from
 * a base plus an accumulated m_offset, and then run the shared alpha and frame updates. The card
 * also talks back to its master, reading or writing the tracked point and reporting a ground hit.
 * The draw functions write screen-space triangles taken from the primitive's cursor.
 */
#include "effect/primitives/effectprim.h"

#include "3dlib/renderer.h"
#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/primitives/primenv.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primshared.h"

#include <algorithm>

// Kinds that no recipe launches but the dispatch still runs: the invisible placeholder (17),
// the carried point (18), the falling marker line (20) and the distance-scaled card (22).

namespace {
// Flag bits are read per kind: this one by the carried point, the kCard ones by the card.
constexpr std::uint32_t kCarriedFadeValueC = 0x1;
constexpr std::uint32_t kCardStopOnGround = 0x4;
constexpr std::uint32_t kCardWriteTrackedPoint = 0x10;
constexpr std::uint32_t kCardFlipHeight = 0x20;
constexpr std::uint32_t kCardFreeVector = 0x100;
constexpr std::uint32_t kCardHoming = 0x400;
constexpr float kCardArrivalDistance = 3.0f;
// Steps left to the card after it meets the ground.
constexpr int kCardGroundLinger = 25;

bool StepPlaceholder(CEffectPrim&)
{
    return true;
}

// Needs a master, which is used unchecked. The base is read again in every step, so the point
// travels with the master while m_offset keeps its own motion.
bool StepCarriedPoint(CEffectPrim& prim)
{
    prim.m_base = VecSum(prim.Master()->Position(), prim.m_baseOffset);
    prim.m_speed += prim.m_accel;
    prim.m_valueCSpeed += prim.m_valueCAccel;
    prim.m_valueBSpeed += prim.m_valueBAccel;
    prim.m_heightSpeed += prim.m_heightAccel;
    prim.m_matrix.MakeXRotation(GetRadian(WholeDegrees(prim.m_pitch)));
    prim.m_matrix.AppendYRotation(GetRadian(WholeDegrees(prim.m_angle)));
    // A positive speed points along negative y, which is up here: the card's ground test treats a
    // larger y as lower. Pitch then tilts this vector and the angle turns it.
    const float down[3] = { 0, -prim.m_speed, 0 };
    prim.m_vec = prim.m_matrix.Apply(down);
    VecAdd(prim.m_offset, prim.m_vec);
    prim.m_pos = VecSum(prim.m_base, prim.m_offset);
    prim.m_angle += prim.m_angleSpeed;
    prim.m_valueC += prim.m_valueCSpeed;
    prim.m_valueB += prim.m_valueBSpeed;
    prim.m_height = std::min(prim.m_height + prim.m_heightSpeed, prim.m_heightMax);
    // With duration 60, counter 50 and value 22, remaining is 11 and the speed becomes -2, first
    // added in the next step. The test for remaining > 0 keeps the division defined and the sign
    // right.
    const int remaining = prim.m_duration - prim.m_counter + 1;
    if ((prim.m_flags & kCarriedFadeValueC) && prim.m_counter == prim.m_fadeOutFrame && remaining > 0) {
        prim.m_valueCSpeed = -(prim.m_valueC / float(remaining));
    }
    prim.UpdateAlpha();
    // The result is ignored, so the end of the frame run does not end the point.
    prim.AdvanceTextureFrame();
    return true;
}

bool StepMarkerLine(CEffectPrim& prim)
{
    prim.m_pos[1] += 5.0f;
    return true;
}

// The line is a thin triangle: a base one pixel wide at m_pos and a tip 10 units above it.
void DrawMarkerLine(CEffectPrim& prim, const CMatrix& view)
{
    SPrimTriangle* line = prim.Triangles().Next();
    if (!line) {
        return;
    }
    line->vertex[0] = CEffectPrim::MakeVertex(view, prim.m_pos);
    line->vertex[0].diffuse = 0x9CFFFFFF;
    line->vertex[1] = line->vertex[0];
    line->vertex[1].x += 1.0f;
    line->vertex[1].diffuse = 0x9BFFFFFF;
    line->vertex[2] = CEffectPrim::MakeVertex(view, { prim.m_pos[0], prim.m_pos[1] - 10.0f, prim.m_pos[2] });
    line->vertex[2].diffuse = 0x9BFFFFFF;
    for (auto& vertex : line->vertex) {
        // One rhw for all three vertices replaces the projected values, so the line is drawn
        // without perspective.
        vertex.rhw = 0.999999f;
        vertex.u = 0;
        vertex.v = 0;
    }
    line->texture = nullptr;
    if (g_Renderer) {
        // Goes straight to the renderer with its own flags, bypassing the cull and m_renderFlags
        // of Queue.
        g_Renderer->AddTriangle(line, 5);
    }
}

// Needs a master. Returns false on arrival at the tracked point or when the frame run ends.
bool StepCard(CEffectPrim& prim)
{
    IPrimMaster& master = *prim.Master();
    const auto anchor = VecSum(prim.m_base, prim.m_baseOffset);
    // Pending values take over before the sums below, so they already act in this step.
    if (prim.m_counter == prim.m_keyFrame) {
        ApplyPending(prim.m_widthSpeed, prim.m_pendingWidthSpeed);
        ApplyPending(prim.m_widthAccel, prim.m_pendingWidthAccel);
        ApplyPending(prim.m_heightSpeed, prim.m_pendingHeightSpeed);
        ApplyPending(prim.m_heightAccel, prim.m_pendingHeightAccel);
        ApplyPending(prim.m_speed, prim.m_pendingSpeed);
        ApplyPending(prim.m_accel, prim.m_pendingAccel);
        ApplyPending(prim.m_vec, prim.m_pendingVec);
        ApplyPending(prim.m_vecSpeed, prim.m_pendingVecSpeed);
    }
    VecAdd(prim.m_vec, prim.m_vecSpeed);
    prim.m_widthSpeed += prim.m_widthAccel;
    prim.m_heightSpeed += prim.m_heightAccel;
    prim.m_speed += prim.m_accel;
    // Without this flag m_vec is rebuilt from heading and speed, which discards the m_vecSpeed
    // just added.
    if ((prim.m_flags & kCardFreeVector) == 0) {
        prim.m_vec = HeadingStep(prim.m_matrix, prim.m_speed);
    }
    VecAdd(prim.m_offset, prim.m_vec);
    if (prim.m_flags & kCardHoming) {
        const auto target = master.TrackedPoint();
        // Height is not part of the distance. The test precedes the update of m_pos, so on arrival
        // the card stays where the last step put it.
        if (prim.GetDistance(target[0], target[2]) <= kCardArrivalDistance) {
            prim.m_arrived = 1;
            return false;
        }
    }
    prim.m_pos = VecSum(anchor, prim.m_offset);
    prim.m_width += prim.m_widthSpeed;
    prim.m_height += prim.m_heightSpeed;
    // Growth stops but the overshoot stays: height 9, speed 4 and maximum 10 end at 13.
    if (prim.m_height > prim.m_heightMax) {
        prim.m_heightSpeed = 0;
        prim.m_heightAccel = 0;
    }
    if (prim.m_flags & kCardWriteTrackedPoint) {
        master.SetTrackedPoint(VecSum(prim.m_baseOffset, prim.m_offset));
    }
    if ((prim.m_flags & kCardStopOnGround) && prim.m_pos[1] > PrimEnv().GroundHeight(prim.m_pos[0], prim.m_pos[2])) {
        // Clearing the flag makes the landing happen once; otherwise the counter would be set back
        // in each step below ground. With duration 200 it jumps to 175, and the flip and alpha
        // updates below already see that value.
        prim.m_flags &= ~kCardStopOnGround;
        prim.m_counter = prim.m_duration - kCardGroundLinger;
        prim.m_speed = 0;
        master.SetGroundHit();
    }
    if ((prim.m_flags & kCardFlipHeight) && IsDue(prim.m_counter, prim.m_flipPeriod)) {
        prim.m_heightSpeed = -prim.m_heightSpeed;
    }
    StepPrimColor(prim);
    prim.UpdateAlpha();
    return prim.AdvanceTextureFrame();
}

// A card standing on its projected point, growing to the right, sized by its distance.
void DrawCard(CEffectPrim& prim, const CMatrix& view)
{
    // Checking the limit here is what allows both Next() results below to be used without a null
    // test.
    if (!g_Renderer || !prim.HasTextureSlot(prim.m_curMotion) || prim.Triangles().Used() >= kPrimQuadLimit) {
        return;
    }
    float x = 0;
    float y = 0;
    float rhw = 0;
    g_Renderer->ProjectPoint(prim.m_pos.data(), view, x, y, rhw);
    const float scale = g_Renderer->GetScreenScale(rhw);
    const float w = prim.m_width * scale;
    const float h = prim.m_height * scale;
    struct SCorner {
        float x, y, u, v;
    };
    // The halves share the diagonal from bottom right to top left. Since y - h is the upper edge,
    // v runs from 0 at the bottom to 1 at the top.
    const SCorner corners[2][3] = {
        { { x, y, 0, 0 }, { x + w, y, 1, 0 }, { x, y - h, 0, 1 } },
        { { x + w, y, 1, 0 }, { x, y - h, 0, 1 }, { x + w, y - h, 1, 1 } },
    };
    for (const auto& triangleCorners : corners) {
        SPrimTriangle& triangle = *prim.Triangles().Next();
        for (std::size_t i = 0; i < 3; ++i) {
            auto& vertex = triangle.vertex[i];
            vertex = {};
            vertex.x = triangleCorners[i].x;
            vertex.y = triangleCorners[i].y;
            // Depth is fixed, so distance affects the card's size but not its z.
            vertex.z = 0.8f;
            vertex.rhw = 1.0f;
            vertex.diffuse = prim.m_color;
            vertex.specular = 0xFF000000;
            vertex.u = triangleCorners[i].u;
            vertex.v = triangleCorners[i].v;
        }
        triangle.texture = prim.TextureAt(prim.m_curMotion);
        prim.Queue(triangle);
    }
}
}

void RegisterMarkerKinds(PrimKindRows& rows)
{
    // Kinds 17 and 18 have no draw function, as they show nothing themselves.
    FillPrimKind(rows, 17, &StepPlaceholder, nullptr);
    FillPrimKind(rows, 18, &StepCarriedPoint, nullptr);
    FillPrimKind(rows, 20, &StepMarkerLine, &DrawMarkerLine);
    FillPrimKind(rows, 22, &StepCard, &DrawCard);
}
