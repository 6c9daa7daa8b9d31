/*
 * Drives the skill-side effect objects through the messages that start them, moves a test clock
 * and checks what each OnProcess call returns and leaves behind. The fixture's helpers add an
 * object to the world and feed it its messages, while doubles for the ground and for scripted
 * effects record what reaches them. The clock counts milliseconds, and the delays and lifetimes
 * given to the effects are in units of 24 ms. OnProcess returns false once the object is finished,
 * so several tests check the last living moment and then the next millisecond. The player and the
 * hooks must be in place before a test adds its object.
 */
#include "actordoubles.h"

#include "3dlib/matrix.h"
#include "3dlib/texmgr.h"
#include "actor/actormsg.h"
#include "actor/actorrandom.h"
#include "actor/actorrecords.h"
#include "actor/arroweffect.h"
#include "actor/dummyeffectlauncher.h"
#include "actor/effectmaker.h"
#include "actor/groundscope.h"
#include "actor/mandraattackeffect.h"
#include "resource/worldfile.h"
#include "world/3dground.h"
#include "world/worldobjectfactory.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// A ground that records the cells painted on it.
class SkillFxGround final : public C3dGround {
public:
    struct SPaint {
        std::int32_t x, y;
        std::uint32_t color;
    };
    // Keeps the cell and the colour and drops the matrix, texture and coordinates, so the turning
    // of the texture has to be tested through CellTexCoords instead.
    void DrawTextureOnCell(
        const CMatrix&, std::int32_t sx, std::int32_t sy, std::uint32_t color, CTexture*, const float[8]) override
    {
        painted.push_back({ sx, sy, color });
    }
    std::vector<SPaint> painted;
};

// A scripted effect that keeps a copy of the float of message 14 and the parameters of 46.
class SkillFxEffect final : public CQenEffectBase {
public:
    bool OnProcess() override { return true; }
    std::intptr_t SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override
    {
        // The floats belong to the sender, so they are copied during the call. A zero value1
        // leaves the old values alone, and the message goes on to the base class in either case.
        if (message == AMSG_EFFECT_START && value1 != 0) {
            startValue = *FromArg<const float>(value1);
        } else if (message == AMSG_EFFECT_PARAMS && value1 != 0) {
            const float* p = FromArg<const float>(value1);
            params = { p[0], p[1], p[2], p[3] };
        }
        return CQenEffectBase::SendMsg(sender, message, value1, value2, value3, value4);
    }
    // Stays at -1 until a start message brings a value, which lets a test tell "nothing passed on"
    // from a real value.
    float startValue = -1;
    std::array<float, 4> params {};
};

// The skill-side effect objects in a world with a player at the origin; scripted effects are
// made as SkillFxEffect.
class SkillEffectsTest : public ActorWorldFixture {
protected:
    void SetUp() override
    {
        ActorWorldFixture::SetUp();
        SWorldObjectFactory objects;
        // The static_cast of Player() below holds only because this factory makes the player a
        // TestActor. The factory is cleared again as soon as the player exists.
        objects.createPlayer = [] { return std::make_unique<TestActor>(); };
        SetWorldObjectFactory(std::move(objects));
        m_world->CreatePlayer();
        SetWorldObjectFactory({});
        m_player = static_cast<TestActor*>(m_world->Player());
        SActorEffectHooks hooks;
        hooks.createScripted = [this](int) {
            // Ownership goes to the caller of the hook. The raw pointer kept in `effects` is good
            // only as long as that effect lives.
            auto effect = std::make_unique<SkillFxEffect>();
            effects.push_back(effect.get());
            return effect;
        };
        SetActorEffectHooks(std::move(hooks));
    }

    void TearDown() override
    {
        // The target circle's texture is cached by the process's texture manager.
        g_TexMgr.ReleaseAll();
        ActorWorldFixture::TearDown();
    }

