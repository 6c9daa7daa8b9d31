// One call of a companion's AI script that reads 100 actors ("GetActors", then "GetV" for
// the position and the action of each), through CMercenaryAI::Run with its instruction hook
// and memory cap. The reference runs the same script with the same functions in a plain Lua
// state without hook or cap. Goal: the budget costs at most 5 % (ratio at least 0.95).

#include "actor/aiscriptfunctions.h"
#include "actor/aiscriptsandbox.h"
#include "actor/gameactor.h"
#include "actor/mercenaryai.h"
#include "benchactorhost.h"
#include "pairedratio.h"
#include "state/clientstate.h"
#include "support/manualclock.h"
#include "support/tempinstallroot.h"
#include "world/world.h"

#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <cstring>
#include <memory>

namespace {

constexpr int kActors = 100;
constexpr std::uint32_t kHomunculusId = 50000;

constexpr const char* kScript = R"lua(
function AI(id)
  local sum = 0
  for _, actor in ipairs(GetActors()) do
    local x, y = GetV(1, actor)
    if GetV(3, actor) == 0 then sum = sum + x + y end
  end
  return sum
end
)lua";

class BenchCompanionActor final : public CGameActor {
public:
    bool OnProcess() override { return true; }
};

void BM_CompanionAiRun(benchmark::State& state)
{
    ManualClock clock(1000);
    ScopedClock clockScope(clock);
    TempInstallRoot root;
    root.WriteFile("AI/AI.lua", kScript);
    CWorld world;
    BenchActorHost host;
    host.world = &world;
    SetActorHost(&host);
    g_clientState.m_homun.m_id = int(kHomunculusId);
    for (int i = 0; i < kActors; ++i) {
        auto actor = std::make_unique<BenchCompanionActor>();
        actor->m_gid = i == 0 ? int(kHomunculusId) : 1000 + i;
        actor->m_pos = { float(i * 5), 0, float(i * 3) };
        world.AddActor(std::move(actor));
    }

    CMercenaryAI ours(0);
    lua_State* plain = luaL_newstate();
    OpenAiSandbox(plain);
    RegisterAiScriptFunctions(plain, 0);
    const bool loaded = ours.LoadScript("./AI/AI.lua") == 0
        && luaL_loadbuffer(plain, kScript, std::strlen(kScript), "=AI") == 0 && lua_pcall(plain, 0, 0, 0) == 0;
    if (!loaded) {
        state.SkipWithError("the script did not load");
    } else {
        CPairedRatio::Run(
            state,
            [&] {
                clock.AdvanceMs(CMercenaryAI::kRunIntervalMs);
                return ours.Run(kHomunculusId) == 0;
            },
            [&] {
                lua_getglobal(plain, "AI");
                lua_pushnumber(plain, double(kHomunculusId));
                lua_pcall(plain, 1, 0, 0);
            });
    }
    lua_close(plain);
    world.ClearObjects();
    g_clientState.m_homun.m_id = -1;
    SetActorHost(nullptr);
}

} // namespace

BENCHMARK(BM_CompanionAiRun)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
