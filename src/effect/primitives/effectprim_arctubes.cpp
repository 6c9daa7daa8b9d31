/*
 * Animates and draws curves whose shape is kept as a list of angles in each part. A step function
 * moves the angles on, either by pushing a new one in at the front or by turning the whole list,
 * and also handles fading and growth. DrawTubes then turns neighbouring entries into points with
 * TubeCurvePoint, joins them with TubeSegment and colours them with TubeFaceLook. The steps and
 * the drawing share only the part's fields, so both must agree on which entries are filled.
 */
#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primpartmath.h"

#include <algorithm>

// Glowing lines drawn as thin three-sided tubes through a history of angles: kinds 100 (a comet
// on one arc), 70 (the comet bouncing), 101 (a jittering arch) and 102 (a beam on a travelling
// sine wave). params[0..20] hold the angle history, newest first; bytes[0..20] kind 70's lap
// numbers; quad point 0 the curve's centre, point 1's x the height factor and its y the
// history count.

namespace {
using STubePoint = std::array<float, 3>;

// The history is at most 20 entries long, so a shift never writes past params[20].
constexpr int kTubeHistory = 20;

int TubeHistoryCount(const SPrimPart& part)
{
    return std::clamp(WholeDegrees(part.quad.p[1][1]), 0, kTubeHistory);
}

// Copies from the old end towards the new one, so each value is read before it is overwritten; the
// other direction would spread params[0] over the whole history. Afterwards entries 0 and 1 are
// equal.
void TubeShift(SPrimPart& part, int n, bool laps)
{
    for (int k = n; k >= 1; --k) {
        part.params[std::size_t(k)] = part.params[std::size_t(k - 1)];
        if (laps) {
            part.bytes[std::size_t(k)] = part.bytes[std::size_t(k - 1)];
        }
    }
}

void TubeFloorAlpha(SPrimPart& part)
{
    part.alpha = std::int16_t(std::max<int>(part.alpha, 0));
}

bool StepKind100(CEffectPrim& prim)
{
    StepLiveParts(prim, 0, kPrimPartCount - 1, [&](SPrimPart& part, int) {
        if (part.age <= 0) {
            return;
        }
        if (part.age > 35) {
            FadePartAlpha(part, 5);
        }
        // From 0 the head reaches 180 after 30 steps and stays there. The shifts go on, so the
        // tail catches up and the comet shrinks into the arc's end.
        part.params[0] = std::min(part.params[0] + 6.0f, 180.0f);
        TubeShift(part, TubeHistoryCount(part), false);
        part.quad.p[0] = prim.Master()->Position();
    });
    return true;
}

bool StepKind70(CEffectPrim& prim)
{
    StepLiveParts(prim, 0, kPrimPartCount - 1, [](SPrimPart& part, int) {
        if (part.age <= 0) {
            return;
        }
        if (part.age > 35) {
            part.alpha = std::int16_t(part.alpha - 5);
            TubeFloorAlpha(part);
        }
        part.params[0] += 8.0f;
        // 176 + 8 = 184 becomes 4 on the next lap, while exactly 180 still belongs to the current
        // one. The lap is shifted along with its angle because the tail may still be on an earlier
        // bounce than the head.
        if (part.params[0] > 180.0f) {
            part.params[0] -= 180.0f;
            ++part.bytes[0];
        }
        TubeShift(part, kTubeHistory, true);
    });
    return true;
}

bool StepKind101(CEffectPrim& prim)
{
    StepLiveParts(prim, 0, kPrimPartCount - 1, [](SPrimPart& part, int) {
        part.param += 0.4f;
        if (part.param > 15.0f) {
            part.alpha = std::int16_t(part.alpha - 2);
        }
        // Up to age 25 this outweighs the loss of 2 above, so the arch brightens even if its
        // radius has already passed 15.
        if (part.age <= 25) {
            part.alpha = std::int16_t(part.alpha + 5 + EffectRand(4));
        }
        TubeFloorAlpha(part);
        if (part.age != 1) {
            return;
        }
        // The whole arch is built on the first step.
        for (int i = 0; i < 21; ++i) {
            // Starting at 0 with a count of 20, twenty rounds shift and the last one only stops at
            // 180. That leaves entries 0 and 1 at 180, entry 2 at 171 and so on down to 9 in entry
            // 20.
            part.params[0] += 9.0f;
            if (part.params[0] > 180.0f) {
                part.params[0] = 180.0f;
            } else {
                TubeShift(part, TubeHistoryCount(part), false);
            }
        }
    });
    return true;
}

bool StepKind102(CEffectPrim& prim)
{
    StepLiveParts(prim, 0, kPrimPartCount - 1, [](SPrimPart& part, int) {
        part.param += 0.6f;
        if (part.age <= 10) {
            part.alpha = std::int16_t(part.alpha + 15 + EffectRand(6));
        }
        if (part.age > 20) {
            part.alpha = std::int16_t(part.alpha - 5);
        }
        TubeFloorAlpha(part);
        const int n = TubeHistoryCount(part);
        if (part.age == 1) {
            for (int i = 0; i < 21; ++i) {
                part.params[0] += 18.0f;
                // A round that wraps is not shifted in. Starting at 0 with a count of 20, the
                // twentieth round gives 360, which becomes 0 and is skipped; the next stores 18,
                // so entry 1 is 18, entry 2 is 342 and entry 20 is 18.
                if (part.params[0] >= 360.0f) {
                    part.params[0] -= 360.0f;
                } else {
                    TubeShift(part, n, false);
                }
            }
            return;
        }
        // The wave travels along the beam.
        for (int k = 0; k <= n; ++k) {
            float& angle = part.params[std::size_t(k)];
            // Every entry turns by the same amount, so the spacing of the wave is kept and only
            // its phase moves.
            angle += 8.0f;
            if (angle >= 360.0f) {
                angle -= 360.0f;
            }
        }
    });
    return true;
}

// A jitter of -spread .. spread tenths on each axis, drawn anew every frame.
void TubeJitter(STubePoint& point, int spread)
{
    for (float& axis : point) {
        axis += float(EffectRand(2 * spread + 1) - spread) * 0.1f;
    }
}

float TubeAngleSin(float degrees)
{
    return GetSin(WholeDegrees(degrees));
}

// The point of history entry k.
STubePoint TubeCurvePoint(const SPrimPart& part, int kind, int k)
{
    const float a = part.params[std::size_t(k)];
    const float r = part.param;
    const float h = part.quad.p[1][0];
    float d = 0;
    float y = 0;
    switch (kind) {
    case 70: {
        const int lap = part.bytes[std::size_t(k)];
        float shrink = 1.0f;
        // Each finished lap adds its full width, and the next is 0.7 times as wide and high. With
        // r = 10, lap 1 and a = 90 the distance is 20 + 7 = 27 and y is -10.5. At 180 degrees a
        // lap covers exactly 2 * r * shrink, so the next one begins where it ended.
        for (int j = 0; j < lap; ++j) {
            d += 2 * r * shrink;
            shrink *= 0.7f;
        }
        d += r * shrink * a / 90.0f;
        y = -1.5f * r * shrink * TubeAngleSin(a);
        break;
    }
    case 102:
        // The distance comes from the entry number and not from the angle, so turning the angles
        // moves the wave while the points keep their places along the beam.
        d = float(k) / 5.0f * r;
        y = -8.0f - 15.0f * h * TubeAngleSin(a);
        break;
    default:
        // 90 degrees lies at distance r, the middle of the arc, and 180 degrees at 2 * r, its far
        // end.
        d = a > 0 ? a / 90.0f * r : 0.0f;
        y = -(TubeAngleSin(a) * r * h) - (kind == 101 ? 2.0f : 0.0f);
        break;
    }
    const int phi = part.shortParam;
    STubePoint point = PointSum(part.quad.p[0], { GetCos(phi) * d, y, GetSin(phi) * d });
    if (kind == 101) {
        TubeJitter(point, 3);
    } else if (kind == 102) {
        TubeJitter(point, 5);
    }
    return point;
}

// The colour of one face; TubeSegment leaves the face out when alpha is 0 or less, which is how
// the fading tail ends.
struct STubeFace {
    int alpha;
    int red, green, blue;
};

// The look of segment k's faces; a random look is drawn for each face.
STubeFace TubeFaceLook(const SPrimPart& part, int kind, int k)
{
    switch (kind) {
    case 100: {
        const int type = part.yaw;
        const int alpha = part.alpha - 10 * k;
        if (type == 0) {
            return { alpha, 255, 200, 30 * k };
        }
        if (type == 1) {
            return { alpha, 22 * k + 10, 22 * k + 10, 255 };
        }
        if (type == 2) {
            return { alpha, 255, 200, 50 * k };
        }
        const int grey = 30 * k + 105;
        return { alpha, grey, grey, grey };
    }
    case 70: {
        const int c = 7 * k;
        const int alpha = part.alpha - 5 * k;
        if (part.yaw == 2) {
            return { alpha, 255, c + 60, c + 60 };
        }
        if (part.yaw == 8) {
            return { alpha, c + 10, c + 10, 255 };
        }
        return { alpha, 255, 200, c + 10 };
    }
    case 101:
        if (part.spin == 3) {
            return { part.alpha - 5 * k, 200 + EffectRand(50), EffectRand(100), 255 };
        }
        return { part.alpha - 5 * k, 6 * k, 6 * k, 255 };
    default:
        // Brightest in the middle: segments 9 and 10 both get exactly part.alpha, and each segment
        // further out gets 15 less. At part.alpha 0 no segment is left to draw.
        return { k < 10 ? part.alpha - 135 + 15 * k : part.alpha + 150 - 15 * k, EffectRand(121), EffectRand(121),
            255 };
    }
}

// One segment of the tube from a to b: three additive faces; `look` gives each face's look.
template <class Look>
void TubeSegment(CEffectPrim& prim, const CMatrix& view, const STubePoint& a, const STubePoint& b, float radius,
    float lower, Look&& look)
{
    // Only the horizontal run of the segment sets the angle. The height difference is ignored, so
    // the triangular cross-section stays upright on steep pieces.
    const int theta = PosMod(GetDirAngle(b[0] - a[0], b[2] - a[2]) + 90, 360);
    std::array<STubePoint, 3> around {};
    for (int c = 0; c < 3; ++c) {
        const int beta = 120 * c;
        // Corners 120 degrees apart, the same at both ends. With radius 2, corner 0 lies 2 to the
        // side, and corners 1 and 2 lie 1 to the other side and about 1.73 off in height.
        around[std::size_t(c)] = { GetCos(theta) * GetCos(beta) * radius, GetSin(beta) * radius + lower,
            GetSin(theta) * GetCos(beta) * radius };
    }
    for (std::size_t c = 0; c < 3; ++c) {
        const STubeFace face = look();
        if (face.alpha <= 0) {
            continue;
        }
        const std::size_t next = (c + 1) % 3;
        const SPrimQuad quad = MakePrimQuad(
            PointSum(a, around[c]), PointSum(b, around[c]), PointSum(b, around[next]), PointSum(a, around[next]));
        prim.EmitQuad(quad, view, PartLook(face.alpha, face.red, face.green, face.blue, kPartAdditive, true));
    }
}

void DrawTubes(CEffectPrim& prim, const CMatrix& view, int kind)
{
    for (const SPrimPart& part : prim.m_part) {
        if (part.state != 1 || part.age <= 0 || (kind == 100 && part.yaw < 0)) {
            continue;
        }
        // Kind 70 always keeps 20 entries; the others draw nothing without a history.
        const int n = kind == 70 ? kTubeHistory : TubeHistoryCount(part);
        if (n == 0) {
            continue;
        }
        // The first-step build of kinds 101 and 102 leaves entry 0 equal to entry 1, so their
        // curve starts at entry 1.
        const int first = kind == 101 || kind == 102 ? 1 : 0;
        // Segment k also reads entry k + 1, so the last segment is at most 19 and the last entry
        // read is 20.
        const int last = kind == 70 ? kTubeHistory - 1 : kind == 100 ? n - 1 : 18;
        const float lower = kind == 100 ? 5.0f : 0.0f;
        STubePoint from = TubeCurvePoint(part, kind, first);
        for (int k = first; k <= last; ++k) {
            const STubePoint to = TubeCurvePoint(part, kind, k + 1);
            TubeSegment(prim, view, from, to, part.size, lower, [&] { return TubeFaceLook(part, kind, k); });
            // Only type 3 has the wide blue tube; the higher types are plain grey.
            if (kind == 100 && part.yaw == 3) {
                // Half the inner tube's alpha at four times its radius: with part.alpha 100,
                // segment 2 has 80 inside and 40 outside.
                const int alpha = (part.alpha - 10 * k) / 2;
                TubeSegment(prim, view, from, to, 4 * part.size, lower, [&] { return STubeFace { alpha, 0, 0, 255 }; });
            }
            // The end point is reused and not computed again, because kinds 101 and 102 jitter on
            // every call and the segments would no longer meet.
            from = to;
        }
    }
}

void DrawKind70(CEffectPrim& prim, const CMatrix& view)
{
    DrawTubes(prim, view, 70);
}

void DrawKind100(CEffectPrim& prim, const CMatrix& view)
{
    DrawTubes(prim, view, 100);
}

void DrawKind101(CEffectPrim& prim, const CMatrix& view)
{
    DrawTubes(prim, view, 101);
}

void DrawKind102(CEffectPrim& prim, const CMatrix& view)
{
    DrawTubes(prim, view, 102);
}
} // namespace

// A draw function in the table gets only the primitive and the view, so each kind has a small
// wrapper that passes its number to the shared DrawTubes. That number must match the row filled
// here.
void RegisterArcTubeKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 70, &StepKind70, &DrawKind70);
    FillPrimKind(rows, 100, &StepKind100, &DrawKind100);
    FillPrimKind(rows, 101, &StepKind101, &DrawKind101);
    FillPrimKind(rows, 102, &StepKind102, &DrawKind102);
}
