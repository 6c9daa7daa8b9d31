/*
 * Drives the effect manager with effects that record their calls instead of drawing, and checks
 * creation, stepping, drawing and deletion. A factory table makes the recording effects, which
 * write into one log reached through a global pointer; that pointer must stay set while such an
 * effect exists. Tests create effects, run ProcessEffects and RenderEffects by hand and then
 * compare the log with what the fake host and the wave recorder received. Removal has two stages:
 * an effect disappears from lookups at once but keeps its memory until FlushDeleteList. The last
 * tests cover the registry, the single instance and the number helpers.
 */
#include "actor/pc.h"
#include "appmode/modemsg.h"
#include "effect/effect.h"
#include "effect/effectmgr.h"
#include "state/clientstate.h"
#include "world/world.h"
#include "world/worldobjectfactory.h"

#include "effect/support/fakeeffecthost.h"
#include "effect/support/scopedeffectrandom.h"
#include "effect/support/waverecorder.h"
#include "support/mainluascope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kPlayerId = 2000001;

// An object of the world with a settable position and server id.
class PlacedActor final : public CGameObject {
public:
    explicit PlacedActor(std::uint32_t id, std::array<float, 3> position = {})
        : m_id(id)
        , position(position)
    {
    }
    std::uint32_t ServerId() const override { return m_id; }
    std::array<float, 3> Position() const override { return position; }

    std::uint32_t m_id;
    std::array<float, 3> position;
};

// What the recording effects did, in order, across all of them.
struct SEffectLog {
    // Holds just the set-up calls, whose order matters; the other calls are counted.
    std::vector<std::string> calls;
    int updates = 0;
    int renders = 0;
    int hiddenFrames = 0;
    int releases = 0;
    int deletes = 0;
    // The effect's position at the moment culling ran, overwritten by the latest effect culled.
    std::array<float, 3> posAtCulling {};
};

// A global because the factories are plain function pointers and can't carry the log. The
// destructor of an effect writes through it without a null test.
SEffectLog* g_log = nullptr;

// Counts calls in place of the real work. Culling is the exception: it notes the position and then
// lets the base class decide.
class RecordingEffect : public CEffect {
public:
    // A unique effect is handed back when the same owner asks for the same id again, even without
    // the reuse flag.
    explicit RecordingEffect(bool unique = false) { m_isUnique = unique; }
    ~RecordingEffect() override { ++g_log->deletes; }
    void Init() override { g_log->calls.push_back("Init " + std::to_string(m_param)); }
    void InitSound() override
    {
        g_log->calls.push_back("InitSound");
        // A sound at frame 0 with height -7. The second event, at frame 2, has no file name and
        // reaches the host as a view shake.
        AddTimedEvent(0, "ef_frame0.wav", 0, -7);
        AddTimedEvent(1, {}, 2, 0);
    }
    bool UpdateCulling() override
    {
        g_log->posAtCulling = m_pos;
        return CEffect::UpdateCulling();
    }
    void Update() override { ++g_log->updates; }
    void Render() override { ++g_log->renders; }
    void SkipHiddenFrame() override { ++g_log->hiddenFrames; }
    void Release() override { ++g_log->releases; }
};

std::vector<SEffectRegistryRow> TestRows()
{
    // The plus sign turns a lambda without captures into a function pointer.
    auto plain = +[]() -> std::unique_ptr<CEffect> { return std::make_unique<RecordingEffect>(); };
    auto unique = +[]() -> std::unique_ptr<CEffect> { return std::make_unique<RecordingEffect>(true); };
    // Stands for a registered id whose factory yields nothing; creation must then return null and
    // leave the live count alone.
    auto failing = +[]() -> std::unique_ptr<CEffect> { return nullptr; };
    return { { 10, plain }, { 11, unique }, { 12, failing }, { 200, plain }, { 978, plain }, { 979, plain },
        { 974, plain }, { 60000, plain } };
}

