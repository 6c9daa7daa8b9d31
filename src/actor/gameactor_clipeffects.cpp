/*
 * Adds per-layer visual effects to an actor's sprite quads and leaves footprints behind a moving
 * actor. ApplyClipEffects reads the actor's render flags, draws extra copies of the quad first,
 * and then shifts and recolours the quad and render flags it was handed, for the caller to use.
 * LaunchTrailEffect counts steps between calls and launches alternating prints turned to the
 * direction travelled.
 */
#include "actor/gameactor.h"

#include "actor/actorhost.h"

#include "3dlib/charlayerhooks.h"
#include "3dlib/trigtables.h"
#include "actor/drawflags.h"
#include "state/optionbits.h"
#include "state/ownstatuslist.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr std::uint32_t kSinkFlag = 0x10000;
constexpr std::uint32_t kRiseFlag = 0x20000;
constexpr std::uint32_t kHiddenSightStatus = 184;
// The footprint effects launch through an invisible launcher of this lifetime, which hands
// the footprint's angle on to the effect.
constexpr int kFootprintLauncherLife = 333;
// Mode 2 leaves prints only in the later part of the drawing cycle.
constexpr std::uint8_t kTrailCycleShown = 7;

// The camera distance the effect sizes are measured against; at least 1.
float ViewDistance()
{
    return std::max(1.0f, GameCameraDistance());
}

} // namespace

bool CGameActor::IsHoverJob(int displayJob)
{
    return displayJob == 4048 || displayJob == 4238 || displayJob == 4243 || displayJob == 4244;
}

void CGameActor::ApplyClipEffects(
    SSpriteQuad& quad, const SClipRect& rect, int layer, const std::uint32_t* palette, std::uint32_t& renderFlags)
{
    // While this status is active, an actor that is not fully visible gets no effects unless
    // option bit 6 is set.
    if (g_ownStatusList.IsActive(kHiddenSightStatus) && !(m_visible && m_bodyVisible)
        && !IsOptionBit6(std::uint32_t(m_option))) {
        return;
    }
    const std::uint32_t flags = m_renderFlags;
    const bool bodyLayer = layer >= 0 && layer <= 4;
    const bool sinking = (flags & (kSinkFlag | kRiseFlag)) != 0;
    if (((flags & 0x1) && bodyLayer) || ((flags & 0x2) && layer == 5)) {
        renderFlags = kAdditiveFlags;
    }
    if ((flags & 0x4) && layer == 5) {
        // Toggles on each call that gets here, so the extra additive copy is drawn every second
        // time.
        m_clipFlicker ^= 1;
        if (m_clipFlicker) {
            DrawSpriteQuad(quad, palette, kAdditiveFlags, 0, 0);
        }
    }
    const bool hovering = IsHoverJob(GetDisplayJob());
    const float hover = hovering ? float(GetFloatLift()) : 0.0f;
    if ((flags & 0x8) && bodyLayer && !sinking) {
        // The phase runs from 0 to 180 and restarts, moving on once per body layer drawn rather
        // than once per frame. At wave 0 the copies grow by 1200 and 2000, at wave 1 by 1600 and
        // 2800, each divided by the view distance.
        m_pulsePhase = m_pulsePhase + 1 > 180 ? 0 : std::uint8_t(m_pulsePhase + 1);
        const float wave = GetSin(m_pulsePhase);
        for (const auto& [alpha, grow] :
            { std::pair { 0x64u, (wave + 3) * 400.0f }, { 0x78u, (2 * wave + 5) * 400.0f } }) {
            SSpriteQuad copy = ExpandedCopy(quad, rect, 0, grow / ViewDistance());
            copy.color = alpha << 24 | 0xFFFFFF;
            copy.wBottom -= 5e-5f;
            copy.wTop -= 5e-5f;
            DrawSpriteQuad(copy, palette, kAdditiveFlags, 0, 0);
        }
    }
    if ((flags & (0x800 | 0x80000)) && !(flags & kRiseFlag)) {
        // Flag 0x800 decides the colour when both flags are set.
        const std::uint32_t rgb = (flags & 0x800) ? 0x3737FF : 0x056405;
        for (const auto& [percent, lift] : { std::pair { 0.01f, 2.5e-5f }, { 0.02f, 4e-5f } }) {
            SSpriteQuad copy = ExpandedCopy(quad, rect, 0, float(rect.bottom - rect.top) * percent / 2);
            copy.color = std::uint32_t(m_copyAlpha) << 24 | rgb;
            copy.wBottom += lift;
            copy.wTop += lift;
            DrawSpriteQuad(copy, palette, kAdditiveFlags, 0, 0);
        }
    }
    // Runs before the shake and the shifts below, so outline and echo are built from the unmoved
    // quad.
    if (!sinking) {
        RenderOutline(quad, rect, 0, palette, 0.05f * float(rect.bottom - rect.top), 0);
        RenderEcho(quad, rect, 0, palette, renderFlags, 0);
    }
    ShakeQuad(quad, rect, 0, 21, 10);
    const float step = 400.0f / ViewDistance();
    const int counter = m_effectCounter;
    if (flags & kSinkFlag) {
        const float lift = 20.0f * float(counter) * step;
        quad.top -= lift;
        quad.bottom -= lift;
        // Alpha falls by 20 per count: 15 at count 12, and 0 from 13 on.
        quad.color = std::uint32_t(std::max(0, 255 - 20 * counter)) << 24 | (quad.color & 0xFFFFFF);
    } else if (flags & kRiseFlag) {
        // The offset shrinks from 500 steps at count 0 to none at 25, where the quad is back in
        // place.
        const float lift = float(std::max(0, 500 - 20 * counter)) * step;
        quad.top -= lift;
        quad.bottom -= lift;
        const int alpha = counter < 10 ? 0 : counter < 26 ? 17 * counter + 86 : 255;
        quad.color = std::uint32_t(std::min(alpha, 255)) << 24 | (quad.color & 0xFFFFFF);
    }
    if (flags & 0x100000) {
        if (layer == 0 || layer > 4) {
            quad.color = 0x1E373737;
            renderFlags = kAdditiveFlags;
        }
        const float down = 24000.0f / ViewDistance();
        // Applies to every layer, while the recolouring above leaves layers 1 to 4 alone.
        quad.top += down;
        quad.bottom += down;
    }
    if (hovering) {
        quad.top -= hover;
        quad.bottom -= hover;
    }
}