    // `from` and `delay` are this helper's own parameters and end with it, so the arrow has to
    // read them while it handles the message and may not keep the pointers.
    CArrowEffect* Arrow(std::array<float, 3> from, std::uint32_t target, float delay = 0, int job = 0)
    {
        auto* arrow = static_cast<CArrowEffect*>(m_world->AddObject(std::make_unique<CArrowEffect>()));
        arrow->SendMsg(nullptr, AMSG_EFFECT_START, ToArg(from.data()), target, ToArg(&delay), job);
        return arrow;
    }

    // Places the scope at cell (10, 10). The end time is a point on the clock and not a duration;
    // m_size can be checked once the skill id of message 117 has been sent.
    CGroundScope* Scope(int skillId, std::uint32_t endTime)
    {
        auto* scope = static_cast<CGroundScope*>(m_world->AddObject(std::make_unique<CGroundScope>()));
        scope->SendMsg(nullptr, AMSG_EFFECT_OWNER, 7, 0, 0, 0);
        scope->SendMsg(nullptr, AMSG_EFFECT_START, 10, 10, 0, 0);
        scope->SendMsg(nullptr, AMSG_EFFECT_OBJ_115, endTime, 0, 0, 0);
        scope->SendMsg(nullptr, AMSG_EFFECT_OBJ_117, skillId, 0, 0, 0);
        return scope;
    }

    // params[0] carries the interval, and params[1] to params[4] come out as the maker's
    // m_params[0] to [3], here 1, 0, 0, 4. `source` is gone when the helper returns, so the maker
    // must copy what it needs.
    CEffectMaker* Maker(int effectId, float interval, std::array<float, 3> at = { 0, 0, 0 })
    {
        SWorldEffect source;
        source.position[0] = at[0];
        source.position[1] = at[1];
        source.position[2] = at[2];
        source.effectType = effectId;
        source.params[0] = interval;
        source.params[1] = 1;
        source.params[4] = 4;
        auto* maker = static_cast<CEffectMaker*>(m_world->AddObject(std::make_unique<CEffectMaker>()));
        maker->SendMsg(nullptr, AMSG_EFFECT_START, ToArg(&source), 0, 0, 0);
        return maker;
    }

    TestActor* m_player = nullptr;
    std::vector<SkillFxEffect*> effects;
};

TEST_F(SkillEffectsTest, ANearTargetSpeedsTheArrowUp)
{
    AddActor(7)->m_pos = { 20, 0, 0 };
    CArrowEffect* arrow = Arrow({ 0, 0, 0 }, 7);
    EXPECT_FALSE(arrow->m_visible);
    ASSERT_TRUE(arrow->OnProcess());
    EXPECT_TRUE(arrow->m_visible);
    EXPECT_FLOAT_EQ(arrow->m_flightSpeed, 2);
    // After 4 x 24 = 96 ms the arrow is at the target and still alive; it ends at 97 ms, so the
    // flight time must be exceeded and not just reached.
    m_clock.AdvanceMs(4 * 24);
    EXPECT_TRUE(arrow->OnProcess());
    EXPECT_FLOAT_EQ(arrow->m_pos[0], 20);
    m_clock.AdvanceMs(1);
    EXPECT_FALSE(arrow->OnProcess());
}

TEST_F(SkillEffectsTest, ArrowWaitsForItsDelayAndEndsAtATargetWhereItStands)
{
    AddActor(7)->m_pos = { 0, 0, 0 };
    // Start and target coincide, so the distance is 0. Dividing by it would give a NaN or an
    // infinity, which the last check of this test rules out.
    CArrowEffect* arrow = Arrow({ 0, 0, 0 }, 7, 2);
    EXPECT_TRUE(arrow->OnProcess());
    EXPECT_FALSE(arrow->m_visible);
    m_clock.AdvanceMs(2 * 24);
    EXPECT_FALSE(arrow->OnProcess());
    EXPECT_TRUE(std::isfinite(arrow->m_pos[0]) && std::isfinite(arrow->m_flightSpeed));
}

