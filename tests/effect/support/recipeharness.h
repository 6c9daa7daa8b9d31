#pragma once

#include "3dlib/ezeffectres.h"
#include "3dlib/texmgr.h"
#include "actor/actoreffecthooks.h"
#include "actor/gameactor.h"
#include "actor/item.h"
#include "effect/effecthost.h"
#include "effect/primitives/effectprim.h"
#include "effect/scripted/qeneffect.h"
#include "effect/scripted/recipetable.h"
#include "effect/scripted/scriptedeffecthooks.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "world/view.h"
#include "world/world.h"
#include "world/worldobjectfactory.h"

#include "effect/support/fakeeffecthost.h"
#include "effect/support/waverecorder.h"
#include "support/errorboxrecorder.h"
#include "support/headlessrendererfixture.h"
#include "support/strwriter.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

// A scripted-effect recipe run as the program runs it: the headless renderer, a world whose
// player stands at kPlayerPos, a camera looking at it, the fake game mode as both hosts, the
// program's recipe table and effect hooks, and a master (an actor, or an item for the
// non-actor cases) at kMasterPos. Launch starts an effect on the master through the actors'
// launcher; Step runs world steps and records for each one what the effects did. Scripted
// random numbers come from a ScopedEffectRandom in the test. Clip files are written to a
// temporary install root of the test's own, so the clip names that failed to load in earlier
// tests are forgotten at set-up; within a test a name that once failed is not tried again, so
// a test that needs an id's clip writes it before every launch of that id.
class RecipeHarness : public HeadlessRendererFixture {
protected:
    static constexpr std::array<float, 3> kPlayerPos { 100, 0, 50 };
    static constexpr std::array<float, 3> kMasterPos { 130, 0, 90 };

    // An actor that stands where it is put.
    class StandingActor final : public CGameActor {
    public:
        explicit StandingActor(const std::array<float, 3>& position) { m_pos = position; }
        bool OnProcess() override { return true; }
    };

    // A primitive as it was when the step that launched it ended (after its own first step:
    // the world steps what is added during its walk).
    struct SPrimTrace {
        int kind = 0;
        std::vector<std::string> textures; // the slots that hold one
        // What the test's snapshot function took from it.
        std::vector<float> fields;
    };
    // One world step.
    struct SStepTrace {
        std::vector<WaveRecorder::SWave> waves;
        std::vector<SPrimTrace> prims;
        std::vector<FakeActorHost::SSent> messages;
        std::vector<std::array<float, 3>> shakeStrengths;
        std::uint32_t masterFlags = 0;
        std::uint32_t masterTint = 0;
        float masterFacing = 0;
    };

    void SetUp() override
    {
        ASSERT_TRUE(StartHeadlessRenderer(640, 480));
        g_clientState.m_isEffectOn = 1;
        ResetWorld();
        view.Reset();
        view.SetWorld(&world);
        view.Update();
        host.world = &world;
        host.view = &view;
        host.stepsThisFrame = 1;
        SetActorHost(&host);
        SetEffectHost(&host);
        m_previousHooks = ActorEffectHooks();
        SActorEffectHooks hooks = m_previousHooks;
        SetScriptedEffectHooks(hooks);
        SetActorEffectHooks(hooks);
        InstanceCResMgr().RegisterType("str", "texture\\effect\\", PrototypeOf<CEZeffectRes>());
        CQenEffect::ForgetFailedClips();
        m_previousTable = SetRecipeTableOverride(nullptr);
    }

    // Writes a clip under "data\texture\effect\".
    void WriteClip(const std::string& name, const StrWriter& clip)
    {
        const std::vector<std::uint8_t> bytes = clip.Build();
        root.WriteFile("data/texture/effect/" + name, std::string(bytes.begin(), bytes.end()));
    }
    // A clip whose one keyed layer plays `steps` steps.
    static StrWriter ClipOfSteps(int steps)
    {
        SStrKeyFrame first;
        SStrKeyFrame last;
        last.frame = steps - 1;
        return StrWriter().Layer({ "t" }).Layer({ "t" }, { first, last });
    }

    // An id without a recipe row or clip of its own, for running a routine alone; Launch gives
    // it a duration of kRoutineDuration.
    static constexpr int kRoutineId = 1600;
    static constexpr int kRoutineDuration = 100000;
    // Effect kRoutineId runs `recipe` on each of its steps (a table in place of the program's).
    void UseRecipe(std::function<bool(CQenEffect&)> recipe)
    {
        Recipe() = std::move(recipe);
        m_table = CRecipeTable();
        constexpr SRecipeRow kRow[] = { { kRoutineId, kRoutineId, [](CQenEffect& e) { return Recipe()(e); } } };
        m_table.Add(kRow);
        SetRecipeTableOverride(&m_table);
    }

    void TearDown() override
    {
        world.ClearObjects();
        SetRecipeTableOverride(m_previousTable);
        InstanceCResMgr().UnloadAll();
        SetActorEffectHooks(m_previousHooks);
        SetEffectHost(nullptr);
        SetActorHost(nullptr);
        g_clientState.m_isEffectOn = 0;
        g_clientState.m_cmdMinEffect = 0;
        // The primitives asked for textures: they go before the device does.
        g_TexMgr.ReleaseAll();
        StopHeadlessRenderer();
    }

