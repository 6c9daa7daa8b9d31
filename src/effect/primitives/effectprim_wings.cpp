#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/primitives/primenv.h"
#include "effect/primitives/primfacing.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primpartmath.h"

// Kind 76: a pair of wings on the player's own character. Parts 0 and 1 are the wings, each a
// fan of ten flat sheets from a short root chord beside the character; the first five flap, the
// last five lengthen and shorten with the flap. Parts 2 and 3 are stepped and laid out but never
// drawn.

namespace {
constexpr int kWingFeathers = 10;

bool StepWings(CEffectPrim& prim)
{
    FollowMaster(prim);
    // Without a player (no world yet) the wings keep the direction they spread in.
    const auto player = PrimEnv().PlayerView();
    const int rootYaw = prim.m_part[1].yaw;
    StepLiveParts(prim, 0, kPrimPartCount - 1, [&](SPrimPart& part, int k) {
        part.shortParam = TurnDegrees(part.shortParam, 1);
        part.params[0] = -9.0f - float(rootYaw - 115) * 0.17f;
        part.spin = std::int16_t(WholeDegrees(GetSin(part.shortParam) * 20.0f + 20.0f));
        if (player) {
            part.index = Int16Sat(WholeDegrees(player->facingDegrees + (k % 2 == 0 ? 135.0f : 45.0f)));
        }
    });
    return true;
}

std::array<float, 3> WingRoot(const SPrimPart& part, int degrees)
{
    const int a = PosMod(degrees, 360);
    return { GetCos(a) * part.param, part.params[0], GetSin(a) * part.param };
}

// The wing's alpha taken times 0.7 (truncated) `times` times.
int WingFadedAlpha(int alpha, int times)
{
    for (int i = 0; i < times; ++i) {
        alpha = WholeDegrees(float(alpha) * 0.7f);
    }
    return alpha;
}

void DrawWings(CEffectPrim& prim, const CMatrix& view)
{
    if (!PrimEnv().PlayerView()) {
        return;
    }
    for (int k = 0; k < kPrimPartCount; ++k) {
        SPrimPart& part = prim.m_part[std::size_t(k)];
        if (part.state != 1) {
            continue;
        }
        const int d = part.index;
        const auto q1 = WingRoot(part, d - 65);
        const auto q2 = WingRoot(part, d + 65);
        const float sway = GetSin(part.shortParam);
        for (int j = 0; j < kWingFeathers; ++j) {
            const bool flapping = j < 5;
            const float length = flapping ? part.size : part.size + 0.5f + 0.5f * sway;
            const int e = 3 * j + 30 * (j / 5) + (flapping ? part.spin : 0);
            const std::array<float, 3> tip { GetCos(d) * GetCos(e) * length, -(GetSin(e) * length),
                GetSin(d) * GetCos(e) * length };
            part.quad.p[0][0] = tip[0];
            part.quad.p[0][2] = tip[2];
            if (k > 1) {
                continue;
            }
            // The two wings take their corners in opposite orders: the texture is mirrored.
            const SPrimQuad sheet = k == 1 ? MakePrimQuad(q1, PointSum(q1, tip), PointSum(q2, tip), q2)
                                           : MakePrimQuad(q2, PointSum(q2, tip), PointSum(q1, tip), q1);
            const bool edge = j % 5 == 4;
            prim.EmitQuad(sheet, view,
                edge ? PartLook(part.alpha, 205, 205, 255, kPartAlphaBlend)
                     : PartLook(WingFadedAlpha(part.alpha, 4 - j % 5), 105, 105, 255, kPartAdditive));
        }
    }
}
} // namespace

void RegisterWingKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 76, &StepWings, &DrawWings);
}
