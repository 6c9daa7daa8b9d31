#include "3dlib/screenocclusion.h"
#include "3dlib/renderprim.h"
#include "3dlib/texture.h"

#include <algorithm>
#include <bit>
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

// How many of the `pixels` pixels of a texture side drawn from texel coordinate `first` to
// `last`, counted from the first, sample only texels inside the first `used` of the `size`
// texels, with a linear filter and clamped addressing: none when the side is shrunk (a smaller
// mip level would be taken); otherwise those whose sample lies at most half a texel before the
// used area's end, where the filter gives the next texel no weight (to within what an 8-bit
// result shows), and all when the used area reaches the texture's end, which clamping repeats.
int PixelsSamplingInside(float first, float last, int pixels, std::uint32_t used, std::uint32_t size)
{
    const float span = last - first;
    if (!(first >= 0.0f) || !(span > 0.0f) || span > float(pixels) + kSnapSlack) {
        return 0;
    }
    if (used >= size) {
        return pixels;
    }
    const double reach = (double(used) - 0.5 + 1.0 / 1024.0 - double(first)) * double(pixels) / double(span);
    return reach < 0.0 ? 0 : int(std::min(double(pixels), std::floor(reach) + 1.0));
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

namespace {

// An axis-aligned quad as textures and boxes queue it, on whole coordinates, with each texture
// coordinate constant along its side, in texels (zero without a texture).
struct SAxisQuad {
    float left, top, right, bottom;
    float u0, u1, v0, v1;
};

std::optional<SAxisQuad> AxisQuad(const SRenderPrim& prim)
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
        if (!(v[i].rhw > 0.0f) || !(v[i].z >= 0.0f && v[i].z <= 1.0f)) {
            return std::nullopt;
        }
    }
    SAxisQuad quad { left, top, right, bottom, 0, 0, 0, 0 };
    if (const CTexture* texture = prim.texture) {
        if (v[0].u != v[2].u || v[1].u != v[3].u || v[0].v != v[1].v || v[2].v != v[3].v) {
            return std::nullopt;
        }
        const float w = float(texture->Width()), h = float(texture->Height());
        quad.u0 = v[0].u * w;
        quad.u1 = v[1].u * w;
        quad.v0 = v[0].v * h;
        quad.v1 = v[2].v * h;
    }
    return quad;
}

// The pixels [begin, end) of a quad side from `low` to `high` whose samples, taken from texel
// coordinate `first` to `last` without shrinking, may reach a texel of [visibleFirst,
// visibleEnd) or one past `used`, the end of the texels known, in a texture `size` texels
// long (clamped addressing repeats the first and the last texel beyond its sides). A texel weighs in a linear filter's
// sample less than a texel's width from its centre. None when the side shrinks its texels or samples before its first
// texel.
std::optional<std::pair<int, int>> VisiblePixels(float low, float high, float first, float last, int visibleFirst,
    int visibleEnd, std::uint32_t used, std::uint32_t size)
{
    const int pixels = int(high - low);
    const double span = double(last) - double(first);
    if (!(first >= 0.0f) || !(span > 0.0) || span > double(pixels) + kSnapSlack) {
        return std::nullopt;
    }
    constexpr double kFar = 1e9;
    const bool pastUsed = PixelsSamplingInside(first, last, pixels, used, size) < pixels;
    double from = kFar, to = -kFar;
    if (visibleFirst < visibleEnd) {
        from = visibleFirst == 0 ? -kFar : double(visibleFirst) - 0.5;
        to = std::uint32_t(visibleEnd) >= used ? kFar : double(visibleEnd) + 0.5;
    }
    if (pastUsed) {
        from = std::min(from, double(used) - 0.5);
        to = kFar;
    }
    if (from >= to) {
        return std::pair { int(low), int(low) };
    }
    const double perTexel = double(pixels) / span;
    const double lowPixel = double(low) + (from - double(first)) * perTexel;
    const double highPixel = double(low) + (to - double(first)) * perTexel;
    // The pixels strictly between both, and one more on each side.
    const int begin = int(std::clamp(std::floor(lowPixel), double(low), double(high)));
    const int end = int(std::clamp(std::ceil(highPixel) + 1.0, double(low), double(high)));
    return std::pair { begin, std::max(begin, end) };
}

} // namespace

