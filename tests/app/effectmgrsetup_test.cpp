/*
 * Runs the effect manager against its real callers: the world, the actors, the game mode and the
 * character window reach it through tables of hooks that are filled while it exists and emptied
 * when it goes. Effects are made by owner and registry number, stepped by ProcessEffects, and
 * freed later by FlushDeleteList. Because an ended effect's pointer may dangle, the tests keep its
 * serial and ask Resolve whether it still lives. The managers and the client state are global, so
 * each test that creates or changes them also puts them back. The effect manager is destroyed
 * before the effect memory manager, since effects hand their particles back to the latter.
 */
#include "app/effectmgrsetup.h"
#include "app/windowmgrsetup.h"

#include "actor/actoreffecthooks.h"
#include "actor/actorhost.h"
#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/gameactor.h"
#include "actor/skill.h"
#include "effect/classes/cloudkilleffect.h"
#include "effect/classes/emittereffect.h"
#include "effect/classes/ez2streffect.h"
#include "effect/classes/ez2strparticle.h"
#include "effect/classes/level150effect.h"
#include "effect/classes/level150subeffect.h"
#include "effect/classes/orbitquadeffects.h"
#include "effect/classes/tetraballeffect.h"
#include "effect/classes/warningplaneeffect.h"
#include "effect/effect.h"
#include "effect/effectmemorymgr.h"
#include "effect/effectmgr.h"
#include "mode/game/emittersettings.h"
#include "mode/game/gamemodehooks.h"
#include "state/clientstate.h"
#include "ui/manager/uirendertargetwnd.h"
#include "ui/manager/uiwindowmgr.h"
#include "world/world.h"
#include "world/worldeffecthooks.h"

#include "support/fakeactorhost.h"
#include "support/manualclock.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

TEST(EffectMgrSetup, TheWorldAndTheActorsReachTheManagerOnlyWhileItExists)
{
    ASSERT_TRUE(CreateEffectMgr());
    // A second creation is refused and leaves the first manager in place.
    EXPECT_FALSE(CreateEffectMgr());
    EXPECT_NE(g_EffectMgr, nullptr);
    const SWorldEffectHooks& world = WorldEffectHooks();
    // An empty hook converts to false, so one missing entry fails the whole chain.
    EXPECT_TRUE(world.isRegisteredEffect && world.createEffect && world.removeAllEffects && world.renderEffects);
    const SActorEffectHooks& actors = ActorEffectHooks();
    EXPECT_TRUE(actors.isRegisteredEffect && actors.createEffect && actors.createEffectWithParam
        && actors.removeEffectById && actors.hasEffect && actors.removeEffect && actors.checkAlive && actors.findEffect
        && actors.setRotation
        && actors.setStartPosition && actors.createLevel99Aura && actors.setCount && actors.setPosition
        && actors.findTetraBall && actors.tetraBallCount && actors.addTetraBall && actors.removeTetraBall
        && actors.moveTetraBallToSlot);
    // With no effects yet, a lookup gives null and removing everything is allowed.
    EXPECT_EQ(actors.findEffect(5, 10), nullptr);
    world.removeAllEffects();

    DestroyEffectMgr();
    EXPECT_EQ(g_EffectMgr, nullptr);
    // The tables are read again after the manager is gone. Callers can test a hook before use, so
    // an empty one keeps them from reaching a destroyed manager.
    EXPECT_FALSE(WorldEffectHooks().removeAllEffects);
    EXPECT_FALSE(ActorEffectHooks().createEffect);
    EXPECT_FALSE(ActorEffectHooks().findEffect);
    EXPECT_FALSE(ActorEffectHooks().checkAlive);
    EXPECT_FALSE(ActorEffectHooks().setCount);
    EXPECT_FALSE(ActorEffectHooks().findTetraBall);
}