TEST_F(SkillEffectsTest, ArrowWithoutItsTargetFliesAwayFromThePlayer)
{
    m_player->m_pos = { 5, 0, 5 };
    CArrowEffect* arrow = Arrow({ 10, 0, 10 }, 99);
    // x and z continue the line from the player through the start point: 10 + (10 - 5) = 15. The
    // height becomes -20 although both points are at 0.
    EXPECT_FLOAT_EQ(arrow->m_targetPoint[0], 15);
    EXPECT_FLOAT_EQ(arrow->m_targetPoint[1], -20);
    EXPECT_FLOAT_EQ(arrow->m_targetPoint[2], 15);

    std::array<float, 3> from { 0, 0, 0 };
    std::array<float, 3> point { 0, 0, 80 };
    auto* fixed = static_cast<CArrowEffect*>(m_world->AddObject(std::make_unique<CArrowEffect>()));
    // Message 64 gives a point in place of a target id, so m_targetId stays 0 and the point is
    // taken unchanged.
    fixed->SendMsg(nullptr, AMSG_EFFECT_OBJ_64, ToArg(from.data()), ToArg(point.data()), 0, 0);
    EXPECT_EQ(fixed->m_targetId, 0u);
    EXPECT_FLOAT_EQ(fixed->m_targetPoint[2], 80);
}

TEST_F(SkillEffectsTest, ProjectileSpritesByJob)
{
    struct SCase {
        int job;
        const char* arrow;
    };
    // Job 4222 gets the same sprite as job 0, while the nearby 4219 has one of its own.
    const SCase arrows[] = {
        { 1410, "몬스터\\PEACH_TREE_BULLET" },
        { 20279, "몬스터\\WOOTAN_SHOOTER_BULLET" },
        { 4219, "몬스터\\su_soulattack" },
        { 4222, "몬스터\\skel_archer_arrow" },
        { 0, "몬스터\\skel_archer_arrow" },
    };
    for (const SCase& c : arrows) {
        EXPECT_STREQ(ArrowSpriteOfJob(c.job), c.arrow) << c.job;
    }
    EXPECT_STREQ(MandraSpriteOfJob(1959), "몬스터\\ENTWEIHEN_BULLET");
    EXPECT_STREQ(MandraSpriteOfJob(20491), "몬스터\\JP_ABYSS_BOSS_1_atk");
    EXPECT_STREQ(MandraSpriteOfJob(1962), "몬스터\\mandragora_atk");
}

TEST_F(SkillEffectsTest, AttackSpriteHoldsItsLastFrameAndEnds)
{
    // The files must exist before the start message, because the action resource is expected to be
    // loaded right after it.
    WriteSprite("몬스터\\mandragora_atk.spr", RowSprite(4, 4));
    WriteSprite("몬스터\\mandragora_atk.act", TaggedAction(1, 3, 5));
    AddActor(7)->m_pos = { 4, 0, 6 };
    auto* attack = static_cast<CMandraAttackEffect*>(m_world->AddObject(std::make_unique<CMandraAttackEffect>()));
    float delay = 2;
    attack->SendMsg(nullptr, AMSG_EFFECT_START, 7, ToArg(&delay), 1000, 0);
    ASSERT_NE(attack->GetActRes(), nullptr);
    EXPECT_FLOAT_EQ(attack->m_pos[0], 4);
    EXPECT_TRUE(attack->OnProcess());
    EXPECT_FALSE(attack->m_visible);
    // Frame delays are in 24 ms units and may be fractional. Rounding up makes sure the clock
    // really reaches the next frame.
    const auto frameMs = std::uint32_t(std::ceil(attack->m_frameDelay * 24));
    m_clock.AdvanceMs(48 + frameMs);
    EXPECT_TRUE(attack->OnProcess());
    EXPECT_TRUE(attack->m_visible);
    EXPECT_EQ(attack->m_curMotion, 1);
    // Three frame times have now passed since the delay ended, which would be motion 3. The action
    // ends at motion 2, so that one is held and the effect finishes.
    m_clock.AdvanceMs(2 * frameMs);
    EXPECT_FALSE(attack->OnProcess());
    EXPECT_EQ(attack->m_curMotion, 2);
    EXPECT_TRUE(attack->m_motionDone);
}

