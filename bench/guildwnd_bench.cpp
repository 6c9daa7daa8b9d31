// The guild window's per-click and per-frame costs.
//
// GuildSortByName: 500 members with CP949 Korean names sorted by name in code-point order, as a
// header click on the member page does (CompareNamesWide's keys built once per sort). The
// reference, GuildSortByLevel, sorts the same list by level. Both copy the list first. Goal:
// the name sort under 2 ms.
//
// GuildInfoProcessMissing / GuildInfoProcessPresent: the information page's per-frame step with
// the guild's emblem missing, against one whose emblem is stored. `loads_per_frame` counts the
// emblem loads the resource manager tried during the timed loop: a missing emblem must not
// reach the disk every frame.
#include "gamedata/guildhooks.h"
#include "gamedata/guildinfo.h"
#include "gamedata/guildmgr.h"
#include "resource/emblemres.h"
#include "resource/resmgr.h"
#include "support/tempinstallroot.h"
#include "windows/social/comparenameswide.h"
#include "windows/social/uiguildinfomanagewnd.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kMembers = 500;
constexpr int kKorean = 949;
std::uint64_t s_emblemLoads = 0;

// Three-syllable names from the common CP949 Hangul block, in a fixed pseudo-random order.
std::vector<SGuildMemberInfo> MakeMembers()
{
    std::vector<SGuildMemberInfo> members(kMembers);
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    for (SGuildMemberInfo& member : members) {
        for (int syllable = 0; syllable < 3; ++syllable) {
            member.name += char(0xB0 + next(0xC8 - 0xB0));
            member.name += char(0xA1 + next(0xFE - 0xA1));
        }
        member.level = int(next(150)) + 1;
    }
    return members;
}

void BM_GuildSortByName(benchmark::State& state)
{
    const std::vector<SGuildMemberInfo> members = MakeMembers();
    for (auto _ : state) {
        std::vector<SGuildMemberInfo> sorted = members;
        StableSortByNameWide(sorted, [](const SGuildMemberInfo& m) { return m.name; }, kKorean, false);
        benchmark::DoNotOptimize(sorted.data());
    }
}
BENCHMARK(BM_GuildSortByName)->Unit(benchmark::kMillisecond);

void BM_GuildSortByLevel(benchmark::State& state)
{
    const std::vector<SGuildMemberInfo> members = MakeMembers();
    for (auto _ : state) {
        std::vector<SGuildMemberInfo> sorted = members;
        std::stable_sort(sorted.begin(), sorted.end(),
            [](const SGuildMemberInfo& a, const SGuildMemberInfo& b) { return a.level < b.level; });
        benchmark::DoNotOptimize(sorted.data());
    }
}
BENCHMARK(BM_GuildSortByLevel)->Unit(benchmark::kMillisecond);

class CCountingEmblemRes : public CEmblemRes {
public:
    std::unique_ptr<CRes> Clone() const override { return std::make_unique<CCountingEmblemRes>(); }
    bool Load(const std::string& fullName) override
    {
        ++s_emblemLoads;
        return CEmblemRes::Load(fullName);
    }
};

// The information page of guild 2 (emblem stored) or 1 (emblem missing), both at version 3.
struct SInfoPageScene {
    explicit SInfoPageScene(int guildId)
    {
        SGuildHooks hooks;
        hooks.worldName = [] { return std::string("World"); };
        SetGuildHooks(hooks);
        InstanceCResMgr().RegisterType("ebm", CEmblemRes::kFolder, &prototype);
        CGuildMgr::CreateInstance();
        g_GuildMgr->SetEmblemVersion(1, 3);
        g_GuildMgr->SetEmblemVersion(2, 3);
        g_GuildMgr->StoreEmblem(std::vector<std::uint8_t>(1500, 7), 2, 3);
        g_GuildInfo.m_guildId = guildId;
        page.Create(UIGuildWnd::kPageWidth, UIGuildWnd::kPageHeight);
        page.OnProcess();
    }
    ~SInfoPageScene()
    {
        g_GuildInfo = CGuildInfo();
        CGuildMgr::DestroyInstance();
        InstanceCResMgr().UnloadAll();
        SetGuildHooks({});
    }

    TempInstallRoot root;
    CCountingEmblemRes prototype;
    UIGuildInfoManageWnd page;
};

void RunInfoProcess(benchmark::State& state, int guildId)
{
    SInfoPageScene scene(guildId);
    s_emblemLoads = 0;
    for (auto _ : state) {
        scene.page.OnProcess();
    }
    state.counters["loads_per_frame"] = double(s_emblemLoads) / double(state.iterations());
}

void BM_GuildInfoProcessMissing(benchmark::State& state)
{
    RunInfoProcess(state, 1);
}
BENCHMARK(BM_GuildInfoProcessMissing);

void BM_GuildInfoProcessPresent(benchmark::State& state)
{
    RunInfoProcess(state, 2);
}
BENCHMARK(BM_GuildInfoProcessPresent);

} // namespace

BENCHMARK_MAIN();
