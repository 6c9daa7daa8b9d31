/*
 * Builds the four vertices of a sprite image and the draw state that goes with them, overwriting
 * what the borrowed primitive held in those fields. Depth is derived from the same rhw as the
 * corner, so the top and bottom edges can lie at different depths.
 */
#include "3dlib/spritequadprim.h"

#include "3dlib/spritecache.h"
#include "3dlib/zbuffervalue.h"

void FillSpriteQuad(SQuadPrim& prim, const std::array<float, 4>& xs, const std::array<float, 4>& ys,
    const SSpriteTexCoords& uv, float wTop, float wBottom, std::uint32_t color, CTexture* texture, bool additive)
{
    const std::array<float, 4> us { uv.left, uv.right, uv.left, uv.right };
    const std::array<float, 4> vs { uv.top, uv.top, uv.bottom, uv.bottom };
    for (std::size_t i = 0; i < 4; ++i) {
        D3DTLVERTEX& v = prim.quad[i];
        const float rhw = i < 2 ? wTop : wBottom;
        v.x = xs[i] + 0.5f;
        v.y = ys[i] + 0.5f;
        v.z = GetZBufferValue(rhw);
        v.rhw = rhw;
        v.diffuse = color;
        v.specular = 0xFF000000;
        v.u = us[i];
        v.v = vs[i];
    }
    prim.vertices = prim.quad;
    prim.vertexCount = 4;
    // The corner order matters here: the strip forms triangles 0-1-2 and 1-2-3, which share the
    // top-right to bottom-left edge.
    prim.primitiveType = kPrimTriangleStrip;
    prim.indices = nullptr;
    prim.indexCount = 0;
    prim.texture = texture;
    prim.srcBlend = std::uint32_t(plat::BlendFactor::SrcAlpha);
    prim.destBlend = std::uint32_t(additive ? plat::BlendFactor::One : plat::BlendFactor::InvSrcAlpha);
    prim.stageMode = 0;
}