TEST(EffectMgrSetup, TheGameModesEffectMembersPassTheParameterAndDriveTheSlots)
{
    ASSERT_TRUE(CreateEffectMgr());
    ASSERT_TRUE(CEffectMemoryMgr::CreateInstance());
    // The game mode's hooks live in a table the caller owns, unlike the world's and the actors'
    // shared ones, so they are filled and cleared by explicit calls.
    SGameModeHooks hooks;
    SetEffectModeHooks(hooks);
    ASSERT_TRUE(hooks.isRegisteredEffect(999));
    EXPECT_FALSE(hooks.isRegisteredEffect(45));

    CEffect* effect = hooks.createEffect(0, 999, { 1, 2, 3 }, -1, 7);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->m_param, 7) << "the parameter is there before the set-up runs";
    // This makes a second effect with the same owner and number, and -1 is stored as given. The
    // lookup further down must still find the first one.
    EXPECT_EQ(hooks.createEffect(0, 999, {}, -1, -1)->m_param, -1);
    auto* clip = dynamic_cast<CEZ2STREffect*>(effect);
    ASSERT_NE(clip, nullptr);
    hooks.setEffectStartDelay(*effect, 200);
    EXPECT_EQ(clip->Particle()->m_startDelay, 200);
    hooks.setEffectLifeTime(*effect, 1000.9f);
    // The fraction is cut off, not rounded: 1000.9 becomes 1000.
    EXPECT_EQ(clip->Particle()->m_playTimeLimit, 1000);
    hooks.setEffectLevel(*effect, 4);
    EXPECT_EQ(effect->m_level, 4);
    hooks.restartEffect(*effect);
    // Particle() is asked again because the restart replaces the particle. The delay of 200
    // belonged to the old one, so the new one reads 0.
    EXPECT_EQ(clip->Particle()->m_startDelay, 0) << "the set-up ran again on a new particle";
    EXPECT_EQ(hooks.findEffect(0, 999), effect);
    hooks.removeRegistryEffect(0, 999);
    // Only the first effect must be out of reach; the check leaves open what the lookup returns
    // instead.
    EXPECT_NE(hooks.findEffect(0, 999), effect);

    // The hooks are cleared while the manager still exists, so none is left pointing at it.
    ClearEffectModeHooks(hooks);
    EXPECT_FALSE(hooks.createEffect);
    EXPECT_FALSE(hooks.restartEffect);
    DestroyEffectMgr();
    CEffectMemoryMgr::DestroyInstance();
}

TEST(EffectMgrSetup, TheSmokeEmitterEndsByItsStepLimitAndGivesBackItsParticles)
{
    ASSERT_TRUE(CreateEffectMgr());
    ASSERT_TRUE(CEffectMemoryMgr::CreateInstance());
    SGameModeHooks hooks;
    SetEffectModeHooks(hooks);
    CEffect* smoke = hooks.createEffect(0, 974, {}, -1, -1);
    ASSERT_NE(smoke, nullptr);
    SEmitterSettings settings;
    settings.speed = 3;
    settings.particleCount = 30;
    // Equal lower and upper bounds leave no random spread in the rate or the lifetime.
    settings.rateMin = settings.rateMax = 60;
    settings.lifeMin = settings.lifeMax = 1;
    settings.textureName = "smoke2.bmp";
    settings.lifeLimitSteps = 1250;
    hooks.setSmokeEmitter(*smoke, settings);
    auto* emitter = dynamic_cast<CEmitterEffect*>(smoke);
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->Particles().size(), 30u);
    EXPECT_EQ(emitter->m_particleSpeed, 3.0f);
    // Counted after the emitter has taken its 30 particles, so their return must raise this number
    // by exactly 30.
    const std::size_t freeWhileAlive = g_EffectMemoryMgr->FreeCount(CParticle::kKind);
    // Saved now because the effect ends inside the loop, after which the pointer must not be read.
    const std::uint64_t serial = smoke->m_serial;
    int steps = 0;
    // The cap of 2000 keeps an emitter that never ends from hanging the test; the count check
    // would then fail.
    while (g_EffectMgr->Resolve(serial) && steps < 2000) {
        g_EffectMgr->ProcessEffects();
        ++steps;
    }
    // Stepped 1251 times; the life check of the next step ends it.
    EXPECT_EQ(steps, 1252);
    // Ending an effect only queues it. The particles come back when the queue is flushed.
    g_EffectMgr->FlushDeleteList();
    EXPECT_EQ(g_EffectMemoryMgr->FreeCount(CParticle::kKind), freeWhileAlive + 30);

    CEffect* clip = hooks.createEffect(0, 999, {}, -1, -1);
    // Effect 999 is a clip, not an emitter. The call has only to return without harm.
    hooks.setSmokeEmitter(*clip, settings);
    ClearEffectModeHooks(hooks);
    EXPECT_FALSE(hooks.setSmokeEmitter);
    DestroyEffectMgr();
    CEffectMemoryMgr::DestroyInstance();
}

