#pragma once

#include "3dlib/trigtables.h"
#include "actor/actorhost.h"
#include "effect/effecthost.h"
#include "effect/effectmemorymgr.h"
#include "effect/effectmgr.h"
#include "state/clientstate.h"
#include "world/view.h"
#include "world/world.h"
#include "world/worldobjectfactory.h"

#include "effect/support/fakeeffecthost.h"
#include "effect/support/sceneactor.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>

inline constexpr std::uint32_t kScenePlayerId = 2000001;

// A world with the player at the origin, a camera, the fake game mode as both hosts, the
// particle pools and a manager over the program's registry: the ground of the effect towns.
// It sets the process-wide hosts, pools and player id, so one lives at a time.
class EffectTownScene {
public:
    EffectTownScene()
    {
        BuildTrigTables();
        g_clientState.m_accountId = std::int32_t(kScenePlayerId);
        g_clientState.m_isEffectOn = 1;
        SetWorldObjectFactory(
            { [] { return std::make_unique<SceneActor>(kScenePlayerId, std::array<float, 3> {}); }, {}, {} });
        m_world.CreatePlayer();
        m_view.Reset();
        m_view.SetWorld(&m_world);
        m_view.Update();
        m_host.world = &m_world;
        m_host.view = &m_view;
        SetActorHost(&m_host);
        SetEffectHost(&m_host);
        CEffectMemoryMgr::CreateInstance();
        m_mgr.RegisterEffects(EffectRegistryRows());
        g_EffectMgr = &m_mgr;
    }
    ~EffectTownScene()
    {
        m_mgr.RemoveAllEffects();
        g_EffectMgr = nullptr;
        CEffectMemoryMgr::DestroyInstance();
        SetEffectHost(nullptr);
        SetActorHost(nullptr);
        m_world.ClearObjects();
        SetWorldObjectFactory({});
        g_clientState.m_accountId = 0;
        g_clientState.m_isEffectOn = 0;
    }
    EffectTownScene(const EffectTownScene&) = delete;
    EffectTownScene& operator=(const EffectTownScene&) = delete;

    bool Live() const { return m_mgr.LiveCount() > 0; }
    std::size_t LiveEffects() const { return m_mgr.LiveCount(); }

protected:
    std::array<float, 3> Place() { return { m_offset(m_random), 0, m_offset(m_random) }; }

    std::mt19937 m_random { 7 };
    std::uniform_real_distribution<float> m_offset { -60, 60 };
    CWorld m_world;
    CView m_view { 7 };
    FakeEffectHost m_host;
    CEffectMgr m_mgr;
};
