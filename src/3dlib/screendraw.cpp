/*
 * Turns boxes, lines and a ground grid into screen-space quads queued on the renderer. The box
 * functions work out texture coordinates and go through QueueBox, the line functions work out
 * corners and go through DrawQuadCorners, and the grid projects its points before joining them
 * with thick lines. Both routes borrow a quad, fill its corners in strip order and pass it to
 * AddPrimitive. No state is kept here between calls, so quads are added in the order the calls are
 * made.
 */
#include "3dlib/screendraw.h"
#include "3dlib/3ddevice.h"
#include "3dlib/renderer.h"
#include "3dlib/renderlist.h"
#include "3dlib/screenquad.h"
#include "3dlib/texture.h"
#include "resource/3dattr.h"

#include <cmath>
#include <vector>

namespace {

constexpr float kFrontZ = 0.000001f;
constexpr float kFrontRhw = 0.999999f;
constexpr std::uint32_t kScreenFlags = kRenderScreen | kRenderBlend;
constexpr float kTwoPi = 6.283184f;
constexpr float kQuarterTurn = 1.570796f;
constexpr float kGridStep = 5.0f;

bool IsInvisible(std::uint32_t argb)
{
    return (argb >> 24) == 0;
}

// `uv` holds left u, top v, right u, bottom v, and each corner picks its pair from these. A null
// texture is replaced by the default one. The quad is returned so that a caller can still set
// fields on it, as DrawBoxBlended does with its blend factors.
SQuadPrim* QueueBox(CRenderer& renderer, float left, float top, float right, float bottom, float z, float rhw,
    std::uint32_t argb, CTexture* texture, const float uv[4], std::uint32_t flags)
{
    SQuadPrim* quad = BorrowScreenQuad(renderer, texture ? texture : &CTexture::Default());
    SetQuadCorner(*quad, 0, left, top, z, rhw, argb, uv[0], uv[1]);
    SetQuadCorner(*quad, 1, right, top, z, rhw, argb, uv[2], uv[1]);
    SetQuadCorner(*quad, 2, left, bottom, z, rhw, argb, uv[0], uv[3]);
    SetQuadCorner(*quad, 3, right, bottom, z, rhw, argb, uv[2], uv[3]);
    renderer.AddPrimitive(quad, flags);
    return quad;
}

// The normal's angle of the line from (x0, y0) along d, as the line routines share it.
float NormalAngle(float dx, float dy, float length)
{
    // acos gives only 0 to pi and loses the sign of dy, so a negative dy takes the mirrored angle.
    // For d = (0, -1) the 1.5708 becomes 4.7124, and the quarter turn makes it about 6.2832, a
    // normal along (1, 0). `length` must not be zero.
    float a = std::acos(dx / length);
    if (dy / length < 0.0f) {
        a = kTwoPi - a;
    }
    return a + kQuarterTurn;
}

} // namespace

void DrawBoxBlended(CRenderer& renderer, int x, int y, int width, int height, std::uint32_t argb)
{
    if (IsInvisible(argb)) {
        return;
    }
    const float uv[4] = { 0, 0, 0, 0 };
    SQuadPrim* quad = QueueBox(renderer, float(x), float(y), float(x + width), float(y + height), kFrontZ, kFrontZ,
        argb, nullptr, uv, kScreenFlags | kRenderCustomBlend);
    quad->srcBlend = std::uint32_t(plat::BlendFactor::SrcAlpha);
    quad->destBlend = std::uint32_t(plat::BlendFactor::InvSrcAlpha);
}

void DrawTexturedBox(CRenderer& renderer, int x, int y, int width, int height, std::uint32_t argb, CTexture* texture)
{
    if (IsInvisible(argb)) {
        return;
    }
    // The picture only: a device texture may be larger than the picture it holds at its top left.
    float uv[4] = { 0, 0, 1, 1 };
    // A zero size would divide by zero, so it keeps the full 0 to 1 range, as a null texture does.
    // With 200 of 256 texels used across, the right u is 200 / 256 = 0.78125.
    if (texture && texture->Width() != 0 && texture->Height() != 0) {
        uv[2] = float(texture->UsedWidth()) / float(texture->Width());
        uv[3] = float(texture->UsedHeight()) / float(texture->Height());
    }
    QueueBox(renderer, float(x), float(y), float(x + width), float(y + height), kFrontZ, kFrontRhw, argb, texture, uv,
        kScreenFlags);
}

SQuadPrim* DrawImageBox(
    CRenderer& renderer, float x, float y, float width, float height, std::uint32_t argb, CTexture* texture)
{
    if (IsInvisible(argb) || !texture || texture->Width() == 0 || texture->Height() == 0) {
        return nullptr;
    }
    const float w = float(texture->Width()), h = float(texture->Height());
    // Both ends move by the same offset, so the mapped span stays exactly the used size.
    const float uv[4] = { TexelOffset.u / w, TexelOffset.v / h, (float(texture->UsedWidth()) + TexelOffset.u) / w,
        (float(texture->UsedHeight()) + TexelOffset.v) / h };
    return QueueBox(renderer, x, y, x + width, y + height, kFrontZ, kFrontRhw, argb, texture, uv, kScreenFlags);
}

