#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/primitives/facingcard.h"
#include "effect/primitives/primfacing.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primpartmath.h"

// Small camera-facing cards moving in simple ways: a glowing card per part falling to the
// primitive's plane and fading there under a red halo (157), two cards hanging above the
// primitive, one of them pulsing (160), and four sparks per part rising from below on wandering
// angles, starting again once they rose high enough (150).

// The batched build puts several sources in one unit, so this file's own names live in a
// namespace of their own.
namespace {
namespace risingcards {
using SPoint = std::array<float, 3>;

SPrimQuad TurnedSquare(const CEffectPrim& prim, float r)
{
    SPrimQuad quad = FlatCorners(kFacingSquareAngles, r);
    TurnToCamera(prim, quad);
    return quad;
}

bool StepFallingEmbers(CEffectPrim& prim)
{
    prim.StoreCameraAngles();
    StepLiveParts(prim, 0, kPrimPartCount - 1, [](SPrimPart& part, int) {
        if (part.age < 10) {
            part.alpha = std::int16_t(part.alpha + 25);
        }
        if (part.alpha >= 255) {
            part.alpha = 255;
        }
        SPoint& card = part.quad.p[0];
        // Up is negative y: at 0 or below the card has reached the primitive's plane.
        if (card[1] >= 0) {
            part.alpha = std::int16_t(part.alpha - 15);
        } else {
            card[1] += part.size;
        }
        card[0] = GetCos(part.spin) * part.params[0];
        card[2] = GetSin(part.spin) * part.params[0];
        if (part.alpha < 0) {
            part.alpha = 0;
            part.state = 0;
        }
        if (part.spin >= 360) {
            part.spin = std::int16_t(part.spin - 360);
        }
    });
    return true;
}

void DrawFallingEmbers(CEffectPrim& prim, const CMatrix& view)
{
    struct SRgb {
        int red, green, blue;
    };
    constexpr SRgb kCardLooks[] = { { 255, 255, 255 }, { 255, 160, 160 }, { 255, 90, 90 } };
    for (const SPrimPart& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        const SPrimQuad turned = TurnedSquare(prim, part.param);
        const int alpha = std::max<int>(part.alpha, 0);
        if (part.bytes[0] < std::size(kCardLooks)) {
            const SRgb& look = kCardLooks[part.bytes[0]];
            SPrimQuad card = turned;
            MoveQuad(card, part.quad.p[0]);
            prim.EmitQuad(card, view, PartLook(alpha, look.red, look.green, look.blue, kPartAdditive, false, 0, 1));
        }
        SPrimQuad halo;
        for (std::size_t c = 0; c < 4; ++c) {
            halo.p[c] = PointSum(PointScaled(turned.p[c], 1.1f), part.quad.p[0]);
        }
        prim.EmitQuad(halo, view, PartLook(alpha, 255, 1, 1, kPartAdditive, false, 0, 1));
    }
}

// Only part 0 fades in and pulses; the other live parts keep what the recipe set.
bool StepHangingCards(CEffectPrim& prim)
{
    FaceCameraAndFollow(prim);
    SPrimPart& part = prim.m_part[0];
    if (part.state != 1) {
        return true;
    }
    ++part.age;
    if (part.age < 30) {
        if (part.bytes[4] == 31) {
            part.alpha = Int16Sat(part.alpha + 8);
        } else {
            RaisePartAlpha(part, 3, 60);
        }
    }
    part.alpha = std::int16_t(std::clamp<int>(part.alpha, 0, 255));
    part.params[8] += 1;
    if (part.params[8] >= 360) {
        part.params[8] -= 360;
    }
    part.quad.p[0] = { prim.m_pos[0], part.quad.p[2][1], prim.m_pos[2] };
    return true;
}

std::array<int, 4> HangingCorners(int a, int layout)
{
    switch (layout) {
    case 0:
        return { a, WrapTurn(a - 90), WrapTurn(a - 180), WrapTurn(a - 270) };
    case 1:
        return { a, WrapTurn(a - 60), WrapTurn(a - 180), WrapTurn(a - 240) };
    case 2:
        return { a, WrapTurn(a - 130), WrapTurn(a - 180), WrapTurn(a - 310) };
    default:
        return { a, a, a, a };
    }
}

// A card hanging from its highest edge: its largest z becomes 0 before it is turned.
SPrimQuad HangingCard(const CEffectPrim& prim, const SPrimPart& part, float r)
{
    SPrimQuad quad = FlatCorners(HangingCorners(part.spin, WholeDegrees(part.params[10])), r);
    float top = quad.p[0][2];
    for (const auto& p : quad.p) {
        top = std::max(top, p[2]);
    }
    for (auto& p : quad.p) {
        p[2] -= top;
    }
    TurnToCamera(prim, quad);
    MoveQuad(quad, part.quad.p[0]);
    return quad;
}

void DrawHangingCards(CEffectPrim& prim, const CMatrix& view)
{
    for (const SPrimPart& part : prim.m_part) {
        if (part.state != 1 || part.alpha <= 0) {
            continue;
        }
        const float r1 = part.param;
        const float r2 = part.param + part.param * 0.05f * GetSin(WholeDegrees(part.params[8]));
        const SPrimQuad first = HangingCard(prim, part, r1);
        const SPrimQuad second = HangingCard(prim, part, r2);
        const int slot = part.bytes[0];
        auto blended = [&](const SPrimQuad& quad, int red, int green, int blue) {
            prim.EmitQuad(quad, view, PartLook(part.alpha, red, green, blue, kPartAlphaBlend, true, slot));
        };
        // Additive quads are passed mirrored (c2 c1 c4 c3).
        auto additive = [&](const SPrimQuad& quad, int red, int green, int blue) {
            prim.EmitQuad(MirroredOrder(quad), view, PartLook(part.alpha, red, green, blue, kPartAdditive, true, slot));
        };
        switch (SignedByte(part.bytes[2])) {
        case 0:
        case 3:
            blended(first, 255, 255, 255);
            blended(second, 255, 255, 255);
            break;
        case 19:
            additive(first, 205, 255, 205);
            additive(second, 105, 255, 105);
            break;
        case 20:
            for (const SPrimQuad* card : { &first, &second }) {
                additive(*card, 255, 5, 5);
                additive(*card, 255, 155, 155);
            }
            break;
        case 21:
            blended(MirroredOrder(first), 225, 255, 225);
            break;
        default:
            break;
        }
    }
}

// The four sparks of a part: their point in quad, the wander values that drift them and the
// signs of their drift in x and z.
struct SSpark {
    std::size_t point;
    std::size_t wanderX;
    std::size_t wanderZ;
    float signX;
    float signZ;
};
constexpr SSpark kSparks[] = { { 2, 0, 2, 1, 1 }, { 0, 4, 6, -1, -1 }, { 3, 8, 10, 1, -1 }, { 1, 12, 14, -1, 1 } };

// A spark starting again below the primitive, spread by c about the heading f.
void RestartSpark(SPoint& spark, const SPrimPart& part, bool narrow, float c)
{
    const float u = float(narrow ? EffectRand(25) - 12 : EffectRand(45) - 22) * c;
    const float h = float(EffectRand(30)) * c;
    const float v = float(EffectRand(11) - 5) * c;
    const float cosF = GetCos(part.spin);
    const float sinF = GetSin(part.spin);
    spark = { u * cosF - v * sinF, h, u * sinF + v * cosF };
}

bool StepRisingSparks(CEffectPrim& prim)
{
    prim.StoreCameraAngles();
    for (SPrimPart& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        for (std::size_t i = 0; i < 16; i += 2) {
            CEffectPrim::StepWobble(part.params[i], part.params[i + 1], 1, 1);
        }
        const float c = float(part.shortParam) / 10.0f;
        for (const SSpark& s : kSparks) {
            SPoint& spark = part.quad.p[s.point];
            // A spark still below the primitive's plane only rises.
            if (spark[1] < 0) {
                spark[0] += s.signX * 0.01f * GetSin(WholeDegrees(part.params[s.wanderX]));
                spark[2] += s.signZ * 0.01f * GetSin(WholeDegrees(part.params[s.wanderZ]));
                if (spark[1] < -8 * c) {
                    RestartSpark(spark, part, s.point == 2 && part.bytes[12] != 0, c);
                }
            }
            spark[1] -= part.size;
        }
    }
    return true;
}

// The opacity of a spark card by the height of its first corner: fading in over its first half
// unit above the plane and out from 4 units on.
int SparkAlpha(float y1)
{
    float alpha = 50;
    if (y1 < -4) {
        alpha = 50 + 15 * (y1 + 4);
    } else if (y1 > -0.5f) {
        alpha = -100 * y1;
    }
    return std::max(WholeDegrees(alpha), 0);
}

void DrawRisingSparks(CEffectPrim& prim, const CMatrix& view)
{
    for (const SPrimPart& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        const int red = WholeDegrees(float(SignedByte(part.bytes[10])) * 2.57f);
        const int green = WholeDegrees(float(SignedByte(part.bytes[11])) * 2.57f);
        const int blue = WholeDegrees(float(SignedByte(part.bytes[12])) * 2.57f);
        const SPrimQuad turned = TurnedSquare(prim, part.param);
        for (const SSpark& s : kSparks) {
            SPrimQuad card = turned;
            MoveQuad(card, part.quad.p[s.point]);
            const float y1 = card.p[0][1];
            if (y1 > 0) {
                continue;
            }
            prim.EmitQuad(card, view, PartLook(SparkAlpha(y1), red, green, blue, kPartAdditive));
        }
    }
}
} // namespace risingcards
} // namespace

void RegisterRisingCardKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 150, &risingcards::StepRisingSparks, &risingcards::DrawRisingSparks);
    FillPrimKind(rows, 157, &risingcards::StepFallingEmbers, &risingcards::DrawFallingEmbers);
    FillPrimKind(rows, 160, &risingcards::StepHangingCards, &risingcards::DrawHangingCards);
}