namespace {

// An actor that only switches its balls and shows its auras.
class BallActor final : public CGameActor {
public:
    // The id is the owner under which the actor's effects are registered, so actor 5's are found
    // with FindEffect(5, ...).
    explicit BallActor(std::uint32_t id) { m_gid = id; }
    // Replaces the actor's normal step, so nothing but the test's own calls changes its effects.
    bool OnProcess() override { return true; }
};

} // namespace

TEST(EffectMgrSetup, AnActorsBallSwitchesMakeJoinReplaceAndRemoveTetraBalls)
{
    ASSERT_TRUE(CreateEffectMgr());
    ASSERT_TRUE(CEffectMemoryMgr::CreateInstance());
    {
        // The inner scope ends the actor while both managers still exist.
        BallActor actor(5);
        // Code 2 is element 1263: a new effect, its own ball moved into slot 1.
        actor.UpdateTetraBall(1, true, 2);
        // The effect is registered under the element of its first ball. It keeps the number 1263
        // even when only the ball of element 1264 is left in it.
        auto* balls = dynamic_cast<CTetraBallEffect*>(g_EffectMgr->FindEffect(5, 1263));
        ASSERT_NE(balls, nullptr);
        // An empty slot 0 shows that the ball was moved to slot 1, not copied there.
        EXPECT_EQ(balls->Ball(0), nullptr);
        ASSERT_NE(balls->Ball(1), nullptr);
        // Code 1 (element 1264) joins the effect in slot 3; the same code again changes nothing,
        // another code replaces that ball.
        actor.UpdateTetraBall(3, true, 1);
        ASSERT_EQ(balls->GetBallCount(), 2);
        EXPECT_EQ(balls->Ball(3)->FileName(), "tetravortex\\tetra_ball_02_wind\\tetra_02_wind.str");
        // The pointer is kept so that the repeated code can be shown to leave the very same ball,
        // not an equal new one.
        const CEZ2STRParticle* wind = balls->Ball(3);
        actor.UpdateTetraBall(3, true, 1);
        EXPECT_EQ(balls->Ball(3), wind);
        // Code 4 brings another file into slot 3, while the count stays 2 because the old ball
        // leaves.
        actor.UpdateTetraBall(3, true, 4);
        EXPECT_EQ(balls->Ball(3)->FileName(), "tetravortex\\tetra_ball_01_fire\\tetra_01_fire.str");
        EXPECT_EQ(balls->GetBallCount(), 2);
        // Off with two balls takes only that ball; off with the last one removes the effect.
        actor.UpdateTetraBall(1, false, 0);
        EXPECT_EQ(g_EffectMgr->FindEffect(5, 1263), balls);
        EXPECT_EQ(balls->GetBallCount(), 1);
        actor.UpdateTetraBall(3, false, 0);
        EXPECT_EQ(g_EffectMgr->FindEffect(5, 1263), nullptr);
        // The effect can no longer be found, but its object is freed only here, while its actor is
        // still alive.
        g_EffectMgr->FlushDeleteList();
    }
    DestroyEffectMgr();
    CEffectMemoryMgr::DestroyInstance();
}

TEST(EffectMgrSetup, AJobAuraMakesTheLevel150PairThroughTheRegistry)
{
    ASSERT_TRUE(CreateEffectMgr());
    ASSERT_TRUE(CEffectMemoryMgr::CreateInstance());
    g_clientState.m_cmdAura = 1;
    // A new actor has shown no aura in any generation but 0; no setting replaces the pair.
    const std::uint8_t generation = g_clientState.m_auraGeneration;
    g_clientState.m_auraGeneration = 1;
    const auto settings = g_clientState.m_levelAuras;
    g_clientState.m_levelAuras.fill(0);
    {
        BallActor actor(5);
        // This one message must make both effects of the pair, each registered under the actor's
        // id.
        actor.SendMsg(&actor, AMSG_JOB_AURA3, 0, 0, 0, 0);
        EXPECT_NE(dynamic_cast<CLevel150Effect*>(g_EffectMgr->FindEffect(5, 1226)), nullptr);
        EXPECT_NE(dynamic_cast<CLevel150SubEffect*>(g_EffectMgr->FindEffect(5, 1227)), nullptr);
        // The auras are removed before the actor goes out of scope.
        g_EffectMgr->RemoveAllEffects();
    }
    g_clientState.m_cmdAura = 0;
    g_clientState.m_auraGeneration = generation;
    g_clientState.m_levelAuras = settings;
    DestroyEffectMgr();
    CEffectMemoryMgr::DestroyInstance();
}

