#pragma once

#include "3dlib/ezeffectres.h"
#include "3dlib/renderer.h"
#include "3dlib/texmgr.h"
#include "actor/gameactor.h"
#include "effect/effectmemorymgr.h"
#include "effect/effectmgr.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "world/view.h"
#include "world/world.h"
#include "world/worldobjectfactory.h"

#include "effect/support/fakeeffecthost.h"
#include "effect/support/sceneactor.h"
#include "support/errorboxrecorder.h"
#include "support/headlessrendererfixture.h"
#include "support/manualclock.h"
#include "support/strwriter.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// Registry effects in a small game scene: the headless renderer, a world whose player stands
// at the origin, a camera looking at it, the fake game mode as both hosts, the particle pools,
// a manager over the program's registry and an install root for clip files. Step(n) runs n
// logic steps; Frame() draws the effects and resets the lists as the end of a frame does.
class EffectTestScene : public HeadlessRendererFixture {
protected:
    static constexpr std::int32_t kPlayerId = 2000001;

    void SetUp() override
    {
        ASSERT_TRUE(StartHeadlessRenderer(640, 480));
        g_clientState.m_accountId = kPlayerId;
        g_clientState.m_isEffectOn = 1;
        SetWorldObjectFactory({ [] { return std::make_unique<SceneActor>(kPlayerId, std::array<float, 3> {}); }, {},
            {} });
        world.CreatePlayer();
        view.Reset();
        view.SetWorld(&world);
        view.Update();
        host.world = &world;
        host.view = &view;
        SetActorHost(&host);
        SetEffectHost(&host);
        InstanceCResMgr().RegisterType("str", "texture\\effect\\", PrototypeOf<CEZeffectRes>());
        ASSERT_TRUE(CEffectMemoryMgr::CreateInstance());
        ASSERT_TRUE(mgr.RegisterEffects(EffectRegistryRows()));
        g_EffectMgr = &mgr;
        CRenderer::SetFlushDeleteListHook([] { g_EffectMgr->FlushDeleteList(); });
    }

    void TearDown() override
    {
        CRenderer::SetFlushDeleteListHook(nullptr);
        mgr.RemoveAllEffects();
        g_EffectMgr = nullptr;
        CEffectMemoryMgr::DestroyInstance();
        InstanceCResMgr().UnloadAll();
        // Missing pictures leave placeholder textures in the cache; the clips gave theirs back.
        g_TexMgr.ReleaseAll();
        SetEffectHost(nullptr);
        SetActorHost(nullptr);
        world.ClearObjects();
        SetWorldObjectFactory({});
        g_clientState.m_accountId = 0;
        g_clientState.m_isEffectOn = 0;
        StopHeadlessRenderer();
    }

    SceneActor* AddActor(std::uint32_t id, std::array<float, 3> position = {})
    {
        return static_cast<SceneActor*>(world.AddActor(std::make_unique<SceneActor>(id, position)));
    }

    // Writes a clip under "data\texture\effect\"; the name's folders are separated by "\".
    void WriteClip(std::string name, const StrWriter& clip)
    {
        std::replace(name.begin(), name.end(), '\\', '/');
        const std::vector<std::uint8_t> bytes = clip.Build();
        root.WriteFile("data/texture/effect/" + name, std::string(bytes.begin(), bytes.end()));
    }

    void Step(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            mgr.ProcessEffects();
        }
    }

    // The quads the frame drew, then the end-of-frame reset.
    std::size_t Frame()
    {
        mgr.RenderEffects();
        const std::size_t queued = QueuedQuads();
        g_Renderer->ResetLists();
        return queued;
    }

    static std::size_t QueuedQuads()
    {
        std::size_t count = 0;
        for (int list = 0; list < int(RenderList::Count); ++list) {
            count += g_Renderer->QueuedCount(RenderList(list));
        }
        return count;
    }

    // Leaves in the plain particle pool the four quads of a circling knife that was drawn, so
    // the next effect's particles come back holding what the knife left in them.
    void LeaveUsedParticlesInThePool()
    {
        ASSERT_NE(mgr.CreateEffect(0, 984, 0, 0, 0), nullptr);
        Step(6);
        mgr.RemoveAllEffects();
    }

    // Steps until the effect's serial no longer resolves; the steps it lived, -1 past limit.
    int StepsLived(std::uint64_t serial, int limit = 2000)
    {
        for (int step = 1; step <= limit; ++step) {
            Step();
            if (!mgr.Resolve(serial)) {
                return step;
            }
        }
        return -1;
    }

    TempInstallRoot root;
    ErrorBoxRecorder boxes;
    ManualClock clock { 10000 };
    ScopedClock scopedClock { clock };
    CWorld world;
    CView view { 7 };
    FakeEffectHost host;
    CEffectMgr mgr;
};
