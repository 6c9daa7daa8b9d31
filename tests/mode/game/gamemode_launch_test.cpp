/*
 * Checks how the game mode creates effects, arrows, corpses, non-player actors and the mouse
 * pointer. Creation goes through replaceable hooks and class factory slots, which the tests fill
 * with functions and probe objects that write to one log, so a test can compare the messages sent
 * and their order. The hooks and the factory are set globally, and their functions capture test
 * data, so the factory is emptied in TearDown. Other tests cover the actor host, which passes
 * actors' requests on to the same creators.
 */
#include "actor/actorclassfactory.h"
#include "actor/actorhost.h"
#include "actor/actormsg.h"
#include "actor/characternpc.h"
#include "actor/mousepointer.h"
#include "actor/npc.h"
#include "actor/renderobject.h"
#include "actorworldpacketfixture.h"
#include "appmode/modemsg.h"
#include "effect/effect.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodeactorhost.h"
#include "mode/game/gamemodehooks.h"
#include "state/clientstate.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// How a launch probe reads the values of the messages it is sent.
enum class LaunchProbeKind { ScriptedEffect, Arrow, MandraAttack, Corpse };

// The message value is the address of three floats, which must still be alive when the message is
// handled. Fractions are cut off, so the tests use whole coordinates: { 4, 5, 6 } reads as
// "4,5,6".
std::string LaunchPoint(std::intptr_t value)
{
    const auto* point = reinterpret_cast<const float*>(value);
    return std::to_string(int(point[0])) + "," + std::to_string(int(point[1])) + "," + std::to_string(int(point[2]));
}

// A delay also travels as the address of a float, not as the number itself. The text has six
// decimals, so 4 reads as "4.000000".
std::string LaunchDelay(std::intptr_t value)
{
    return std::to_string(*reinterpret_cast<const float*>(value));
}

// An object of a class the game mode launches: it writes each message with its values read
// as that class reads them into the shared log.
class CLaunchProbe final : public CRenderObject {
public:
    // The log is held by reference and must outlive the last message sent to the probe.
    CLaunchProbe(std::vector<std::string>& log, LaunchProbeKind kind, std::string name)
        : m_log(log), m_kind(kind), m_name(std::move(name))
    {
    }
    bool OnProcess() override { return true; }
    std::intptr_t SendMsg(CGameObject*, int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t v3,
        std::intptr_t v4) override
    {
        std::string line = m_name + " " + std::to_string(message);
        switch (m_kind) {
        case LaunchProbeKind::ScriptedEffect:
            // Only the start message carries a point in its first value. For others it is a plain
            // number, and reading that as an address would crash.
            line += " " + (message == AMSG_EFFECT_START ? LaunchPoint(v1) : std::to_string(v1));
            break;
        case LaunchProbeKind::Arrow:
            // The first value is the starting point in both arrow messages, but the second changes
            // meaning: an actor id with the start message, otherwise the address of the end point.
            line += " from " + LaunchPoint(v1)
                + (message == AMSG_EFFECT_START ? " id " + std::to_string(v2) : " to " + LaunchPoint(v2))
                + " delay " + LaunchDelay(v3) + " job " + std::to_string(v4);
            break;
        case LaunchProbeKind::MandraAttack:
            line += " id " + std::to_string(v1) + " delay " + LaunchDelay(v2) + " job " + std::to_string(v3);
            break;
        // A corpse probe reads no values, so an unexpected message would still show up in the log
        // as its name and number.
        case LaunchProbeKind::Corpse: break;
        }
        m_log.push_back(line);
        return 0;
    }

private:
    std::vector<std::string>& m_log;
    LaunchProbeKind m_kind;
    std::string m_name;
};

