/*
 * Implements the visual effects chosen by bits of m_renderFlags. RenderClipEffects runs before a
 * clip is queued, drawing altered copies and editing the quad, and RenderAfterClipEffects adds
 * flashes on top afterwards. Copies are mostly built by ExpandedCopy from the clip's whole-pixel
 * rectangle, then shifted in depth and recoloured. Some effects read counters that are only read
 * here, while pulse, echo and float lift advance their own state on every active call, so the
 * number of calls sets their speed.
 */
#include "actor/actorrandom.h"
#include "actor/renderobject.h"

#include "3dlib/charlayerhooks.h"
#include "3dlib/motion.h"
#include "3dlib/trigtables.h"
#include "resource/floattoint.h"

#include <algorithm>

namespace {

// Also serves as a marker: RenderEcho draws no copies when the clip itself uses these flags.
constexpr std::uint32_t kEffectAdditiveFlags = 5;
constexpr std::uint32_t kOutlineFlags = 513;

std::uint32_t WithAlpha(std::uint32_t alpha, std::uint32_t rgb)
{
    // Only the low byte of alpha is kept, so 256 would wrap to 0; computed values need to be in
    // range beforehand.
    return (alpha & 0xFF) << 24 | (rgb & 0xFFFFFF);
}

// The growing factor of the grow (0x400) effect at a size index.
float GrowFactor(int index)
{
    // Eases from 1.0 at index 0 to 1.5 past index 44; index 15 gives 1.5 - 1.5 * 0.25 = 1.125.
    return index > 44 ? 1.5f : 1.5f - (GetSin(4 * index + 90) + 1.0f) * 0.25f;
}

} // namespace

// Counterpart of GrowFactor, easing from 1.0 down to 0.5; index 15 gives 0.875.
float ShrinkFactor(int index)
{
    return index > 44 ? 0.5f : (GetSin(4 * index + 90) + 1.0f) * 0.25f + 0.5f;
}

// Takes the edges from rect and everything else, such as depth, angle, image and colour, from the
// quad. A margin of 3 turns 80..120 into 77..123, and a mirrored 120..80 into 123..77.
SSpriteQuad CRenderObject::ExpandedCopy(const SSpriteQuad& clip, const SClipRect& rect, float shiftX, float m) const
{
    SSpriteQuad copy = clip;
    copy.top = float(rect.top) - m;
    copy.bottom = float(rect.bottom) + m;
    const float left = float(rect.left) + shiftX;
    const float right = float(rect.right) + shiftX;
    // A mirrored clip's left edge lies right of its right edge: outward is the other way.
    const float out = left > right ? -m : m;
    copy.left = left - out;
    copy.right = right + out;
    return copy;
}

