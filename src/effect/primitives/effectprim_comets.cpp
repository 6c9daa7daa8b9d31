#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/primitives/primenv.h"
#include "effect/primitives/primfacing.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primpartmath.h"

// Glowing squares flying over the ground: the comets 119 and 126, the homing missiles 122 and
// 125 and the invisible carrier 120, which leaves scripted effects behind where it passes.
// Part 0 flies; parts 1..3 of the comets and missiles are its afterimages. quad point 0 is a
// part's centre, index its heading, params[1] its speed, shortParam the spin of its square and
// param the square's half diagonal.

// The batched build puts several sources in one unit, so this file's own names live in a
// namespace of their own.
namespace {
namespace comets {
struct SCometPace {
    int rise;
    int cap;
    int fall;
};
constexpr SCometPace kLargeComet { 25, 250, 5 };
constexpr SCometPace kSmallComet { 6, 60, 3 };

// Homing states in bytes[1] of part 0.
constexpr std::uint8_t kHoming = 0;
constexpr std::uint8_t kFading = 10;
constexpr std::uint8_t kReturning = 20;

// The effects the carrier leaves, by its launch mode in bytes[0] of part 0.
constexpr int kTrailEffect = 552;
constexpr int kEveryFrameTrailEffect = 556;
constexpr int kSecondTrailEffect = 1205;

using SPoint = std::array<float, 3>;

// Every third step the afterimages move up one place: part 2 into 3, 1 into 2, 0 into 1, each
// with its centre, its spin and 80 % of its alpha.
void ShiftAfterimages(CEffectPrim& prim)
{
    for (int k = kPrimPartCount - 1; k >= 1; --k) {
        const SPrimPart& from = prim.m_part[std::size_t(k - 1)];
        SPrimPart& to = prim.m_part[std::size_t(k)];
        to.quad.p[0] = from.quad.p[0];
        to.shortParam = from.shortParam;
        to.alpha = std::int16_t(double(from.alpha) * 0.8);
    }
}

void TurnBy(SPrimPart& part, int degrees)
{
    part.index = std::int16_t(WrapTurn(part.index + degrees));
}

std::int16_t BearingTo(const SPoint& from, float x, float z)
{
    return GetDirAngle(x - from[0], z - from[2]);
}

void Fly(SPrimPart& part)
{
    MoveAlongHeading(part.quad.p[0], part.index, part.params[1]);
}

void StepComet(CEffectPrim& prim, const SCometPace& pace)
{
    SPrimPart& head = prim.m_part[0];
    if (head.state != 1) {
        return;
    }
    if (++head.age <= 0) {
        return;
    }
    head.shortParam = std::int16_t(WrapTurn(head.shortParam + 30));
    if (head.age == 1) {
        head.index = BearingTo(prim.m_pos, prim.m_offset[0], prim.m_offset[2]);
    }
    if (head.age >= 2 && head.age <= 10) {
        RaisePartAlpha(head, pace.rise, pace.cap);
        head.params[1] *= 1.02f;
    } else if (head.age > 10) {
        head.alpha = std::int16_t(head.alpha - pace.fall);
        head.params[1] *= 1.04f;
        if (head.alpha < 0) {
            head.alpha = 0;
            head.state = 0;
        }
    }
    Fly(head);
    if (head.age % 3 == 0) {
        ShiftAfterimages(prim);
    }
}

bool StepLargeComet(CEffectPrim& prim)
{
    StepComet(prim, kLargeComet);
    return true;
}

bool StepSmallComet(CEffectPrim& prim)
{
    StepComet(prim, kSmallComet);
    return true;
}

// The missile's target: the exact id the recipe set, else the id held in m_offset's y; the own
// id stands for the player. Id 0 is nobody.
std::optional<SPrimActorView> MissileTarget(const CEffectPrim& prim)
{
    if (prim.PartTargetAid(0, prim.m_offset[1]) == 0) {
        return std::nullopt;
    }
    return prim.PartTarget(0, prim.m_offset[1]);
}

// Turns the heading by 5 toward a bearing, compared without wrap-around as the missiles always
// did; true when the heading is within 3 degrees of it.
bool SteerToward(SPrimPart& head, int bearing, int side)
{
    if (head.index < bearing - 3 || head.index > bearing + 3) {
        TurnBy(head, side == 0 ? -5 : 5);
        return false;
    }
    return true;
}

// The homing step of kinds 122 (flare = false) and 125 (flare = true).
void StepHoming(CEffectPrim& prim, bool flare)
{
    SPrimPart& head = prim.m_part[0];
    if (head.state != 1) {
        return;
    }
    if (++head.age <= 0) {
        return;
    }
    std::uint8_t& homing = head.bytes[1];
    const int side = head.bytes[2];
    const auto target = MissileTarget(prim);
    if (!target) {
        if (flare) {
            homing = kFading;
        } else if (homing < kFading) {
            homing = kReturning;
        }
        if (head.age == 1) {
            return;
        }
    }
    head.shortParam = std::int16_t(WrapTurn(head.shortParam + 30));
    if (head.age == 1) {
        head.index = BearingTo(prim.m_pos, target->pos[0], target->pos[2]);
        const int aside = flare ? 25 + EffectRand(21) : 90;
        TurnBy(head, side == 0 ? aside : -aside);
    }
    if (head.age >= 2 && head.age <= 20) {
        RaisePartAlpha(head, flare ? 8 : 15, flare ? 120 : 250);
    }
    if (head.age >= 21) {
        if (flare || head.age > 140 || (head.age > 90 && head.bytes[4] == 1)) {
            homing = kFading;
        }
    }
    if (head.age > 5) {
        if (homing == kHoming && target) {
            const bool aimed = SteerToward(head, BearingTo(head.quad.p[0], target->pos[0], target->pos[2]), side);
            if (flare && aimed) {
                homing = kFading;
            }
        } else if (homing == kFading) {
            for (auto& part : prim.m_part) {
                part.alpha = std::int16_t(part.alpha - 5);
                if (part.alpha < 0) {
                    part.alpha = 0;
                    part.state = 0;
                }
            }
            TurnBy(head, side == 0 ? -1 : 1);
        } else if (homing == kReturning) {
            SteerToward(head, BearingTo(head.quad.p[0], prim.m_pos[0], prim.m_pos[2]), side);
            if (head.age > 50) {
                homing = kFading;
            }
        }
    }
    Fly(head);
    if (head.age % 3 == 0) {
        ShiftAfterimages(prim);
    }
}

bool StepHomingMissile(CEffectPrim& prim)
{
    StepHoming(prim, false);
    return true;
}

bool StepHomingFlare(CEffectPrim& prim)
{
    StepHoming(prim, true);
    return true;
}

bool StepStraightParts(CEffectPrim& prim)
{
    for (auto& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        if (part.age++ == 0) {
            part.index = BearingTo(prim.m_pos, prim.m_offset[0], prim.m_offset[2]);
        }
        Fly(part);
    }
    return true;
}

bool IsShown(const SPrimPart& part)
{
    return part.state == 1 && part.alpha > 0;
}

void DrawCometSquares(CEffectPrim& prim, const CMatrix& view)
{
    struct SCometLook {
        int red, green, blue, blend;
    };
    constexpr SCometLook kLooks[] = { { 80, 80, 255, kPartAdditive }, { 80, 255, 80, kPartAdditive },
        { 255, 255, 255, kPartAlphaBlend }, { 70, 70, 70, kPartAlphaBlend } };
    for (const auto& part : prim.m_part) {
        if (!IsShown(part) || part.bytes[3] >= std::size(kLooks)) {
            continue;
        }
        const SCometLook& look = kLooks[part.bytes[3]];
        // Corners at spin + 90, + 180, + 270 and + 360 degrees, flat about the centre.
        SPrimQuad quad = FlatSquare(part.shortParam + 90, part.param);
        MoveQuad(quad, part.quad.p[0]);
        prim.EmitQuad(quad, view, PartLook(part.alpha, look.red, look.green, look.blue, look.blend, true));
    }
}

void DrawRollingSquares(CEffectPrim& prim, const CMatrix& view)
{
    for (const auto& part : prim.m_part) {
        if (!IsShown(part)) {
            continue;
        }
        // Upright in the plane of the heading, turning about the axis across it.
        const float cosH = GetCos(part.index);
        const float sinH = GetSin(part.index);
        const float r = part.param;
        SPrimQuad quad;
        for (int i = 1; i <= 4; ++i) {
            const int t = PosMod(part.shortParam + 90 * i, 360);
            quad.p[std::size_t(i - 1)]
                = PointSum(part.quad.p[0], { GetCos(t) * r * cosH, GetSin(t) * r, GetCos(t) * r * sinH });
        }
        prim.EmitQuad(quad, view, PartLook(part.alpha, 80, 255, 80, kPartAdditive, true));
    }
}

// Asks for the carrier's effect on the player at part 0's centre; the next step starts it, so
// nothing joins the world while it is drawn.
void LaunchTrailEffects(CEffectPrim& prim, const CMatrix&)
{
    const SPrimPart& head = prim.m_part[0];
    if (head.state != 1) {
        return;
    }
    SPrimLaunchRequest request;
    const int mode = head.bytes[0];
    if (mode == 1) {
        request.effectId = kEveryFrameTrailEffect;
    } else if ((mode == 0 || mode == 99) && head.age % 8 == 0) {
        request.effectId = mode == 0 ? kTrailEffect : kSecondTrailEffect;
        request.param = { float(head.age), head.age % 16 != 0 ? 1.0f : 0.0f, 0.0f };
    } else {
        return;
    }
    request.aid = PrimEnv().OwnAccountId();
    request.target.v = head.quad.p[0];
    prim.RequestDrawLaunch(0, request);
}
} // namespace comets
} // namespace

void RegisterCometKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 119, &comets::StepLargeComet, &comets::DrawCometSquares);
    FillPrimKind(rows, 120, &comets::StepStraightParts, &comets::LaunchTrailEffects);
    FillPrimKind(rows, 122, &comets::StepHomingMissile, &comets::DrawCometSquares);
    FillPrimKind(rows, 125, &comets::StepHomingFlare, &comets::DrawCometSquares);
    FillPrimKind(rows, 126, &comets::StepSmallComet, &comets::DrawRollingSquares);
}
