#include "world/cooltimer.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float kFrontZ = 0.000001f;
constexpr float kFrontRhw = 0.999999f;

// The sweeping vertex of each sector and the coordinate of it that moves (true: x).
struct SSweep {
    int vertex;
    bool movesX;
};

// Window style: the last triangle drawn shrinks toward its edge.
constexpr SSweep kWindowSweeps[8] = { { 23, true }, { 20, false }, { 17, false }, { 14, true }, { 11, true },
    { 8, false }, { 5, false }, { 2, true } };
// Registry style: the far vertex of triangle k.
constexpr SSweep kRegistrySweeps[8] = { { 2, true }, { 5, false }, { 8, false }, { 11, true }, { 14, true },
    { 17, false }, { 20, false }, { 23, true } };

} // namespace

CCooltimer::CCooltimer(int id, int placeXIn, int placeYIn, std::uint32_t duration, std::uint32_t startTime,
    std::uint32_t elapsedAtStart, int style)
    : placeX(placeXIn)
    , placeY(placeYIn)
    , m_duration(duration)
    , m_startTime(startTime)
    , m_elapsedAtStart(elapsedAtStart)
    , m_style(style)
    , m_id(id)
    , m_color(style == kRegistryStyle ? kRegistryColor : kWindowColor)
{
    for (D3DTLVERTEX& vertex : m_vertices) {
        vertex = D3DTLVERTEX {};
        vertex.specular = 0;
    }
}

float CCooltimer::UpdateProgress(std::uint32_t now)
{
    std::uint32_t elapsed = Elapsed(now);
    if (m_duration - elapsed <= kLastMinuteMs && !m_switchedToMinute && m_style == kRegistryStyle) {
        m_switchedToMinute = true;
        m_elapsedAtStart = kLastMinuteMs - (m_duration - elapsed);
        m_duration = kLastMinuteMs;
        m_startTime = now;
        m_angle = 0.0f;
        m_color = kLastMinuteColor;
        elapsed = Elapsed(now);
    }
    SCooltimeEdge& edge = m_edges[m_sector];
    if (m_duration == 0) {
        return edge.base;
    }
    const float degrees
        = elapsed == 0 ? 0.0f : static_cast<float>(elapsed) / static_cast<float>(m_duration) * 360.0f;
    std::uint32_t sector = 7;
    for (std::uint32_t k = 0; k < 7; ++k) {
        if (degrees < 45.0f * static_cast<float>(k + 1)) {
            sector = k;
            break;
        }
    }
    m_sector = sector;
    m_vertexCount = m_style == kRegistryStyle ? 3 * (sector + 1) : kVertices - 3 * sector;
    m_angle = 90.0f - (degrees - 45.0f * static_cast<float>(sector));
    SCooltimeEdge& current = m_edges[sector];
    const float travel = static_cast<float>(current.half);
    if (elapsed >= m_duration) {
        // The time is up: the sweep rests at the end of its edge, so a finished gauge is whole
        // (registry style) or gone (window style), never one eighth short.
        current.swept = current.adds ? current.base + travel : current.base - travel;
        return current.swept;
    }
    const float offset = travel / std::tan(m_angle * std::numbers::pi_v<float> / 180.0f);
    current.swept = current.adds ? current.base + offset : current.base - offset;
    return current.swept;
}

float& CCooltimer::SweepingCoordinate(std::uint32_t sector)
{
    const SSweep& sweep = (m_style == kRegistryStyle ? kRegistrySweeps : kWindowSweeps)[sector];
    D3DTLVERTEX& vertex = m_vertices[static_cast<std::size_t>(sweep.vertex)];
    return sweep.movesX ? vertex.x : vertex.y;
}

void CCooltimer::Layout(float cx, float cy, float halfW, float halfH, std::uint32_t now)
{
    // Style 1 is the mirror image of style 0: its triangles go toward the right.
    const float left = m_style == kRegistryStyle ? cx + halfW : cx - halfW;
    const float right = m_style == kRegistryStyle ? cx - halfW : cx + halfW;
    const float top = cy - halfH;
    const float bottom = cy + halfH;
    const float corners[8][2][2] = {
        { { cx, top }, { left, top } },
        { { left, top }, { left, cy } },
        { { left, cy }, { left, bottom } },
        { { left, bottom }, { cx, bottom } },
        { { cx, bottom }, { right, bottom } },
        { { right, bottom }, { right, cy } },
        { { right, cy }, { right, top } },
        { { right, top }, { cx, top } },
    };
    for (std::size_t t = 0; t < 8; ++t) {
        const float points[3][2] = { { cx, cy }, { corners[t][0][0], corners[t][0][1] },
            { corners[t][1][0], corners[t][1][1] } };
        for (std::size_t i = 0; i < 3; ++i) {
            D3DTLVERTEX& vertex = m_vertices[t * 3 + i];
            vertex.x = points[i][0];
            vertex.y = points[i][1];
            vertex.z = kFrontZ;
            vertex.rhw = kFrontRhw;
            vertex.diffuse = m_color;
            vertex.specular = 0;
            vertex.u = 0.0f;
            vertex.v = 0.0f;
        }
    }
    // Each sector's sweeping vertex starts where that sector begins and travels along the edge
    // it crosses by the matching half size.
    const auto half = [](float value) { return static_cast<std::int32_t>(value); };
    for (std::uint32_t k = 0; k < 8; ++k) {
        const SSweep& sweep = (m_style == kRegistryStyle ? kRegistrySweeps : kWindowSweeps)[k];
        // The vertex's position at the start of its sector is the other end of its triangle's
        // outer edge (registry style) or its own corner (window style).
        const std::size_t triangle = static_cast<std::size_t>(sweep.vertex) / 3;
        const D3DTLVERTEX& from = m_style == kRegistryStyle ? m_vertices[triangle * 3 + 1]
                                                            : m_vertices[static_cast<std::size_t>(sweep.vertex)];
        const D3DTLVERTEX& to = m_style == kRegistryStyle ? m_vertices[static_cast<std::size_t>(sweep.vertex)]
                                                          : m_vertices[triangle * 3 + 1];
        SCooltimeEdge& edge = m_edges[k];
        edge.base = sweep.movesX ? from.x : from.y;
        const float end = sweep.movesX ? to.x : to.y;
        edge.adds = end >= edge.base;
        edge.half = half(sweep.movesX ? halfW : halfH);
        edge.swept = edge.base;
    }
    if (m_duration != 0) {
        const float swept = UpdateProgress(now);
        SweepingCoordinate(m_sector) = swept;
        // The last-minute switch of this layout shows in its colour at once.
        for (D3DTLVERTEX& vertex : m_vertices) {
            vertex.diffuse = m_color;
        }
    }
}
