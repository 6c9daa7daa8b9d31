#pragma once

#include "platform/device3d.h"

#include "percentile.h"
#include "threadtime.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace bench {

// Has `device` (may be null) work out the fill of its draws from now on: a benchmark that reads
// the counts of the frames it presents asks for it before its first measured frame.
inline void MeasureFill(plat::Device3D* device)
{
    if (device) {
        device->MeasureFill(true);
    }
}

// What `device` (may be null) counted in the frame it presented last; zeros without a device.
inline plat::DeviceCounts PresentedCounts(const plat::Device3D* device)
{
    return device ? device->LastFrameCounts() : plat::DeviceCounts {};
}

// The cost of a benchmark's measured frames in what the program controls on any device: the
// device counts (draw calls, texture binds, blend and other state changes, vertices, fill in
// screens) and this thread's CPU time, reported per frame as counters beside the benchmark's
// own times. A frame that a device does not count (none, or one that gives zeros) adds its
// CPU time only.
class CFrameCost {
public:
    // Adds one measured frame: what the device counted in it and its CPU time.
    void Add(const plat::DeviceCounts& counts, double cpuMs)
    {
        m_sum += counts;
        m_cpuMs.push_back(cpuMs);
    }

    // Runs and adds one frame, counted on `device` (may be null).
    template <class Frame> void Measure(plat::Device3D* device, Frame&& frame)
    {
        MeasureFill(device);
        const plat::DeviceCounts before = device ? device->Counts() : plat::DeviceCounts {};
        const double start = ThreadMs();
        frame();
        const double cpuMs = ThreadMs() - start;
        Add(device ? device->Counts() - before : plat::DeviceCounts {}, cpuMs);
    }

    std::size_t Frames() const { return m_cpuMs.size(); }
    double PerFrame(std::uint64_t plat::DeviceCounts::*field) const { return Mean(double(m_sum.*field)); }
    double FillPerFrame() const { return Mean(m_sum.fillScreens); }
    double CpuMedianMs() const { return m_cpuMs.empty() ? 0.0 : Median(m_cpuMs); }
    double CpuP99Ms() const { return m_cpuMs.empty() ? 0.0 : Percentile(m_cpuMs, 0.99); }

    // Sets `<prefix>draw_calls` and the others, per frame; the CPU time as its median and 99th
    // percentile in ms.
    void Report(benchmark::State& state, const std::string& prefix) const
    {
        state.counters[prefix + "draw_calls"] = PerFrame(&plat::DeviceCounts::drawCalls);
        state.counters[prefix + "texture_binds"] = PerFrame(&plat::DeviceCounts::textureBinds);
        state.counters[prefix + "blend_changes"] = PerFrame(&plat::DeviceCounts::blendChanges);
        state.counters[prefix + "state_changes"] = PerFrame(&plat::DeviceCounts::stateChanges);
        state.counters[prefix + "vertices"] = PerFrame(&plat::DeviceCounts::vertices);
        state.counters[prefix + "fill_screens"] = FillPerFrame();
        state.counters[prefix + "cpu_median_ms"] = CpuMedianMs();
        state.counters[prefix + "cpu_p99_ms"] = CpuP99Ms();
    }

    // What the frames of `with` add to those of `without` per frame: `<prefix>added_draw_calls`,
    // `<prefix>added_fill_screens` and `<prefix>added_cpu_ms` (medians).
    static void ReportAdded(
        benchmark::State& state, const std::string& prefix, const CFrameCost& with, const CFrameCost& without)
    {
        const auto draws = &plat::DeviceCounts::drawCalls;
        state.counters[prefix + "added_draw_calls"] = with.PerFrame(draws) - without.PerFrame(draws);
        state.counters[prefix + "added_fill_screens"] = with.FillPerFrame() - without.FillPerFrame();
        state.counters[prefix + "added_cpu_ms"] = with.CpuMedianMs() - without.CpuMedianMs();
    }

    // Runs `frame` once per iteration of `state`, counted on `device` (may be null), and reports
    // the cost under `prefix`.
    template <class Frame>
    static void RunEachIteration(
        benchmark::State& state, plat::Device3D* device, const std::string& prefix, Frame&& frame)
    {
        CFrameCost cost;
        for (auto _ : state) {
            cost.Measure(device, frame);
        }
        cost.Report(state, prefix);
    }

private:
    double Mean(double sum) const { return m_cpuMs.empty() ? 0.0 : sum / double(m_cpuMs.size()); }

    plat::DeviceCounts m_sum;
    std::vector<double> m_cpuMs;
};

} // namespace bench