TEST_F(SkillEffectsTest, GroundScopePaintsItsSquareAndTurns)
{
    auto ground = std::make_unique<SkillFxGround>();
    // The world owns the ground after the move; this pointer still refers to the same object and
    // is used to read the record.
    SkillFxGround* painted = ground.get();
    m_world->SetGround(std::move(ground));
    const CMatrix view;

    CGroundScope* plain = Scope(1, 5000);
    EXPECT_EQ(plain->m_size, 2);
    plain->Render(view);
    ASSERT_EQ(painted->painted.size(), 4u);
    // A size of 2 centred on cell 10 starts at 10 - 2 / 2 = 9, which gives cells 9 and 10 on both
    // axes, painted from (9, 9) to (10, 10).
    EXPECT_EQ(painted->painted[0].x, 9);
    EXPECT_EQ(painted->painted[0].y, 9);
    EXPECT_EQ(painted->painted[3].x, 10);
    EXPECT_EQ(painted->painted[3].y, 10);
    EXPECT_EQ(painted->painted[0].color, 0x80FFFFFFu);
    EXPECT_FLOAT_EQ(plain->m_angle, 0.25f);

    EXPECT_EQ(Scope(85, 5000)->m_size, 13);

    painted->painted.clear();
    // Size 0 paints no cell, and the angle does not advance either, unlike the 0.25 step of the
    // scope above.
    CGroundScope* empty = Scope(736, 5000);
    EXPECT_EQ(empty->m_size, 0);
    empty->Render(view);
    EXPECT_TRUE(painted->painted.empty());
    EXPECT_EQ(empty->m_angle, 0);
}

TEST_F(SkillEffectsTest, GroundScopeTextureTurnsWithItsAngle)
{
    CGroundScope* scope = Scope(1, 5000);
    float uvs[8];
    scope->CellTexCoords(1, 0, uvs);
    // With size 2 each cell covers half the texture, so cell (1, 0) spans u 0.5 to 1 and v 0 to
    // 0.5.
    const float atZero[8] = { 0.5f, 0, 1, 0, 0.5f, 0.5f, 1, 0.5f };
    for (int k = 0; k < 8; ++k) {
        EXPECT_NEAR(uvs[k], atZero[k], 1e-6f) << k;
    }
    scope->m_angle = std::numbers::pi_v<float> / 2;
    scope->CellTexCoords(1, 0, uvs);
    // A quarter turn about the centre (0.5, 0.5) takes an offset (x, y) to (y, -x). Corner (1, 0)
    // has the offset (0.5, -0.5), which becomes (-0.5, -0.5) and so lands on (0, 0).
    const float atRight[8] = { 0, 0.5f, 0, 0, 0.5f, 0.5f, 0.5f, 0 };
    for (int k = 0; k < 8; ++k) {
        EXPECT_NEAR(uvs[k], atRight[k], 1e-6f) << k;
    }
}

TEST_F(SkillEffectsTest, GroundScopeLivesUntilItsEndAcrossTheClockWrap)
{
    // The end lies 0x200 ms ahead, past the wrap of the 32-bit clock. Comparing the raw values
    // would end the scope at once, since 0xFFFFFF00 is greater than 0x100. The end time itself
    // still counts as alive.
    m_clock.SetMs(0xFFFFFF00u);
    CGroundScope* scope = Scope(1, 0x100);
    EXPECT_TRUE(scope->OnProcess());
    m_clock.SetMs(0x100);
    EXPECT_TRUE(scope->OnProcess());
    m_clock.SetMs(0x101);
    EXPECT_FALSE(scope->OnProcess());
}