// The global pointers set here lead to members of the fixture, so TearDown has to clear them
// before the members are destroyed.
class EffectMgrTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_log = &log;
        g_clientState.m_accountId = kPlayerId;
        g_clientState.m_isEffectOn = 1;
        // The factory reads playerPos when CreatePlayer runs. To move a player that already
        // exists, a test changes Player()->position.
        SetWorldObjectFactory({ [this] { return std::make_unique<PlacedActor>(kPlayerId, playerPos); }, {}, {} });
        world.CreatePlayer();
        host.world = &world;
        SetActorHost(&host);
        SetEffectHost(&host);
        // Registration reports failure through its result; without the table each creation below
        // would return null.
        ASSERT_TRUE(mgr.RegisterEffects(TestRows()));
        g_EffectMgr = &mgr;
    }
    void TearDown() override
    {
        // Comes first because deleting the effects writes to the log and may still need the hosts.
        // Once g_log is null, a recording effect could no longer be destroyed.
        mgr.RemoveAllEffects();
        g_EffectMgr = nullptr;
        SetEffectHost(nullptr);
        SetActorHost(nullptr);
        SetWorldObjectFactory({});
        g_clientState.m_accountId = 0;
        g_clientState.m_isEffectOn = 0;
        g_log = nullptr;
    }
    PlacedActor* AddActor(std::uint32_t id, std::array<float, 3> position = {})
    {
        return static_cast<PlacedActor*>(world.AddActor(std::make_unique<PlacedActor>(id, position)));
    }
    PlacedActor* Player() { return static_cast<PlacedActor*>(world.Player()); }

    SEffectLog log;
    std::array<float, 3> playerPos {};
    CWorld world;
    FakeEffectHost host;
    // Declared last and so destroyed first, while the world, the host and the log still exist.
    CEffectMgr mgr;
};

