/*
 * Places textured quads around the master on frame 0 and leaves their later motion to the
 * primitives, so later calls do nothing. The two crosses share CrossedPanes and differ in size,
 * texture and fade-in. The detecting flare takes its wave, colour and timing from a table by
 * variant, while the curse mark and the fire ivy set up a single quad directly. Offsets use
 * negative y for up, and speeds are set once at launch.
 */
#include "effect/recipes/billboards.h"

#include "3dlib/matrix.h"
#include "3dlib/trigtables.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/routinesupport.h"

#include <array>
#include <string_view>

namespace {

constexpr int kQuadKind = 15;
constexpr int kCrossDuration = 9999;

// What differs between the green and violet crosses; halfWidth is both a pane's width value and
// its distance from the centre.
struct SCrossLook {
    float halfWidth;
    std::string_view texture;
    bool fadesIn;
};

// Two pairs of panes, one pair on each side of the master across its back direction.
void CrossedPanes(CQenEffect& effect, const SCrossLook& look)
{
    if (effect.m_frameCount != 0) {
        return;
    }
    const int back = recipe::BackAngleOfExactFacing(effect);
    CMatrix turn;
    turn.MakeYRotation(GetRadian(back));
    // Set before the launches, so the effect lasts as long as its panes.
    effect.SetDuration(kCrossDuration);
    for (const float side : { 1.0f, -1.0f }) {
        const float x = side * look.halfWidth;
        // Before the turn, a half width of 2.5 puts panes at (0, 0, 2.5) and (2.5, 0, 0), and the
        // second pass puts them at the negated points. The angles below match by index: the pane
        // on the z arm is turned a further 90 degrees.
        const std::array<std::array<float, 3>, 2> offsets { { { 0, 0, x }, { x, 0, 0 } } };
        const std::array<int, 2> angles { back + 90, back };
        for (std::size_t pane = 0; pane < 2; ++pane) {
            CEffectPrim* prim = recipe::LaunchPrim(effect, kQuadKind);
            if (!prim) {
                // Leaves both loops, so panes already launched stay and the remaining ones are not
                // tried.
                return;
            }
            TransformPoint(prim->m_baseOffset, offsets[pane], turn);
            prim->m_angle = float(angles[pane]);
            prim->m_duration = kCrossDuration;
            prim->m_flags = 0x28;
            prim->m_flipPeriod = 50;
            prim->m_width = look.halfWidth;
            prim->m_height = 15;
            prim->m_heightSpeed = 0.25f;
            if (look.fadesIn) {
                prim->m_alpha = 0;
                prim->m_alphaMax = 180;
                // A step of 30 per frame, which reaches the maximum of 180 in six frames.
                prim->m_alphaSpeed = 180.0f / 6;
                prim->m_fadeOutFrame = prim->m_duration - 35;
            } else {
                prim->m_alpha = 180;
                // The same frame as in the branch above, 9999 - 35, but written out; a change to
                // kCrossDuration has to be carried over here.
                prim->m_fadeOutFrame = 9964;
            }
            recipe::SetPrimTextures(*prim, { look.texture });
        }
    }
}

// The defaults let a row name just the fields in which it differs from a white, silent flare with
// the later timing.
struct SDetectingLook {
    std::string_view wave; // empty: none
    std::array<int, 3> color { 255, 255, 255 };
    bool early = false; // key frame 10 and fade from 30, else 17 and 40
};

SDetectingLook DetectingLook(int variant)
{
    switch (variant) {
    case 0: return { "effect\\hunter_detecting.wav" };
    case 2: return { "effect\\priest_benedictio.wav" };
    case 3: return { {}, { 255, 255, 255 }, true };
    case 4: return { "effect\\cru_grand cross.wav", { 255, 140, 140 } };
    case 5: return { "effect\\ANALYZE.wav", { 210, 250, 210 } };
    case 6: return { {}, { 10, 10, 10 }, true };
    case 7: return { {}, { 250, 210, 140 } };
    case 8: return { {}, { 140, 255, 140 } };
    // Variant 1 has no case of its own and ends up here with the unknown ones.
    default: return {};
    }
}

} // namespace