void DrawQuadCorners(CRenderer& renderer, const float corners[4][2], CTexture* texture, std::uint32_t argb)
{
    SQuadPrim* quad = BorrowScreenQuad(renderer, texture ? texture : &CTexture::Default());
    const float uv[4][2] = { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } };
    for (int i = 0; i < 4; ++i) {
        SetQuadCorner(*quad, i, corners[i][0], corners[i][1], 0.8f, 1.0f, argb, uv[i][0], uv[i][1]);
    }
    quad->srcBlend = std::uint32_t(plat::BlendFactor::One);
    quad->destBlend = std::uint32_t(plat::BlendFactor::InvSrcColor);
    renderer.AddPrimitive(quad, kScreenFlags);
}

void DrawThickLine(
    CRenderer& renderer, float x0, float y0, float x1, float y1, float halfWidth, CTexture* texture, std::uint32_t argb)
{
    const float dx = x1 - x0, dy = y1 - y0;
    const float length = std::sqrt(dx * dx + dy * dy);
    // NormalAngle divides by the length, so a line without a direction has to stop here.
    if (length == 0.0f) {
        return;
    }
    const float a = NormalAngle(dx, dy, length);
    const float ox = halfWidth * std::cos(a), oy = halfWidth * std::sin(a);
    // From (0, 0) to (10, 0) with half width 2 the normal is (0, 1), giving corners (0, -2), (0,
    // 2), (10, -2), (10, 2): four units thick in all.
    const float corners[4][2]
        = { { x0 - ox, y0 - oy }, { x0 + ox, y0 + oy }, { x1 - ox, y1 - oy }, { x1 + ox, y1 + oy } };
    DrawQuadCorners(renderer, corners, texture, argb);
}

void DrawDashedLine(CRenderer& renderer, float x0, float y0, float x1, float y1, float dashLength, float width,
    CTexture* texture, std::uint32_t argb)
{
    const float dx = x1 - x0, dy = y1 - y0;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A dash length of zero would never advance the loop below; the negated test also turns away
    // NaN.
    if (length == 0.0f || !(dashLength > 0.0f)) {
        return;
    }
    const float a = NormalAngle(dx, dy, length);
    const float nx = width * std::cos(a), ny = width * std::sin(a);
    const float sx = dx / length * dashLength, sy = dy / length * dashLength;
    float px = x0, py = y0;
    for (;;) {
        const float ex = px + sx, ey = py + sy;
        const float reached = std::sqrt((ex - x0) * (ex - x0) + (ey - y0) * (ey - y0));
        // Only a dash that ends short of the line's end is drawn; none is shortened to fit. With
        // length 10 and dash 4 the first runs from 0 to 4, the next would run from 6 to 10, and 10
        // is not below 10, so one dash appears.
        if (!(reached < length)) {
            break;
        }
        const float corners[4][2] = { { px, py }, { px + nx, py + ny }, { ex, ey }, { ex + nx, ey + ny } };
        DrawQuadCorners(renderer, corners, texture, argb);
        px = ex + sx * 0.5f;
        py = ey + sy * 0.5f;
    }
}

void DrawGroundGrid(CRenderer& renderer, const CMatrix& view, const C3dAttr* ground, float centreX, float centreZ,
    float heightOffset, int columns, int rows, std::uint32_t argb)
{
    if (!ground || columns <= 0 || rows <= 0) {
        return;
    }
    struct SPoint {
        float x, y;
    };
    // Points are projected once and stored row by row, since neighbouring lines share them. The
    // casts come before the multiplication so that the product is not computed in int.
    std::vector<SPoint> points(std::size_t(columns) * std::size_t(rows));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // The halving is an integer division: 4 columns give offsets -7.5, -2.5, 2.5 and 7.5,
            // even about the centre, while 3 give -2.5, 2.5 and 7.5, half a step to one side.
            const float x = centreX + float(c - columns / 2) * kGridStep + kGridStep * 0.5f;
            const float z = centreZ + float(r - rows / 2) * kGridStep + kGridStep * 0.5f + heightOffset;
            const float world[3] = { x, ground->GetHeight(x, z), z };
            float rhw = 0;
            SPoint& p = points[std::size_t(r) * std::size_t(columns) + std::size_t(c)];
            renderer.ProjectPoint(world, view, p.x, p.y, rhw);
        }
    }
    const auto at = [&](int r, int c) { return points[std::size_t(r) * std::size_t(columns) + std::size_t(c)]; };
    for (int r = 0; r < rows; ++r) {
        // Stops one short because each line needs a right-hand neighbour; a single column gives no
        // lines along the rows.
        for (int c = 0; c + 1 < columns; ++c) {
            DrawThickLine(renderer, at(r, c).x, at(r, c).y, at(r, c + 1).x, at(r, c + 1).y, 2.0f, nullptr, argb);
        }
    }
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r + 1 < rows; ++r) {
            DrawThickLine(renderer, at(r, c).x, at(r, c).y, at(r + 1, c).x, at(r + 1, c).y, 2.0f, nullptr, argb);
        }
    }
}
