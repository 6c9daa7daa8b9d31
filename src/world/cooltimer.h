#pragma once

#include "3dlib/renderprim.h"

#include <array>
#include <cstdint>

// One end of a gauge's sweep: the coordinate the sweeping vertex starts from in its sector,
// the distance it travels (a half size of the gauge) and whether it travels toward greater
// values. `swept` holds the last value Progress gave.
struct SCooltimeEdge {
    float base = 0.0f;
    float swept = 0.0f;
    std::int32_t half = 0;
    bool adds = true;
};

// A cool-time gauge: a square of eight triangles around its centre, one per 45-degree sector
// from the middle of the top edge, of which a growing (registry style) or shrinking (window
// style) number is drawn as time passes, the last one cut so that the edge sweeps smoothly.
// A value type; times are on the clock CCooltimerMgr::Now gives.
class CCooltimer {
public:
    static constexpr int kWindowStyle = 0; // dark, shrinks, never switches
    static constexpr int kRegistryStyle = 1; // white, grows, switches for the last minute
    static constexpr std::uint32_t kRegistryColor = 0xAAFFFFFFu;
    static constexpr std::uint32_t kWindowColor = 0xAA000000u;
    static constexpr std::uint32_t kLastMinuteColor = 0xAAFF6633u;
    static constexpr std::uint32_t kLastMinuteMs = 60000;
    static constexpr int kVertices = 24;

    CCooltimer() = default;
    CCooltimer(int id, int placeX, int placeY, std::uint32_t duration, std::uint32_t startTime,
        std::uint32_t elapsedAtStart, int style);

    // The time passed at `now` (unsigned, so it is right across the clock's wrap).
    std::uint32_t Elapsed(std::uint32_t now) const { return now - m_startTime + m_elapsedAtStart; }
    // Advances the gauge to `now`: the last-minute switch of the registry style, then the
    // sector, the vertex count and the sweep angle; returns the sweeping coordinate of the
    // current sector (its edge's end once the time is up) and stores it in the edge.
    float UpdateProgress(std::uint32_t now);

    // Places the 24 vertices for a gauge centred at (cx, cy) and sweeps the current sector's
    // vertex to `now`; the first VertexCount() vertices are the ones to draw.
    void Layout(float cx, float cy, float halfW, float halfH, std::uint32_t now);

    int Id() const { return m_id; }
    int Style() const { return m_style; }
    std::uint32_t Color() const { return m_color; }
    std::uint32_t Duration() const { return m_duration; }
    std::uint32_t StartTime() const { return m_startTime; }
    std::uint32_t ElapsedAtStart() const { return m_elapsedAtStart; }
    bool SwitchedToMinute() const { return m_switchedToMinute; }
    std::uint32_t Sector() const { return m_sector; }
    std::uint32_t VertexCount() const { return m_vertexCount; }
    float Angle() const { return m_angle; }
    const std::array<D3DTLVERTEX, kVertices>& Vertices() const { return m_vertices; }
    const SCooltimeEdge& Edge(std::uint32_t sector) const { return m_edges[sector]; }

    int placeX = 0;
    int placeY = 0;

private:
    // The coordinate of the vertex that sweeps in `sector`.
    float& SweepingCoordinate(std::uint32_t sector);

    std::array<SCooltimeEdge, 8> m_edges {};
    std::uint32_t m_sector = 0;
    std::uint32_t m_vertexCount = kVertices;
    float m_angle = 0.0f;
    std::uint32_t m_duration = 0;
    std::uint32_t m_startTime = 0;
    std::uint32_t m_elapsedAtStart = 0;
    bool m_switchedToMinute = false;
    int m_style = kRegistryStyle;
    std::array<D3DTLVERTEX, kVertices> m_vertices {};
    int m_id = 0;
    std::uint32_t m_color = kRegistryColor;
};
