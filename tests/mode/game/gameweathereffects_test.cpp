// The map environment's weather launched, watched and ended as scripted effects on the own
// player of a world.
#include "actor/actoreffecthooks.h"
#include "actor/gameactor.h"
#include "effect/scripted/qeneffect.h"
#include "effect/scripted/scripteddurations.h"
#include "effect/scripted/scriptedeffecthooks.h"
#include "mode/game/gameweathereffects.h"
#include "support/fakeactorhost.h"
#include "world/mapenvironment.h"
#include "world/world.h"
#include "world/worldobjectfactory.h"

#include "standingactor.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Starts and stops snow through the global map environment and follows the scripted effect this
// puts on the own player. SetUp wires process-wide state (effect hooks, object factory, actor
// host, weather sink) to a fresh world, and TearDown undoes it so that no global keeps pointing
// into a destroyed fixture. Each OnProcess of the world advances the effect by one step, because
// the fake host reports one step per frame.
class GameWeatherEffectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SActorEffectHooks hooks;
        SetScriptedEffectHooks(hooks);
        SetActorEffectHooks(std::move(hooks));
        SetWorldObjectFactory({ [] { return std::make_unique<StandingActor>(); }, {}, {} });
        m_world = std::make_unique<CWorld>();
        m_world->CreatePlayer();
        m_host.world = m_world.get();
        m_host.stepsThisFrame = 1;
        SetActorHost(&m_host);
        g_MapEnvironment.SetWeatherEffects(&GameWeatherEffects());
    }
    void TearDown() override
    {
        g_MapEnvironment.SetWeatherEffects(nullptr);
        g_MapEnvironment.Update(); // forgets the recorded weather
        // Objects go while the host and the effect hooks are still installed, so code that runs on
        // their removal can still reach both.
        m_world->ClearObjects();
        m_world.reset();
        SetActorHost(nullptr);
        SetWorldObjectFactory({});
        SetActorEffectHooks({});
    }

    // Null stands for no effect as well as for several, so a non-null result proves that exactly
    // one runs.
    CQenEffect* OnlyEffect() const
    {
        const auto& effects = static_cast<CGameActor*>(m_world->Player())->m_effects;
        return effects.size() == 1 ? dynamic_cast<CQenEffect*>(m_world->FindObject(effects[0])) : nullptr;
    }

    FakeActorHost m_host;
    std::unique_ptr<CWorld> m_world;
};

TEST_F(GameWeatherEffectsTest, SnowRunsOnThePlayerAndStopsThreeHundredFramesAfterItIsStopped)
{
    g_MapEnvironment.StartSnowEffect();
    CQenEffect* snow = OnlyEffect();
    ASSERT_NE(snow, nullptr);
    EXPECT_EQ(snow->m_effectId, CMapEnvironment::kSnowEffect);
    const IWeatherEffects::Handle handle = snow->ObjectId();
    CGameWeatherEffects& effects = GameWeatherEffects();
    EXPECT_TRUE(effects.IsRunning(handle));
    m_world->OnProcess();
    EXPECT_EQ(effects.FramesLeft(handle), GetScriptedEffectDuration(CMapEnvironment::kSnowEffect) - 1);

    g_MapEnvironment.StopSnowEffect();
    // Stopping shortens the running effect to its ending frames and leaves the object alive.
    EXPECT_EQ(effects.FramesLeft(handle), CMapEnvironment::kEndingFrames);
    g_MapEnvironment.StartSnowEffect(); // an ending weather starts no second one
    EXPECT_NE(OnlyEffect(), nullptr);
    for (int frame = 0; frame < CMapEnvironment::kEndingFrames; ++frame) {
        m_world->OnProcess();
    }
    EXPECT_EQ(OnlyEffect(), nullptr);
    // The handle is a plain object id, so it may still be asked about after the effect is deleted.
    EXPECT_FALSE(effects.IsRunning(handle));
    EXPECT_EQ(effects.FramesLeft(handle), 0);
    effects.EndIn(handle, 5); // a handle of a deleted effect changes nothing
}

TEST_F(GameWeatherEffectsTest, NothingIsLaunchedWithoutAPlayerOrAWorld)
{
    CGameWeatherEffects& effects = GameWeatherEffects();
    m_world->ClearObjects();
    EXPECT_EQ(effects.Launch(CMapEnvironment::kSnowEffect), IWeatherEffects::kNone);
    // Above, the world still exists but has no player; here the host has no world at all. Both
    // must give kNone.
    m_host.world = nullptr;
    EXPECT_EQ(effects.Launch(CMapEnvironment::kSnowEffect), IWeatherEffects::kNone);
    EXPECT_FALSE(effects.IsRunning(12345));
}

} // namespace
