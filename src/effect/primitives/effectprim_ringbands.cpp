/*
 * Animates and draws bands bent around a circle, each part being one band with its own radius,
 * tilt, opacity and 21 edge lengths. A kind's step function changes those values in place, mostly
 * as formulas of the part's age, and the draw turns the edge lengths into a strip of quads. The
 * two sides meet only in the part fields and a few primitive fields, so a step must leave every
 * edge the draw reads filled in. Several fields change meaning from kind to kind, yaw and bytes
 * above all, so read the kind's step before reusing one. Registration at the end ties each kind
 * number to its step and to one of two draw resolutions.
 */
#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/primitives/primenv.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primpartmath.h"

// Ring bands: the two ring draws; the kinds that shape the edge lengths (23, 24, 25, 31, 50,
// 57, 60, 108, 110, 113, 118) and those that move the inner circle and the tilt (30, 36, 41,
// 63, 65, 107, 139, 169).

namespace {
// Twenty segments have 21 edges, numbered 0 to 20. The steps fill all of them, even for kinds
// drawn with ten segments.
constexpr int kRingEdges = 21;
// The markers are matched with ==, so a part must carry exactly this float. A size of 6.0, or one
// computed to be near it, does not lift the band.
constexpr float kLiftTwo = 6.001f;
constexpr float kLiftOne = 24.001f;
constexpr float kCoarseOffsetMarker = 1234.5f;

struct SRingShape {
    int segments; // 20 or 10: the last edge index and the divisor of the arc
    bool lifts; // the 6.001 / 24.001 size markers lift the band
    bool offsetMarker; // quad[0] y = 1234.5 shifts the band
};

// Walks the arc of each live part and joins every edge to the one before it. The arc length is in
// spin, the start angle in index, the inner radius in param and the tilt in shortParam. A negative
// spin hides the part.
void DrawRings(CEffectPrim& prim, const CMatrix& view, const SRingShape& shape)
{
    for (auto& part : prim.m_part) {
        if (part.state != 1 || part.spin < 0) {
            continue;
        }
        const int arc = part.spin;
        float h0 = 0;
        if (shape.lifts && part.size == kLiftTwo) {
            // Up is negative y, so this raises the band by two units.
            h0 = -2;
        } else if (shape.lifts && part.size == kLiftOne) {
            h0 = -1;
        }
        float dx = 0;
        float dz = 0;
        if (shape.offsetMarker && part.quad.p[0][1] == kCoarseOffsetMarker) {
            // The heading comes from part 2 whichever part is drawn; StepEdgeModes can set it from
            // the camera. With a heading of 90 an offset of x 1, z 0 becomes x 0, z 1.
            const int phi = prim.m_part[2].yaw;
            const float qx = part.quad.p[0][0];
            const float qz = part.quad.p[0][2];
            dx = GetCos(phi) * qx - GetSin(phi) * qz;
            dz = GetSin(phi) * qx + GetCos(phi) * qz;
        }
        const float cosTilt = GetCos(part.shortParam);
        const float sinTilt = GetSin(part.shortParam);
        int j = 0;
        std::array<float, 3> prevInner {};
        std::array<float, 3> prevOuter {};
        // The step is a whole number of degrees: a full circle gives 18 with 20 segments and 36
        // with 10.
        ArcWalk(part.index, arc, arc / shape.segments, [&](int angle) {
            // The ring closes on its first edge.
            const int theta = (arc == 360 && j == shape.segments) ? int(part.index) : angle;
            const float c = GetCos(theta);
            const float s = GetSin(theta);
            const float e = part.params[std::size_t(j)];
            // The tilt splits the edge length into an outward and an upward share. With radius 3
            // and length 2, a tilt of 0 lies flat and reaches 5, while a tilt of 90 stands upright
            // at radius 3 and rises by 2.
            const float reach = part.param + e * cosTilt;
            const std::array<float, 3> inner { part.param * c + dx, h0, part.param * s + dz };
            const std::array<float, 3> outer { reach * c + dx, h0 - e * sinTilt, reach * s + dz };
            // The first angle has no edge before it and is only remembered, so 21 edges give 20
            // quads.
            if (j > 0) {
                prim.EmitPresetQuad(j - 1, part.alpha, MakePrimQuad(prevInner, inner, outer, prevOuter), view, 0);
            }
            prevInner = inner;
            prevOuter = outer;
            // The clamp keeps the index on the last edge if the walk yields further angles, so
            // params is not read beyond edge 20, or edge 10 in the coarse draw.
            j = std::min(j + 1, shape.segments);
        });
    }
}

// s(j): 0 at the ends of a band, 1 in its middle.
float EdgeProfile(int j)
{
    // Nine degrees an edge spread half a sine wave over 20 segments: edge 5 gives about 0.71, edge
    // 10 gives 1 and edge 20 is back at 0.
    return GetSin(9 * j);
}

// P(k): parts 0 and 1 at the age's pace, parts 2 and 3 twice as fast.
int PulsePhase(int c, int k)
{
    // At age 0 the four parts start at 0, 90, 180 and 270 degrees. At age 30 they stand at 30,
    // 120, 240 and 330.
    return k < 2 ? c + 90 * k : 2 * (c + 45 * k);
}

// Recomputes each length from size, so nothing builds up between steps. An amplitude of 0.3 swings
// the middle edge between 0.7 and 1.3 times size, while the end edges stay at 0.
void PulseEdges(SPrimPart& part, int k, int c, float amplitude)
{
    const float pulse = 1.0f + amplitude * GetSin(PulsePhase(c, k));
    for (int j = 0; j < kRingEdges; ++j) {
        part.params[std::size_t(j)] = part.size * EdgeProfile(j) * pulse;
    }
}

// Growth G: edges still growing follow sin(c) up to age 90 and then keep their length.
void GrowEdges(SPrimPart& part, int c)
{
    for (int j = 0; j < kRingEdges; ++j) {
        auto& length = part.params[std::size_t(j)];
        auto& grown = part.bytes[std::size_t(j)];
        // The edge's byte is a latch: once set, the length no longer follows size. The bytes must
        // therefore start at 0 for edges that are to grow.
        if (grown != 0) {
            continue;
        }
        const float full = part.size * EdgeProfile(j);
        if (c <= 90) {
            length = full * GetSin(c);
        }
        // With a steady positive size the sine never exceeds the full length, so this acts when
        // size shrinks after age 90. The edge is then cut to the smaller length and frozen there.
        if (length > full) {
            length = full;
            grown = 1;
        }
        length = std::max(length, 0.0f);
    }
}

// The pulse of kind 25's fourth arch: it grows like G but unclamped, then swings between
// 10 % and 100 % of its full length.
void GrowThenPulseEdges(SPrimPart& part, int c)
{
    for (int j = 0; j < kRingEdges; ++j) {
        auto& length = part.params[std::size_t(j)];
        auto& grown = part.bytes[std::size_t(j)];
        const float full = part.size * EdgeProfile(j);
        // The swing takes over at age 92, where its factor is almost 1, so the length carries on
        // from full growth without a jump. It is shortest at age 270, with 0.55 - 0.45 = 0.1.
        if (grown != 0) {
            length = full * (0.55f + 0.45f * GetSin(c % 360));
            continue;
        }
        if (c <= 90) {
            length = full * GetSin(c);
        } else {
            grown = 1;
        }
        if (length > full) {
            grown = 1;
        }
        length = std::max(length, 0.0f);
    }
}

// Kinds 23 and 25: three turning arches and a still fourth one that fade in and out.
struct SArchRules {
    bool scaleGate; // m_scale 3.0 steps only the fourth arch
    bool yawGate; // a yaw of 1 skips the fade-in
    int fourthFade; // the fourth arch's fade-out per step
    int fourthCap; // and its fade-in cap
    bool fourthPulses; // the fourth arch pulses instead of growth G
};

// Shared step of two kinds, with their differences held in the rules. The primitive follows its
// master, and the three turning arches advance by 3, 4 and 5 degrees a step, so they drift apart.
void StepArches(CEffectPrim& prim, const SArchRules& rules)
{
    prim.m_pos = prim.Master()->Position();
    const int first = (rules.scaleGate && prim.m_scale == 3.0f) ? 3 : 0;
    StepLiveParts(prim, first, 3, [&](SPrimPart& part, int k) {
        const int c = part.age;
        const bool fourth = k == 3;
        if (!fourth) {
            part.index = TurnDegrees(part.index, k + 3);
        }
        // The fade-out is tested first and so wins over the fade-in when the duration is short.
        // Forty steps are enough to reach 0 from either cap: 180 at 5 a step takes 36.
        if (c >= prim.m_duration - 40) {
            FadePartAlpha(part, fourth ? rules.fourthFade : 5);
        } else if (c < 20 && !(rules.yawGate && part.yaw == 1)) {
            RaisePartAlpha(part, fourth ? 8 : 10, fourth ? rules.fourthCap : 180);
        }
        if (fourth && rules.fourthPulses) {
            GrowThenPulseEdges(part, c);
        } else {
            GrowEdges(part, c);
        }
    });
}

bool StepKind23(CEffectPrim& prim)
{
    // The values follow the field order of SArchRules. The fourth arch needs 30 steps to fade from
    // 60 at 2 a step, which fits the 40-step window; check this when changing either number.
    StepArches(prim, { true, true, 2, 60, false });
    return true;
}

bool StepKind25(CEffectPrim& prim)
{
    StepArches(prim, { false, false, 3, 100, true });
    return true;
}

// Opacity climbs by 1 a step to 80, and the last 20 steps can take off 100, so the band is dark
// before the end. Even parts turn by 1 degree and odd parts by 2.
bool StepKind24(CEffectPrim& prim)
{
    prim.m_pos = prim.Master()->Position();
    StepLiveParts(prim, 0, 3, [&](SPrimPart& part, int k) {
        const int c = part.age;
        part.index = TurnDegrees(part.index, k % 2 == 0 ? 1 : 2);
        if (c >= prim.m_duration - 20) {
            FadePartAlpha(part, 5);
        } else if (c < 100) {
            RaisePartAlpha(part, 1, 80);
        }
        PulseEdges(part, k, c, 0.3f);
    });
    return true;
}

bool StepKind31(CEffectPrim& prim)
{
    prim.m_pos = prim.Master()->Position();
    // An m_accel of exactly 99 is a marker here: it selects the slower widening, turning and lower
    // final tilt.
    const bool slow = prim.m_accel == 99.0f;
    StepLiveParts(prim, 0, 3, [&](SPrimPart& part, int k) {
        const int c = part.age;
        part.index = TurnDegrees(part.index, slow ? 3 : 5);
        part.param += slow ? 0.1f : 0.3f;
        // The tilt sinks by one degree a step to its floor. A part that starts below the floor is
        // lifted to it on the first step.
        part.shortParam = std::int16_t(std::max(part.shortParam - 1, slow ? 30 : 40));
        if (c > 10) {
            const int mode = part.yaw;
            FadePartAlpha(part, mode == 2 ? 8 : (mode == 3 || mode == 4) ? 5 : 2);
        } else {
            part.alpha = std::int16_t(part.alpha + (part.yaw == 1 ? 10 : 20));
        }
        // Unlike PulsePhase, all four parts run at the same pace here, a quarter turn apart, and
        // swing by only 15 %.
        const float pulse = 1.0f + 0.15f * GetSin(c + 90 * k);
        for (int j = 0; j < kRingEdges; ++j) {
            part.params[std::size_t(j)] = part.size * EdgeProfile(j) * pulse;
        }
    });
    return true;
}

bool StepKind50(CEffectPrim& prim)
{
    prim.m_pos = prim.Master()->Position();
    StepLiveParts(prim, 0, 3, [&](SPrimPart& part, int k) {
        // The yaw is a phase, not a direction: the radius breathes between 2 and 4 once in 360
        // steps, overwriting any radius set before.
        part.yaw = TurnDegrees(part.yaw, 1);
        part.param = 3.0f + GetSin(part.yaw);
        part.index = TurnDegrees(part.index, 3);
        PulseEdges(part, k, part.age, 0.3f);
    });
    return true;
}

// Stays where it was launched.
bool StepKind57(CEffectPrim& prim)
{
    StepLiveParts(prim, 0, 3, [&](SPrimPart& part, int k) {
        const int c = part.age;
        part.index = TurnDegrees(part.index, 5 - k);
        if (c <= 0) {
            return;
        }
        // Byte 0 separates the swell from the final fade, and byte 1 holds the peak size. With a
        // peak of 10, size is 5 at age 15, 10 at age 45 and back to 0 near age 90; the slow fade
        // starts at age 68.
        if (part.bytes[0] == 0) {
            if (2 * c >= 180) {
                part.bytes[0] = 1;
            } else if (2 * c >= 135) {
                FadePartAlpha(part, 1);
            }
            part.size = float(SignedByte(part.bytes[1])) * GetSin(2 * c);
        } else {
            FadePartAlpha(part, 10);
        }
        // Same starting angles as PulsePhase, but parts 2 and 3 run three times as fast.
        const int q = k < 2 ? c + 90 * k : 3 * (c + 30 * k);
        for (int j = 0; j < kRingEdges; ++j) {
            part.params[std::size_t(j)] = part.size * (1.0f + 0.3f * EdgeProfile(j) * GetSin(q));
        }
    });
    return true;
}

// Kinds 60 and 110: each edge follows its own mode byte.
bool StepEdgeModes(CEffectPrim& prim)
{
    // The marker in part 0 stores a heading derived from the camera in part 2, where DrawRings
    // picks it up to turn the band's offset.
    if (prim.m_part[0].bytes[0] == 33) {
        float yaw = 0;
        float pitch = 0;
        PrimEnv().CameraAngles(yaw, pitch);
        prim.m_part[2].yaw = std::int16_t(360 - WholeDegrees(yaw));
    }
    prim.m_pos = prim.Master()->Position();
    StepLiveParts(prim, 0, 3, [&](SPrimPart& part, int k) {
        const int c = part.age;
        // Byte 0 serves twice: as the part's turning and fading mode here and as the mode of edge
        // 0 in the loop below. Values other than 1, 2 and 3 leave the band unturned.
        const int mode = part.bytes[0];
        if (mode == 1) {
            part.index = TurnDegrees(part.index, k + 8);
        } else if (mode == 2) {
            part.index = TurnDegrees(part.index, k < 2 ? k + 4 : k + 2);
        } else if (mode == 3) {
            part.index = TurnDegrees(part.index, k + 6);
        }
        // In these kinds yaw is the age at which the fade-out begins; a negative value means the
        // band does not fade out.
        const int fadeStart = part.yaw;
        if (fadeStart >= 0 && c >= fadeStart) {
            FadePartAlpha(part, 2);
        } else if (c < 16) {
            RaisePartAlpha(part, mode == 2 ? 3 : mode == 3 ? 2 : 5, 180);
        }
        const float growing = c <= 90 ? GetSin(c) : 1.0f;
        for (int j = 0; j < kRingEdges; ++j) {
            auto& length = part.params[std::size_t(j)];
            const int edgeMode = part.bytes[std::size_t(j)];
            if (edgeMode == 0 || edgeMode == 33) {
                // Neighbouring edges are 34 degrees apart, so a wave runs along the band, fastest
                // on part 0. Lengths move between half and full size, scaled down while the band
                // is still growing.
                const int p = k == 0 ? 4 * c + 34 * j : k == 1 ? 3 * c + 34 * j : 2 * (c + 17 * j);
                length = std::max((0.75f * part.size + 0.25f * part.size * GetSin(p)) * growing, 0.0f);
            } else if (edgeMode == 1 || edgeMode == 3) {
                length = part.size * growing;
            } else if (edgeMode == 2) {
                // A single spurt: longest around age 22, back to 0 at age 45 and held there.
                length = c > 45 ? 0.0f : part.size * GetSin(4 * c);
            }
        }
    });
    return true;
}

bool StepKind108(CEffectPrim& prim)
{
    prim.m_pos = prim.Master()->Position();
    StepLiveParts(prim, 0, 3, [&](SPrimPart& part, int) {
        const int c = part.age;
        part.index = TurnDegrees(part.index, 0);
        // The base size is kept in the quad because size itself is overwritten each step. The
        // swing repeats every 90 steps.
        part.size = part.quad.p[1][1] + 2.5f * GetSin(4 * (c % 90));
        part.shortParam = std::int16_t(part.shortParam >= 360 ? part.shortParam - 360
                : part.shortParam < 0                         ? part.shortParam + 360
                                                              : part.shortParam);
        if (c > 110) {
            FadePartAlpha(part, 1);
        } else if (c < 20) {
            RaisePartAlpha(part, 5, 180);
        }
        // The lengths of age 90 hold until size dips below its base just after age 135. GrowEdges
        // then cuts and freezes them, so later swings no longer show.
        GrowEdges(part, c);
    });
    return true;
}

bool StepKind113(CEffectPrim& prim)
{
    // The band fades in but has no fade-out of its own. At 0.2 a step a radius of 3 reaches the
    // centre after 15 steps.
    prim.m_pos = prim.Master()->Position();
    StepLiveParts(prim, 0, 3, [&](SPrimPart& part, int) {
        const int c = part.age;
        part.index = TurnDegrees(part.index, 4);
        if (c <= 30) {
            RaisePartAlpha(part, 8, 160);
        }
        // No lower bound: a negative radius puts the inner points on the other side.
        part.param -= 0.2f;
        GrowEdges(part, c);
    });
    return true;
}

bool StepKind118(CEffectPrim& prim)
{
    prim.m_pos = prim.Master()->Position();
    StepLiveParts(prim, 0, 3, [&](SPrimPart& part, int k) {
        const int c = part.age;
        part.index = TurnDegrees(part.index, k == 3 ? 2 + EffectRand(2) : 4 + EffectRand(3));
        if (c >= 40) {
            FadePartAlpha(part, 15);
        } else if (c < 20) {
            RaisePartAlpha(part, 5, 80);
        }
        // The growth compounds: over 40 steps the fourth part becomes about 2.7 times as large,
        // the others about 1.2 times. The fade from age 40 removes an opacity of 80 in six steps.
        part.size *= k == 3 ? 1.025f : 1.005f;
        if (c <= 90) {
            for (int j = 0; j < kRingEdges; ++j) {
                part.params[std::size_t(j)] = std::max(part.size * EdgeProfile(j) * GetSin(c), 0.0f);
            }
        }
    });
    return true;
}

// Moving rings: the bump profile gives a band of even width with a swelling middle.
void BumpEdges(SPrimPart& part, int k, int c)
{
    // The bump is added to a full-length base, so the end edges keep size and the middle edge
    // varies by 30 % either way.
    const float bump = 0.3f * GetSin(PulsePhase(c, k));
    for (int j = 0; j < kRingEdges; ++j) {
        part.params[std::size_t(j)] = part.size * (1.0f + bump * EdgeProfile(j));
    }
}

// Every edge whose byte is 0 takes the base length.
void FlatEdges(SPrimPart& part)
{
    for (int j = 0; j < kRingEdges; ++j) {
        // Edges with any other byte keep the length they already have.
        if (part.bytes[std::size_t(j)] == 0) {
            part.params[std::size_t(j)] = std::max(part.size, 0.0f);
        }
    }
}

// The tilt falls by one a step; below 10 it stays at 10 and the band goes dark.
void LowerTilt(SPrimPart& part)
{
    part.shortParam = std::int16_t(part.shortParam - 1);
    if (part.shortParam < 10) {
        part.shortParam = 10;
        part.alpha = 0;
    }
}

// Kinds 30 and 139: cones that open out and start again until the last 30 steps.
void StepOpeningCones(CEffectPrim& prim, bool setsLook)
{
    prim.m_pos = prim.Master()->Position();
    StepLiveParts(prim, 0, 3, [&](SPrimPart& part, int k) {
        const int c = part.age;
        // The look is set before the age check, so a part at age 0 already selects the first one.
        // At age 150 the phase is 50 and index 2 gives 7.0.
        if (setsLook) {
            // Any live part may change the preset of the whole primitive.
            const int phase = c % 100;
            if (phase == 0 || phase == 25 || phase == 50 || phase == 75) {
                constexpr float kLooks[] = { 4.0f, 6.0f, 7.0f, 8.0f };
                prim.m_scale = kLooks[phase / 25];
            }
        }
        if (c <= 0) {
            return;
        }
        part.param += 0.07f;
        LowerTilt(part);
        const bool slow = part.yaw == 22;
        if (part.param >= 4.0f) {
            part.alpha = std::int16_t(part.alpha - 3);
            if (part.alpha <= 0) {
                part.alpha = 0;
                // From 3.37 the radius needs about nine steps to reach 4, building an opacity near
                // 90 that fades in some 30 steps. Without a restart in the last 30 steps the cone
                // stays dark.
                if (c < prim.m_duration - 30) {
                    part.param = 3.37f;
                    part.shortParam = std::int16_t(slow ? 64 : 74);
                }
            }
        } else {
            part.alpha = std::int16_t(part.alpha + (slow ? 5 : 10));
        }
        BumpEdges(part, k, c);
    });
}

bool StepKind30(CEffectPrim& prim)
{
    StepOpeningCones(prim, false);
    return true;
}

bool StepKind139(CEffectPrim& prim)
{
    StepOpeningCones(prim, true);
    return true;
}

// Kinds 36 and 169: small cones that start again without end, at a fixed radius or at the
// part's own.
void StepSmallCones(CEffectPrim& prim, bool ownLimit)
{
    prim.m_pos = prim.Master()->Position();
    StepLiveParts(prim, 0, 3, [&](SPrimPart& part, int k) {
        part.param += 0.04f;
        // The tilt must be lowered before the opacity test. From 74 it passes 10 after 65 steps
        // and sets the opacity to 0, which makes the fade branch below restart the cone in that
        // same step.
        LowerTilt(part);
        const float restart = ownLimit ? part.quad.p[1][0] : 2.14f;
        // The part's own start radius gives one unit of travel, about 25 steps at 0.04; the fixed
        // pair gives about nine.
        const float limit = ownLimit ? restart + 1.0f : 2.5f;
        if (part.param >= limit) {
            part.alpha = std::int16_t(part.alpha - 2);
            if (part.alpha <= 0) {
                part.alpha = 0;
                part.param = restart;
                part.shortParam = 74;
            }
        } else if (ownLimit) {
            RaisePartAlpha(part, 10, 200);
        } else {
            part.alpha = std::int16_t(part.alpha + 20);
        }
        BumpEdges(part, k, part.age);
    });
}

bool StepKind36(CEffectPrim& prim)
{
    StepSmallCones(prim, false);
    return true;
}

bool StepKind169(CEffectPrim& prim)
{
    StepSmallCones(prim, true);
    return true;
}

bool StepKind41(CEffectPrim& prim)
{
    prim.m_pos = prim.Master()->Position();
    StepLiveParts(prim, 0, 3, [&](SPrimPart& part, int) {
        const int c = part.age;
        part.index = TurnDegrees(part.index, 1);
        if (part.yaw == 1 && c > 250) {
            FadePartAlpha(part, 1);
        }
        if (c >= 800) {
            part.size = std::max(part.size - 1.0f, 0.0f);
        }
        // All edges share one length: 0 before age 200, half of size at age 230, full from 290.
        // From age 800 size itself shrinks by 1 a step.
        float length = part.size;
        if (c < 200) {
            length = 0;
        } else if (c <= 290) {
            length = part.size * GetSin(c - 200);
        }
        part.params.fill(std::max(length, 0.0f));
    });
    return true;
}

// Kind 63: part 3 is no band; its yaw is the variant and its age counts the steps in which
// part 0 was live. The primitive ends once its three bands are all off.
bool StepKind63(CEffectPrim& prim)
{
    prim.m_pos = prim.Master()->Position();
    SPrimPart& waves = prim.m_part[3];
    // Tested before the parts are stepped, so the primitive ends one step after its last band goes
    // off.
    if (prim.m_part[0].state != 1 && prim.m_part[1].state != 1 && prim.m_part[2].state != 1) {
        return false;
    }
    const int variant = waves.yaw;
    StepLiveParts(prim, 0, 2, [&](SPrimPart& part, int k) {
        if (k == 0) {
            // Part 0 is stepped first, so all bands see the same count. It also counts steps in
            // which part 0 is still waiting at age 0 or below. Once part 0 goes off the count
            // stands still, but it is then already past the limit that lets the other bands end.
            ++waves.age;
        }
        if (part.age <= 0) {
            return;
        }
        const int g = waves.age;
        if (variant == 3) {
            // This variant runs inwards: 28 steps from 14 to 7, then fading while it closes. An
            // opacity of 240 outlasts the 28 steps left to the centre, so the radius is held at 0
            // until the band is dark.
            part.param -= 0.25f;
            if (part.param < 7.0f) {
                part.param = std::max(part.param, 0.0f);
                part.alpha = std::int16_t(part.alpha - 7);
                if (part.alpha < 0) {
                    part.alpha = 0;
                    if (g > 1400) {
                        part.state = 0;
                    } else {
                        // Resetting the age also restarts the fade-in and the length growth below,
                        // in this same step.
                        part.age = 0;
                        part.param = 14.0f;
                    }
                }
            }
        } else {
            part.param += 0.5f;
            if (part.param > 7.0f) {
                part.alpha = std::int16_t(part.alpha - (variant == 4 ? 5 : variant == 5 ? 8 : 15));
                if (part.alpha < 0) {
                    part.alpha = 0;
                    const bool shortRun = variant == 1 || variant == 4 || variant == 5;
                    // Short variants stop at the first fade-out after 120 counted steps, the
                    // others after 1400. A band finishes its current wave first.
                    if (g > 1400 || (g > 120 && shortRun)) {
                        part.state = 0;
                    } else {
                        part.age = 0;
                        part.param = 0;
                    }
                }
            }
        }
        if (variant == 3) {
            if (part.age < 20) {
                RaisePartAlpha(part, 12, 240);
            }
        } else if (part.age < 10) {
            if (variant == 4) {
                RaisePartAlpha(part, 4, 40);
            } else if (variant == 5) {
                RaisePartAlpha(part, 24, 120);
            } else {
                RaisePartAlpha(part, 24, 240);
            }
        }
        // The length grows over ten steps: about 0.71 of size at age 5 and all of it at age 10.
        part.params.fill(part.age <= 10 ? part.size * GetSin(9 * part.age) : part.size);
    });
    return true;
}

bool StepKind65(CEffectPrim& prim)
{
    prim.m_pos = prim.Master()->Position();
    StepLiveParts(prim, 0, 3, [&](SPrimPart& part, int) {
        part.param -= 0.05f;
        // The jump back to the outer radius is hidden by dropping the opacity to 0.
        if (part.param <= 0) {
            part.param = 10.0f;
            part.alpha = 0;
        }
        // Tilt and length both follow the radius: at 10 the band lies flat with length 10, at 5 it
        // leans by 45 degrees with length 5, and towards 0 it stands up and vanishes.
        part.shortParam = std::int16_t(WholeDegrees(90.0f - 9.0f * part.param));
        part.size = part.param;
        if (part.age >= prim.m_duration - 40) {
            FadePartAlpha(part, 3);
        } else if (part.alpha < 70) {
            ++part.alpha;
        }
        FlatEdges(part);
    });
    return true;
}

bool StepKind107(CEffectPrim& prim)
{
    prim.m_pos = prim.Master()->Position();
    StepLiveParts(prim, 0, 3, [&](SPrimPart& part, int) {
        part.param += 0.1f;
        if (part.param >= 13.0f) {
            part.param = 3.0f;
            part.alpha = 0;
            // A run from 3 to 13 takes about 100 steps. A part that gets here at age 50 or less
            // runs once more.
            if (part.age > 50) {
                part.state = 0;
            }
        }
        // The distance travelled is folded at its middle, so size rises to 10 at radius 8 and
        // falls again. At radius 11 it is 8, folded to 2, giving size 4, while the tilt keeps
        // falling and stands at 50.
        float d = part.param - 3.0f;
        if (d > 5.0f) {
            d = 10.0f - d;
            if (part.alpha > 0) {
                part.alpha = std::int16_t(part.alpha - 2);
            }
        } else {
            part.alpha = std::int16_t(part.alpha + 2);
        }
        part.size = 2.0f * d;
        part.shortParam = std::int16_t(WholeDegrees(90.0f - (part.param - 3.0f) * 5.0f));
        FlatEdges(part);
    });
    return true;
}

void DrawFine(CEffectPrim& prim, const CMatrix& view)
{
    prim.DrawRingBands(view);
}

void DrawCoarse(CEffectPrim& prim, const CMatrix& view)
{
    prim.DrawRingBandsCoarse(view);
}

// Rings draw from their parts, position and preset alone.
void FillRingKind(PrimKindRows& rows, int kind, SPrimKindRow::StepFn step, SPrimKindRow::DrawFn draw)
{
    FillPrimKind(rows, kind, step, draw);
    // DrawRings takes no random numbers and reads no camera angles; the steps do that. A draw that
    // did so itself would break this condition.
    rows[std::size_t(kind)].reusesDraw = true;
}

} // namespace

