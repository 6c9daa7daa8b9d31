#pragma once

#include "threadtime.h"

#include <benchmark/benchmark.h>

// Runs our code and its bare reference in turn on every iteration and reports how fast ours is
// against the reference: `ratio` is the reference's time over ours (1 means as fast, 0.5 half
// as fast), beside the two times per run in milliseconds. Running both in one loop keeps the
// ratio fair when the machine's load changes during the run; the times are this thread's CPU
// time, so other processes on a shared machine do not count, while page faults and
// allocations made by the code under test do. The benchmark's own time is ours. `ours`
// answers whether it succeeded; one failure marks the benchmark as failed.
class CPairedRatio {
public:
    template <class TOurs, class TReference>
    static void Run(benchmark::State& state, TOurs&& ours, TReference&& reference)
    {
        double oursSeconds = 0;
        double referenceSeconds = 0;
        bool succeeded = true;
        for (auto _ : state) {
            const double start = ThreadSeconds();
            reference();
            const double middle = ThreadSeconds();
            succeeded = ours() && succeeded;
            const double end = ThreadSeconds();
            referenceSeconds += middle - start;
            oursSeconds += end - middle;
            state.SetIterationTime(end - middle);
        }
        const double runs = double(state.iterations());
        state.counters["ours_ms"] = 1000.0 * oursSeconds / runs;
        state.counters["reference_ms"] = 1000.0 * referenceSeconds / runs;
        state.counters["ratio"] = oursSeconds > 0 ? referenceSeconds / oursSeconds : 0;
        if (!succeeded) {
            state.SkipWithError("the code under test failed");
        }
    }
};
