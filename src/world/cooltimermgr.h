#pragma once

#include "nlib/singleton.h"
#include "world/cooltimer.h"

#include <cstdint>
#include <map>
#include <vector>

class CCooltimerMgr;
extern CCooltimerMgr* g_CooltimerMgr;

// One cool-time record as the world's effect primitive draws it: which registry gauge, and
// the rest of the record kept as it came (a replay's block or a packet).
struct SCooltimeRecord {
    std::uint32_t id = 0;
    std::uint32_t endTime = 0;
    std::uint32_t third = 0;
    std::uint32_t duration = 0;
    std::uint32_t fifth = 0;
};

// The registry of the cool-time gauges the server started (by skill id), and the two lists
// of laid-out gauges waiting to be handed to the renderer: the window list (flushed during
// the windows' pass) and the world list (flushed by the effect primitive that draws the
// registry's gauges). One instance in the start-up chain; main thread only.
class CCooltimerMgr : public NSingleton<CCooltimerMgr, g_CooltimerMgr> {
public:
    static constexpr std::uint32_t kRenderFlags = 0x201;
    static constexpr int kDefaultRowLimit = 6;

    // The gauges' clock: the replay clock while a replay is played, else the millisecond clock.
    static std::uint32_t Now();

    // Replaces the gauge of `id` with a registry-style one.
    void AddCooltimer(int id, std::uint32_t duration, std::uint32_t startTime, std::uint32_t elapsedAtStart);
    // Takes the gauge of `id` out of the registry; nothing when there is none.
    void RemoveCooltimer(int id) { m_registry.erase(id); }
    CCooltimer* FindCooltimer(int id);
    const std::map<int, CCooltimer>& Registry() const { return m_registry; }

    // Lays out one gauge centred at (cx, cy) and queues its drawn vertices, moved by its
    // placement: registry-style gauges on the world list; window-style ones on the window list
    // only while placeY is below rowLimit (0: 6), moved 12 further plus (offX, offY). A gauge
    // with a placement coordinate of 0 or less, or with a transparent colour, is not drawn.
    void RenderGauge(float cx, float cy, float halfW, float halfH, CCooltimer& gauge, int rowLimit, int offX,
        int offY);
    // Hand every queued gauge of the list to the renderer (flags 0x201) and empty the list.
    void FlushWindowGauges();
    void FlushWorldGauges();
    // Empties the world list without drawing.
    void ClearWorldGauges() { m_worldList.clear(); }

    const std::vector<std::vector<D3DTLVERTEX>>& WindowList() const { return m_windowList; }
    const std::vector<std::vector<D3DTLVERTEX>>& WorldList() const { return m_worldList; }

    // The cool-time records the world's effect primitive draws.
    std::vector<SCooltimeRecord>& Records() { return m_records; }

private:
    static void Flush(std::vector<std::vector<D3DTLVERTEX>>& list);

    std::vector<std::vector<D3DTLVERTEX>> m_windowList;
    std::vector<std::vector<D3DTLVERTEX>> m_worldList;
    std::map<int, CCooltimer> m_registry;
    std::vector<SCooltimeRecord> m_records;
};