TEST(EffectMgrSetup, CountsAndWarningAreasReachTheirEffectsAndNoOther)
{
    ASSERT_TRUE(CreateEffectMgr());
    ASSERT_TRUE(CEffectMemoryMgr::CreateInstance());
    SGameModeHooks hooks;
    SetEffectModeHooks(hooks);
    // The packet's count is signed: -1 is no coin and no soul, not 65535 of them.
    auto* coins = dynamic_cast<CRichsCoinEffect*>(hooks.createEffect(0, 1135, {}, -1, -1));
    ASSERT_NE(coins, nullptr);
    // Three coins are made first so that the negative count has something to clear.
    hooks.setEffectCount(*coins, 3);
    EXPECT_EQ(coins->Coins().size(), 3u);
    hooks.setEffectCount(*coins, -1);
    EXPECT_EQ(coins->CoinCount(), 0);
    // The coins and their lights are separate lists, and both must be emptied.
    EXPECT_TRUE(coins->Coins().empty() && coins->Lights().empty());
    auto* souls = dynamic_cast<CSoulCollectEffect*>(hooks.createEffect(0, 1225, {}, -1, -1));
    ASSERT_NE(souls, nullptr);
    hooks.setEffectCount(*souls, -1);
    EXPECT_TRUE(souls->Souls().empty());
    hooks.setEffectCount(*souls, 7);
    EXPECT_EQ(souls->m_param, 7);

    auto* area = dynamic_cast<CWarningPlaneEffect*>(hooks.createEffect(0, 1114, {}, -1, -1));
    ASSERT_NE(area, nullptr);
    hooks.addWarningPlane(*area, { 1, 2, 3 });
    EXPECT_EQ(area->Planes().size(), 1u);
    // The test sets the time by hand. The timer starts at 0 and runs 100 ms, so the area lives at
    // 50 and is over at exactly 100.
    ManualClock clock { 50 };
    ScopedClock scopedClock { clock };
    SMsTimer end;
    end.Start(0, 100);
    hooks.setWarningEnd(*area, end);
    EXPECT_TRUE(area->IsAlive());
    clock.SetMs(100);
    EXPECT_FALSE(area->IsAlive()) << "its time is up";

    // A clip has no count, planes or end time. All three calls must leave it alone, so its
    // parameter stays -1 and does not become 3.
    CEffect* clip = hooks.createEffect(0, 999, {}, -1, -1);
    hooks.setEffectCount(*clip, 3);
    hooks.addWarningPlane(*clip, {});
    hooks.setWarningEnd(*clip, end);
    EXPECT_EQ(clip->m_param, -1);
    ClearEffectModeHooks(hooks);
    // Joined with "or", so a single hook left filled fails the check.
    EXPECT_FALSE(hooks.setEffectCount || hooks.addWarningPlane || hooks.setWarningEnd);
    DestroyEffectMgr();
    CEffectMemoryMgr::DestroyInstance();
}

