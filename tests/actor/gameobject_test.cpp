/*
 * Exercises world objects and actors directly: ids, sprite references, teardown, direction
 * relative to the camera, and the values that leave through the actor host. Tests build a
 * TestActor on the stack, and where clean-up matters they close its scope first and then look at
 * counts and logs. The fixture's m_host records what actors report; a test lends it a world or a
 * view, and two tests swap in a null host to cover that path too. Tests that create a singleton
 * manager destroy it themselves before they end.
 */
#include "actorfixture.h"

#include "actor/abletomakeeffect.h"
#include "actor/actormsg.h"
#include "actor/mousepointer.h"

#include "3dlib/sprres.h"
#include "gamedata/guildmgr.h"
#include "resource/resmgr.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/window/uiwindow.h"
#include "world/view.h"
#include "world/world.h"

#include <cmath>
#include <initializer_list>
#include <limits>

namespace {

class GameObjectTest : public ActorFixture {
protected:
    // Builds the path from job 46's name and asks the resource manager for it, so the pointer can
    // be compared directly with the sprite a new actor holds.
    CSprRes* Placeholder() const
    {
        return InstanceCResMgr().GetAs<CSprRes>("NPC\\" + g_clientState.GetJobName(46, 0) + ".spr");
    }
};

// A world object that logs the messages it gets.
class GameObjectRecorder final : public CRenderObject {
public:
    bool OnProcess() override { return true; }
    std::intptr_t SendMsg(CGameObject*, int message, std::intptr_t, std::intptr_t, std::intptr_t,
        std::intptr_t) override
    {
        messages.push_back(message);
        return 0;
    }
    // Message ids in order of arrival, without sender or arguments. Tests compare the whole
    // vector, so an extra or repeated message fails as well as a missing one.
    std::vector<int> messages;
};

// Counts its own destruction in an int that the test owns. The int is held by reference, so it has
// to outlive this object.
class GameObjectCompanionAi final : public ICompanionAi {
public:
    explicit GameObjectCompanionAi(int& deleted) : m_deleted(deleted) { }
    ~GameObjectCompanionAi() override { ++m_deleted; }

private:
    int& m_deleted;
};

TEST_F(GameObjectTest, EveryObjectTakesTheNextIdOnce)
{
    // Nothing else is built in between, and the middle object is not a TestActor, so consecutive
    // ids show that one counter serves both kinds.
    TestActor first;
    CMousePointer second;
    TestActor third;
    EXPECT_EQ(second.ObjectId(), first.ObjectId() + 1);
    EXPECT_EQ(third.ObjectId(), second.ObjectId() + 1);
}

TEST_F(GameObjectTest, OnlyCharactersAnswerAsGameActors)
{
    TestActor actor;
    GameObjectRecorder drawn;
    CMousePointer pointer;
    CGameObject plain;
    EXPECT_EQ(AsGameActor(&actor), &actor);
    // The list ends with a null pointer because the lookup has to answer null for it rather than
    // ask it for its type.
    for (CGameObject* other : std::initializer_list<CGameObject*> { &drawn, &pointer, &plain, nullptr }) {
        EXPECT_EQ(AsGameActor(other), nullptr);
    }
}

TEST_F(GameObjectTest, ObjectsHoldOnePlaceholderReferenceAndSameNameKeepsTheResource)
{
    CSprRes* placeholder = Placeholder();
    ASSERT_NE(placeholder, nullptr);
    // AddRef returns the new count, so subtracting one gives the count before this call. Each such
    // probe is paired with a Release, otherwise the probe itself would shift the later counts.
    const int before = placeholder->AddRef() - 1;
    placeholder->Release();
    {
        TestActor actor;
        EXPECT_EQ(actor.GetSprRes(), placeholder);
        EXPECT_EQ(placeholder->AddRef() - 1, before + 1);
        placeholder->Release();
        WriteSprite("body.spr", RowSprite(2, 2));
        actor.SetSprName("body.spr");
        CSprRes* body = actor.GetSprRes();
        ASSERT_NE(body, nullptr);
        // Setting the name already in use must neither swap the resource nor take a second
        // reference; a leaked one would make the AddRef below answer 3.
        actor.SetSprName("body.spr");
        EXPECT_EQ(actor.GetSprRes(), body);
        EXPECT_EQ(body->AddRef(), 2); // one held by the actor, one just taken
        body->Release();
        // A name that cannot be loaded leaves the actor with no sprite: it neither keeps body.spr
        // nor falls back to the placeholder.
        actor.SetSprName("missing.spr");
        EXPECT_EQ(actor.GetSprRes(), nullptr);
        actor.SetActName("missing.act");
        EXPECT_EQ(actor.GetActName(), nullptr);
    }
    // The actor's one placeholder reference is given back exactly once over its life, although its
    // sprite changed twice before it was destroyed.
    EXPECT_EQ(placeholder->AddRef() - 1, before);
    placeholder->Release();
}

TEST_F(GameObjectTest, DestroyedActorReleasesWindowsFollowersAndCompanionHosts)
{
    // Has to exist before makeWindow runs, since that adds its windows through g_WindowMgr.
    UIWindowMgr::CreateInstance();
    CWorld world;
    // The actor's destructor reaches its followers and effects by id through the host's world, so
    // this is set before the actor's scope opens.
    m_host.world = &world;
    auto* follower = static_cast<GameObjectRecorder*>(world.AddObject(std::make_unique<GameObjectRecorder>()));
    auto* effect = static_cast<GameObjectRecorder*>(world.AddObject(std::make_unique<GameObjectRecorder>()));
    // Only the serial is handed back; the actor refers to its windows by number and not by
    // pointer.
    auto makeWindow = [] {
        auto* window = new UIWindow;
        g_WindowMgr->AddWindow(window);
        return window->GetSerial();
    };
    int aiDeleted = 0;
    std::uint32_t emblem = 0;
    {
        TestActor actor;
        actor.m_balloonWnd = makeWindow();
        for (auto& serial : actor.m_overheadWnd) {
            serial = makeWindow();
        }
        actor.m_hpGage = makeWindow();
        actor.m_wordWnd = makeWindow();
        actor.m_emblemWnd = emblem = makeWindow();
        // The second id belongs to no object in the world, so the teardown has to pass over ids it
        // cannot find and still reach the real one.
        actor.m_followers = { follower->ObjectId(), 987654321 };
        actor.m_effects = { effect->ObjectId() };
        actor.m_aiHost[0] = std::make_unique<GameObjectCompanionAi>(aiDeleted);
        actor.m_aiHost[1] = std::make_unique<GameObjectCompanionAi>(aiDeleted);
    }
    // Balloon, gauge, word and emblem windows make four and the overhead slots another four. They
    // are counted as pending because the destructor queues them with the manager for later
    // deletion.
    EXPECT_EQ(g_WindowMgr->PendingDeleteCount(), 8u);
    EXPECT_EQ(follower->messages, std::vector<int> { AMSG_SPARE_49 });
    EXPECT_EQ(effect->messages, std::vector<int> { AMSG_EFFECTS_DETACH_ALL });
    EXPECT_EQ(aiDeleted, 2);
    // The emblem window is the only one also reported to the host, by the serial saved before the
    // actor went away.
    EXPECT_EQ(m_host.removedEmblems, std::vector<std::uint32_t> { emblem });
    world.ClearObjects();
    // The world is a local of this test, so the host must drop its pointer before the world goes
    // out of scope.
    m_host.world = nullptr;
    UIWindowMgr::DestroyInstance();
}

TEST_F(GameObjectTest, ViewDirectionFromTheCamera)
{
    CView view(1);
    m_host.view = &view;
    // `base` is the result of the CRenderObject version and `actor` that of the actor's own. Eight
    // directions of 45 degrees cover the turn: x = 22.5 is 0.5 sectors, cut to 0 but rounded to 1;
    // x = 337.5 is 7.5 sectors, cut to 7 but rounded to 8, which wraps to 0. An angle of 90 gives
    // x = -90, the same as 270, so sector 6 either way. A base of -1 means that only the range is
    // checked.
    struct SCase {
        int job;
        int baseAction;
        float angle;
        int base;
        int actor;
    };
    // x = -angle with yaw 0.
    const SCase cases[] = {
        { 0, 0, -337.5f, 7, 0 }, // player job, standing: rounded
        { 0, 0, -22.5f, 0, 1 },
        { 0, 8, -22.5f, 0, 1 },
        { 0, 24, -22.5f, 0, 0 }, // other actions: plain
        { 100, 0, -22.5f, 0, 1 }, // non-player sprite job with action 0
        { 100, 8, -22.5f, 0, 0 },
        { 6020, 16, -67.5f, 1, 2 },
        { 1002, 0, -22.5f, 0, 0 }, // monsters: plain
        { 0, 0, 90.0f, 6, 6 },
        { 0, 0, std::numeric_limits<float>::quiet_NaN(), 0, 0 },
        { 0, 0, std::numeric_limits<float>::infinity(), 0, 0 },
        { 0, 0, 1e30f, -1, -1 }, // any direction, at once
    };
    for (const auto& c : cases) {
        TestActor actor;
        actor.m_job = c.job;
        actor.m_baseAction = c.baseAction;
        // The qualified call skips the actor's override, so both results come from the same object
        // and angle.
        const int base = actor.CRenderObject::GetViewDirection(c.angle);
        const int direction = actor.GetViewDirection(c.angle);
        // Checked for each row, the non-finite and huge angles included, because a direction
        // outside 0 to 7 would not name one of the eight views.
        EXPECT_TRUE(base >= 0 && base < 8 && direction >= 0 && direction < 8);
        if (c.base >= 0) {
            EXPECT_EQ(base, c.base) << c.angle;
            EXPECT_EQ(direction, c.actor) << c.job << " " << c.angle;
        }
    }
    // With no host there is no camera to ask, and the answer is 0. With yaw 0, -100 would give x =
    // 100 and so direction 2.
    SetActorHost(nullptr);
    TestActor alone;
    EXPECT_EQ(alone.GetViewDirection(-100.0f), 0);
}

TEST_F(GameObjectTest, LookAtAndDistances)
{
    struct SCase {
        float dx, dz, angle;
    };
    // Facing angles start at negative z and grow toward positive x: from (10, 20), a target at
    // (11, 20) is at 90 degrees and one at (10, 21) at 180.
    for (const auto& c : { SCase { 0, -1, 0 }, SCase { 1, 0, 90 }, SCase { 0, 1, 180 }, SCase { -1, 0, 270 } }) {
        TestActor actor;
        actor.m_pos = { 10, 0, 20 };
        actor.LookAt(10 + c.dx, 20 + c.dz);
        EXPECT_NEAR(actor.m_dirAngle, c.angle, 1e-3) << c.dx << "," << c.dz;
    }
    TestActor actor;
    actor.m_dirAngle = 123;
    // The actor still stands at the origin, so the target is its own position. There is no
    // direction to take, and the old angle stays.
    actor.LookAt(0, 0);
    EXPECT_EQ(actor.m_dirAngle, 123);
    struct SDistance {
        float x, y, z, ground, space;
    };
    // The ground distance leaves height out: for (0, 12, 5) it is 5, while the distance in space
    // is sqrt(144 + 25) = 13.
    for (const auto& d : { SDistance { 3, 0, 4, 5, 5 }, SDistance { 0, 12, 5, 5, 13 }, SDistance { 0, -2, 0, 0, 2 } }) {
        EXPECT_FLOAT_EQ(actor.GetDistance(d.x, d.z), d.ground);
        EXPECT_FLOAT_EQ(actor.GetDistance3(d.x, d.y, d.z), d.space);
    }
}

TEST_F(GameObjectTest, SmallActorOperations)
{
    TestActor actor;
    // The factor is value / 432, held at 1 from there up: 216 gives 0.5 and 1000 still gives 1.
    // Both speed fields receive it.
    for (const auto& [value, factor] : { std::pair { 0, 0.0f }, { 216, 0.5f }, { 432, 1.0f }, { 1000, 1.0f } }) {
        actor.SetAttackSpeed(value);
        EXPECT_FLOAT_EQ(actor.m_speedFactor, factor);
        EXPECT_FLOAT_EQ(actor.m_attackSpeed, factor);
    }
    EXPECT_EQ(actor.GetWeapons(), -1);
    SAiMessage message {};
    message[0] = 7;
    // The second argument picks slot 0 or 1, and commands and reserved commands have separate
    // slots: writing slot 0 of the reserved ones leaves slot 0 of the others at zero. Index 2 is
    // out of range, so that write is dropped and its getter answers null.
    actor.SetAIMsg(message, 1);
    actor.SetAIResMsg(message, 0);
    actor.SetAIMsg(message, 2);
    ASSERT_NE(actor.GetAIMsg(1), nullptr);
    EXPECT_EQ((*actor.GetAIMsg(1))[0], 7);
    EXPECT_EQ((*actor.GetAIMsg(0))[0], 0);
    EXPECT_EQ((*actor.GetAIResMsg(0))[0], 7);
    EXPECT_EQ(actor.GetAIMsg(2), nullptr);
    EXPECT_EQ(actor.GetAIResMsg(-1), nullptr);
    actor.SetSex(3);
    EXPECT_EQ(actor.m_sex, 1);
}

TEST_F(GameObjectTest, LocationRadiusAsTheScriptAnswersAndZeroOnFailure)
{
    TestActor actor;
    actor.m_job = 1002;
    EXPECT_EQ(actor.GetLocationRadius(), 0); // no such function
    ASSERT_EQ(RunLua("function GetNpcLocationRadius(job) return job - 1000 end"), "");
    EXPECT_EQ(actor.GetLocationRadius(), 2);
    // Defining the function again replaces the one that worked. A script error while it runs must
    // end in 0, not in the earlier answer of 2.
    ASSERT_EQ(RunLua("function GetNpcLocationRadius(job) error('broken') end"), "");
    EXPECT_EQ(actor.GetLocationRadius(), 0);
}

TEST_F(GameObjectTest, GuildEmblemVersionOnlyForEmblemJobs)
{
    ASSERT_TRUE(CGuildMgr::CreateInstance());
    struct SCase {
        int job;
        int version;
        bool told;
    };
    // Jobs 20269 and 722 pass on even version 0. The other jobs that wear an emblem need a version
    // above 0, which is why 1288 appears with 3 and with 0. Job 1002 passes on nothing.
    const SCase cases[] = {
        { 20269, 0, true }, { 722, 0, true }, { 0, 3, true }, { 100, 3, true }, { 4001, 3, true }, { 1288, 3, true },
        { 0, 0, false }, { 1002, 3, false }, { 1288, 0, false },
    };
    int guild = 10;
    for (const auto& c : cases) {
        TestActor actor;
        actor.m_job = c.job;
        // Each case takes a fresh guild and presets version 99, so a 99 read back proves that the
        // actor left the manager alone.
        g_GuildMgr->SetEmblemVersion(++guild, 99);
        actor.SetGuildIdAndEmblem(guild, c.version);
        EXPECT_EQ(actor.GetGuildId(), guild);
        EXPECT_EQ(g_GuildMgr->GetEmblemVersion(guild), c.told ? c.version : 99) << c.job;
    }
    TestActor actor;
    actor.SetGuildIdAndEmblem(0, 5);
    EXPECT_EQ(actor.GetGuildId(), 0);
    CGuildMgr::DestroyInstance();
}

TEST_F(GameObjectTest, StandCellAndCorpseGoThroughTheHost)
{
    TestActor actor;
    actor.m_gid = 77;
    // Expected cells fit position / 5 + 50: x = 10 gives 52 and z = -5 gives 49.
    actor.m_pos = { 10, 0, -5 };
    actor.m_spriteJob = 1002;
    actor.ReportStandCell();
    actor.ClearStandCell();
    actor.MakeCorpse();
    // Only the two cell messages are counted here; the corpse goes through a separate host call
    // into its own list.
    ASSERT_EQ(m_host.sent.size(), 2u);
    EXPECT_EQ(m_host.sent[0].message, GMSG_STAND_CELL);
    EXPECT_EQ(m_host.sent[0].value2, 52);
    EXPECT_EQ(m_host.sent[0].value3, 49);
    EXPECT_EQ(m_host.sent[1].message, GMSG_CLEAR_STAND_CELL);
    ASSERT_EQ(m_host.corpses.size(), 1u);
    EXPECT_EQ(m_host.corpses[0].spriteJob, 1002);
    // From here the calls have no host to reach. They must return quietly, and the old host's
    // counts stay as they were.
    SetActorHost(nullptr);
    actor.ReportStandCell();
    actor.MakeCorpse();
    EXPECT_EQ(m_host.sent.size(), 2u);
    EXPECT_EQ(m_host.corpses.size(), 1u);
}

} // namespace
