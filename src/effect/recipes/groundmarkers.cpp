/*
 * Keeps flat signs on the terrain under a moving master. Both routines run the same three steps:
 * follow the master, launch quads when the frame counter is 0, then overwrite the effect's height
 * from the ground. The height step has to come last, because it looks the ground up at the x and z
 * that following has just set.
 */
#include "effect/recipes/groundmarkers.h"

#include "effect/recipes/recipesteps.h"
#include "effect/recipes/routinesupport.h"

namespace {

constexpr int kGroundQuad = 15;
constexpr int kPartyWindBack = 9998;
constexpr float kAboveGround = 2;

// The effect stands where its master stands, 2 below the ground there.
void HoldUnderMaster(CQenEffect& effect)
{
    effect.m_pos[1] = recipe::GroundHeightAt(effect.m_pos[0], effect.m_pos[2]) - kAboveGround;
}

} // namespace

namespace recipe {

void ProcessLockOnMarker(CQenEffect& effect)
{
    Follow(effect);
    if (effect.m_frameCount == 0) {
        for (const float angle : { 0.0f, 45.0f }) {
            CEffectPrim* sign = LaunchPrim(effect, kGroundQuad);
            if (!sign) {
                break;
            }
            sign->m_angle = angle;
            sign->m_duration = effect.GetDuration();
            sign->m_flags |= 0x800;
            sign->m_angleSpeed = 4.5f;
            sign->m_roll = 90;
            sign->m_width = 30;
            sign->m_height = 30;
            // Losing 1 a frame from 30, the sign is down to 10 on each side when key frame 20
            // stops the shrinking.
            sign->m_widthSpeed = -1;
            sign->m_heightSpeed = -1;
            // Zero, not the "unset" marker: from the key frame on the size stays.
            sign->m_keyFrame = 20;
            sign->m_pendingWidthSpeed = 0;
            sign->m_pendingHeightSpeed = 0;
            sign->m_pendingWidthAccel = 0;
            sign->m_pendingHeightAccel = 0;
            SetPrimColor(*sign, { 250, 150, 150 });
            sign->m_greenSpeed = -15;
            sign->m_blueSpeed = -15;
            sign->m_colorStepPeriod = 20;
            SetPrimTextures(*sign, { "effect\\LockOn128.tga" });
        }
    }
    HoldUnderMaster(effect);
}

void ProcessPartyMarker(CQenEffect& effect)
{
    Follow(effect);
    // The rewind stands before the frame 0 test so that the call which sees 9998 also launches the
    // new sign; placed after it, that call would launch nothing.
    if (effect.m_frameCount == kPartyWindBack) {
        effect.m_frameCount = 0;
    }
    if (effect.m_frameCount == 0) {
        if (CEffectPrim* sign = LaunchPrim(effect, kGroundQuad)) {
            sign->m_duration = 9999;
            sign->m_angle = 0;
            sign->m_roll = 90;
            sign->m_width = 4;
            sign->m_height = 4;
            SetPrimColor(*sign, { 50, 50, 253 });
            SetPrimTextures(*sign, { "effect\\party.tga" });
        }
    }
    HoldUnderMaster(effect);
}

} // namespace recipe