class GameModeLaunchTest : public ActorWorldPacketFixture {
protected:
    void SetUp() override
    {
        // The base must run first, because it provides the actors used below.
        ActorWorldPacketFixture::SetUp();
        source = actors[0];
        target = actors[1];
        // The two positions differ in every coordinate, so a logged point tells which actor it was
        // taken from.
        source->m_pos = { 1, 2, 3 };
        target->m_pos = { 4, 5, 6 };
    }
    void TearDown() override
    {
        // The slots capture this fixture, so they have to be dropped before it is destroyed, or a
        // later test could call into a dead object.
        SetActorClassFactory({});
        ActorWorldPacketFixture::TearDown();
    }
    // Every class slot filled with probes that log into `made`.
    void FillClassSlots()
    {
        SActorClassFactory factory;
        factory.newArrowEffect = [this] { return std::make_unique<CLaunchProbe>(made, LaunchProbeKind::Arrow, "arrow"); };
        factory.newMandraAttackEffect
            = [this] { return std::make_unique<CLaunchProbe>(made, LaunchProbeKind::MandraAttack, "attack"); };
        factory.newCorpse = [this] { return std::make_unique<CLaunchProbe>(made, LaunchProbeKind::Corpse, "corpse"); };
        // The two granny slots log at creation, since they return ordinary objects that record no
        // messages.
        factory.newGrannyCorpse = [this](const std::string& model, const std::array<float, 3>& at, float yaw) {
            made.push_back("granny corpse " + model + " " + LaunchPoint(reinterpret_cast<std::intptr_t>(at.data()))
                + " " + std::to_string(int(yaw)));
            return std::make_unique<CGameObject>();
        };
        factory.newGrannyActor = [this](const std::string& model) -> std::unique_ptr<CGameActor> {
            made.push_back("granny actor " + model);
            return std::make_unique<CNpc>();
        };
        SetActorClassFactory(std::move(factory));
    }

    std::vector<std::string> made;
    CRecordingGameActor* source = nullptr;
    CRecordingGameActor* target = nullptr;
};

} // namespace

TEST_F(GameModeLaunchTest, EffectsOnActorsComeFromTheRegistryOrAsTheSourcesScriptedEffect)
{
    // The hook returns a bare pointer, so this list owns the effects and keeps them alive while
    // the game mode uses them.
    std::vector<std::unique_ptr<CEffect>> registryEffects;
    SGameModeHooks hooks = GameModeHooks();
    hooks.isRegisteredEffect = [](int id) { return id == 539 || id == 300; };
    hooks.createEffect = [this, &registryEffects](std::uint32_t owner, int id, const std::array<float, 3>& at,
                             std::int32_t aimedAt, std::int32_t) -> CEffect* {
        made.push_back("create " + std::to_string(id) + " owner " + std::to_string(owner) + " at "
            + LaunchPoint(reinterpret_cast<std::intptr_t>(at.data())) + " aimed " + std::to_string(aimedAt));
        registryEffects.push_back(std::make_unique<CEffect>(id));
        return registryEffects.back().get();
    };
    hooks.setEffectLevel = [this](CEffect&, std::int32_t level) { made.push_back("level " + std::to_string(level)); };
    SetGameModeHooks(hooks);
    // Kept to put the fixture's own hooks back at the end.
    const SActorStepHooks recording = ActorStepHooks();
    SActorStepHooks steps = recording;
    std::vector<std::unique_ptr<CGameObject>> scripted;
    steps.launchEffect = [this, &scripted](CGameActor& actor, int id) -> CGameObject* {
        made.push_back("launch " + std::to_string(id) + " on " + std::to_string(actor.m_gid));
        scripted.push_back(std::make_unique<CLaunchProbe>(made, LaunchProbeKind::ScriptedEffect, "effect"));
        return scripted.back().get();
    };
    SetActorStepHooks(steps);

    const std::string src = std::to_string(kActorWorldMemberId);
    const std::string dst = std::to_string(kActorWorldOfflineId);
    struct SCase {
        int id;
        bool hasSource;
        bool hasTarget;
        std::int32_t extra;
        bool result;
        std::vector<std::string> log;
    };
    // An extra of -1 means no value, so neither a level nor message 44 follows. With 539 and extra
    // 4, the level goes to the first effect only, and 980 is then created on the same source and
    // target. A missing source or target returns false before anything is made.
    const SCase cases[] = {
        { 539, true, true, 4, true,
            { "create 539 owner " + src + " at 1,2,3 aimed " + dst, "level 4",
                "create 980 owner " + src + " at 1,2,3 aimed " + dst } },
        { 300, true, true, -1, true, { "create 300 owner " + src + " at 1,2,3 aimed " + dst } },
        // Not registered: the scripted effect, aimed at the target's position, then the value.
        { 7, true, true, 5, true, { "launch 7 on " + src, "effect 14 4,5,6", "effect 44 5" } },
        { 7, true, true, -1, true, { "launch 7 on " + src, "effect 14 4,5,6" } },
        { 539, false, true, -1, false, {} },
        { 7, true, false, -1, false, {} },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.id);
        made.clear();
        EXPECT_EQ(mode->LaunchEffectOnActor(c.id, c.hasSource ? source : nullptr, c.hasTarget ? target : nullptr, c.extra),
            c.result);
        EXPECT_EQ(made, c.log);
    }
    // The replacement captures locals of this test, so it must not stay installed after they are
    // gone.
    SetActorStepHooks(recording);
}

