#pragma once

#include "platform/display.h"
#include "platform/inputevent.h"
#include "syntheticframe.h"
#include "threadtime.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace bench {

// A run of the whole program in stretches, each busy first (the scene measured) and quiet after
// (the reference scene), counted from the first frame that showed the busy scene. The margins
// leave out the frames where one scene turns into the other.
struct SStretchPlan {
    double stretchMs; // one busy and one quiet part
    double settleMs; // the map's own settling before the first quiet frame counts
    double busyFromMs; // the steady busy frames within a stretch
    double busyUntilMs;
    double quietFromMs; // the quiet frames within a stretch
    double quietUntilMs;
    double quietBeforeBusyMs; // quiet frames this close before the first busy one do not count

    // Whether a frame `atMs` after the map's first frame belongs to the busy scene (true), to the
    // quiet one (false) or to neither.
    std::optional<bool> SceneOf(double atMs, double firstBusyAtMs) const
    {
        const double since = atMs - firstBusyAtMs;
        if (since < 0) {
            return atMs >= settleMs && since < -quietBeforeBusyMs ? std::optional(false) : std::nullopt;
        }
        const double inStretch = since - stretchMs * double(int(since / stretchMs));
        if (inStretch >= busyFromMs && inStretch < busyUntilMs) {
            return true;
        }
        if (inStretch >= quietFromMs && inStretch < quietUntilMs) {
            return false;
        }
        return std::nullopt;
    }
};

// When a frame in the map ended since the map's first frame, how long it took (the wall time
// between frames, or the main thread's CPU time) and the main thread's CPU time it took.
struct SFrameTime {
    double atMs;
    double frameMs;
    double cpuMs;
};

class CMapFrameTimer {
public:
    explicit CMapFrameTimer(bool cpuTime)
        : m_cpuTime(cpuTime)
    {
    }

    // Called once a frame with the frames since the map's first: nothing for that first
    // frame, which starts the count.
    std::optional<SFrameTime> Step(std::uint32_t framesInMap)
    {
        const std::uint64_t now = SDL_GetPerformanceCounter();
        const double cpu = ThreadMs();
        const double clock = m_cpuTime ? cpu : MsBetween(0, now);
        if (framesInMap == 0) {
            m_entry = now;
            m_lastClock = clock;
            m_lastCpu = cpu;
            return std::nullopt;
        }
        const SFrameTime time { MsBetween(m_entry, now), clock - m_lastClock, cpu - m_lastCpu };
        m_lastClock = clock;
        m_lastCpu = cpu;
        return time;
    }

private:
    bool m_cpuTime;
    std::uint64_t m_entry = 0;
    double m_lastClock = 0;
    double m_lastCpu = 0;
};

// The player's part in such a run: it keeps a sample of every frame in the map, notes when the
// busy scene first showed, and closes the window `runMs` after that.
template <class TSample> class CStretchRecorder {
public:
    CStretchRecorder(bool cpuTime, double runMs)
        : m_timer(cpuTime)
        , m_runMs(runMs)
    {
    }

    // `makeSample` (SFrameTime) gives the frame's sample; `busyShows` (sample, the samples
    // before it) tells whether it is the first busy frame.
    template <class TMake, class TBusy>
    void Step(plat::Window& window, std::uint32_t framesInMap, TMake&& makeSample, TBusy&& busyShows)
    {
        if (closed) {
            return;
        }
        const std::optional<SFrameTime> time = m_timer.Step(framesInMap);
        if (!time) {
            return;
        }
        TSample sample = makeSample(*time);
        if (!firstBusyAtMs && busyShows(sample, frames)) {
            firstBusyAtMs = time->atMs;
        }
        frames.push_back(sample);
        if (firstBusyAtMs && time->atMs > *firstBusyAtMs + m_runMs) {
            closed = true;
            window.Inject(plat::InputEvent::Of(plat::InputEvent::Kind::CloseRequested));
        }
    }

    // Adds each frame of the busy scene to `busy` and each of the quiet one to `quiet` (their
    // Add (sample)); false when the busy scene never showed or the run did not reach its end.
    template <class TScene> bool Split(const SStretchPlan& plan, TScene& busy, TScene& quiet) const
    {
        if (!firstBusyAtMs || !closed) {
            return false;
        }
        for (const TSample& frame : frames) {
            if (const std::optional<bool> kind = plan.SceneOf(frame.atMs, *firstBusyAtMs)) {
                (*kind ? busy : quiet).Add(frame);
            }
        }
        return true;
    }

    std::vector<TSample> frames;
    std::optional<double> firstBusyAtMs;
    bool closed = false;

private:
    CMapFrameTimer m_timer;
    double m_runMs;
};

} // namespace bench