TEST_F(SkillEffectsTest, EffectMakerPeriodsFromTheWorldFile)
{
    SeedActorRandom(5);
    CEffectMaker* scattered = Maker(45, 5);
    EXPECT_EQ(scattered->m_period, 4); // 5 / 10 truncates to 0: no random part
    EXPECT_GE(scattered->m_counter, 0);
    EXPECT_LE(scattered->m_counter, 5);

    CEffectMaker* plain = Maker(30, 50);
    EXPECT_EQ(plain->m_period, 50);
    // The first count is random but less than 24 below the period: between 27 and 50 here.
    EXPECT_GT(plain->m_counter, 50 - 24);
    EXPECT_LE(plain->m_counter, 50);
    EXPECT_FLOAT_EQ(plain->m_params[0], 1);
    EXPECT_FLOAT_EQ(plain->m_params[3], 4);

    // Converting a NaN or an out-of-range float to an integer is undefined in C++, so such
    // intervals have to become 0 before the conversion. Both ids are tried because their periods
    // are computed differently.
    for (const float bad : { std::numeric_limits<float>::quiet_NaN(), -8.0f, 1e30f }) {
        for (const int id : { 30, 45 }) {
            CEffectMaker* maker = Maker(id, bad);
            EXPECT_EQ(maker->m_period, 0) << bad;
            EXPECT_EQ(maker->m_counter, 0) << bad;
        }
    }
}

TEST_F(SkillEffectsTest, EffectMakerStartsOnlyNearThePlayer)
{
    // With an interval of 0 only the distance holds this maker back. The limit lies between 129
    // and 131 units from the player.
    CEffectMaker* far = Maker(30, 0, { 131, 0, 0 });
    EXPECT_TRUE(far->OnProcess());
    EXPECT_TRUE(effects.empty());

    CEffectMaker* near = Maker(30, 2, { 129, 0, 0 });
    // Replaces the random first count, so that the period of 2 passes exactly two quiet calls and
    // starts the effect on the third. The counter then reads 1 because the new count begins in
    // that same call.
    near->m_counter = 0;
    EXPECT_TRUE(near->OnProcess());
    EXPECT_TRUE(near->OnProcess());
    EXPECT_TRUE(effects.empty());
    EXPECT_TRUE(near->OnProcess());
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->params, (std::array<float, 4> { 1, 0, 0, 4 }));
    EXPECT_EQ(near->m_counter, 1);
}

TEST_F(SkillEffectsTest, DummyLauncherLifetimes)
{
    // A lifetime of 0 is replaced by 300 units, and the launcher lives through 300 x 24 = 7200 ms
    // inclusive.
    const std::uint64_t id = LaunchDummyEffect(*m_world, { 1, 2, 3 }, 50, 0, 9);
    auto* launcher = dynamic_cast<CDummyEffectLauncher*>(m_world->FindObject(id));
    ASSERT_NE(launcher, nullptr);
    EXPECT_EQ(launcher->m_lifetime, 300);
    EXPECT_FALSE(launcher->m_visible);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->startValue, -1); // only lifetime 333 passes the value on
    m_clock.AdvanceMs(300 * 24);
    EXPECT_TRUE(launcher->OnProcess());
    m_clock.AdvanceMs(1);
    EXPECT_FALSE(launcher->OnProcess());

    LaunchDummyEffect(*m_world, { 0, 0, 0 }, 50, 333, 42);
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[1]->startValue, 42.0f);
}

TEST_F(SkillEffectsTest, DummyLauncherOfARegistryEffectEndsAtOnce)
{
    // Starts from the hooks already set, so createScripted still records and the empty `effects`
    // below proves that it was not used.
    SActorEffectHooks hooks = ActorEffectHooks();
    std::vector<int> registry;
    hooks.createEffect = [&registry](std::uint32_t owner, int effectId, const std::array<float, 3>&, bool) {
        registry.push_back(effectId);
        // The address only serves as a non-null result for owner 0 and is no real CEffect, so it
        // must never be dereferenced.
        return owner == 0 ? reinterpret_cast<CEffect*>(&registry) : nullptr;
    };
    SetActorEffectHooks(std::move(hooks));
    const std::uint64_t id = LaunchDummyEffect(*m_world, { 0, 0, 0 }, 77, 100, 0);
    auto* launcher = dynamic_cast<CDummyEffectLauncher*>(m_world->FindObject(id));
    ASSERT_NE(launcher, nullptr);
    EXPECT_EQ(registry, std::vector<int> { 77 });
    EXPECT_TRUE(effects.empty());
    // The requested lifetime of 100 does not count once the registry has made the effect: one
    // millisecond is enough to end the launcher.
    m_clock.AdvanceMs(1);
    EXPECT_FALSE(launcher->OnProcess());
}

} // namespace
