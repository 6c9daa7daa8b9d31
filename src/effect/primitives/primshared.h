#pragma once

#include <array>
#include <cstdint>

class CEffectPrim;
class CMatrix;
class CTexture;

// Pieces of steps and draws that several primitive families share: vector sums, the deferred
// values applied at a key step, the heading displacement, the colour steps, the sprite kinds'
// step end and the textured world triangle. Plain functions over the primitive's public
// fields; main thread only.

// The logic steps of this frame. Without a game mode every call counts as a step, so a
// primitive driven outside one still ends.
int PrimStepsThisFrame();

std::array<float, 3> VecSum(const std::array<float, 3>& a, const std::array<float, 3>& b);
void VecAdd(std::array<float, 3>& a, const std::array<float, 3>& b);

// A deferred value becomes live unless it still holds the marker (kPendingMarker).
void ApplyPending(float& live, float pending);
void ApplyPending(std::array<float, 3>& live, const std::array<float, 3>& pending);

// The heading displacement: the matrix applied to (0, 0, v), translation included.
std::array<float, 3> HeadingStep(const CMatrix& matrix, float v);

// The colour step of the screen quads: each channel gains its speed; red wraps within 0..255
// while green and blue stop at the ends.
void StepWrappingRedColor(CEffectPrim& prim);
// The colour step of the cards: the step above without flag 0x800; with it a channel at its
// top (254) holds the colour for m_colorStepPeriod steps between moves and every channel wraps
// within 0..254.
void StepPrimColor(CEffectPrim& prim);

// The texture-frame advance of the kinds that outlive their frames: past the last frame of a
// non-looping animation the last texture stays.
void AdvanceTextureFrameHeld(CEffectPrim& prim);

// Turns the drawn sprite to face the camera: m_roll = facing - camera yaw.
void FaceCamera(CEffectPrim& prim);
// The end of most sprite kinds' steps: alpha, trail and sprite frame; false when a
// non-looping animation ended.
bool EndSpriteStep(CEffectPrim& prim);

// The step of kind 5, free flight, which kind 167 runs after its drift.
bool StepSpriteFlight(CEffectPrim& prim);

// The draw of every sprite kind (CEffectPrim::DrawSprites), as a kind table entry.
void DrawSpritesOf(CEffectPrim& prim, const CMatrix& view);

// One corner of a textured world triangle.
struct SPrimCorner {
    std::array<float, 3> pos;
    float u;
    float v;
};
// Fills the next triangle record from three world corners (projected with the view) and queues
// it under `renderFlags` with the texture of `textureSlot`, untextured when the slot holds none;
// nothing once the records are used up or for a slot beyond the primitive's count.
void EmitWorldTriangle(CEffectPrim& prim, const CMatrix& view, const std::array<SPrimCorner, 3>& corners,
    int textureSlot, std::uint32_t color, std::uint32_t renderFlags, std::uint32_t destBlend = 6);
