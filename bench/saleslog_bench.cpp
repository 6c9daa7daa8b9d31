// The sales log's name refresh: 500 rows whose buyers the player-name dictionary does not know
// (500 distinct character ids), one OnProcess per frame; every such row asks the dictionary
// again, whose queue is searched for each id. SalesLogNameRefresh/1 (ours): all 500 unknown.
// Argument 0, the reference in the same run: the same walk once every name is known. The
// figure is microseconds per frame. Goal: under 0.5 ms.
#include "gamedata/msgstringtable.h"
#include "gamedata/playernamedictionary.h"
#include "windows/items/uimerchantitemlogwnd.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kLogRows = 500;

void SalesLogNameRefresh(benchmark::State& state)
{
    const bool unknown = state.range(0) != 0;
    LoadMsgStringTable();
    CPlayerNameDictionary::CreateInstance();
    auto* log = new UIMerchantItemLogWnd(0);
    log->Create(450, 152);
    SItemInfo sold;
    sold.m_index = 1;
    sold.SetItemId(501);
    sold.m_count = 1;
    for (int n = 0; n < kLogRows; ++n) {
        log->SendMsg(nullptr, 23, reinterpret_cast<std::intptr_t>(&sold), n + 1, 0, 0);
    }
    if (!unknown) {
        for (int n = 0; n < kLogRows; ++n) {
            g_PlayerNameDictionary->AddName(static_cast<std::uint32_t>(n + 1), "Buyer " + std::to_string(n));
        }
        log->OnProcess();
    }
    for (auto _ : state) {
        log->OnProcess();
        benchmark::DoNotOptimize(log->Rows().data());
    }
    UIWindow::Destroy(log);
    CPlayerNameDictionary::DestroyInstance();
}

BENCHMARK(SalesLogNameRefresh)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