// Draws the copies that precede the clip and leaves quad and renderFlags ready for it. The return
// value is the object's effect mask, not the draw flags.
std::uint32_t CRenderObject::RenderClipEffects(SSpriteQuad& quad, const CSprClip& clip, const SClipRect& rect,
    float shiftX, const std::uint32_t* palette, std::uint32_t& renderFlags)
{
    if ((quad.color >> 24) < 255) {
        renderFlags = 1;
    }
    // Tested after the alpha check so that additive drawing wins over plain blending.
    if (m_renderFlags & 0x1) {
        renderFlags = kEffectAdditiveFlags;
    }
    // Comes before the steps that recolour the quad, because the pulse copy takes over its colour.
    RenderPulse(quad, rect, shiftX, palette);
    if (m_renderFlags & 0x800) {
        for (int f = 1; f <= 10; ++f) {
            const float m = EffectUnits(float(3 * f));
            // The copies fade in one after another and out again after count 130. At count 100 the
            // copy for f = 1 has alpha 45, while f = 10 would be -0 or below and is clamped to 0.
            const int h = m_effectCounter <= 130 ? m_effectCounter - 5 * f - 50 : 245 - 10 * f - m_effectCounter;
            SSpriteQuad copy = ExpandedCopy(quad, rect, shiftX, m);
            copy.color = WithAlpha(std::uint32_t(std::clamp(h, 0, 200)), 0xFFFFFF);
            copy.wBottom += 1e-5f + m * 5e-6f;
            copy.wTop += 1e-5f + m * 5e-6f;
            DrawSpriteQuad(copy, palette, kEffectAdditiveFlags, 0, 0);
        }
    }
    if (m_renderFlags & (0x2 | 0x80000)) {
        // When both bits are set, the colour for 0x2 is used.
        const std::uint32_t rgb = (m_renderFlags & 0x2) ? 0x3737FF : 0x059B05;
        for (int i = 1; i <= 2; ++i) {
            const float m = EffectUnits(float(i));
            SSpriteQuad copy = ExpandedCopy(quad, rect, shiftX, m);
            copy.color = WithAlpha(m_copyAlpha, rgb);
            copy.wBottom += 1e-5f + m * 5e-6f;
            copy.wTop += 1e-5f + m * 5e-6f;
            DrawSpriteQuad(copy, palette, kEffectAdditiveFlags, 0, 0);
        }
    }
    // The outline moves out by 5% of the clip height per count.
    RenderOutline(quad, rect, shiftX, palette, 0.05f * float(rect.bottom - rect.top), 0);
    RenderEcho(quad, rect, shiftX, palette, renderFlags, 0);
    // A range of 21 less an offset of 10 moves an edge by -10 to 10 units.
    ShakeQuad(quad, rect, shiftX, 21, 10);
    if (m_renderFlags & 0x100000) {
        // From the clip's own turn, not from a spin the placement gave the quad.
        const std::int64_t turned = std::int64_t(clip.angle) + m_spriteRotation;
        quad.angle = float(turned + 60);
        // Brings the sum back under a full turn: 310 + 60 = 370 becomes 10.
        if (turned > 300 && turned < 32707) {
            quad.angle -= 360.0f;
        }
    }
    // Set last, so it overrides the colour left by the echo.
    if (m_renderFlags & 0x2) {
        quad.color = 0x643737FF;
    }
    return m_renderFlags;
}

void CRenderObject::RenderPulse(
    const SSpriteQuad& clip, const SClipRect& rect, float shiftX, const std::uint32_t* palette)
{
    if (!(m_renderFlags & 0x8)) {
        return;
    }
    // Advances once per clip, not per frame, so an object with three visible clips pulses three
    // times as fast. The phase runs from 0 to 180, which swells the margin from 5 to 6.5 units and
    // back.
    m_pulsePhase = m_pulsePhase >= 180 ? 0 : std::uint8_t(m_pulsePhase + 1);
    const float m = EffectUnits(GetSin(m_pulsePhase) * 1.5f + 5.0f);
    SSpriteQuad copy = ExpandedCopy(clip, rect, shiftX, m);
    copy.color = clip.color;
    // A lower reciprocal depth puts the glow behind the clip.
    copy.wBottom -= 5e-5f;
    copy.wTop -= 5e-5f;
    DrawSpriteQuad(copy, palette, kEffectAdditiveFlags, 0, 0);
}

// Draws four white copies moved right, left, down and up, without enlarging them. At count 10 with
// a step of 5 they are 50 units out with alpha 100; from count 30 the alpha is 0.
void CRenderObject::RenderOutline(const SSpriteQuad& clip, const SClipRect& rect, float shiftX,
    const std::uint32_t* palette, float sizeStep, float lift)
{
    if (!(m_renderFlags & 0x1000)) {
        return;
    }
    const float e = EffectUnits(float(m_effectCounter) * sizeStep);
    // The floor of 0 matters because a negative number would turn into a large unsigned alpha.
    const std::uint32_t alpha = std::uint32_t(std::max(0, 150 - 5 * m_effectCounter));
    static constexpr float kSides[4][2] = { { 1, 0 }, { -1, 0 }, { 0, 1 }, { 0, -1 } };
    for (const auto& side : kSides) {
        SSpriteQuad copy = ExpandedCopy(clip, rect, shiftX, 0);
        copy.left += side[0] * e;
        copy.right += side[0] * e;
        copy.top += side[1] * e - lift;
        copy.bottom += side[1] * e - lift;
        copy.color = WithAlpha(alpha, 0xFFFFFF);
        copy.wBottom += 0.1f;
        copy.wTop += 0.1f;
        DrawSpriteQuad(copy, palette, kOutlineFlags, 0, 0);
    }
}

