#include "platform/devicecounter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace plat {

namespace {

struct Point {
    double x, y;
};

// A triangle clipped by the four sides of a rectangle has at most 7 corners.
using Polygon = std::array<Point, 8>;

// Keeps the part of `in` on the inner side of one rectangle side (Sutherland-Hodgman).
template <class Inside, class Cross>
int ClipSide(const Polygon& in, int count, Polygon& out, Inside inside, Cross cross)
{
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const Point& from = in[i];
        const Point& to = in[(i + 1) % count];
        const bool fromIn = inside(from);
        const bool toIn = inside(to);
        if (fromIn) {
            out[kept++] = from;
        }
        if (fromIn != toIn) {
            out[kept++] = cross(from, to);
        }
    }
    return kept;
}

Point AtX(const Point& a, const Point& b, double x)
{
    return { x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) };
}

Point AtY(const Point& a, const Point& b, double y)
{
    return { a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y };
}

double PolygonArea(const Polygon& polygon, int count)
{
    double twice = 0;
    for (int i = 0; i < count; ++i) {
        const Point& p = polygon[i];
        const Point& q = polygon[(i + 1) % count];
        twice += p.x * q.y - q.x * p.y;
    }
    return std::abs(twice) / 2;
}

// The three vertex numbers of triangle `t` of a draw.
std::array<std::uint32_t, 3> TriangleCorners(Topology topology, std::uint32_t t)
{
    switch (topology) {
    case Topology::TriangleStrip:
        return { t, t + 1, t + 2 };
    case Topology::TriangleFan:
        return { 0, t + 1, t + 2 };
    case Topology::TriangleList:
        break;
    }
    return { 3 * t, 3 * t + 1, 3 * t + 2 };
}

std::uint32_t TriangleCount(Topology topology, std::uint32_t corners)
{
    if (topology == Topology::TriangleList) {
        return corners / 3;
    }
    return corners >= 3 ? corners - 2 : 0;
}

} // namespace

DeviceCounts& DeviceCounts::operator+=(const DeviceCounts& other)
{
    drawCalls += other.drawCalls;
    textureBinds += other.textureBinds;
    blendChanges += other.blendChanges;
    stateChanges += other.stateChanges;
    vertices += other.vertices;
    fillScreens += other.fillScreens;
    return *this;
}

DeviceCounts& DeviceCounts::operator-=(const DeviceCounts& other)
{
    drawCalls -= other.drawCalls;
    textureBinds -= other.textureBinds;
    blendChanges -= other.blendChanges;
    stateChanges -= other.stateChanges;
    vertices -= other.vertices;
    fillScreens -= other.fillScreens;
    return *this;
}

double ClippedTriangleArea(const float a[2], const float b[2], const float c[2], CullMode cull, const PixelRect& clip)
{
    if (clip.IsEmpty()) {
        return 0;
    }
    const double cross = (double(b[0]) - a[0]) * (double(c[1]) - a[1]) - (double(c[0]) - a[0]) * (double(b[1]) - a[1]);
    if (!std::isfinite(cross) || cross == 0) {
        return 0;
    }
    // Rows run down the screen, so a positive cross product is a clockwise triangle.
    if ((cull == CullMode::Clockwise && cross > 0) || (cull == CullMode::CounterClockwise && cross < 0)) {
        return 0;
    }
    const double left = clip.left, top = clip.top, right = clip.right, bottom = clip.bottom;
    const double minX = std::min({ a[0], b[0], c[0] }), maxX = std::max({ a[0], b[0], c[0] });
    const double minY = std::min({ a[1], b[1], c[1] }), maxY = std::max({ a[1], b[1], c[1] });
    if (minX >= left && maxX <= right && minY >= top && maxY <= bottom) {
        return std::abs(cross) / 2;
    }
    if (maxX <= left || minX >= right || maxY <= top || minY >= bottom) {
        return 0;
    }
    Polygon polygon { Point { a[0], a[1] }, Point { b[0], b[1] }, Point { c[0], c[1] } };
    Polygon clipped {};
    int count = 3;
    count = ClipSide(
        polygon, count, clipped, [&](const Point& p) { return p.x >= left; },
        [&](const Point& p, const Point& q) { return AtX(p, q, left); });
    count = ClipSide(
        clipped, count, polygon, [&](const Point& p) { return p.x <= right; },
        [&](const Point& p, const Point& q) { return AtX(p, q, right); });
    count = ClipSide(
        polygon, count, clipped, [&](const Point& p) { return p.y >= top; },
        [&](const Point& p, const Point& q) { return AtY(p, q, top); });
    count = ClipSide(
        clipped, count, polygon, [&](const Point& p) { return p.y <= bottom; },
        [&](const Point& p, const Point& q) { return AtY(p, q, bottom); });
    return count >= 3 ? PolygonArea(polygon, count) : 0;
}