std::optional<plat::PixelRect> OpaqueScreenRect(const SRenderPrim& prim)
{
    const std::optional<SAxisQuad> quad = AxisQuad(prim);
    if (!quad) {
        return std::nullopt;
    }
    for (int i = 0; i < 4; ++i) {
        if ((prim.vertices[i].diffuse >> 24) != 0xFF) {
            return std::nullopt;
        }
    }
    int width = int(quad->right - quad->left), height = int(quad->bottom - quad->top);
    if (const CTexture* texture = prim.texture) {
        // The pixels whose samples reach past the used area are left out.
        width = PixelsSamplingInside(quad->u0, quad->u1, width, texture->UsedWidth(), texture->Width());
        height = PixelsSamplingInside(quad->v0, quad->v1, height, texture->UsedHeight(), texture->Height());
        if (!texture->IsOpaque() || width == 0 || height == 0) {
            return std::nullopt;
        }
    }
    return plat::PixelRect { int(quad->left), int(quad->top), int(quad->left) + width, int(quad->top) + height };
}

std::optional<plat::PixelRect> VisibleScreenRect(const SRenderPrim& prim)
{
    const CTexture* texture = prim.texture;
    const std::optional<SAxisQuad> quad = texture ? AxisQuad(prim) : std::nullopt;
    if (!quad || !texture->VisibleTexels()) {
        return std::nullopt;
    }
    const SRect& texels = *texture->VisibleTexels();
    const std::optional<std::pair<int, int>> across = VisiblePixels(
        quad->left, quad->right, quad->u0, quad->u1, texels.left, texels.right, texture->UsedWidth(), texture->Width());
    const std::optional<std::pair<int, int>> down = VisiblePixels(quad->top, quad->bottom, quad->v0, quad->v1,
        texels.top, texels.bottom, texture->UsedHeight(), texture->Height());
    if (!across || !down) {
        return std::nullopt;
    }
    if (across->first >= across->second || down->first >= down->second) {
        return plat::PixelRect {};
    }
    return plat::PixelRect { across->first, down->first, across->second, down->second };
}

bool CutScreenQuad(const SRenderPrim& prim, const plat::PixelRect& piece, SQuadPrim& out)
{
    const std::optional<SAxisQuad> quad = AxisQuad(prim);
    if (!quad || piece.IsEmpty() || float(piece.left) < quad->left || float(piece.right) > quad->right
        || float(piece.top) < quad->top || float(piece.bottom) > quad->bottom) {
        return false;
    }
    const D3DTLVERTEX* v = prim.vertices;
    for (int i = 1; i < 4; ++i) {
        if (v[i].z != v[0].z || v[i].rhw != v[0].rhw || v[i].diffuse != v[0].diffuse
            || v[i].specular != v[0].specular) {
            return false;
        }
    }
    // Texture coordinate steps per pixel: a texel's width, or none. On a texture whose sides
    // are powers of two they are exact, and so are the cut's coordinates.
    float du = 0, dv = 0;
    if (const CTexture* texture = prim.texture; texture && (v[0].u != v[1].u || v[0].v != v[2].v)) {
        const std::uint32_t width = texture->Width(), height = texture->Height();
        const float w = float(width), h = float(height);
        if (!std::has_single_bit(width) || !std::has_single_bit(height)
            || (v[1].u - v[0].u) * w != quad->right - quad->left || (v[2].v - v[0].v) * h != quad->bottom - quad->top) {
            return false;
        }
        du = 1.0f / w;
        dv = 1.0f / h;
    }
    const float left = float(piece.left), top = float(piece.top), right = float(piece.right),
                bottom = float(piece.bottom);
    const float u0 = v[0].u + (left - quad->left) * du, u1 = v[0].u + (right - quad->left) * du;
    const float v0 = v[0].v + (top - quad->top) * dv, v1 = v[0].v + (bottom - quad->top) * dv;
    const D3DTLVERTEX corners[4] = { { left, top, v[0].z, v[0].rhw, v[0].diffuse, v[0].specular, u0, v0 },
        { right, top, v[0].z, v[0].rhw, v[0].diffuse, v[0].specular, u1, v0 },
        { left, bottom, v[0].z, v[0].rhw, v[0].diffuse, v[0].specular, u0, v1 },
        { right, bottom, v[0].z, v[0].rhw, v[0].diffuse, v[0].specular, u1, v1 } };
    std::copy(std::begin(corners), std::end(corners), out.quad);
    out.vertices = out.quad;
    out.vertexCount = 4;
    out.indices = nullptr;
    out.indexCount = 0;
    out.primitiveType = kPrimTriangleStrip;
    out.texture = prim.texture;
    return true;
}

