#include "effect/primitives/effectprim.h"

#include "3dlib/texmgr.h"
#include "3dlib/trigtables.h"
#include "effect/primitives/primenv.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primpartmath.h"

// Kind 112: a turning, breathing magic circle painted on the ground. Each live part covers the
// 7 x 7 cells around the primitive twice through the ground's own cell drawing, so the picture
// follows the relief; it emits no triangles of its own.

namespace {
constexpr const char* kMagicCircleTexture = "effect\\magic_target.tga";
constexpr int kMagicCircleCells = 7;
constexpr std::uint32_t kMagicCircleColor = 0xAA9999FF;
constexpr std::uint32_t kMagicCircleFaintColor = 0x559999FF;

bool StepMagicCircle(CEffectPrim& prim)
{
    for (SPrimPart& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        part.index = TurnDegrees(part.index, 1);
        part.size = GetSin(part.index) * 0.5f + 1.5f;
    }
    return true;
}

// The texture coordinates of cell (i, j) of the block: its corners (i, j), (i + 1, j), (i, j + 1)
// and (i + 1, j + 1) turned by `degrees` about the block's centre and scaled by `scale`.
std::array<float, 8> MagicCircleUv(int i, int j, int degrees, float scale)
{
    const float half = float(kMagicCircleCells) / 2;
    const float sinA = GetSin(degrees);
    const float cosA = GetCos(degrees);
    const int corners[4][2] = { { i, j }, { i + 1, j }, { i, j + 1 }, { i + 1, j + 1 } };
    std::array<float, 8> uv {};
    for (std::size_t c = 0; c < 4; ++c) {
        const float dx = float(corners[c][0]) - half;
        const float dy = float(corners[c][1]) - half;
        uv[2 * c] = ((dy * sinA + dx * cosA) * scale + half) / float(kMagicCircleCells);
        uv[2 * c + 1] = ((dy * cosA - dx * sinA) * scale + half) / float(kMagicCircleCells);
    }
    return uv;
}

void DrawMagicCircle(CEffectPrim& prim, const CMatrix& view)
{
    IPrimEnv& env = PrimEnv();
    for (const SPrimPart& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        if (!prim.m_groundTexture.Get()) {
            prim.m_groundTexture = CTextureUse(g_TexMgr.GetTexture(kMagicCircleTexture, false, false));
        }
        SGroundCellDecal decal;
        decal.x = prim.m_pos[0];
        decal.z = prim.m_pos[2];
        decal.texture = prim.m_groundTexture.Get();
        for (int j = 0; j < kMagicCircleCells; ++j) {
            for (int i = 0; i < kMagicCircleCells; ++i) {
                decal.cellOffset = { i - 3, j - 3 };
                decal.argb = kMagicCircleColor;
                decal.uv = MagicCircleUv(i, j, part.index, part.size);
                env.DrawGroundCellDecal(view, decal);
                decal.argb = kMagicCircleFaintColor;
                decal.uv = MagicCircleUv(i, j, part.index, part.size + 0.1f);
                env.DrawGroundCellDecal(view, decal);
            }
        }
    }
}
} // namespace

void RegisterMagicCircleKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 112, &StepMagicCircle, &DrawMagicCircle);
}