void CGameActor::LaunchTrailEffect(int kind)
{
    IActorHost* host = ActorHost();
    if (!host || host->StepsThisFrame() <= 0) {
        return;
    }
    const int period = kind == 1 ? 12 : 7;
    // The counter cycles from 1 to twice the period. Kind 1 leaves a left print at 12 and a right
    // one at 24, other kinds at 7 and 14.
    if (++m_trailSteps > 2 * period) {
        m_trailSteps = 1;
    }
    // A counter that was negative restarts here, with the present position as the new anchor.
    if (m_trailSteps <= 0) {
        m_trailSteps = 0;
        m_trailPos = m_pos;
    }
    if (m_trailSteps != period && m_trailSteps != 2 * period) {
        return;
    }
    const float dx = m_pos[0] - m_trailPos[0];
    const float dz = m_pos[2] - m_trailPos[2];
    // Moved before the standstill test, so each direction covers only the latest half cycle.
    m_trailPos = m_pos;
    if (dx == 0 && dz == 0) {
        return;
    }
    // For example, a direction of 300 becomes 435 and wraps to 75.
    int angle = GetDirAngle(dx, dz) + 135;
    if (angle >= 360) {
        angle -= 360;
    }
    const bool left = m_trailSteps == period;
    if (kind == 1) {
        host->LaunchDummyEffect(left ? 326 : 327, m_trailPos, float(angle), kFootprintLauncherLife);
    } else if (m_trailCycle > kTrailCycleShown) {
        host->LaunchDummyEffect(left ? 447 : 448, m_trailPos, float(angle), kFootprintLauncherLife);
    }
}