// Effects made by one row stay alive in the next, so counts are compared with the value before the
// row. The reusing rows have owners of their own; otherwise the first call could already find an
// effect from an earlier row.
TEST_F(EffectMgrTest, CreationFollowsTheOwnerIdAndReuseRules)
{
    struct Case {
        const char* name;
        std::int32_t owner;
        int effectId;
        bool reuse;
        bool expectMade;
        bool expectSame;
    };
    const Case cases[] = {
        { "same owner and id twice", 5, 10, false, true, false },
        { "unique effect", 6, 11, false, true, true },
        { "reuse flag", 7, 10, true, true, true },
        { "owner 0 never reuses", 0, 10, true, true, false },
        { "negative id", 5, -1, false, false, false },
        { "id above 60000", 5, 60001, false, false, false },
        { "id 0xFFFFFFFF", 5, int(0xFFFFFFFFu), false, false, false },
        { "unregistered id", 5, 13, false, false, false },
        { "failing factory", 5, 12, false, false, false },
        { "largest id", 5, 60000, false, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = mgr.LiveCount();
        CEffect* first = mgr.CreateEffect(c.owner, c.effectId, 0, 0, 0);
        // The reuse flag goes with the second call alone, so the first makes a fresh effect.
        // Target 0 and parameter -1 are passed just to reach that argument.
        CEffect* second = mgr.CreateEffect(c.owner, c.effectId, 0, 0, 0, 0, -1, c.reuse);
        EXPECT_EQ(first != nullptr, c.expectMade);
        EXPECT_EQ(second != nullptr, c.expectMade);
        if (c.expectMade) {
            EXPECT_EQ(first == second, c.expectSame);
            // A reused effect adds 1 for the two calls, separate ones add 2.
            EXPECT_EQ(mgr.LiveCount(), before + (c.expectSame ? 1 : 2));
        } else {
            EXPECT_EQ(mgr.LiveCount(), before);
        }
    }
}

// Effect packets and the grids of ground units a server names without end made effects without
// end: past the bound nothing is made (one log line), and a removal makes room once flushed.
TEST_F(EffectMgrTest, NoEffectIsMadeWhileTheMostLive)
{
    // Owner 0 never reuses, so each call adds one to the live count until the bound is reached.
    for (std::size_t n = 0; n < CEffectMgr::kMaxLive; ++n) {
        ASSERT_NE(mgr.CreateEffect(0, 10, 0, 0, 0), nullptr);
    }
    // Capturing starts after the filling, so the text holds what the two refusals wrote: one line,
    // not two.
    testing::internal::CaptureStderr();
    EXPECT_EQ(mgr.CreateEffect(0, 10, 0, 0, 0), nullptr);
    // Another owner and id are refused as well, since the bound covers the manager as a whole.
    EXPECT_EQ(mgr.CreateEffect(5, 11, 0, 0, 0), nullptr);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_EQ(mgr.LiveCount(), CEffectMgr::kMaxLive);

    mgr.RemoveEffect(mgr.FindEffect(0, 10));
    EXPECT_EQ(mgr.CreateEffect(5, 11, 0, 0, 0), nullptr) << "a queued effect still counts until the flush";
    mgr.FlushDeleteList();
    EXPECT_NE(mgr.CreateEffect(5, 11, 0, 0, 0), nullptr);
}

TEST_F(EffectMgrTest, LevelAuraBlocksIds978And979UntilRemovedAndFlushed)
{
    // The block must hold for effects without an owner and for those of an actor.
    for (std::int32_t owner : { 0, 5 }) {
        SCOPED_TRACE(owner);
        AddActor(5);
        CEffect* aura = mgr.CreateEffect(owner, 200, 0, 0, 0);
        ASSERT_NE(aura, nullptr);
        EXPECT_EQ(mgr.CreateEffect(owner, 978, 0, 0, 0), nullptr);
        EXPECT_EQ(mgr.CreateEffect(owner, 979, 0, 0, 0), nullptr);
        mgr.RemoveEffect(aura);
        mgr.FlushDeleteList();
        EXPECT_NE(mgr.CreateEffect(owner, 978, 0, 0, 0), nullptr);
        // Clears the effects of this pass, so that the second owner starts with none.
        mgr.RemoveAllEffects();
    }
}

TEST_F(EffectMgrTest, SetUpRunsInOrderAndKeepsTheClassParameterForMinusOne)
{
    AddActor(5, { 1, 2, 3 });
    // The target is actor 5, so its position is copied into the effect, and the parameter is 7.
    CEffect* withParam = mgr.CreateEffect(0, 10, 4, 5, 6, 5, 7);
    ASSERT_NE(withParam, nullptr);
    EXPECT_EQ(withParam->m_param, 7);
    EXPECT_EQ(withParam->m_targetId, 5);
    EXPECT_EQ(withParam->m_targetPos, (std::array<float, 3> { 1, 2, 3 }));
    EXPECT_EQ(withParam->m_pos, (std::array<float, 3> { 4, 5, 6 }));
    // No object has id 99, so the target falls back to 0. The parameter is left out and stays at
    // the class's own -1.
    CEffect* withoutParam = mgr.CreateEffect(0, 10, 0, 0, 0, 99);
    EXPECT_EQ(withoutParam->m_param, -1);
    EXPECT_EQ(withoutParam->m_targetId, 0);
    // The text "Init 7" shows that the parameter was stored before Init ran; a later assignment
    // would have logged -1.
    EXPECT_EQ(log.calls, (std::vector<std::string> { "Init 7", "InitSound", "Init -1", "InitSound" }));
}

TEST_F(EffectMgrTest, TheForceRenderAnswerComesFromLuaAndIsOffWhenTheCallFails)
{
    MainLuaScope lua;
    ASSERT_TRUE(lua.IsOpen());
    ASSERT_EQ(lua.Run("function IsForceRenderEffect(id) return id == 974 end"), "");
    EXPECT_TRUE(mgr.CreateEffect(0, 974, 0, 0, 0)->m_isForceRender);
    EXPECT_FALSE(mgr.CreateEffect(0, 10, 0, 0, 0)->m_isForceRender);
    // Replaces the function with one that raises an error. Id 974, which was forced a moment ago,
    // must now come out as not forced.
    ASSERT_EQ(lua.Run("function IsForceRenderEffect(id) error('broken') end"), "");
    EXPECT_FALSE(mgr.CreateEffect(0, 974, 0, 0, 0)->m_isForceRender);
}

TEST_F(EffectMgrTest, RemovedEffectsStayAllocatedUntilTheFlushAndAreDeletedOnce)
{
    AddActor(5);
    CEffect* effect = mgr.CreateEffect(5, 10, 0, 0, 0);
    // Copied now, because the effect's fields can't be read once the flush has deleted it.
    const std::uint64_t serial = effect->m_serial;
    EXPECT_EQ(mgr.Resolve(serial), effect);
    mgr.RemoveEffectById(5, 10);
    EXPECT_EQ(mgr.FindEffect(5, 10), nullptr);
    // The serial stops resolving at the removal, not at the flush.
    EXPECT_EQ(mgr.Resolve(serial), nullptr);
    mgr.RenderEffects();
    EXPECT_EQ(log.renders, 0);
    // The pointer is still valid as no flush has run. Removing the effect a second time must not
    // queue it twice, which the single delete below proves.
    mgr.RemoveEffect(effect);
    EXPECT_EQ(log.deletes, 0);
    mgr.FlushDeleteList();
    EXPECT_EQ(log.releases, 1);
    EXPECT_EQ(log.deletes, 1);
    // After the flush only the serial is safe to hold: it resolves to nothing.
    mgr.RemoveEffect(mgr.Resolve(serial));
    // Removing the null that Resolve returned must queue nothing, so this flush has no work.
    mgr.FlushDeleteList();
    EXPECT_EQ(log.deletes, 1);
}

TEST_F(EffectMgrTest, AnEndNoticedOutsideAStepThenARemovalReleasesOnce)
{
    AddActor(5);
    CEffect* effect = mgr.CreateEffect(5, 10, 0, 0, 0);
    ASSERT_TRUE(world.RemoveActor(5));
    // True here reports the end: the owner is gone, and the effect leaves the lookups without a
    // step of the manager.
    EXPECT_TRUE(effect->CheckAlive());
    EXPECT_EQ(mgr.FindEffect(5, 10), nullptr);
    // The effect is already on its way out, so this removal must not lead to a second release.
    mgr.RemoveEffect(effect);
    mgr.FlushDeleteList();
    EXPECT_EQ(log.releases, 1);
    mgr.ProcessEffects();
    mgr.RenderEffects();
    EXPECT_EQ(log.updates + log.renders, 0);
    EXPECT_EQ(log.deletes, 1);
}

TEST_F(EffectMgrTest, RemoveAllDeletesEveryEffectBeforeItReturns)
{
    AddActor(5);
    mgr.CreateEffect(5, 10, 0, 0, 0);
    mgr.CreateEffect(0, 974, 0, 0, 0);
    // This one is already queued when RemoveAllEffects runs. With the owned and the free effect
    // that makes three deletes, and no separate flush is needed.
    mgr.RemoveEffect(mgr.CreateEffect(0, 10, 0, 0, 0));
    mgr.RemoveAllEffects();
    EXPECT_EQ(log.deletes, 3);
    EXPECT_EQ(log.releases, 3);
    EXPECT_EQ(mgr.LiveCount(), 0u);
    EXPECT_EQ(mgr.FindGroupEffect(974, 0), nullptr);
}

TEST_F(EffectMgrTest, GroupIndexesCountOnlyLiveEffects)
{
    CEffect* first = mgr.CreateEffect(0, 974, 0, 0, 0);
    CEffect* second = mgr.CreateEffect(0, 974, 0, 0, 0);
    EXPECT_EQ(mgr.FindGroupEffect(974, 0), first);
    EXPECT_EQ(mgr.FindGroupEffect(974, 2), nullptr);
    EXPECT_EQ(mgr.FindGroupEffect(10, 0), nullptr);
    // The second effect moves from index 1 to 0 at once, though the first is still allocated. A
    // caller that walks the indexes must not remove effects while counting up.
    mgr.RemoveEffect(first);
    EXPECT_EQ(mgr.FindGroupEffect(974, 0), second);
    EXPECT_EQ(mgr.FindGroupEffect(974, 1), nullptr);
}

TEST_F(EffectMgrTest, AStepFollowsTheOwnerBeforeCullingAndFiresEventsBeforeUpdate)
{
    WaveRecorder waves;
    PlacedActor* owner = AddActor(5, { 200, 0, 0 });
    playerPos = {};
    CEffect* effect = mgr.CreateEffect(5, 10, 0, 0, 0);
    mgr.ProcessEffects();
    // The effect was made at the origin, so seeing 200 here proves that the owner's position was
    // taken over before culling.
    EXPECT_EQ(log.posAtCulling, (std::array<float, 3> { 200, 0, 0 }));
    EXPECT_TRUE(effect->m_isCulled);
    // A culled step leaves the frame count alone, so events due at frame 0 are still waiting.
    EXPECT_EQ(effect->m_frameCount, 0);
    EXPECT_EQ(log.updates, 0);
    mgr.RenderEffects();
    EXPECT_EQ(log.renders, 0);

    // The limit itself counts as outside: at 130 units from the player the effect isn't stepped.
    owner->position = { 130, 0, 0 };
    mgr.ProcessEffects();
    EXPECT_TRUE(effect->m_isCulled) << "exactly 130 units is culled";

    owner->position = { 30, 0, 40 };
    // Player and owner now differ on each axis, which shows how the sound's place is worked out: x
    // is 30 - 10 = 20 and z is 40 - 20 = 20. The height is the event's own -7; the player's 3 is
    // not taken off.
    Player()->position = { 10, 3, 20 };
    mgr.ProcessEffects();
    EXPECT_FALSE(effect->m_isCulled);
    ASSERT_EQ(waves.waves.size(), 1u);
    EXPECT_EQ(waves.waves[0].name, "ef_frame0.wav");
    EXPECT_FLOAT_EQ(waves.waves[0].x, 20);
    EXPECT_FLOAT_EQ(waves.waves[0].y, -7);
    EXPECT_FLOAT_EQ(waves.waves[0].z, 20);
    EXPECT_EQ(log.updates, 1);
    // This step handles frame 1, which has no event. The next handles frame 2 and sends the shake,
    // leaving the count at 3.
    mgr.ProcessEffects();
    EXPECT_TRUE(host.sent.empty());
    mgr.ProcessEffects();
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].message, GMSG_VIEW_SHAKE);
    EXPECT_EQ(effect->m_frameCount, 3);
    EXPECT_EQ(waves.waves.size(), 1u);
}