void CEffectPrim::DrawRingBands(const CMatrix& view)
{
    // Twenty segments read all 21 edges, so the whole profile shows, from 0 up to 1 and back.
    DrawRings(*this, view, { 20, true, false });
}

void CEffectPrim::DrawRingBandsCoarse(const CMatrix& view)
{
    // Ten segments read only edges 0 to 10. A length shaped by EdgeProfile therefore rises along
    // the whole band and is strongest at its last edge. Size markers have no effect here, but the
    // offset marker does.
    DrawRings(*this, view, { 10, false, true });
}

void RegisterRingBandKinds(PrimKindRows& rows)
{
    FillRingKind(rows, 23, &StepKind23, &DrawFine);
    FillRingKind(rows, 24, &StepKind24, &DrawFine);
    FillRingKind(rows, 25, &StepKind25, &DrawFine);
    FillRingKind(rows, 31, &StepKind31, &DrawFine);
    FillRingKind(rows, 50, &StepKind50, &DrawFine);
    FillRingKind(rows, 57, &StepKind57, &DrawFine);
    FillRingKind(rows, 60, &StepEdgeModes, &DrawFine);
    FillRingKind(rows, 108, &StepKind108, &DrawFine);
    // Shares its step with kind 60. Only the draw differs, and only this one uses the heading
    // stored in part 2.
    FillRingKind(rows, 110, &StepEdgeModes, &DrawCoarse);
    FillRingKind(rows, 113, &StepKind113, &DrawFine);
    FillRingKind(rows, 118, &StepKind118, &DrawFine);
    FillRingKind(rows, 30, &StepKind30, &DrawFine);
    FillRingKind(rows, 139, &StepKind139, &DrawFine);
    FillRingKind(rows, 36, &StepKind36, &DrawCoarse);
    FillRingKind(rows, 169, &StepKind169, &DrawCoarse);
    FillRingKind(rows, 41, &StepKind41, &DrawFine);
    FillRingKind(rows, 63, &StepKind63, &DrawFine);
    FillRingKind(rows, 65, &StepKind65, &DrawFine);
    FillRingKind(rows, 107, &StepKind107, &DrawFine);
}