const DeviceCounts& Device3D::Counts() const
{
    static const DeviceCounts none;
    return none;
}

void DeviceCounter::SetScreen(int width, int height)
{
    m_screenPixels = std::max(double(width) * double(height), 1.0);
    m_target = { 0, 0, width, height };
    UpdateClip();
}

void DeviceCounter::CountTarget(int width, int height)
{
    ++m_totals.stateChanges;
    m_target = { 0, 0, width, height };
    UpdateClip();
}

void DeviceCounter::CountScissor(const PixelRect* rect)
{
    ++m_totals.stateChanges;
    m_scissor = rect ? std::optional(*rect) : std::nullopt;
    UpdateClip();
}

void DeviceCounter::UpdateClip()
{
    m_clip = m_target;
    if (m_scissor) {
        m_clip = { std::max(m_target.left, m_scissor->left), std::max(m_target.top, m_scissor->top),
            std::min(m_target.right, m_scissor->right), std::min(m_target.bottom, m_scissor->bottom) };
    }
}

template <class Vertex>
void DeviceCounter::Count(Topology topology, const Vertex* vertices, std::uint32_t count,
    const std::uint16_t* indices, std::uint32_t indexCount, CullMode cull)
{
    ++m_totals.drawCalls;
    m_totals.vertices += count;
    const std::uint32_t corners = indices ? indexCount : count;
    double pixels = 0;
    for (std::uint32_t t = 0, n = TriangleCount(topology, corners); t < n; ++t) {
        std::array<std::uint32_t, 3> at = TriangleCorners(topology, t);
        float xy[3][2];
        for (int k = 0; k < 3; ++k) {
            const Vertex& v = vertices[indices ? indices[at[k]] : at[k]];
            xy[k][0] = v.x;
            xy[k][1] = v.y;
        }
        // Strips alternate their winding; every odd triangle is drawn with two corners swapped.
        if (topology == Topology::TriangleStrip && t % 2 == 1) {
            std::swap(xy[1][0], xy[2][0]);
            std::swap(xy[1][1], xy[2][1]);
        }
        pixels += ClippedTriangleArea(xy[0], xy[1], xy[2], cull, m_clip);
    }
    m_totals.fillScreens += pixels / m_screenPixels;
}

void DeviceCounter::CountDraw(Topology topology, const TLVertex* vertices, std::uint32_t count,
    const std::uint16_t* indices, std::uint32_t indexCount, CullMode cull)
{
    Count(topology, vertices, count, indices, indexCount, cull);
}

void DeviceCounter::CountDraw(Topology topology, const TLVertex2* vertices, std::uint32_t count,
    const std::uint16_t* indices, std::uint32_t indexCount, CullMode cull)
{
    Count(topology, vertices, count, indices, indexCount, cull);
}

void DeviceCounter::CountRenderState(RenderState state)
{
    const bool blend = state == RenderState::AlphaBlendEnable || state == RenderState::SrcBlend
        || state == RenderState::DestBlend;
    ++(blend ? m_totals.blendChanges : m_totals.stateChanges);
}

void DeviceCounter::CountPresent()
{
    m_lastFrame = m_totals - m_atPresent;
    m_atPresent = m_totals;
}

} // namespace plat
