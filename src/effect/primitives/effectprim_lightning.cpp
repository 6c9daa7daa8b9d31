#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/primitives/primfacing.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primpartmath.h"

#include <algorithm>

// Kind 135: crackling arches. Each part's chain of nodes follows a half-ellipse in a vertical
// plane from 2 R beside the master over to the master, jittered at random in every frame; part
// 0 is drawn as a thin triangular tube and parts 1..3 as red webs between their chain and part
// 0's. The planes turn slowly, each part starting later, and fade from step 61.

namespace {
// The node angles a part holds (params[0..20]): the node count never exceeds 20, whatever the
// recipe put in quad[1] y, so the nodes never reach past the parameters.
constexpr int kArchMaxNodes = kPrimPartParams - 1;
// Only the nodes 1..18 draw a tube segment or a web.
constexpr int kArchLastDrawnNode = 18;

int ArchNodeCount(const SPrimPart& part)
{
    return std::clamp(WholeDegrees(part.quad.p[1][1]), 0, kArchMaxNodes);
}

// Builds the node angles in the first step: 21 passes, each adding 9 to the first angle and,
// while it is at most 180, shifting the angles (and their bytes) one node along.
void BuildArchAngles(SPrimPart& part)
{
    const int nodes = ArchNodeCount(part);
    for (int pass = 0; pass < 21; ++pass) {
        part.params[0] += 9.0f;
        if (part.params[0] > 180.0f) {
            part.params[0] = 180.0f;
            continue;
        }
        for (int j = nodes; j >= 1; --j) {
            part.params[std::size_t(j)] = part.params[std::size_t(j - 1)];
            part.bytes[std::size_t(j)] = part.bytes[std::size_t(j - 1)];
        }
    }
}

bool StepLightningArches(CEffectPrim& prim)
{
    FollowMaster(prim);
    StepLiveParts(prim, 0, kPrimPartCount - 1, [&prim](SPrimPart& part, int k) {
        const int n = part.age;
        part.quad.p[0] = { prim.m_pos[0], prim.m_pos[1] - 10.0f, prim.m_pos[2] };
        if (n <= 0) {
            return;
        }
        if (n > 10 * k) {
            part.shortParam = std::int16_t(PosMod(part.shortParam + (part.yaw == 1 ? 2 : -2), 360));
        }
        if (n > 60) {
            FadePartAlpha(part, 6);
        }
        if (n == 1) {
            BuildArchAngles(part);
        }
    });
    return true;
}

using ArchPoint = std::array<float, 3>;

// A value among -0.3, -0.2, ..., 0.3.
float ArchJitter()
{
    return float(EffectRand(7)) * 0.1f - 0.3f;
}

// The node at angle θ on the part's half-ellipse, moved by its jitter.
ArchPoint ArchNode(const SPrimPart& part, int node, const std::array<ArchPoint, kPrimPartParams>& jitter)
{
    const float theta = part.params[std::size_t(node)];
    const float radius = part.param;
    const float rho = theta > 0 ? theta / 90.0f * radius : 0.0f;
    const ArchPoint& j = jitter[std::size_t(node)];
    const ArchPoint& base = part.quad.p[0];
    return { base[0] + GetCos(part.shortParam) * rho + j[0],
        base[1] + j[1] - 2.0f - GetSin(WholeDegrees(theta)) * radius * part.quad.p[1][0],
        base[2] + GetSin(part.shortParam) * rho + j[2] };
}

// The point of a tube ring about `end` at ring angle φ, the ring standing across direction d.
ArchPoint ArchRing(const ArchPoint& end, int d, int phi, float r0)
{
    const float across = GetCos(phi) * r0;
    return { end[0] + GetCos(d) * across, end[1] + GetSin(phi) * r0, end[2] + GetSin(d) * across };
}

// Part 0's ring points at 360 degrees for each node, kept for the webs of the same frame.
struct SArchWebEnds {
    std::array<bool, kPrimPartParams> kept {};
    std::array<ArchPoint, kPrimPartParams> near {};
    std::array<ArchPoint, kPrimPartParams> far {};
};

void DrawArchTube(CEffectPrim& prim, const SPrimPart& part, int node, const ArchPoint& p, const ArchPoint& next, int d,
    const CMatrix& view)
{
    const bool warm = prim.m_part[0].spin == 3;
    const int alpha = part.alpha - 5 * node;
    for (int phi = 120, previous = 0; phi <= 360; previous = phi, phi += 120) {
        if (alpha <= 0) {
            continue;
        }
        int green = 3 * node;
        int blue = 3 * node;
        if (warm) {
            blue = 100 + EffectRand(26);
            green = EffectRand(51);
        }
        prim.EmitQuad(MakePrimQuad(ArchRing(p, d, phi, part.size), ArchRing(next, d, phi, part.size),
                          ArchRing(next, d, previous, part.size), ArchRing(p, d, previous, part.size)),
            view, PartLook(alpha, 255, green, blue, kPartAdditive, true));
    }
}

void DrawLightningArches(CEffectPrim& prim, const CMatrix& view)
{
    // Webs join part 0's ring points of the same frame; without them (part 0 not drawn) no web
    // is drawn, rather than one to points that are not settled.
    SArchWebEnds web;
    for (int k = 0; k < kPrimPartCount; ++k) {
        const SPrimPart& part = prim.m_part[std::size_t(k)];
        const int nodes = ArchNodeCount(part);
        // Jitters are drawn for every part, live or not; the one past the last node stays 0.
        std::array<ArchPoint, kPrimPartParams> jitter {};
        for (int j = 0; j < nodes; ++j) {
            auto& offset = jitter[std::size_t(j)];
            offset[0] = ArchJitter();
            offset[1] = ArchJitter();
            offset[2] = ArchJitter();
        }
        if (part.state != 1 || part.alpha <= 0 || part.age <= 0) {
            continue;
        }
        for (int j = 1; j < nodes && j <= kArchLastDrawnNode; ++j) {
            const ArchPoint p = ArchNode(part, j, jitter);
            const ArchPoint next = ArchNode(part, j + 1, jitter);
            const int d = WrapTurn(GetDirAngle(p[0] - next[0], p[2] - next[2]) + 90);
            const ArchPoint nearEnd = ArchRing(p, d, 360, part.size);
            const ArchPoint farEnd = ArchRing(next, d, 360, part.size);
            const auto at = std::size_t(j);
            if (k == 0) {
                DrawArchTube(prim, part, j, p, next, d, view);
                web.kept[at] = true;
                web.near[at] = nearEnd;
                web.far[at] = farEnd;
            } else if (web.kept[at]) {
                const int alpha = k == 1 ? part.alpha / 3 : (k == 2 ? part.alpha / 2 : part.alpha);
                prim.EmitQuad(MakePrimQuad(nearEnd, farEnd, web.far[at], web.near[at]), view,
                    PartLook(alpha, 255, 0, 0, kPartAdditive, true));
            }
        }
    }
}
} // namespace

void RegisterLightningKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 135, &StepLightningArches, &DrawLightningArches);
}