TEST_F(EffectMgrTest, AFrameZeroSoundThatPassesWhileCulledNeverPlays)
{
    WaveRecorder waves;
    CEffect* effect = mgr.CreateEffect(0, 10, 200, 0, 0);
    mgr.ProcessEffects();
    // Moves past frame 0 by hand while the effect is out of range. Events fire on their exact
    // frame and are not caught up, so the sound is lost once the effect is visible.
    effect->m_frameCount = 1;
    effect->m_pos = {};
    mgr.ProcessEffects();
    EXPECT_TRUE(waves.waves.empty());
}

TEST_F(EffectMgrTest, ANaNPositionStaysCulled)
{
    // Comparisons with NaN are false, so a distance that can't be worked out has to count as out
    // of range.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CEffect* effect = mgr.CreateEffect(0, 10, nan, 0, 0);
    for (int i = 0; i < 3; ++i) {
        mgr.ProcessEffects();
    }
    EXPECT_TRUE(effect->m_isCulled);
    EXPECT_EQ(log.updates, 0);
}

TEST_F(EffectMgrTest, EffectsMadeDuringAStepAreFirstSteppedInTheNext)
{
    mgr.CreateEffect(0, 10, 0, 0, 0);
    mgr.ProcessEffects();
    EXPECT_EQ(log.updates, 1);
    mgr.CreateEffect(0, 10, 0, 0, 0);
    mgr.ProcessEffects();
    // The first effect has two updates and the new one has one, 3 in total.
    EXPECT_EQ(log.updates, 3);
}