// A ground unit that goes ends the registry effect it started only when that has ended: the poison
// cloud of its kind 224 outlives it, stops emitting at its next step and lets its puffs fade out
// for 50 steps.
TEST(EffectMgrSetup, APoisonCloudOutlivesItsGroundUnitAndFadesOut)
{
    ASSERT_TRUE(CreateEffectMgr());
    ASSERT_TRUE(CEffectMemoryMgr::CreateInstance());
    CWorld world;
    FakeActorHost host;
    host.world = &world;
    // The host is a local object registered by address, so it is unregistered before the test
    // returns.
    SetActorHost(&host);
    // The player's cell is the unit's, so nothing is culled.
    g_clientState.m_posX = 52;
    g_clientState.m_posY = 48;
    constexpr std::uint32_t kUnitId = 3000;
    // The world takes ownership of the unit. The pointer is used only until RemoveSkill.
    CGameObject* unit = world.AddSkill(std::make_unique<CSkill>());
    SGroundSkillSetup setup;
    setup.unitId = kUnitId;
    setup.kind = 224;
    setup.cellX = 52;
    setup.cellY = 48;
    // The set-up travels as a pointer packed into a message argument, so it has to stay alive
    // during the call.
    unit->SendMsg(nullptr, AMSG_EFFECT_OBJ_45, ToArg(&setup), 0, 0, 0);
    unit->OnProcess();
    auto* cloud = dynamic_cast<CCloudKillEffect*>(g_EffectMgr->FindEffect(std::int32_t(kUnitId), 1080));
    ASSERT_NE(cloud, nullptr);
    // The serial tells this cloud from any other effect and stays usable after the cloud is freed.
    const std::uint64_t serial = cloud->m_serial;
    // One step with the unit present proves that the cloud was emitting before the unit went.
    g_EffectMgr->ProcessEffects();
    EXPECT_TRUE(cloud->IsEmitting());

    ASSERT_TRUE(world.RemoveSkill(kUnitId));
    // Flushing here would free the cloud if the unit's removal had ended it.
    g_EffectMgr->FlushDeleteList();
    ASSERT_EQ(g_EffectMgr->Resolve(serial), cloud) << "a live cloud stays when its unit goes";
    g_EffectMgr->ProcessEffects();
    EXPECT_FALSE(cloud->IsEmitting());
    EXPECT_FALSE(cloud->RisingPuffs().empty()) << "the puffs play out";
    // Starts at 1 because the step just taken, in which the cloud found its unit gone, counts too:
    // 1 + 50 = 51.
    int steps = 1;
    while (g_EffectMgr->Resolve(serial) && steps < 100) {
        g_EffectMgr->ProcessEffects();
        ++steps;
    }
    EXPECT_EQ(steps, 51) << "it ends 50 steps after it found its unit gone";

    SetActorHost(nullptr);
    g_clientState.m_posX = 0;
    g_clientState.m_posY = 0;
    // The world is emptied while both managers still exist.
    world.ClearObjects();
    DestroyEffectMgr();
    CEffectMemoryMgr::DestroyInstance();
}

TEST(EffectMgrSetup, TheCharacterWindowIsMadeOnceAtAQuarterOfTheScreenAndEndsItsEffect)
{
    const TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    ASSERT_TRUE(CreateEffectMgr());
    ASSERT_TRUE(CEffectMemoryMgr::CreateInstance());
    // The size must be set before the window is made, since the window takes a quarter of each
    // side: 800 / 4 = 200 and 600 / 4 = 150.
    g_WindowMgr->SetScreenSize(800, 600);
    auto* window = dynamic_cast<UIRenderTargetWnd*>(g_WindowMgr->MakeWindow(UIRenderTargetWnd::kWindowId));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetWidth(), 200);
    EXPECT_EQ(window->GetHeight(), 150);
    EXPECT_EQ(window->GetX(), 0);
    EXPECT_EQ(window->GetY(), 0);
    // While the window is open, a second request gives null and not the existing window.
    EXPECT_EQ(g_WindowMgr->MakeWindow(UIRenderTargetWnd::kWindowId), nullptr);
    ASSERT_EQ(window->Effects().size(), 1u);
    // The window lists its effects by serial, so this copy can still be checked once the window is
    // freed.
    const std::uint64_t effect = window->Effects().front();
    EXPECT_NE(g_EffectMgr->Resolve(effect), nullptr);

    g_WindowMgr->DeleteWindow(UIRenderTargetWnd::kWindowId);
    g_WindowMgr->OnProcess(SMouseFrame {}); // the next frame frees what was closed
    // The effect manager is still running here, so it is the window's end that ended the effect.
    EXPECT_EQ(g_EffectMgr->Resolve(effect), nullptr);
    DestroyEffectMgr();
    CEffectMemoryMgr::DestroyInstance();
    DestroyWindowMgr();
}