TEST_F(GameModeLaunchTest, ProjectilesAndCorpsesAreMadeThroughTheirSlotsIntoTheWorld)
{
    const std::array<float, 3> from { 1, 2, 3 };
    // With an empty factory slot the launch returns null, so callers have to expect that.
    EXPECT_EQ(mode->LaunchArrow(from, kActorWorldMemberId, 4, 1016), nullptr) << "no arrow class yet";
    EXPECT_EQ(mode->MakeCorpse(from, "a.act", "a.spr", 8, 2, 90), nullptr);
    FillClassSlots();

    // Counted ahead of the launch without a target, so the total below also proves that a refused
    // launch adds nothing to the world.
    const std::size_t before = mode->World()->ObjectCount();
    EXPECT_EQ(mode->LaunchArrow(from, 0, 4, 1016), nullptr) << "no target";
    std::vector<CGameObject*> objects {
        mode->LaunchArrow(from, kActorWorldMemberId, 4, 1016),
        mode->LaunchArrowEffect(from, { 7, 8, 9 }, 18),
        mode->LaunchMandragoraAttack(kActorWorldOfflineId, 1068, 0),
        mode->MakeCorpse(from, "a.act", "a.spr", 8, 2, 90),
        mode->MakeGrannyCorpse(from, 45, "golem.gr2"),
    };
    // Five objects give four lines, because the plain corpse is sent no message. The arrow aimed
    // at an actor gets message 14 with the id, while the one aimed at a point gets message 64 and
    // job 0.
    EXPECT_EQ(made,
        (std::vector<std::string> {
            "arrow 14 from 1,2,3 id " + std::to_string(kActorWorldMemberId) + " delay 4.000000 job 1016",
            "arrow 64 from 1,2,3 to 7,8,9 delay 18.000000 job 0",
            "attack 14 id " + std::to_string(kActorWorldOfflineId) + " delay 0.000000 job 1068",
            "granny corpse golem.gr2 1,2,3 45",
        }));
    EXPECT_EQ(mode->World()->ObjectCount(), before + objects.size());
    for (CGameObject* object : objects) {
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(mode->World()->FindObject(object->ObjectId()), object);
    }
    // The cast holds because the corpse slot returns a probe, which derives from CRenderObject.
    // The corpse is set up through its fields: action 8 becomes both base and current action, with
    // motion 2 and angle 90.
    const auto* corpse = static_cast<const CRenderObject*>(objects[3]);
    EXPECT_EQ(corpse->m_pos, from);
    EXPECT_EQ(corpse->m_baseAction, 8);
    EXPECT_EQ(corpse->m_curAction, 8);
    EXPECT_EQ(corpse->m_curMotion, 2);
    EXPECT_FLOAT_EQ(corpse->m_dirAngle, 90);
}

TEST_F(GameModeLaunchTest, NonPlayerActorsAreMadeByTheirJob)
{
    // The list is indexed by JobIndex, so it needs one entry more than the highest index used.
    g_clientState.m_jobSpriteNames.assign(CClientState::JobIndex(20001) + 1, "");
    g_clientState.m_jobSpriteNames[static_cast<std::size_t>(CClientState::JobIndex(20001))] = "golem.gr2";
    EXPECT_EQ(CGameMode::MakeNpcActor(20001), nullptr) << "no 3-D actor class yet";
    FillClassSlots();

    // Three jobs take three paths: 4001 gives a CCharacterNpc, 20001 goes to the granny slot
    // because its sprite name is a .gr2 model, and 1002 gives a plain CNpc.
    const std::unique_ptr<CGameActor> pcLooking = CGameMode::MakeNpcActor(4001);
    EXPECT_NE(dynamic_cast<CCharacterNpc*>(pcLooking.get()), nullptr);
    const std::unique_ptr<CGameActor> model = CGameMode::MakeNpcActor(20001);
    EXPECT_NE(model, nullptr);
    EXPECT_EQ(made, std::vector<std::string> { "granny actor golem.gr2" });
    const std::unique_ptr<CGameActor> plain = CGameMode::MakeNpcActor(1002);
    ASSERT_NE(dynamic_cast<CNpc*>(plain.get()), nullptr);
    // The cast to CNpc would also succeed for a derived class, so this rules out the player-like
    // kind.
    EXPECT_EQ(dynamic_cast<CCharacterNpc*>(plain.get()), nullptr);
    // The actor is handed over to the caller as a unique_ptr and is not registered in the world,
    // so adding it there is a separate step.
    EXPECT_EQ(mode->World()->FindObject(plain->ObjectId()), nullptr) << "in no list";
    g_clientState.m_jobSpriteNames.clear();
}