namespace recipe {

void ProcessGreenCross(CQenEffect& effect)
{
    CrossedPanes(effect, { 2.5f, "effect\\magic_green.tga", false });
}

void ProcessVioletCross(CQenEffect& effect)
{
    CrossedPanes(effect, { 5, "effect\\magic_violet.tga", true });
}

void ProcessCurse(CQenEffect& effect)
{
    if (effect.m_frameCount != 0) {
        return;
    }
    if (CEffectPrim* prim = LaunchPrim(effect, kQuadKind)) {
        SetPrimTextures(*prim, { "effect\\curse.bmp" });
        prim->m_duration = 9999;
        prim->m_angle = 0;
        // At 4.5 degrees a frame the mark makes a full turn in 80 frames.
        prim->m_angleSpeed = 4.5f;
        prim->m_baseOffset[1] = -30;
        prim->m_width = 4;
        prim->m_height = 4;
    }
}

void ProcessDetecting(CQenEffect& effect, int variant)
{
    if (effect.m_frameCount != 0) {
        return;
    }
    const SDetectingLook look = DetectingLook(variant);
    if (!look.wave.empty()) {
        PlayWaveAtEffect(effect, look.wave);
    }
    CEffectPrim* prim = LaunchPrim(effect, kQuadKind);
    if (!prim) {
        return;
    }
    prim->m_duration = 57;
    prim->m_widthSpeed = 1.5f;
    prim->m_heightSpeed = 1.5f;
    // Adds another 1.5 over 14 frames, so the opening speed doubles in that time.
    prim->m_widthAccel = 1.5f / 14;
    prim->m_heightAccel = 1.5f / 14;
    prim->m_vec[1] = -0.5f;
    prim->m_roll = 90;
    prim->m_keyFrame = look.early ? 10 : 17;
    // Out of 57 frames this leaves 27 for fading with the early timing and 17 otherwise.
    prim->m_fadeOutFrame = look.early ? 30 : 40;
    SetPrimColor(*prim, look.color);
    // Values for the slow second stage: a fifteenth of the opening speed, gaining 0.1 over 30
    // frames.
    prim->m_pendingWidthSpeed = 0.1f;
    prim->m_pendingHeightSpeed = 0.1f;
    prim->m_pendingWidthAccel = 0.1f / 30;
    prim->m_pendingHeightAccel = 0.1f / 30;
    prim->m_baseOffset[1] = -5;
    SetPrimTextures(*prim, { "effect\\fashasha.tga" });
}

void ProcessFireIvy(CQenEffect& effect)
{
    if (effect.m_frameCount != 0) {
        return;
    }
    PlayWaveAtEffect(effect, "effect\\wizard_fire_ivy.wav");
    CEffectPrim* prim = LaunchPrim(effect, kQuadKind);
    if (!prim) {
        return;
    }
    SetPrimTextures(*prim, { "effect\\fire_ivy.bmp" });
    prim->m_duration = effect.GetDuration();
    // The assignment drops the flags set at launch, and the next line adds to this value; swapping
    // the two would lose 0x100.
    prim->m_flags = 0x40;
    prim->m_flags |= 0x100;
    prim->m_renderFlags |= 2;
    prim->m_width = 3.5f;
    prim->m_height = 3.5f;
    // Spreads a rise of 25 units over the life, so a duration of 100 gives -0.25 a frame. With a
    // duration of zero or less the division is avoided and the picture does not rise.
    prim->m_vec[1] = prim->m_duration > 0 ? -(25.0f / float(prim->m_duration)) : 0;
    prim->m_baseOffset[1] = -5;
}

} // namespace recipe
