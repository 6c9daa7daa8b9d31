// The skill presentation's link over a game mode with a world: scripted effects launched on
// actors by account id, their messages, the duration table, and the client state's hit rows
// reaching the world through it.
#include "gamemodepacketfixture.h"

#include "actor/actoreffecthooks.h"
#include "actor/actorviewof.h"
#include "actor/gameactor.h"
#include "appbase/soundmgr.h"
#include "effect/effect.h"
#include "effect/effectmgr.h"
#include "effect/effectsound.h"
#include "effect/scripted/qeneffect.h"
#include "effect/scripted/scriptedeffecthooks.h"
#include "mode/game/gameskillfxlink.h"
#include "state/clientstatehooks.h"
#include "support/fakeactorhost.h"
#include "world/world.h"
#include "world/worldobjectfactory.h"

#include "standingactor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kOwnAid = 3000001;
constexpr int kOtherAid = 3000002;

// The link asks for the mode through a function on each use, so a test can take the mode away by
// clearing this pointer.
CGameMode* s_mode = nullptr;

// Puts a world with two actors behind the mode: the own player and another actor standing at (10,
// 0, 20). Much of the setup is global state, so TearDown has to undo what SetUp installs.
class GameSkillFxLinkTest : public GameModePacketFixture {
protected:
    void SetUp() override
    {
        GameModePacketFixture::SetUp();
        SActorEffectHooks hooks;
        // Fills in the scripted effect part first, since the hooks are moved away on the next
        // line.
        SetScriptedEffectHooks(hooks);
        SetActorEffectHooks(std::move(hooks));
        g_clientState.m_accountId = kOwnAid;
        // Set before the world creates its player, so that the player can be made by this factory.
        SetWorldObjectFactory({ [] { return std::make_unique<StandingActor>(); }, {}, {} });
        auto world = std::make_unique<CWorld>();
        world->CreatePlayer();
        player = AsGameActor(world->Player());
        player->m_gid = kOwnAid;
        other = static_cast<CGameActor*>(world->AddActor(std::make_unique<StandingActor>()));
        other->m_gid = kOtherAid;
        other->m_pos = { 10, 0, 20 };
        // The plain pointer is taken before ownership moves to the mode; moving the unique_ptr
        // does not move the world itself.
        actorHost.world = world.get();
        mode->SetWorld(std::move(world));
        SetActorHost(&actorHost);
        s_mode = mode.get();
        // The sink captures this fixture, so TearDown must put the previous one back before the
        // fixture is destroyed. The x coordinate is cut to an integer to keep the expected strings
        // simple.
        m_previousWaves = SetEffectWaveSink([this](const SWaveRequest& request) {
            waves.push_back(std::string(request.waveName) + " " + std::to_string(int(request.x)));
        });
    }
    void TearDown() override
    {
        SetEffectWaveSink(std::move(m_previousWaves));
        s_mode = nullptr;
        // The objects are cleared while the actor host, factory and effect hooks are still in
        // place, so anything their removal calls still finds them.
        mode->World()->ClearObjects();
        mode->SetWorld(nullptr);
        SetActorHost(nullptr);
        SetWorldObjectFactory({});
        SetActorEffectHooks({});
        g_clientState.m_accountId = 0;
        GameModePacketFixture::TearDown();
    }

    // The scripted effects an actor lists.
    static std::vector<CQenEffect*> Effects(const CGameActor& actor)
    {
        std::vector<CQenEffect*> found;
        for (const std::uint64_t id : actor.m_effects) {
            // An id that no longer resolves, or that belongs to another kind of object, yields a
            // null entry, so the tests check an entry before using it.
            found.push_back(dynamic_cast<CQenEffect*>(FindWorldObject(id)));
        }
        return found;
    }

    CGameSkillFxLink link { [] { return s_mode; } };
    FakeActorHost actorHost;
    CGameActor* player = nullptr;
    CGameActor* other = nullptr;
    std::vector<std::string> waves;
    EffectWaveSink m_previousWaves;
};

