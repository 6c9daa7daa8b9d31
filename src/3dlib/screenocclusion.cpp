#include "3dlib/screenocclusion.h"
#include "3dlib/renderprim.h"
#include "3dlib/texture.h"

#include <algorithm>
#include <cmath>

namespace {

// How far the rasteriser may move a vertex: its sub-pixel snapping and the rounding of the
// position through clip space stay well inside this.
constexpr float kSnapSlack = 1.0f / 64.0f;
// How many rectangle pieces one question may look at before it answers "not hidden".
constexpr int kPieceBudget = 256;

// The first pixel whose centre a side at `low` lets in, and one past the last that a side at
// `high` lets in: a side on a whole coordinate keeps exactly its top-left rule, any other one
// may have been snapped a little outwards.
int FirstPixel(float low)
{
    return int(std::ceil(low - kSnapSlack));
}

int EndPixel(float high)
{
    return high == std::floor(high) ? int(high) : int(std::floor(high + kSnapSlack)) + 1;
}

bool IsWhole(float value)
{
    return value == std::floor(value);
}

// Whether a texture side drawn from texel coordinate `first` to `last` over `pixels` pixels
// samples only texels inside the first `used`, with a linear filter and clamped addressing:
// it is not shrunk (so no smaller mip level is taken), and the last pixel's sample lies at
// most half a texel before the used area's end, where the filter gives the next texel no
// weight (to within what an 8-bit result shows).
bool SamplesInside(float first, float last, int pixels, std::uint32_t used)
{
    const float span = last - first;
    if (!(first >= 0.0f) || !(span > 0.0f) || span > float(pixels) + kSnapSlack) {
        return false;
    }
    const float lastSample = first + span * float(pixels - 1) / float(pixels);
    return lastSample <= float(used) - 0.5f + 1.0f / 1024.0f;
}

} // namespace

std::optional<plat::PixelRect> ScreenFootprint(const SRenderPrim& prim, int width, int height)
{
    if (!prim.vertices || prim.vertexCount <= 0) {
        return plat::PixelRect {};
    }
    float minX = prim.vertices[0].x, maxX = minX, minY = prim.vertices[0].y, maxY = minY;
    for (std::int32_t i = 0; i < prim.vertexCount; ++i) {
        const D3DTLVERTEX& v = prim.vertices[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
            return std::nullopt;
        }
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    // Clamped before the conversion to int, which a huge coordinate would overflow.
    const float limitX = float(width) + 1.0f, limitY = float(height) + 1.0f;
    plat::PixelRect rect { FirstPixel(std::clamp(minX, -1.0f, limitX)), FirstPixel(std::clamp(minY, -1.0f, limitY)),
        EndPixel(std::clamp(maxX, -1.0f, limitX)), EndPixel(std::clamp(maxY, -1.0f, limitY)) };
    rect.left = std::max(rect.left, 0);
    rect.top = std::max(rect.top, 0);
    rect.right = std::min(rect.right, width);
    rect.bottom = std::min(rect.bottom, height);
    if (rect.IsEmpty()) {
        return plat::PixelRect {};
    }
    return rect;
}

std::optional<plat::PixelRect> OpaqueScreenRect(const SRenderPrim& prim)
{
    if (!prim.vertices || prim.vertexCount != 4 || prim.primitiveType != kPrimTriangleStrip || prim.indexCount != 0) {
        return std::nullopt;
    }
    const D3DTLVERTEX* v = prim.vertices;
    // Strip order: top left, top right, bottom left, bottom right.
    const float left = v[0].x, top = v[0].y, right = v[3].x, bottom = v[3].y;
    if (v[1].x != right || v[1].y != top || v[2].x != left || v[2].y != bottom || !(left < right) || !(top < bottom)
        || !IsWhole(left) || !IsWhole(top) || !IsWhole(right) || !IsWhole(bottom) || std::fabs(left) > 1e6f
        || std::fabs(right) > 1e6f || std::fabs(top) > 1e6f || std::fabs(bottom) > 1e6f) {
        return std::nullopt;
    }
    for (int i = 0; i < 4; ++i) {
        // The near and far planes would cut a vertex outside the depth range.
        if ((v[i].diffuse >> 24) != 0xFF || !(v[i].rhw > 0.0f) || !(v[i].z >= 0.0f && v[i].z <= 1.0f)) {
            return std::nullopt;
        }
    }
    if (const CTexture* texture = prim.texture) {
        const float w = float(texture->Width()), h = float(texture->Height());
        if (!texture->IsOpaque() || v[0].u != v[2].u || v[1].u != v[3].u || v[0].v != v[1].v || v[2].v != v[3].v
            || !SamplesInside(v[0].u * w, v[1].u * w, int(right - left), texture->UsedWidth())
            || !SamplesInside(v[0].v * h, v[2].v * h, int(bottom - top), texture->UsedHeight())) {
            return std::nullopt;
        }
    }
    return plat::PixelRect { int(left), int(top), int(right), int(bottom) };
}

bool HasBinaryAlpha(const SRenderPrim& prim)
{
    if (!prim.vertices || (prim.texture && prim.texture->Format() != kTexFormat1555)) {
        return false;
    }
    return std::all_of(prim.vertices, prim.vertices + std::max(prim.vertexCount, 0),
        [](const D3DTLVERTEX& v) { return (v.diffuse >> 24) == 0xFF; });
}

void CScreenOcclusion::Add(const plat::PixelRect& rect)
{
    if (!rect.IsEmpty()) {
        m_occluders.push_back(rect);
    }
}

std::optional<std::size_t> CScreenOcclusion::Uncover(
    const plat::PixelRect& rect, std::vector<plat::PixelRect>& pieces) const
{
    const std::size_t mark = pieces.size();
    int budget = kPieceBudget;
    if (!Uncover(rect, 0, pieces, mark + kMaxPieces, budget)) {
        pieces.resize(mark);
        return std::nullopt;
    }
    return pieces.size() - mark;
}

bool CScreenOcclusion::Hides(const plat::PixelRect& rect) const
{
    std::vector<plat::PixelRect> pieces;
    return Uncover(rect, pieces) == std::size_t(0);
}

// Takes the first occluder from `first` on that meets the rectangle; what it leaves uncovered
// (up to four pieces: the bands above and below it, and beside it in between) goes on to the
// occluders after it. False when the pieces pass `limit` or the budget runs out.
bool CScreenOcclusion::Uncover(const plat::PixelRect& rect, std::size_t first, std::vector<plat::PixelRect>& pieces,
    std::size_t limit, int& budget) const
{
    if (rect.IsEmpty()) {
        return true;
    }
    if (--budget < 0) {
        return false;
    }
    for (std::size_t i = first; i < m_occluders.size(); ++i) {
        const plat::PixelRect& o = m_occluders[i];
        if (o.right <= rect.left || o.left >= rect.right || o.bottom <= rect.top || o.top >= rect.bottom) {
            continue;
        }
        const int top = std::max(rect.top, o.top), bottom = std::min(rect.bottom, o.bottom);
        const plat::PixelRect parts[4] = {
            { rect.left, rect.top, rect.right, top },
            { rect.left, bottom, rect.right, rect.bottom },
            { rect.left, top, std::max(rect.left, o.left), bottom },
            { std::min(rect.right, o.right), top, rect.right, bottom },
        };
        return std::all_of(std::begin(parts), std::end(parts),
            [&](const plat::PixelRect& part) { return Uncover(part, i + 1, pieces, limit, budget); });
    }
    if (pieces.size() >= limit) {
        return false;
    }
    pieces.push_back(rect);
    return true;
}
