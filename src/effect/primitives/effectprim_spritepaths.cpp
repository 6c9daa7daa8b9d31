/*
 * Moves single sprites along paths whose state is kept in part 0 and hands every kind to the same
 * draw function. A step first sets m_pos to the master's position, then, while the path is live,
 * advances the point in quad.p[2] and copies it to m_offset. At the end m_pos is overwritten with
 * m_offset, which is therefore an absolute position here and not a displacement. A path that is
 * not live leaves m_offset alone, so the sprite stays where it last was.
 */
#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/primitives/primenv.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primshared.h"

#include <algorithm>

// Sprite kinds on paths of their own, kept in part 0 (state 1 = the path is live): the falling
// sway that restarts above the master (40), the rising sway that fades (124), the circling
// sprite (84) and the rising sprite with preset fades and frames (85). All draw through
// DrawSprites; only the duration ends them.

namespace {
constexpr std::uint32_t kPathFaceCamera = 0x20;
constexpr float kSwayUp = 3.0f;
constexpr float kSwayDown = 2.0f;
// Kind 40 restarts this far above the master, within this spread around it.
constexpr float kFallRestartHeight = 200.0f;
// Full width of the spread, not a radius: half of it, 150, is taken off the random draw to centre
// it on the master.
constexpr int kFallRestartSpread = 300;

// Kind 84's end phase and its modes.
constexpr int kCircleEndPhase = 2600;
// The alpha gains 1 a step in this phase, so it can rise by at most 250 even if its target in
// params[1] is higher.
constexpr int kCircleFadeInSteps = 250;
constexpr int kCircleFigureEight = 2;

bool IsPathLive(const CEffectPrim& prim)
{
    return prim.m_part[0].state == 1;
}

// Both sway oscillators of kinds 40 and 124; the point moves sideways by the sines of their
// values times the two factors.
void Sway(CEffectPrim& prim, float factorX, float factorZ)
{
    SPrimPart& part = prim.m_part[0];
    CEffectPrim::StepWobble(part.params[0], part.params[1], kSwayUp, kSwayDown);
    CEffectPrim::StepWobble(part.params[2], part.params[3], kSwayUp, kSwayDown);
    // The sine is added to the point rather than replacing it, so the sway builds up from step to
    // step: at 90 degrees a factor of 0.24 shifts x by 0.24 in that step.
    part.quad.p[2][0] += GetSin(WholeDegrees(part.params[0])) * factorX;
    part.quad.p[2][2] += GetSin(WholeDegrees(part.params[2])) * factorZ;
}

void EndSwayStep(CEffectPrim& prim)
{
    prim.m_pos = prim.m_offset;
    if (prim.m_flags & kPathFaceCamera) {
        FaceCamera(prim);
    }
    EndSpriteStep(prim);
}

bool StepSpriteFallingSway(CEffectPrim& prim)
{
    const auto master = prim.Master()->Position();
    prim.m_pos = master;
    if (IsPathLive(prim)) {
        SPrimPart& part = prim.m_part[0];
        auto& point = part.quad.p[2];
        point[1] += part.size;
        const bool wide = part.bytes[0] == 0;
        Sway(prim, wide ? 0.24f : 0.12f, wide ? 0.3f : 0.15f);
        // m_pos still holds the master's position here, so this compares heights with the master,
        // y growing downward. With the master at y 10 the point restarts at -190; at a fall of 2 a
        // step it reaches 10 after 100 steps and restarts on the next, since only a greater y
        // counts.
        if (point[1] > prim.m_pos[1]) {
            const int half = kFallRestartSpread / 2;
            point[0] = master[0] + float(EffectRand(kFallRestartSpread) - half);
            point[1] = master[1] - kFallRestartHeight;
            point[2] = master[2] + float(EffectRand(kFallRestartSpread) - half);
        }
        prim.m_offset = point;
    }
    EndSwayStep(prim);
    return true;
}

bool StepSpriteRisingSway(CEffectPrim& prim)
{
    prim.m_pos = prim.Master()->Position();
    if (IsPathLive(prim)) {
        SPrimPart& part = prim.m_part[0];
        part.quad.p[2][1] -= part.size;
        prim.m_alpha -= 3.0f;
        // The last remainder is cut to 0 so that the alpha cannot go negative: 5 becomes 2 and
        // then 0. The path goes on moving afterwards.
        if (prim.m_alpha < 3.0f) {
            prim.m_alpha = 0;
        }
        Sway(prim, 0.15f, 0.15f);
        prim.m_offset = part.quad.p[2];
    }
    EndSwayStep(prim);
    return true;
}

// The end phase: the circle speeds up every 360 / speed steps (never for a speed of 0, which
// would divide by zero) and the sprite fades.
void CircleEndPhase(CEffectPrim& prim, int age, int mode)
{
    SPrimPart& part = prim.m_part[0];
    if (mode == 0 || mode == 1) {
        const int speed = SignedByte(part.bytes[0]);
        // The speed is in degrees a step, so the period is about one full turn: 120 steps at speed
        // 3, 51 at speed 7 because the division truncates. A negative speed is counted up too,
        // which slows that circle until it stands still at 0.
        const int period = speed == 0 ? 0 : 360 / speed;
        if (period != 0 && age % period == 0) {
            ++part.bytes[0];
            part.param *= 1.002f;
        }
    }
    // One fade step every 15 steps: an alpha of 200 lasts 3000 steps at a rate of 1, but 600 in
    // the figure-eight mode at 5.
    if (age % 15 == 0) {
        prim.m_alpha = std::max(0.0f, prim.m_alpha - (mode == kCircleFigureEight ? 5.0f : 1.0f));
    }
}

bool StepSpriteCircling(CEffectPrim& prim)
{
    prim.m_pos = prim.Master()->Position();
    if (IsPathLive(prim)) {
        SPrimPart& part = prim.m_part[0];
        const int mode = part.bytes[2];
        if (part.age < kCircleFadeInSteps && prim.m_alpha < part.params[1]) {
            prim.m_alpha += 1.0f;
        }
        const int age = ++part.age;
        if (age >= kCircleEndPhase) {
            CircleEndPhase(prim, age, mode);
        }
        part.shortParam = std::int16_t(PosMod(part.shortParam + 3, 360));
        // PosMod keeps the angle within 0 to 359 for negative speeds too, which is why a single
        // subtraction is enough after the doubling below.
        part.index = std::int16_t(PosMod(part.index + SignedByte(part.bytes[0]), 360));
        int sideAngle = part.index;
        if (mode == kCircleFigureEight) {
            // Doubling only the angle used for z bends the circle into an eight: at 90 and at 270
            // degrees both offsets are 0, so the path crosses its centre twice a turn.
            sideAngle = 2 * part.index;
            if (sideAngle >= 360) {
                sideAngle -= 360;
            }
        }
        const auto& centre = part.quad.p[0];
        auto& point = part.quad.p[2];
        point[0] = centre[0] + GetCos(part.index) * part.param;
        point[1] = centre[1] + GetSin(part.shortParam) * part.size;
        point[2] = centre[2] + GetSin(sideAngle) * part.param;
        prim.m_offset = point;
        float yaw = 0;
        float pitch = 0;
        PrimEnv().CameraAngles(yaw, pitch);
        if (mode == 0) {
            // Actions 0 and 6 show the sprite's two sides.
            prim.m_curAction = PosMod(part.index + WholeDegrees(yaw), 360) >= 180 ? 6 : 0;
        } else {
            // Other modes ignore the camera and flip between actions 0 and 1 at random, each
            // change coming up roughly once in a thousand steps.
            if (EffectRand(999) == 1) {
                prim.m_curAction = 1;
            }
            if (EffectRand(1001) == 0) {
                prim.m_curAction = 0;
            }
        }
    }
    prim.m_pos = prim.m_offset;
    EndSpriteStep(prim);
    return true;
}

// Kind 85's presets: v = part 0's signed byte 0, f = its byte 1 (a faint preset when not 0).
void FadeInRisingSprite(CEffectPrim& prim, int age, int v, int f)
{
    float& alpha = prim.m_alpha;
    if (f != 0) {
        // A larger f means a fainter sprite: 10 stops the rise at 30, and from 40 on the alpha is
        // not raised from 0 at all.
        if (alpha < float(40 - f)) {
            alpha += 1.0f;
        }
    } else if (v == 1) {
        if (alpha < 200.0f) {
            alpha += 5.0f;
        }
    } else if (v == 10) {
        if (alpha < 255.0f) {
            alpha = std::min(alpha + 10.0f, 255.0f);
        }
    } else if (v == 11) {
        alpha = 0;
    } else if (v >= 2) {
        // Starting from 0, ages 1 to 29 add 5 each, so these presets peak at 145, just under the
        // limit.
        if (age < 30 && alpha < 150.0f) {
            alpha += 5.0f;
        }
    } else if (alpha < 245.0f) {
        alpha += 5.0f;
    }
}

void FadeOutRisingSprite(CEffectPrim& prim, int age, int v, int f)
{
    struct SFade {
        int after;
        float speed;
    };
    // Default for presets without a case below; f changes the speed only here, since a matching
    // case replaces both values.
    SFade fade { 75, f != 0 ? 3.0f : 6.0f };
    switch (v) {
    case 0: fade = { 100, 4.0f }; break;
    case 2: fade = { 30, 3.0f }; break;
    case 3: fade = { 60, 3.0f }; break;
    case 4: fade = { 70, 3.0f }; break;
    case 10: fade = { 100, 6.0f }; break;
    default: break;
    }
    if (age > fade.after) {
        prim.m_alpha = std::max(0.0f, prim.m_alpha - fade.speed);
    }
}

bool StepSpriteRising(CEffectPrim& prim)
{
    prim.m_pos = prim.Master()->Position();
    if (IsPathLive(prim)) {
        SPrimPart& part = prim.m_part[0];
        const int age = ++part.age;
        part.quad.p[0][1] -= 0.1f;
        part.quad.p[2] = part.quad.p[0];
        prim.m_offset = part.quad.p[2];
        const int v = SignedByte(part.bytes[0]);
        const int f = part.bytes[1];
        if (age < 50) {
            FadeInRisingSprite(prim, age, v, f);
        }
        if (age > 30 && v >= 0) {
            const bool slow = v == 10 || v == 11;
            // Motion frames start after age 30 and stop at the last one instead of looping: from
            // frame 0 the normal presets advance at ages 33, 36 and so on, reaching 29 at age 117,
            // while the slow ones start at 32 and reach 15 at age 88.
            if (age % (slow ? 4 : 3) == 0) {
                prim.m_curMotion = std::min(prim.m_curMotion + 1, slow ? 15 : 29);
            }
        }
        FadeOutRisingSprite(prim, age, v, f);
    }
    prim.m_pos = prim.m_offset;
    prim.PushTrail();
    return true;
}
}

void RegisterSpritePathKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 40, &StepSpriteFallingSway, &DrawSpritesOf);
    FillPrimKind(rows, 124, &StepSpriteRisingSway, &DrawSpritesOf);
    FillPrimKind(rows, 84, &StepSpriteCircling, &DrawSpritesOf);
    FillPrimKind(rows, 85, &StepSpriteRising, &DrawSpritesOf);
}