void CRenderObject::RenderEcho(SSpriteQuad& quad, const SClipRect& rect, float shiftX,
    const std::uint32_t* palette, std::uint32_t renderFlags, float lift)
{
    if (!(m_renderFlags & 0x200)) {
        return;
    }
    // Kept in 0..199, which fits the byte and becomes a distance of 0 to 19.9 below.
    m_echoPhase = m_echoPhase >= 199 ? 0 : std::uint8_t(m_echoPhase + 1);
    for (const int off : { 5, 10, 15, 20 }) {
        // Four rings spaced 5 apart move outward and start again at 20. Phase 120 gives 17, 2, 7
        // and 12, with alphas 15, 90, 65 and 40. The sum stays below 40, so one subtraction is
        // enough.
        float g = float(m_echoPhase) * 0.1f + float(off);
        if (g >= 20.0f) {
            g -= 20.0f;
        }
        const float m = EffectUnits(g);
        SSpriteQuad copy = ExpandedCopy(quad, rect, shiftX, m);
        copy.top -= lift;
        copy.bottom -= lift;
        copy.color = WithAlpha(std::uint32_t(TruncToInt32(100.0f - 5.0f * g).value_or(0)), 0xFFFFFF);
        copy.wBottom -= m * 5e-6f + 1e-5f;
        copy.wTop -= m * 5e-6f + 1e-5f;
        if (renderFlags != kEffectAdditiveFlags) {
            DrawSpriteQuad(copy, palette, renderFlags, 0, 0);
        }
    }
    // The clip itself becomes white at alpha 150, even when the copies were skipped.
    quad.color = 0x96FFFFFF;
}

// Each edge gets its own random offset, so the clip changes size as well as position. The edges
// restart from rect, which keeps the shake from building up.
void CRenderObject::ShakeQuad(SSpriteQuad& quad, const SClipRect& rect, float shiftX, int range, int offset)
{
    if (!(m_renderFlags & 0x2000)) {
        return;
    }
    float offsets[4];
    for (float& o : offsets) {
        const int r = range > 0 ? int(ActorRand() % std::uint32_t(range)) : 0;
        o = EffectUnits(float(r - offset));
    }
    quad.top = float(rect.top) + offsets[0];
    quad.bottom = float(rect.bottom) + offsets[1];
    quad.left = float(rect.left) + shiftX + offsets[2];
    quad.right = float(rect.right) + shiftX + offsets[3];
}

void CRenderObject::RenderAfterClipEffects(SSpriteQuad& quad, const std::uint32_t* palette)
{
    // White flash: alpha climbs by 50 per count to 250, is full for counts 6 to 8, then fades
    // through 175, 95 and 15, and stops after 11. It works on a copy, so the quad's colour is
    // kept.
    if (m_renderFlags & 0x100) {
        const int t = m_effectCounter;
        std::uint32_t color = 0;
        bool draw = true;
        if (t <= 5) {
            color = WithAlpha(std::uint32_t(50 * t), 0xFFFFFF);
        } else if (t <= 8) {
            color = 0xFFFFFFFF;
        } else if (t <= 11) {
            static constexpr std::uint32_t kFade[3] = { 175, 95, 15 };
            color = WithAlpha(kFade[t - 9], 0xFFFFFF);
        } else {
            draw = false;
        }
        if (draw) {
            SSpriteQuad copy = quad;
            copy.color = color;
            DrawSpriteQuad(copy, palette, kEffectAdditiveFlags, 0, 0);
        }
    }
    if (m_renderFlags & 0x4000) {
        RenderFlashCopies(quad, 5, 5, 255, palette);
    }
    if (m_renderFlags & 0x40000) {
        RenderFlashCopies(quad, 255, 5, 5, palette);
    }
}

