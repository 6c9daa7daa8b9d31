/*
 * Steps and draws two effects tied to a master object: a two-layer tube stretched to a target
 * actor, and a curved wall of tiles set around the owner's facing. Each step function leaves
 * positions, angles, sizes and alpha in the parts, and the matching draw function turns those
 * fields into quads. Both steps use Master() without a check, so a primitive of these kinds must
 * have a master. Height grows downwards, so raising a point means subtracting from its second
 * coordinate.
 */
#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/primitives/primenv.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primpartmath.h"

#include <cstdlib>

// The beam from the master to an actor (38) and the tiled shield before the owner (61).

namespace {
using SPoint = std::array<float, 3>;

// Both ends of the beam are raised by this same amount, so two actors at equal height give a level
// beam.
constexpr float kBeamLift = 8.0f;
constexpr int kBeamGrowSteps = 15;

SPoint Lifted(const SPoint& point)
{
    return { point[0], point[1] - kBeamLift, point[2] };
}

// The exact id set by the recipe, else the id carried as a float (0 or less: none).
std::optional<SPrimActorView> BeamTarget(const CEffectPrim& prim)
{
    const SPrimPart& part = prim.m_part[0];
    // The negated comparison makes a NaN id count as no target too.
    if (part.targetId == 0 && !(part.params[0] > 0.0f)) {
        return std::nullopt;
    }
    const std::uint32_t aid = prim.PartTargetAid(0, part.params[0]);
    if (aid == 0) {
        return std::nullopt;
    }
    const IPrimEnv& env = PrimEnv();
    // The player's own id takes a separate lookup from other actors. An empty result ends the beam
    // in StepKind38.
    return aid == env.OwnAccountId() ? env.PlayerView() : env.ViewOfOtherActor(aid);
}

// params[4] is the mode: 2 fades in and out, 3 swells, any other flickers.
bool StepKind38(CEffectPrim& prim)
{
    prim.m_pos = prim.Master()->Position();
    SPrimPart& part = prim.m_part[0];
    if (part.state != 1) {
        return true; // switched off for good
    }
    ++part.age;
    // Corners 1 and 3 of the part's quad hold the two ends of the beam, not the corners of a drawn
    // quad. DrawKind38 reads them back as start and end.
    part.quad.p[1] = Lifted(prim.m_pos);
    const float mode = part.params[4];
    if (mode == 2.0f) {
        // Steps 1 to 19 add 6 each, 114 in all; steps 20 to 40 hold that level and the fade begins
        // at step 41.
        if (part.age > 40) {
            FadePartAlpha(part, 3);
        } else if (part.age < 20) {
            part.alpha = std::int16_t(part.alpha + 6);
        }
    } else if (mode == 3.0f) {
        if (part.age <= 80) {
            ++part.alpha;
        }
        // The sine sums to zero over a full turn, so the radius swells by about 0.57 up to step
        // 180 and is back at its first value by step 360.
        part.size += 0.005f * GetSin(part.age % 360);
    } else {
        // Five steps up and five down cancel out, so alpha swings from 8 above to 2 below its
        // starting value without drifting.
        part.alpha = std::int16_t(part.alpha + (part.age % 10 < 5 ? 2 : -2));
    }
    const auto target = BeamTarget(prim);
    if (!target) {
        // Losing the target for a single step ends the beam, since nothing in this step sets the
        // state back to 1.
        part.state = 0;
        part.alpha = 0;
        return true;
    }
    part.quad.p[3] = Lifted(target->pos);
    return true;
}

struct SBeamColors {
    float mode;
    int core[3];
    int halo[3];
    int blendMode;
};

constexpr SBeamColors kBeamColors[] = {
    { 2.0f, { 0, 100, 150 }, { 255, 50, 0 }, kPartAdditive },
    { 3.0f, { 255, 89, 182 }, { 255, 89, 182 }, kPartAdditive },
    { 4.0f, { 50, 50, 50 }, { 50, 50, 50 }, kPartAlphaBlend },
};
constexpr SBeamColors kOtherBeamColors { 0, { 255, 255, 0 }, { 0, 0, 255 }, kPartAdditive };

void DrawKind38(CEffectPrim& prim, const CMatrix& view)
{
    const SPrimPart& part = prim.m_part[0];
    if (part.state != 1 || part.alpha <= 0) {
        return;
    }
    const SPoint& start = part.quad.p[1];
    const SPoint& end = part.quad.p[3];
    const int g = GetDirAngle(start[0] - end[0], start[2] - end[2]);
    // The ring of the tube is spanned by this horizontal direction, square to the beam on the
    // ground, and by the vertical. It stays upright even when the two ends differ in height.
    const int cross = TurnDegrees(g, 90);
    // The beam shoots out over its first 15 steps.
    const float reach = part.age < kBeamGrowSteps ? GetSin(6 * part.age) : 1.0f;
    // At age 5 the reach is sin 30 = 0.5, so the tube ends halfway to the target. At age 15 the
    // sine would be 1 as well, so the change to the fixed value causes no jump.
    const SPoint far { start[0] + (end[0] - start[0]) * reach, start[1] + (end[1] - start[1]) * reach,
        start[2] + (end[2] - start[2]) * reach };
    const SBeamColors* colors = &kOtherBeamColors;
    for (const auto& row : kBeamColors) {
        if (row.mode == part.params[4]) {
            colors = &row;
        }
    }
    // Alpha blending halves the alpha of both passes: 100 becomes 50. The additive looks draw the
    // core at 100 and the halo at 200.
    const bool dim = colors->blendMode == kPartAlphaBlend;
    for (int pass = 0; pass < 2; ++pass) {
        const float radius = pass == 0 ? part.size : 2.0f * part.size;
        const int* rgb = pass == 0 ? colors->core : colors->halo;
        // 2 x alpha is packed saturated by the emitter.
        const int alpha = dim ? part.alpha / 2 : (pass == 0 ? part.alpha : 2 * part.alpha);
        const SQuadLook look = PartLook(alpha, rgb[0], rgb[1], rgb[2], colors->blendMode, true);
        SPoint previous {};
        // Angle 0 only fills in the first ring point, so the eleven rounds of the loop give ten
        // side quads and close the ring at 360.
        for (int b = 0; b <= 360; b += 36) {
            const SPoint offset { GetCos(cross) * GetCos(b) * radius, GetSin(b) * radius,
                GetSin(cross) * GetCos(b) * radius };
            if (b > 0) {
                prim.EmitQuad(MakePrimQuad(PointSum(start, previous), PointSum(start, offset), PointSum(far, offset),
                                  PointSum(far, previous)),
                    view, look);
            }
            previous = offset;
        }
    }
}

// The owner's facing is read each step; without an owner the shield keeps its facing.
bool StepKind61(CEffectPrim& prim)
{
    prim.m_pos = prim.Master()->Position();
    const auto owner = PrimEnv().ViewOf(prim.Master()->Owner());
    for (auto& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        // The age before the increment is tested, so a part with bytes[0] equal to 1 still takes
        // the owner's facing on its first step and turns 10 degrees a step only after that.
        const int previousAge = part.age++;
        if (previousAge >= 1 && part.bytes[0] == 1) {
            part.index = std::int16_t(part.index + 10);
        } else if (owner) {
            part.index = std::int16_t(WholeDegrees(owner->facingDegrees + 270.0f));
        }
        part.index = TurnDegrees(part.index, 0);
        if (part.age < 10) {
            // The test comes before the addition, so alpha starting at 0 stops at 100 after five
            // steps, while a start of 90 would end at 110.
            if (part.alpha < 100) {
                part.alpha = std::int16_t(part.alpha + 20);
            }
        } else if (part.age > 26) {
            // This offset pushes only the outermost layer away from the sphere while the part
            // fades: by step 36 it has grown by 1.0.
            part.params[0] += 0.1f;
            if (part.alpha > 0) {
                FadePartAlpha(part, 6);
            }
        }
    }
    return true;
}

struct SShieldLook {
    int look;
    int rgb[3][3]; // per layer
    bool outerAlpha; // the outer layer alpha-blended from slot 1
};

constexpr SShieldLook kShieldLooks[] = {
    { 3, { { 255, 100, 0 }, { 255, 100, 0 }, { 255, 100, 0 } }, true },
    { 2, { { 255, 155, 0 }, { 255, 155, 0 }, { 255, 155, 0 } }, true },
    { 4, { { 255, 150, 255 }, { 255, 150, 255 }, { 255, 150, 255 } }, true },
    { 5, { { 100, 100, 255 }, { 100, 100, 255 }, { 100, 100, 255 } }, false },
};
// Used for each bytes[0] value that has no row in the table; its own look number is not compared.
constexpr SShieldLook kOtherShieldLook { 0, { { 205, 255, 205 }, { 155, 255, 155 }, { 225, 255, 225 } }, true };

// 3 rows x 5 columns of tiles on a sphere, each in three layers; parts at alpha 0 still emit
// their tiles.
void DrawKind61(CEffectPrim& prim, const CMatrix& view)
{
    // 315 is 45 degrees below zero in angle, which is the upper row on screen because height grows
    // downwards.
    constexpr int kRowElevation[3] = { 315, 0, 45 };
    for (auto& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        const SShieldLook* look = &kOtherShieldLook;
        for (const auto& row : kShieldLooks) {
            if (row.look == part.bytes[0]) {
                look = &row;
            }
        }
        const float r = part.size;
        for (int row = 0; row < 3; ++row) {
            const int phi = kRowElevation[row];
            // The middle row gets scale 3 and the two outer rows 2.
            const float s = float(3 - std::abs(row - 1));
            part.param = s;
            for (int column = 0; column < 5; ++column) {
                // Column 2 points straight along part.index and the others lie 45 and 90 degrees
                // to either side, so the wall covers a half circle.
                const int theta = PosMod(part.index - 90 + 45 * column, 360);
                // These are unit vectors along the sphere's surface, one level and one along the
                // elevation. Their sum and difference are the half diagonals of a square tile with
                // sides of 2 x s, so 6 units in the middle row and 4 in the others.
                const SPoint t1 { GetSin(theta), 0, -GetCos(theta) };
                const SPoint t2 { -GetSin(phi) * GetCos(theta), GetCos(phi), -GetSin(phi) * GetSin(theta) };
                const SPoint up = PointScaled(PointSum(t1, t2), s);
                const SPoint side = PointScaled(PointSum(PointScaled(t1, -1), t2), s);
                for (int layer = 0; layer < 3; ++layer) {
                    const float rho = layer == 0 ? r : layer == 1 ? r + 0.2f : r + 0.4f + part.params[0];
                    // Lifting by the radius puts the sphere's lowest point at the primitive's
                    // position; the innermost layer sits 2 units higher still.
                    const float lift = layer == 0 ? -r - 2.0f : -r;
                    const SPoint centre { rho * GetCos(phi) * GetCos(theta), rho * GetSin(phi) + lift,
                        rho * GetCos(phi) * GetSin(theta) };
                    const bool outerAlpha = layer == 2 && look->outerAlpha;
                    const auto& rgb = look->rgb[layer];
                    prim.EmitQuad(MakePrimQuad(PointSum(centre, up), PointSum(centre, side),
                                      PointSum(centre, PointScaled(up, -1)), PointSum(centre, PointScaled(side, -1))),
                        view,
                        PartLook(part.alpha, rgb[0], rgb[1], rgb[2], outerAlpha ? kPartAlphaBlend : kPartAdditive,
                            false, outerAlpha ? 1 : 0));
                }
            }
        }
    }
}
} // namespace

void RegisterBeamKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 38, &StepKind38, &DrawKind38);
    FillPrimKind(rows, 61, &StepKind61, &DrawKind61);
}
