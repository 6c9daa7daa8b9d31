// The main thread's cost of the background works, the only part a player could feel: a request
// (pool take, three texts stored, post) and the per-frame drain completing the 1,000 works the
// workers finished, against one 16.7-ms frame. The workers' own time is not counted.
// Goal: well under 1 ms (under 6 % of the frame); above 2 ms (12 %) a lock or an allocation
// per work crept in.

#include "contents/asyncworkmgr.h"
#include "nlib/asyncwork.h"
#include "nlib/messagemgr.h"
#include "threadtime.h"

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <string>
#include <thread>

namespace {

constexpr int kWorksPerFrame = 1000;
constexpr double kFrameMs = 16.7;

std::atomic<int> s_executed { 0 };
int s_completed = 0;

class BenchWork : public NAsyncWork {
public:
    static constexpr const char* kPoolName = "Bench_Work";
    BenchWork()
        : NAsyncWork(kPoolName)
    {
    }
    void Reset() override { }
    void SetRequest(const std::string& url, const std::string& worldName, const std::string& token)
    {
        m_url = url;
        m_worldName = worldName;
        m_token = token;
    }
    bool Execute() override
    {
        ++s_executed;
        return false;
    }
    void OnComplete() override { s_completed += int(m_url.size() > 0); }

private:
    std::string m_url;
    std::string m_worldName;
    std::string m_token;
};

constexpr std::array<SAsyncWorkPoolKind, 1> kBenchPools { { { BenchWork::kPoolName, &MakeAsyncWorkPool<BenchWork> } } };

void WaitUntilExecuted(int count)
{
    while (s_executed.load() < count) {
        std::this_thread::yield();
    }
}

void BM_RequestAndDrainAThousandWorks(benchmark::State& state)
{
    if (!NMessageMgr::CreateInstance() || !CAsyncWorkMgr::CreateInstance(2, kBenchPools) || !g_AsyncWorkMgr->Start()) {
        state.SkipWithError("the work manager could not start");
        return;
    }
    const std::string url = "https://service.example.invalid/charconfig/save";
    const std::string worldName = "Sample World Name";
    const std::string token = "0123456789abcdef";
    const auto request = [&] { return g_AsyncWorkMgr->Request<BenchWork>(BenchWork::kPoolName, url, worldName, token); };
    double mainSeconds = 0;
    bool allCompleted = true;
    for (auto _ : state) {
        // Untimed: the workers finish a frame's worth of works.
        s_executed = 0;
        s_completed = 0;
        for (int i = 0; i < kWorksPerFrame; ++i) {
            request();
        }
        WaitUntilExecuted(kWorksPerFrame);

        const double start = ThreadSeconds();
        const bool posted = request();
        ProcessClientWorks(kWorksPerFrame);
        const double end = ThreadSeconds();

        allCompleted = allCompleted && posted && s_completed == kWorksPerFrame;
        WaitUntilExecuted(kWorksPerFrame + 1);
        ProcessClientWorks(kWorksPerFrame);
        mainSeconds += end - start;
        state.SetIterationTime(end - start);
    }
    const double mainMs = 1000.0 * mainSeconds / double(state.iterations());
    state.counters["main_thread_ms"] = mainMs;
    state.counters["frame_percent"] = 100.0 * mainMs / kFrameMs;
    CAsyncWorkMgr::DestroyInstance();
    NMessageMgr::DestroyInstance();
    if (!allCompleted) {
        state.SkipWithError("a drain did not complete a frame's worth of finished works");
    }
}
BENCHMARK(BM_RequestAndDrainAThousandWorks)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