TEST_F(GameSkillFxLinkTest, ScriptedEffectsAreLaunchedOnActorsByAccountIdAndTakeTheirMessages)
{
    ASSERT_TRUE(link.HasGameMode());
    EXPECT_EQ(link.OwnPlayerAid(), kOwnAid);
    // A handle of 0 means that nothing was launched; any other value addresses the effect in later
    // messages.
    const FxHandle handle = link.LaunchScriptedEffect(kOtherAid, 27);
    ASSERT_NE(handle, 0u);
    const std::vector<CQenEffect*> effects = Effects(*other);
    ASSERT_EQ(effects.size(), 1u);
    ASSERT_NE(effects[0], nullptr);
    EXPECT_EQ(effects[0]->m_effectId, 27);
    EXPECT_TRUE(link.ShowsScriptedEffect(kOtherAid, 27));
    EXPECT_FALSE(link.ShowsScriptedEffect(kOwnAid, 27));

    link.SendEffectPosition(handle, { 1, 2, 3 });
    link.SendEffectCount(handle, 70);
    EXPECT_EQ(effects[0]->m_launchVec, (std::array<float, 3> { 1, 2, 3 }));
    EXPECT_EQ(effects[0]->m_launchAid, (std::array<std::uint32_t, 3> {}));
    // The count sent was 70, but the effect holds 50.
    EXPECT_EQ(effects[0]->m_level, 50);

    EXPECT_NE(link.LaunchScriptedEffect(kOwnAid, 5), 0u);
    EXPECT_EQ(Effects(*player).size(), 1u);
    EXPECT_EQ(link.LaunchScriptedEffect(77, 5), 0u) << "no actor of that id";
    EXPECT_EQ(link.LaunchScriptedEffect(kOtherAid, -5), 0u) << "no such scripted effect";

    link.PlayWave("effect\\hit.wav", { 5, 0, 0 });
    EXPECT_EQ(waves, (std::vector<std::string> { "effect\\hit.wav 5" }));
    // Dummy effects go to the actor host instead of an actor's effect list, and the last argument
    // arrives there as the frame count.
    link.LaunchDummyEffect({ 1, 0, 1 }, 90, 12);
    ASSERT_EQ(actorHost.dummies.size(), 1u);
    EXPECT_EQ(actorHost.dummies[0].frames, 12);
}

TEST_F(GameSkillFxLinkTest, TheDurationTableAndTheAnswersWithoutAGameMode)
{
    EXPECT_EQ(link.ScriptedEffectFrames(164), 999999999);
    // 1657 is the last id with an entry; 1658 and negative ids answer -1.
    EXPECT_EQ(link.ScriptedEffectFrames(1657), 9999);
    EXPECT_EQ(link.ScriptedEffectFrames(-1), -1);
    EXPECT_EQ(link.ScriptedEffectFrames(1658), -1);
    EXPECT_FALSE(link.IsRegisteredEffect(1294));

    // Only the link loses the mode here. The fixture's mode still owns the world, so the other
    // actor can be read below to show that nothing was added to it.
    s_mode = nullptr;
    EXPECT_FALSE(link.HasGameMode());
    EXPECT_EQ(link.OwnPlayerAid(), 0);
    EXPECT_EQ(link.LaunchScriptedEffect(kOtherAid, 27), 0u);
    EXPECT_FALSE(link.ShowsScriptedEffect(kOtherAid, 27));
    link.LaunchDummyEffect({}, 90, 12);
    link.ShakeScreen();
    link.LaunchEffectOnActorPair(27, kOwnAid, kOtherAid);
    EXPECT_TRUE(actorHost.dummies.empty());
    EXPECT_TRUE(other->m_effects.empty());
}