TEST_F(EffectMgrTest, VisibilityFollowsTheOptionForceRenderAndTheOwner)
{
    // A real CPc is needed here, since the hiding bit is read from its m_option.
    auto* other = static_cast<CPc*>(world.AddActor(std::make_unique<CPc>()));
    other->m_gid = 6;
    CEffect* onOther = mgr.CreateEffect(0, 10, 0, 0, 0);
    // Set directly after creation, so the effect belongs to the other character while the one
    // below belongs to the player.
    onOther->m_ownerId = 6;
    CEffect* onPlayer = mgr.CreateEffect(kPlayerId, 10, 0, 0, 0);

    struct Case {
        const char* name;
        int effectOption;
        bool force;
        std::int32_t option;
        int expectRenders;
    };
    // Forcing beats the switched-off option. In the last row option 4, which is bit 2, hides the
    // other character's effect and leaves the player's, so one is drawn.
    const Case cases[] = {
        { "all shown", 1, false, 0, 2 },
        { "option off", 0, false, 0, 0 },
        { "option off, forced", 0, true, 0, 2 },
        { "another character's bit 2", 1, false, 4, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_clientState.m_isEffectOn = c.effectOption;
        onOther->m_isForceRender = onPlayer->m_isForceRender = c.force;
        other->m_option = c.option;
        log.renders = log.hiddenFrames = 0;
        mgr.RenderEffects();
        EXPECT_EQ(log.renders, c.expectRenders);
        // An effect that isn't drawn gets SkipHiddenFrame instead, so draws and skips add up to 2.
        EXPECT_EQ(log.hiddenFrames, 2 - c.expectRenders);
    }
}

TEST_F(EffectMgrTest, AnOwnerThatLeavesTheWorldEndsTheEffectAtTheNextStep)
{
    AddActor(5);
    CEffect* effect = mgr.CreateEffect(5, 10, 0, 0, 0);
    mgr.ProcessEffects();
    ASSERT_TRUE(world.RemoveActor(5));
    mgr.ProcessEffects();
    // Reading the serial through the pointer works because the ended effect is queued and not yet
    // flushed.
    EXPECT_EQ(mgr.Resolve(effect->m_serial), nullptr);
    // Still 1 from the first step: the end is noticed before Update would run.
    EXPECT_EQ(log.updates, 1);
    mgr.FlushDeleteList();
    EXPECT_EQ(log.deletes, 1);
}

TEST(EffectRegistryTest, AnIdTwiceOrAMissingFactoryIsRefused)
{
    auto make = +[]() -> std::unique_ptr<CEffect> { return std::make_unique<CEffect>(); };
    CEffectMgr twice;
    EXPECT_FALSE(twice.RegisterEffects({ { 10, make }, { 10, make } }));
    // The table is refused as a whole, so even the first of the two equal rows isn't kept.
    EXPECT_FALSE(twice.IsRegisteredEffect(10));
    CEffectMgr missing;
    EXPECT_FALSE(missing.RegisterEffects({ { 10, nullptr } }));
}

TEST(EffectMgrInstanceTest, ASecondInstanceIsRefused)
{
    ASSERT_TRUE(CEffectMgr::CreateInstance());
    EXPECT_FALSE(CEffectMgr::CreateInstance());
    CEffectMgr::DestroyInstance();
    EXPECT_EQ(g_EffectMgr, nullptr);
    // A second destroy, with no instance left, must do nothing.
    CEffectMgr::DestroyInstance();
}

// The result is low plus a tenth per drawn unit. When high is below low the draw wraps at 11
// values: with low 2, draw 10 gives 3.0 and draw 11 starts over at 2.0. A NaN low counts as 0, so
// draw 3 gives 0.3, and the range from -3e9 to 3e9 gives 0.
TEST(EffectNumbersTest, RandomRangeStepsByATenthFromLow)
{
    struct Case {
        float low, high;
        int draw;
        float expect;
    };
    const Case cases[] = {
        { 1.5f, 1.5f, 0, 1.5f },
        { 2.0f, 1.0f, 0, 2.0f },
        { 2.0f, 1.0f, 10, 3.0f },
        { 2.0f, 1.0f, 11, 2.0f },
        { 1.0f, 2.0f, 5, 1.5f },
        { -3e9f, 3e9f, 7, 0.0f },
        { std::numeric_limits<float>::quiet_NaN(), 1.0f, 3, 0.3f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.low);
        ScopedEffectRandom random({ c.draw });
        EXPECT_NEAR(RandomRange(c.low, c.high), c.expect, 1e-5f);
    }
}

// Angles run from 0 up to 360 degrees, so straight down is 270 and not -90. A zero vector and one
// with an infinite part both give 0.
TEST(EffectNumbersTest, VectorAnglesRunFromPlusXTowardPlusY)
{
    const struct {
        float x, y, expect;
    } cases[] = { { 1, 0, 0 }, { 0, 1, 90 }, { -1, 0, 180 }, { 0, -1, 270 }, { 0, 0, 0 },
        { std::numeric_limits<float>::infinity(), 1, 0 } };
    for (const auto& c : cases) {
        EXPECT_NEAR(GetVectorAngle(c.x, c.y), c.expect, 1e-3f) << c.x << ", " << c.y;
    }
}

TEST(EffectToolParamTest, NumbersMapToTypedValues)
{
    // Numbers 0 and 1 map to themselves. From 17 to 41 the index is the number minus 15, so 17
    // gives 2 and 41 gives 26; 2, 42 and -1 are refused.
    const struct {
        int number, index;
        bool isFloat, valid;
    } cases[] = { { 0, 0, true, true }, { 1, 1, true, true }, { 2, 0, false, false }, { 17, 2, false, true },
        { 18, 3, true, true }, { 19, 4, false, true }, { 20, 5, false, true }, { 21, 6, true, true },
        { 41, 26, true, true }, { 42, 0, false, false }, { -1, 0, false, false } };
    for (const auto& c : cases) {
        int index = 0;
        bool isFloat = false;
        EXPECT_EQ(CEffect::ToolParamIndex(c.number, index, isFloat), c.valid) << c.number;
        // For a refused number the two outputs carry no meaning, so they aren't compared.
        if (c.valid) {
            EXPECT_EQ(index, c.index) << c.number;
            EXPECT_EQ(isFloat, c.isFloat) << c.number;
        }
    }
}

} // namespace