    // Empties the world and puts the player and an actor master back in place.
    void ResetWorld()
    {
        world.ClearObjects();
        SetWorldObjectFactory({ [] { return std::make_unique<StandingActor>(kPlayerPos); }, {}, {} });
        world.CreatePlayer();
        SetWorldObjectFactory({});
        master = static_cast<CAbleToMakeEffect*>(world.AddActor(std::make_unique<StandingActor>(kMasterPos)));
    }

    // The master becomes an item at the same place (the actor leaves the world).
    void UseItemMaster()
    {
        auto item = std::make_unique<CItem>();
        item->m_pos = kMasterPos;
        world.RemoveObject(master);
        master = static_cast<CAbleToMakeEffect*>(world.AddItem(std::move(item)));
    }

    // The effect of that id on the master, as a skill or a packet starts it; null when the
    // launcher made none.
    CQenEffect* Launch(int effectId, const std::array<float, 3>& vector = {}, float angle = 0)
    {
        auto* effect = dynamic_cast<CQenEffect*>(master->LaunchEffect(effectId, vector[0], vector[1], vector[2], angle));
        if (effect) {
            m_effects.push_back(effect->ObjectId());
            if (effectId == kRoutineId) {
                effect->SetDuration(kRoutineDuration);
            }
        }
        return effect;
    }

    // Runs `count` world steps of `logicSteps` logic steps each, tracing each one.
    void Step(int count = 1, int logicSteps = 1)
    {
        for (int i = 0; i < count; ++i) {
            host.stepsThisFrame = logicSteps;
            const std::size_t sentBefore = host.sent.size();
            const std::size_t shakesBefore = host.shakeStrengths.size();
            const std::size_t wavesBefore = m_waves.waves.size();
            world.OnProcess();
            SStepTrace step;
            step.waves.assign(m_waves.waves.begin() + std::ptrdiff_t(wavesBefore), m_waves.waves.end());
            step.messages.assign(host.sent.begin() + std::ptrdiff_t(sentBefore), host.sent.end());
            step.shakeStrengths.assign(
                host.shakeStrengths.begin() + std::ptrdiff_t(shakesBefore), host.shakeStrengths.end());
            TraceNewPrims(step);
            if (world.FindObject(master->ObjectId())) {
                step.masterFlags = master->m_renderFlags;
                step.masterTint = master->m_tint;
                step.masterFacing = master->m_dirAngle;
            }
            m_trace.push_back(std::move(step));
        }
    }

    // Steps until none of the launched effects is left; the steps taken, -1 past the limit.
    int StepUntilEnded(int limit = 20000)
    {
        for (int step = 1; step <= limit; ++step) {
            Step();
            if (!AnyEffectLeft()) {
                return step;
            }
        }
        return -1;
    }

    bool AnyEffectLeft() const
    {
        for (const std::uint64_t id : m_effects) {
            if (world.FindObject(id)) {
                return true;
            }
        }
        return false;
    }

    // Every step so far, in order.
    const std::vector<SStepTrace>& Trace() const { return m_trace; }
    // The steps so far with at least one wave, primitive or game-mode message, by index.
    std::vector<int> ActingSteps() const
    {
        std::vector<int> acting;
        for (std::size_t i = 0; i < m_trace.size(); ++i) {
            const SStepTrace& step = m_trace[i];
            if (!step.waves.empty() || !step.prims.empty() || !step.messages.empty()) {
                acting.push_back(int(i));
            }
        }
        return acting;
    }

    // What each traced primitive keeps besides its kind and textures.
    std::function<std::vector<float>(const CEffectPrim&)> snapshot;

    TempInstallRoot root;
    ErrorBoxRecorder boxes;
    FakeEffectHost host;
    CWorld world;
    CView view { 7 };
    CAbleToMakeEffect* master = nullptr;

private:
    void TraceNewPrims(SStepTrace& step)
    {
        for (const std::uint64_t id : m_effects) {
            const auto* effect = dynamic_cast<const CQenEffect*>(world.FindObject(id));
            if (!effect) {
                continue;
            }
            for (const CEffectPrim* prim : effect->m_primList) {
                if (!m_seenPrims.insert(prim->ObjectId()).second) {
                    continue;
                }
                SPrimTrace traced;
                traced.kind = prim->m_kind;
                for (int slot = 0; slot < prim->m_frameCount; ++slot) {
                    if (const CTexture* texture = prim->TextureAt(slot)) {
                        traced.textures.push_back(texture->Name());
                    }
                }
                if (snapshot) {
                    traced.fields = snapshot(*prim);
                }
                step.prims.push_back(std::move(traced));
            }
        }
    }

    static std::function<bool(CQenEffect&)>& Recipe()
    {
        static std::function<bool(CQenEffect&)> recipe;
        return recipe;
    }

    WaveRecorder m_waves;
    CRecipeTable m_table;
    const CRecipeTable* m_previousTable = nullptr;
    SActorEffectHooks m_previousHooks;
    std::vector<std::uint64_t> m_effects;
    std::set<std::uint64_t> m_seenPrims;
    std::vector<SStepTrace> m_trace;
};
