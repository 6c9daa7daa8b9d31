// The emblem names that windows ask for every frame: 200 visible guild members, half of
// whose emblems are on the disk and cached, half missing; each iteration asks for one half
// (items_per_second gives the calls). The floor is the map look-up and
// the name formatting alone; present emblems should cost within 3x of it. Missing emblems
// must not reach the disk after the first frame: `loads_per_call` counts the emblem loads
// the resource manager tried during the timed loop.
#include "gamedata/guildhooks.h"
#include "gamedata/guildmgr.h"
#include "resource/emblemres.h"
#include "resource/resmgr.h"
#include "support/tempinstallroot.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kMembers = 200;
std::uint64_t s_emblemLoads = 0;

class CCountingEmblemRes : public CEmblemRes {
public:
    std::unique_ptr<CRes> Clone() const override { return std::make_unique<CCountingEmblemRes>(); }
    bool Load(const std::string& fullName) override
    {
        ++s_emblemLoads;
        return CEmblemRes::Load(fullName);
    }
};

// Even guild ids have their emblem stored; every guild has version 3.
struct SEmblemScene {
    SEmblemScene()
    {
        SGuildHooks hooks;
        hooks.worldName = [] { return std::string("World"); };
        SetGuildHooks(hooks);
        InstanceCResMgr().RegisterType("ebm", CEmblemRes::kFolder, &prototype);
        CGuildMgr::CreateInstance();
        const std::vector<std::uint8_t> picture(1500, 7);
        for (int guildId = 1; guildId <= kMembers; ++guildId) {
            g_GuildMgr->SetEmblemVersion(guildId, 3);
            if (guildId % 2 == 0) {
                g_GuildMgr->StoreEmblem(picture, guildId, 3);
            }
            g_GuildMgr->GetEmblemFileName(guildId);
        }
    }
    ~SEmblemScene()
    {
        CGuildMgr::DestroyInstance();
        InstanceCResMgr().UnloadAll();
        SetGuildHooks({});
    }

    TempInstallRoot root;
    CCountingEmblemRes prototype;
};

void RunEmblemNames(benchmark::State& state, int firstGuild)
{
    SEmblemScene scene;
    s_emblemLoads = 0;
    for (auto _ : state) {
        for (int guildId = firstGuild; guildId <= kMembers; guildId += 2) {
            benchmark::DoNotOptimize(g_GuildMgr->GetEmblemFileName(guildId));
        }
    }
    const auto calls = static_cast<double>(state.iterations()) * (kMembers / 2);
    state.SetItemsProcessed(static_cast<std::int64_t>(calls));
    state.counters["loads_per_call"] = static_cast<double>(s_emblemLoads) / calls;
}

void BM_EmblemNamePresent(benchmark::State& state)
{
    RunEmblemNames(state, 2);
}
BENCHMARK(BM_EmblemNamePresent);

void BM_EmblemNameMissing(benchmark::State& state)
{
    RunEmblemNames(state, 1);
}
BENCHMARK(BM_EmblemNameMissing);

void BM_EmblemNameFloor(benchmark::State& state)
{
    SEmblemScene scene;
    std::map<std::uint32_t, int> versions;
    for (int guildId = 1; guildId <= kMembers; ++guildId) {
        versions[static_cast<std::uint32_t>(guildId)] = 3;
    }
    for (auto _ : state) {
        for (int guildId = 2; guildId <= kMembers; guildId += 2) {
            const int version = versions.find(static_cast<std::uint32_t>(guildId))->second;
            benchmark::DoNotOptimize(CGuildMgr::MakeEmblemFileName(guildId, version));
        }
    }
    state.SetItemsProcessed(state.iterations() * (kMembers / 2));
}
BENCHMARK(BM_EmblemNameFloor);

} // namespace

BENCHMARK_MAIN();