// Overwrites the quad's colour and draws it twice to strengthen the additive glow. Alpha rises to
// 150 at count 10, holds 160 to count 20, then falls from 150 at 21 to 5 at 50, so it fits a byte.
void CRenderObject::RenderFlashCopies(SSpriteQuad& quad, int red, int green, int blue, const std::uint32_t* palette)
{
    const int d = m_flashCounter;
    if (d > 50) {
        return;
    }
    const int alpha = d <= 10 ? 15 * d : d <= 20 ? 160 : 255 - 5 * d;
    quad.color = std::uint32_t(alpha) << 24 | std::uint32_t(red & 0xFF) << 16 | std::uint32_t(green & 0xFF) << 8
        | std::uint32_t(blue & 0xFF);
    DrawSpriteQuad(quad, palette, kEffectAdditiveFlags, 0, 0);
    DrawSpriteQuad(quad, palette, kEffectAdditiveFlags, 0, 0);
}

// The two factors multiply when both bits are set.
void CRenderObject::ApplySizeEffects(float& scale) const
{
    if (m_renderFlags & 0x10) {
        scale *= ShrinkFactor(m_shrinkIndex);
    }
    if (m_renderFlags & 0x400) {
        scale *= GrowFactor(m_growIndex);
    }
}

// Moves an attached layer along a circle so that it follows the spin RenderBody gives the clips.
// Kinds below 1 stay where they are, and only kind 1 reports its new position through the optional
// outputs.
void CRenderObject::ShiftForRotation(int layerKind, int& x, int& y, int* outX, int* outY) const
{
    if (!(m_renderFlags & 0x40) || layerKind < 1) {
        return;
    }
    int a = TruncToInt32(180.0f - GetCos(5 * m_effectCounter) * 180.0f).value_or(0);
    if (a >= 360) {
        a -= 360;
    }
    const float radius = layerKind == 1 ? 40.0f : 10.0f;
    // At angle 0 nothing moves. At 180 with radius 40, x is unchanged and y grows by 80, the far
    // side of the circle.
    x += TruncToInt32(GetSin(a) * radius).value_or(0);
    y -= TruncToInt32(GetCos(a) * radius - radius).value_or(0);
    if (layerKind == 1) {
        if (outX) {
            *outX = x;
        }
        if (outY) {
            *outY = y;
        }
    }
}

// Returns the height to raise the object by, a slow climb plus a sine sway of up to 4 units. Every
// call advances the state, so calling it twice in a frame doubles the speed.
std::uint16_t CRenderObject::GetFloatLift()
{
    m_floatAngle = std::int16_t(m_floatAngle + 2);
    if (m_floatAngle >= 360) {
        m_floatAngle = std::int16_t(m_floatAngle - 360);
    }
    // The angle moves by 2, so from an even start this holds on every fifteenth call and the climb
    // is one unit per 15 calls.
    const bool turnCall = m_floatAngle % 30 == 0;
    auto stepToward = [this](int target) {
        if (m_floatLift < target) {
            ++m_floatLift;
        } else if (m_floatLift > target) {
            --m_floatLift;
        }
    };
    if (m_actionKind == 0 || m_actionKind == 1 || (m_renderFlags & 0x40000)) {
        if (turnCall) {
            stepToward(20);
        }
    } else if (m_actionKind == 6) {
        if (turnCall) {
            stepToward(100);
        }
    } else if (m_floatLift > 0) {
        --m_floatLift;
    }
    const auto v = std::int16_t(TruncToInt32(GetSin(m_floatAngle) * 4.0f + float(m_floatLift)).value_or(0));
    const int lift = TruncToInt32(EffectUnits(float(v))).value_or(0);
    // The sway can go below zero near the ground; without the floor it would wrap to a huge
    // unsigned lift.
    return std::uint16_t(std::max(lift, 0));
}