TEST_F(GameSkillFxLinkTest, TheClientStatesHitRowsReachTheWorld)
{
    // Starts from the current hooks so that only the skill link changes.
    SClientStateHooks hooks = ClientStateHooks();
    hooks.skillFx = &link;
    SetClientStateHooks(hooks);
    // Skill 15: effect 27 on the source, sent the target's position.
    const SActorView source = ActorViewOf(*player);
    const SActorView target = ActorViewOf(*other);
    g_clientState.PlaySkillHitEffect(15, 1, &source, &target);
    // The link is taken out before the assertions, because a failing ASSERT returns at once and
    // would leave the global hooks pointing at a destroyed fixture member.
    hooks.skillFx = nullptr;
    SetClientStateHooks(hooks);
    const std::vector<CQenEffect*> effects = Effects(*player);
    ASSERT_EQ(effects.size(), 1u);
    ASSERT_NE(effects[0], nullptr);
    EXPECT_EQ(effects[0]->m_effectId, 27);
    // This is where the other actor stands, so the effect belongs to the source while its launch
    // vector comes from the target.
    EXPECT_EQ(effects[0]->m_launchVec, (std::array<float, 3> { 10, 0, 20 }));
}

// A registry effect that keeps the start delay it is given.
class DelayedEffect final : public CEffect {
public:
    void SetStartDelay(int delayMs) override { startDelayMs = delayMs; }
    int startDelayMs = 0;
};

TEST_F(GameSkillFxLinkTest, RegistryEffectsComeFromTheEffectManagerAndAreKeptBySerial)
{
    EXPECT_FALSE(link.IsRegisteredEffect(1324)) << "no effect manager";
    // Without a manager, creation answers 0 and setting a delay must simply do nothing.
    EXPECT_EQ(link.CreateRegistryEffect({ kOwnAid, 1324, {}, 0, -1 }), 0u);
    link.SetStartDelay(1, 200);

    CEffectMgr effects;
    ASSERT_TRUE(effects.RegisterEffects({ { 1324, +[]() -> std::unique_ptr<CEffect> {
                                               return std::make_unique<DelayedEffect>();
                                           } } }));
    // The global points at a local manager, so it has to be cleared before this test returns.
    g_EffectMgr = &effects;
    EXPECT_TRUE(link.IsRegisteredEffect(1324));
    EXPECT_FALSE(link.IsRegisteredEffect(1325));
    // Registered means that the effect can be made; owned means that this actor has one now.
    EXPECT_FALSE(link.OwnsRegistryEffect(kOwnAid, 1324));

    SRegistryEffectRequest request { kOwnAid, 1324, { 1, 2, 3 }, kOtherAid, 7 };
    const FxHandle made = link.CreateRegistryEffect(request);
    ASSERT_NE(made, 0u);
    auto* effect = dynamic_cast<DelayedEffect*>(effects.FindEffect(kOwnAid, 1324));
    ASSERT_NE(effect, nullptr);
    // The handle is the effect's serial, which lets later calls look the effect up instead of
    // keeping a pointer.
    EXPECT_EQ(made, FxHandle(effect->m_serial));
    EXPECT_EQ(effect->m_targetId, kOtherAid);
    EXPECT_EQ(effect->m_param, 7);
    // The target position is taken from the target actor at (10, 0, 20), not from the request's
    // own (1, 2, 3).
    EXPECT_EQ(effect->m_targetPos, (std::array<float, 3> { 10, 0, 20 }));
    EXPECT_TRUE(link.OwnsRegistryEffect(kOwnAid, 1324));
    EXPECT_FALSE(link.OwnsRegistryEffect(kOtherAid, 1324));
    link.SetStartDelay(made, 200);
    EXPECT_EQ(effect->startDelayMs, 200);

    request.effectId = 1325;
    EXPECT_EQ(link.CreateRegistryEffect(request), 0u) << "not registered";

    // A removed effect's handle reaches nothing, though the effect is still allocated.
    effects.RemoveEffect(effect);
    link.SetStartDelay(made, 900);
    EXPECT_EQ(effect->startDelayMs, 200);
    EXPECT_FALSE(link.OwnsRegistryEffect(kOwnAid, 1324));
    // The effect pointer must not be used from here on.
    effects.RemoveAllEffects();
    g_EffectMgr = nullptr;
}

} // namespace
