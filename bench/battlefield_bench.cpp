// A large battle's logic step: one CWorld::OnProcess over 50 fighters, 300 message sprites of
// mixed kinds following them (status marks, companions, damage digits, a flat sign), 100
// ground skill units (periodic, kept, once-made registry and two cell-grid kinds at radius 3),
// 50 arrows in flight and 20 lasting after-image copies. The effect seams count what they are
// asked for and make nothing. The reference, in the same run, is a world of the same number of
// objects whose step only returns true. Each scene is stepped four times from fresh (the
// arrows land after eight), the times are this thread's CPU time, and the counters give the
// medians and 99th percentiles per step (goals: under 1 ms at the median, under 4 ms at the
// 99th percentile).
#include "actor/actoreffecthooks.h"
#include "actor/actorhost.h"
#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/arroweffect.h"
#include "actor/blurpc.h"
#include "actor/msgeffect.h"
#include "actor/pc.h"
#include "actor/qeneffectbase.h"
#include "actor/skill.h"
#include "benchactorhost.h"
#include "percentile.h"
#include "threadtime.h"
#include "world/world.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

constexpr int kFighters = 50;
constexpr int kSprites = 300;
constexpr int kUnits = 100;
constexpr int kArrows = 50;
constexpr int kCopies = 20;
constexpr int kStepsPerScene = 4;
constexpr std::uint32_t kFirstFighterId = 2000;

// Follow kinds, a flat sign (114) and two digit kinds (14, 22), in turn.
constexpr int kSpriteKinds[] = { 1, 2, 4, 9, 11, 29, 32, 114, 14, 22 };
// Periodic, kept, once-made registry, and two cell-grid kinds.
constexpr int kUnitKinds[] = { 130, 131, 199, 245, 246 };

class CFighter final : public CGameActor {
public:
    bool OnProcess() override { return true; }
};

// The reference's object: a step that only returns true.
class CIdleObject final : public CGameObject {
public:
    bool OnProcess() override { return true; }
};

using bench::Median;
using bench::Percentile;

// The effect code as a seam that counts its calls and makes nothing.
void InstallCountingEffects(std::uint64_t& asked)
{
    SActorEffectHooks hooks;
    hooks.createScripted = [&asked](int) -> std::unique_ptr<CQenEffectBase> {
        ++asked;
        return nullptr;
    };
    hooks.scriptedDuration = [](int) { return 20; };
    hooks.isRegisteredEffect = [](int) { return true; };
    hooks.createEffect = [&asked](std::uint32_t, int, const std::array<float, 3>&, bool) -> CEffect* {
        ++asked;
        return nullptr;
    };
    hooks.createEffectWithParam = [&asked](std::uint32_t, int, const std::array<float, 3>&, int) -> CEffect* {
        ++asked;
        return nullptr;
    };
    SetActorEffectHooks(std::move(hooks));
}

std::unique_ptr<CWorld> MakeBattle()
{
    auto world = std::make_unique<CWorld>();
    std::vector<CFighter*> fighters;
    for (int i = 0; i < kFighters; ++i) {
        auto* fighter = static_cast<CFighter*>(world->AddActor(std::make_unique<CFighter>()));
        fighter->m_gid = std::int32_t(kFirstFighterId + std::uint32_t(i));
        fighter->m_pos = { float(i % 10) * 5.0f, 0, float(i / 10) * 5.0f };
        fighters.push_back(fighter);
    }
    for (int i = 0; i < kSprites; ++i) {
        CFighter& owner = *fighters[std::size_t(i % kFighters)];
        const int kind = kSpriteKinds[i % std::size(kSpriteKinds)];
        auto* sprite = static_cast<CMsgEffect*>(world->AddObject(std::make_unique<CMsgEffect>()));
        sprite->SendMsg(nullptr, AMSG_EFFECT_OWNER, owner.m_gid, kind, 0, 0);
        std::array<float, 3> at = owner.m_pos;
        if (kind == 14 || kind == 22) {
            sprite->SendMsg(nullptr, AMSG_EFFECT_OBJ_64, ToArg(at.data()), i % 10, 4, 0);
        } else {
            sprite->SendMsg(nullptr, AMSG_EFFECT_START, ToArg(at.data()), 0, 0, 0);
        }
        sprite->SendMsg(&owner, AMSG_ATTACH_TO_OWNER, 0, 0, 0, 0);
    }
    for (int i = 0; i < kUnits; ++i) {
        auto* unit = world->AddSkill(std::make_unique<CSkill>());
        SGroundSkillSetup setup;
        setup.unitId = std::uint32_t(5000 + i);
        setup.creatorId = kFirstFighterId;
        setup.kind = kUnitKinds[i % std::size(kUnitKinds)];
        setup.cellX = 10 + i % 20;
        setup.cellY = 10 + i / 20;
        setup.range = 3;
        unit->SendMsg(nullptr, AMSG_EFFECT_OBJ_45, ToArg(&setup), 0, 0, 0);
    }
    for (int i = 0; i < kArrows; ++i) {
        auto* arrow = world->AddObject(std::make_unique<CArrowEffect>());
        std::array<float, 3> from { float(i) * 3.0f, -10.0f, 80.0f };
        arrow->SendMsg(nullptr, AMSG_EFFECT_START, ToArg(from.data()),
            std::intptr_t(kFirstFighterId + std::uint32_t(i % kFighters)), 0, 4);
    }
    CPc source;
    source.SetLook(0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0);
    source.m_gid = std::int32_t(kFirstFighterId);
    for (int i = 0; i < kCopies; ++i) {
        auto* copy = world->AddObject(std::make_unique<CBlurPC>(source));
        copy->SendMsg(nullptr, 1, 255, 0, 0, 0); // lasting: it does not fade out during the run
    }
    return world;
}

std::unique_ptr<CWorld> MakeIdle()
{
    auto world = std::make_unique<CWorld>();
    for (int i = 0; i < kFighters + kSprites + kUnits + kArrows + kCopies; ++i) {
        world->AddObject(std::make_unique<CIdleObject>());
    }
    return world;
}

void BattlefieldStep(benchmark::State& state)
{
    std::uint64_t asked = 0;
    InstallCountingEffects(asked);
    BenchActorHost host;
    SetActorHost(&host);
    std::vector<double> ours, reference;
    std::uint64_t objectsAfter = 0;
    for (auto _ : state) {
        std::unique_ptr<CWorld> battle = MakeBattle();
        std::unique_ptr<CWorld> idle = MakeIdle();
        host.world = battle.get();
        double scene = 0;
        for (int step = 0; step < kStepsPerScene; ++step) {
            const double start = ThreadMs();
            idle->OnProcess();
            const double middle = ThreadMs();
            battle->OnProcess();
            const double end = ThreadMs();
            reference.push_back(end - start - (end - middle));
            ours.push_back(end - middle);
            scene += end - middle;
        }
        objectsAfter = battle->ObjectCount();
        state.SetIterationTime(scene / 1000.0 / kStepsPerScene);
        host.world = nullptr;
        battle->ClearObjects();
    }
    SetActorHost(nullptr);
    SetActorEffectHooks({});
    state.counters["step_median_us"] = 1000.0 * Median(ours);
    state.counters["step_p99_us"] = 1000.0 * Percentile(ours, 0.99);
    state.counters["reference_p99_us"] = 1000.0 * Percentile(reference, 0.99);
    state.counters["reference_median_us"] = 1000.0 * Median(reference);
    state.counters["objects_after_4_steps"] = double(objectsAfter);
    state.counters["effects_asked_per_step"] = double(asked) / double(ours.size());
}
BENCHMARK(BattlefieldStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