bool HasBinaryAlpha(const SRenderPrim& prim)
{
    if (!prim.vertices || (prim.texture && prim.texture->Format() != kTexFormat1555)) {
        return false;
    }
    return std::all_of(prim.vertices, prim.vertices + std::max(prim.vertexCount, 0),
        [](const D3DTLVERTEX& v) { return (v.diffuse >> 24) == 0xFF; });
}

namespace {

plat::PixelRect BoundingBox(const plat::PixelRect& a, const plat::PixelRect& b)
{
    return { std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
        std::max(a.bottom, b.bottom) };
}

bool Meet(const plat::PixelRect& a, const plat::PixelRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

double Area(const plat::PixelRect& rect)
{
    return double(rect.right - rect.left) * double(rect.bottom - rect.top);
}

} // namespace

void JoinPieces(std::vector<plat::PixelRect>& pieces, std::size_t first, std::size_t limit)
{
    while (pieces.size() - first > limit) {
        std::size_t bestA = 0, bestB = 0;
        double bestAdded = -1;
        for (std::size_t a = first; a < pieces.size(); ++a) {
            for (std::size_t b = a + 1; b < pieces.size(); ++b) {
                const plat::PixelRect box = BoundingBox(pieces[a], pieces[b]);
                const double added = Area(box) - Area(pieces[a]) - Area(pieces[b]);
                if (bestAdded >= 0 && added >= bestAdded) {
                    continue;
                }
                bool free = true;
                for (std::size_t c = first; c < pieces.size() && free; ++c) {
                    free = c == a || c == b || !Meet(box, pieces[c]);
                }
                if (free) {
                    bestA = a;
                    bestB = b;
                    bestAdded = added;
                }
            }
        }
        if (bestAdded < 0) {
            return;
        }
        pieces[bestA] = BoundingBox(pieces[bestA], pieces[bestB]);
        pieces.erase(pieces.begin() + std::ptrdiff_t(bestB));
    }
}

// A window's opaque tiles lie side by side: joined into one rectangle they cut what lies
// under them into far fewer pieces.
void CScreenOcclusion::Add(const plat::PixelRect& rect)
{
    if (rect.IsEmpty()) {
        return;
    }
    plat::PixelRect joined = rect;
    for (auto it = m_occluders.begin(); it != m_occluders.end();) {
        const plat::PixelRect& o = *it;
        const bool across
            = o.top == joined.top && o.bottom == joined.bottom && (o.right == joined.left || o.left == joined.right);
        const bool down
            = o.left == joined.left && o.right == joined.right && (o.bottom == joined.top || o.top == joined.bottom);
        if (!across && !down) {
            ++it;
            continue;
        }
        joined = BoundingBox(o, joined);
        m_occluders.erase(it);
        it = m_occluders.begin();
    }
    m_occluders.push_back(joined);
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
