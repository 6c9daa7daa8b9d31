// Skill-use packets in a large fight: 10,000 packets 0x09CB per run through the game mode's
// packet pump, their skill ids drawn in turn from the presentation table's rows and from ids
// that take the skill script's default (no script here: the default shows nothing), users and
// targets among 200 actors. Launches and registry effects go to seams that hand back one
// effect that ignores its messages. The reference is the pump's floor: the same number of
// ignored packets (0x0187). Goal: within 5 times the floor (a ratio of at least 0.2).
#include "actor/actormsg.h"
#include "actor/gameactor.h"
#include "appmode/modemgr.h"
#include "benchgamehost.h"
#include "effect/effect.h"
#include "mode/game/actorstephooks.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodehooks.h"
#include "mode/game/skillrow.h"
#include "pairedratio.h"
#include "state/clientstate.h"
#include "world/world.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kPackets = 10000;
constexpr std::uint32_t kFirstActorId = 3000000;
constexpr int kActors = 200;

// An actor that answers the effect query with "none runs" and ignores every other message.
class CBenchSkillActor final : public CGameActor {
public:
    explicit CBenchSkillActor(std::uint32_t id) { m_gid = static_cast<std::int32_t>(id); }
    bool OnProcess() override { return true; }
    std::intptr_t SendMsg(CGameObject*, int, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) override
    {
        return 0;
    }
};

// An effect that ignores its messages.
class CBenchEffect final : public CGameObject {
public:
    std::intptr_t SendMsg(CGameObject*, int, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) override
    {
        return 0;
    }
};

std::vector<std::uint8_t> SkillUsePackets()
{
    std::vector<std::uint16_t> skills;
    for (int id = 0; id <= 8300; ++id) {
        if (FindSkillRow(id)) {
            skills.push_back(static_cast<std::uint16_t>(id));
        } else if (id % 50 == 1) {
            skills.push_back(static_cast<std::uint16_t>(id));
        }
    }
    std::vector<std::uint8_t> bytes;
    for (int n = 0; n < kPackets; ++n) {
        const std::uint16_t skill = skills[static_cast<std::size_t>(n) % skills.size()];
        const std::uint32_t user = kFirstActorId + static_cast<std::uint32_t>(n % kActors);
        const std::uint32_t target = kFirstActorId + static_cast<std::uint32_t>((n * 7 + 3) % kActors);
        const std::uint8_t packet[17]
            = { 0xCB, 0x09, static_cast<std::uint8_t>(skill), static_cast<std::uint8_t>(skill >> 8), 3, 0, 0, 0,
                  static_cast<std::uint8_t>(target), static_cast<std::uint8_t>(target >> 8),
                  static_cast<std::uint8_t>(target >> 16), static_cast<std::uint8_t>(target >> 24),
                  static_cast<std::uint8_t>(user), static_cast<std::uint8_t>(user >> 8),
                  static_cast<std::uint8_t>(user >> 16), static_cast<std::uint8_t>(user >> 24), 1 };
        bytes.insert(bytes.end(), std::begin(packet), std::end(packet));
    }
    return bytes;
}

std::vector<std::uint8_t> IgnoredPackets()
{
    std::vector<std::uint8_t> bytes;
    for (int n = 0; n < kPackets; ++n) {
        const std::uint8_t packet[6] = { 0x87, 0x01, 1, 2, 3, 4 };
        bytes.insert(bytes.end(), std::begin(packet), std::end(packet));
    }
    return bytes;
}

void SkillUseOverIgnored(benchmark::State& state)
{
    CBenchEffect effect;
    SActorStepHooks steps;
    steps.launchEffect = [&effect](CGameActor&, int) -> CGameObject* { return &effect; };
    steps.setAction = [](CGameActor&, int, int) {};
    SetActorStepHooks(steps);
    SGameModeHooks hooks;
    hooks.isRegisteredEffect = [](int) { return true; };
    CEffect registryEffect;
    hooks.createEffect = [&registryEffect](std::uint32_t, int, const std::array<float, 3>&, std::int32_t,
                             std::int32_t) -> CEffect* { return &registryEffect; };
    SetGameModeHooks(hooks);
    CNullGameHost host;
    CModeMgr modeMgr;
    CGameMode mode(host, modeMgr);
    mode.playSkillWave = [](const SWaveRequest&) {};
    auto world = std::make_unique<CWorld>();
    for (int n = 0; n < kActors; ++n) {
        world->AddActor(std::make_unique<CBenchSkillActor>(kFirstActorId + static_cast<std::uint32_t>(n)));
    }
    mode.SetWorld(std::move(world));
    const std::vector<std::uint8_t> skillUse = SkillUsePackets();
    const std::vector<std::uint8_t> ignored = IgnoredPackets();
    CPairedRatio::Run(
        state,
        [&] {
            host.Connection().InjectReceived(skillUse);
            mode.ProcessPackets();
            return host.Connection().ReceiveQueue().GetSize() == 0;
        },
        [&] {
            host.Connection().InjectReceived(ignored);
            mode.ProcessPackets();
        });
    SetGameModeHooks({});
    SetActorStepHooks({});
}
BENCHMARK(SkillUseOverIgnored)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
