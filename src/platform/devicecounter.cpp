/*
 * Counts the work a device is asked to do and, on request, how many screens' worth of pixels its
 * triangles cover. Target and scissor changes are merged into one clip rectangle, and each
 * measured triangle is culled, cut to that rectangle and its area added up. Totals only grow; a
 * present takes the difference from the totals at the present before it as the last frame.
 * SetScreen has to come first, as it sets the unit the fill is divided by.
 */
#include "platform/devicecounter.h"
#include "platform/trianglebatch.h"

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
        // The last corner is joined back to the first, so the closing edge is clipped too.
        const Point& to = in[i + 1 < count ? i + 1 : 0];
        const bool fromIn = inside(from);
        const bool toIn = inside(to);
        if (fromIn) {
            out[kept++] = from;
        }
        // An edge that changes sides adds its crossing point, so cutting off one corner of a
        // triangle leaves four. in and out must be different arrays, since out can run ahead of
        // the corners still to be read.
        if (fromIn != toIn) {
            out[kept++] = cross(from, to);
        }
    }
    return kept;
}

// Called only for an edge whose ends lie on different sides of x, so b.x - a.x is not zero. From
// (0,0) to (4,8) with x = 1 it gives y = 2. AtY relies on the same rule.
Point AtX(const Point& a, const Point& b, double x)
{
    return { x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) };
}

Point AtY(const Point& a, const Point& b, double y)
{
    return { a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y };
}

// Shoelace sum over corners in outline order. Its sign depends on the winding, hence the absolute
// value.
double PolygonArea(const Polygon& polygon, int count)
{
    double twice = 0;
    for (int i = 0; i < count; ++i) {
        const Point& p = polygon[i];
        const Point& q = polygon[i + 1 < count ? i + 1 : 0];
        twice += p.x * q.y - q.x * p.y;
    }
    return std::abs(twice) / 2;
}

} // namespace

// Works field by field, so a new counter has to be added both here and in operator-=.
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
    // Twice the signed area. For (0,0), (4,0), (0,2) it is 4 * 2 - 0 * 0 = 8, so the area is 4. An
    // infinite or NaN coordinate makes it non-finite, which the next test catches before the
    // corners are compared.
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
    // A triangle wholly inside needs no clipping, so half the cross product is the answer.
    if (minX >= left && maxX <= right && minY >= top && maxY <= bottom) {
        return std::abs(cross) / 2;
    }
    if (maxX <= left || minX >= right || maxY <= top || minY >= bottom) {
        return 0;
    }
    // Two buffers take turns as source and result, with current naming the one that holds the
    // latest outline.
    std::array<Polygon, 2> polygons { Polygon { Point { a[0], a[1] }, Point { b[0], b[1] }, Point { c[0], c[1] } },
        Polygon {} };
    std::size_t current = 0;
    int count = 3;
    // Only a side the triangle reaches past can cut it; the others would keep every corner.
    const auto cut = [&](bool reachesPast, auto inside, auto cross) {
        if (reachesPast) {
            count = ClipSide(polygons[current], count, polygons[1 - current], inside, cross);
            current = 1 - current;
        }
    };
    cut(
        minX < left, [&](const Point& p) { return p.x >= left; },
        [&](const Point& p, const Point& q) { return AtX(p, q, left); });
    // With right = 2, the triangle (0,0), (4,0), (0,2) becomes (0,0), (2,0), (2,1), (0,2), and its
    // area drops from 4 to 3.
    cut(
        maxX > right, [&](const Point& p) { return p.x <= right; },
        [&](const Point& p, const Point& q) { return AtX(p, q, right); });
    cut(
        minY < top, [&](const Point& p) { return p.y >= top; },
        [&](const Point& p, const Point& q) { return AtY(p, q, top); });
    cut(
        maxY > bottom, [&](const Point& p) { return p.y <= bottom; },
        [&](const Point& p, const Point& q) { return AtY(p, q, bottom); });
    // Overlapping bounds do not prove an overlap: a triangle passing outside a corner of the clip
    // can end up with no corners left.
    return count >= 3 ? PolygonArea(polygons[current], count) : 0;
}

const DeviceCounts& Device3D::Counts() const
{
    // Static because a reference is returned; devices that do not override Counts share it.
    static const DeviceCounts none;
    return none;
}

void DeviceCounter::SetScreen(int width, int height)
{
    // At least 1, so the division in Count never meets zero. Multiplying as doubles avoids integer
    // overflow.
    m_screenPixels = std::max(double(width) * double(height), 1.0);
    m_target = { 0, 0, width, height };
    UpdateClip();
}

void DeviceCounter::CountTarget(int width, int height)
{
    ++m_totals.stateChanges;
    // m_screenPixels stays as it was, so fill on a target is still measured in back buffers:
    // covering a 320x240 target once adds 0.25 when the screen is 640x480.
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
    // Rebuilt from the whole target each time, so a scissor outlasts a change of target and
    // removing it restores the full area.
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
    // Counts the vertices passed in, not the indices, so a vertex used by several triangles counts
    // once per draw.
    m_totals.vertices += count;
    if (!m_measureFill) {
        return;
    }
    double pixels = 0;
    ForEachTriangle(topology, count, indices, indexCount, [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const float xy[3][2] = { { vertices[a].x, vertices[a].y }, { vertices[b].x, vertices[b].y },
            { vertices[c].x, vertices[c].y } };
        // Overlapping triangles each add their full area, so fillScreens can go above 1 for one
        // screen.
        pixels += ClippedTriangleArea(xy[0], xy[1], xy[2], cull, m_clip);
    });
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
    // The difference must be taken before m_atPresent moves on. With 120 draws at the last present
    // and 150 now, the frame gets 30.
    m_lastFrame = m_totals - m_atPresent;
    m_atPresent = m_totals;
}

} // namespace plat
