/*
 * Prepares pooled quads for drawing textures on the screen: borrow one, set its four corners, and
 * scale the texture coordinates by the share of the texture in use.
 */
#include "3dlib/screenquad.h"

STextureUse UsedTextureShare(const ScreenTexture* texture)
{
    if (!texture || texture->Width() == 0 || texture->Height() == 0) {
        return {};
    }
    // A 100-pixel image in a 128-pixel texture gives 0.78125.
    return { float(texture->UsedWidth()) / float(texture->Width()),
        float(texture->UsedHeight()) / float(texture->Height()) };
}

SQuadPrim* BorrowScreenQuad(CRenderer& renderer, ScreenTexture* texture)
{
    SQuadPrim* quad = renderer.BorrowQuadPrimitive();
    // The vertex pointer is aimed at the record's own four corners, since an earlier borrower may
    // have pointed it elsewhere.
    quad->vertices = quad->quad;
    quad->vertexCount = 4;
    quad->indices = nullptr;
    quad->indexCount = 0;
    quad->primitiveType = kPrimTriangleStrip;
    quad->texture = texture;
    for (D3DTLVERTEX& v : quad->quad) {
        v = D3DTLVERTEX {};
    }
    return quad;
}

// The corner index is not checked and must be 0 to 3.
void SetQuadCorner(
    SQuadPrim& quad, int corner, float x, float y, float z, float rhw, std::uint32_t argb, float u, float v)
{
    D3DTLVERTEX& vertex = quad.quad[corner];
    vertex.x = x;
    vertex.y = y;
    vertex.z = z;
    vertex.rhw = rhw;
    vertex.diffuse = argb;
    vertex.u = u;
    vertex.v = v;
}
