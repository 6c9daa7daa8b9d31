#pragma once

#include "actor/actormsg.h"
#include "actor/gameactor.h"
#include "effect/scripted/invalideffectreport.h"
#include "effect/scripted/qeneffect.h"
#include "effect/scripted/recipetable.h"
#include "support/fakeactorhost.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <memory>

// An actor that stands still.
class StillActor final : public CGameActor {
public:
    bool OnProcess() override { return true; }
};

// Scripted effects in an empty world with the fake game mode, on an actor master, stepping
// through a test recipe table (empty unless a test fills it).
class QenEffectFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_world = std::make_unique<CWorld>();
        m_host.world = m_world.get();
        m_host.stepsThisFrame = 1;
        SetActorHost(&m_host);
        m_previousTable = SetRecipeTableOverride(&m_table);
        g_invalidEffectReport.Clear();
        m_master = static_cast<CGameActor*>(m_world->AddActor(std::make_unique<StillActor>()));
    }

    void TearDown() override
    {
        m_world->ClearObjects();
        SetRecipeTableOverride(m_previousTable);
        g_invalidEffectReport.Clear();
        SetActorHost(nullptr);
        m_host.world = nullptr;
        m_world.reset();
    }

    // Made, linked to the master and listed as the launcher does.
    template <class T = CQenEffect> T* Launch(int effectId, std::array<float, 3> vector = {})
    {
        auto made = std::make_unique<T>();
        made->InitEffect(m_master, effectId, vector[0], vector[1], vector[2]);
        auto* effect = static_cast<T*>(m_world->AddObject(std::move(made)));
        m_master->m_effects.push_back(effect->ObjectId());
        return effect;
    }

    // Steps until the effect ends (at most `limit` calls); the calls it lived.
    static int CallsLived(CQenEffect& effect, int limit = 100000)
    {
        for (int call = 1; call <= limit; ++call) {
            if (!effect.OnProcess()) {
                return call;
            }
        }
        return -1;
    }

    FakeActorHost m_host;
    std::unique_ptr<CWorld> m_world;
    CRecipeTable m_table;
    const CRecipeTable* m_previousTable = nullptr;
    CGameActor* m_master = nullptr;
};