TEST_F(GameModeLaunchTest, StateEffectsRestartOnThePlayerAndOnActorsWithAPendingCheck)
{
    const auto count = [this](const std::string& line) {
        return std::count(actorLog.begin(), actorLog.end(), line);
    };
    // This actor has a check pending from the start, yet the call with 1 must leave it alone and
    // update only the player.
    actors[2]->m_jobStatePending = 1;
    mode->RestartActorStateEffects(1);
    EXPECT_EQ(count("update job state"), 1);
    // The number of stops for one actor is measured, not fixed, so the second half can expect
    // exactly twice as many for two actors.
    const auto auraStops = count("msg 109 200 0 0 0");
    EXPECT_GT(auraStops, 0);

    actorLog.clear();
    mode->RestartActorStateEffects(0);
    EXPECT_EQ(count("update job state"), 2) << "the player and the one actor with a pending check";
    EXPECT_EQ(count("msg 109 200 0 0 0"), 2 * auraStops);
}

TEST_F(GameModeLaunchTest, TheMousePointerIsReachedByItsIdUntilTheWorldDeletesIt)
{
    // Without a pointer the message is ignored and 0 comes back.
    EXPECT_EQ(mode->SendMsg(GMSG_POINTER_SET_POS, 10, 20, 1), 0) << "no pointer yet";
    CGameObject* marker = mode->MakeMousePointer();
    auto* pointer = dynamic_cast<CMousePointer*>(marker);
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(mode->MousePointerId(), marker->ObjectId());
    // Hidden first, so that the 1 found below must come from the message's third value.
    pointer->m_visible = 0;
    mode->SendMsg(GMSG_POINTER_SET_POS, 10, 20, 1);
    // The two message values land in the first and third coordinates: 10 in m_pos[0] and 20 in
    // m_pos[2].
    EXPECT_FLOAT_EQ(pointer->m_pos[0], 10);
    EXPECT_FLOAT_EQ(pointer->m_pos[2], 20);
    EXPECT_EQ(pointer->m_visible, 1);
    mode->SendMsg(GMSG_POINTER_SET_STATE, 0);
    EXPECT_EQ(pointer->m_visible, 0);

    mode->World()->RemoveObject(marker);
    // The game mode looks the pointer up by id, so after removal the message finds nothing and
    // returns 0. The local marker and pointer variables must not be used from here on.
    EXPECT_EQ(mode->SendMsg(GMSG_POINTER_SET_STATE, 5), 0);

    // A change within the map makes the objects anew, the marker with them.
    mode->ReloadWorld();
    // The id is asked for again, since the reload makes a new marker object.
    EXPECT_NE(dynamic_cast<CMousePointer*>(mode->World()->FindObject(mode->MousePointerId())), nullptr);
}

TEST_F(GameModeLaunchTest, ActorsReachTheCreatorsThroughTheActorHost)
{
    FillClassSlots();
    CGameModeActorHost link { *mode };
    SCorpseRequest request;
    request.pos = { 1, 2, 3 };
    request.baseAction = 16;
    request.motion = 3;
    request.dirAngle = 45;
    request.spriteJob = 1002;
    const std::size_t before = mode->World()->ObjectCount();
    link.MakeCorpse(request);
    // The corpse probe logs nothing when made, so only the object count shows that this request
    // arrived.
    ASSERT_EQ(mode->World()->ObjectCount(), before + 1);
    link.MakeGrannyCorpse({ 1, 2, 3 }, 90, "golem.gr2");
    link.LaunchArrow({ 1, 2, 3 }, kActorWorldMemberId, 6, 1016);
    // The host's call takes no delay, and the log below shows that 0 is passed on.
    link.LaunchMandragoraAttack(kActorWorldMemberId, 1020);
    const std::string target = std::to_string(kActorWorldMemberId);
    EXPECT_EQ(made,
        (std::vector<std::string> { "granny corpse golem.gr2 1,2,3 90",
            "arrow 14 from 1,2,3 id " + target + " delay 6.000000 job 1016",
            "attack 14 id " + target + " delay 0.000000 job 1020" }));

    // The ping is set on the mode and read through the host, which shows that both use the same
    // state. It is kept per actor, so the other id has none.
    mode->SetPositionPing(kActorWorldMemberId, 1, 1);
    EXPECT_TRUE(link.HasPositionPing(kActorWorldMemberId));
    EXPECT_FALSE(link.HasPositionPing(kActorWorldOfflineId));
}
