// Comets and homing missiles: the afterimages, the missiles' targets and turns, and the
// carrier kind 120, whose draw asks for effects that the next step starts.
#include "facingfixture.h"
#include "partprimfixture.h"

#include "actor/actoreffecthooks.h"
#include "actor/player.h"
#include "effect/primitives/primenvadapter.h"
#include "effect/support/scopedeffectrandom.h"
#include "state/clientstate.h"
#include "world/world.h"
#include "world/worldobjectfactory.h"

#include <cmath>
#include <limits>

class PrimComets : public PartPrimFixture {
protected:
    // Part 0 of a missile at the origin with speed 1, aimed at actor 5 at `target`.
    CEffectPrim& Missile(int kind, const SPoint& target, int side = 0)
    {
        m_env.AddActor(5).pos = target;
        CEffectPrim& prim = Make(kind);
        prim.m_offset[1] = 5;
        SPrimPart& head = Live(prim, 0);
        head.params[1] = 1;
        head.bytes[2] = std::uint8_t(side);
        return prim;
    }

    // Draws as the world's render walk would, with launching flagged as a fault.
    void DrawFrames(CEffectPrim& prim, int frames)
    {
        m_env.inRenderWalk = true;
        for (int i = 0; i < frames; ++i) {
            Draw(prim);
        }
        m_env.inRenderWalk = false;
    }
};

TEST_F(PrimComets, AfterimagesFollowEveryThirdStepWithFourFifthsOfTheAlpha)
{
    CEffectPrim& prim = Make(119);
    prim.m_offset = { 0, 0, 100 };
    Live(prim, 0).params[1] = 1;
    std::vector<SPoint> centres { {} };
    for (int step = 1; step <= 10; ++step) {
        Step(prim, 1);
        centres.push_back(prim.m_part[0].quad.p[0]);
    }
    // After step 10 the last copy was made at step 9: lags 3, 6 and 9 behind it.
    EXPECT_EQ(prim.m_part[1].quad.p[0], centres[9]);
    EXPECT_EQ(prim.m_part[2].quad.p[0], centres[6]);
    EXPECT_EQ(prim.m_part[3].quad.p[0], centres[3]);
    // Part 0's alpha was 50, 125 and 200 at steps 3, 6 and 9.
    EXPECT_EQ(prim.m_part[1].alpha, 160);
    EXPECT_EQ(prim.m_part[2].alpha, 80);
    EXPECT_EQ(prim.m_part[3].alpha, 25);
    EXPECT_EQ(prim.m_part[1].shortParam, 270);
}

TEST_F(PrimComets, MissilesLeaveSidewaysCurveInAndFade)
{
    // Kind 122 with the target straight ahead leaves at 90 degrees and turns back by 5 from
    // step 6.
    CEffectPrim& missile = Missile(122, { 100, 0, 0 });
    Step(missile, 1);
    EXPECT_EQ(missile.m_part[0].index, 90);
    EXPECT_NEAR(missile.m_part[0].quad.p[0][2], 1, 1e-5);
    Step(missile, 4);
    EXPECT_EQ(missile.m_part[0].index, 90);
    Step(missile, 1);
    EXPECT_EQ(missile.m_part[0].index, 85);
    Step(missile, 1);
    EXPECT_EQ(missile.m_part[0].index, 80);
    EXPECT_EQ(missile.m_part[0].alpha, 7 * 15 - 15);

    // Side 1 leaves the other way.
    CEffectPrim& other = Missile(122, { 100, 0, 0 }, 1);
    Step(other, 1);
    EXPECT_EQ(other.m_part[0].index, 270);

    // Without a target it does not move in its first step, returns, and fades after step 50.
    m_env.actors.clear();
    CEffectPrim& lost = Make(122);
    lost.m_offset[1] = 5;
    Live(lost, 0).params[1] = 1;
    Step(lost, 1);
    EXPECT_EQ(lost.m_part[0].bytes[1], 20);
    EXPECT_EQ(lost.m_part[0].quad.p[0], (SPoint {}));
    Step(lost, 49);
    EXPECT_EQ(lost.m_part[0].bytes[1], 20);
    Step(lost, 1);
    EXPECT_EQ(lost.m_part[0].bytes[1], 10);
}

TEST_F(PrimComets, FlaresStopSteeringWithinThreeDegreesOrAtStepTwentyOne)
{
    struct SCase {
        SPoint target;
        int randomAside; // EffectRand() % 21: the turn aside is 25 + this
        int fadesAt;
        int alpha; // at that step
    };
    // Straight ahead the plain comparison never sees the heading within 3 degrees of a bearing
    // near 359, and step 21 ends the steering (and fades at once); to the side the heading 115
    // turns by 5 from step 6 and is within 3 degrees of 90 at step 11.
    const SCase cases[] = { { { 1000, 0, 0 }, 20, 21, 120 - 5 }, { { 0, 0, 1000 }, 0, 11, 80 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fadesAt);
        ScopedEffectRandom random({ c.randomAside });
        CEffectPrim& flare = Missile(125, c.target);
        int fadedAt = 0;
        for (int step = 1; step <= 30 && fadedAt == 0; ++step) {
            Step(flare, 1);
            if (flare.m_part[0].bytes[1] == 10) {
                fadedAt = step;
            }
        }
        EXPECT_EQ(fadedAt, c.fadesAt);
        EXPECT_EQ(flare.m_part[0].alpha, c.alpha);
    }
}

// The exact id wins over the float; the float is used only without one, and through a checked
// conversion.
TEST_F(PrimComets, MissilesFindTheirTargetByExactId)
{
    constexpr std::uint32_t kBig = (1u << 24) + 1;
    m_env.ownAid = 7;
    m_env.AddActor(7).pos = { 0, 0, 100 }; // the player, at bearing 90
    m_env.AddActor(kBig).pos = { -100, 0, 0 }; // bearing 180
    m_env.AddActor(kBig - 1).pos = { 0, 0, -100 }; // what the float alone would find
    m_env.AddActor(0).pos = { 0, 0, 100 }; // never a target
    struct SCase {
        const char* what;
        float idAsFloat;
        std::uint32_t exactId;
        int heading; // after step 1; -1: no target
    };
    const SCase cases[] = {
        { "the own id gives the player", 7.0f, 0, 180 },
        { "an unknown id gives none", 99.0f, 0, -1 },
        { "an id above 2^24 gives exactly its actor", float(kBig), kBig, 270 },
        { "NaN gives none", std::numeric_limits<float>::quiet_NaN(), 0, -1 },
        { "a negative id gives none", -3.0f, 0, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CEffectPrim& missile = Make(122);
        missile.m_offset[1] = c.idAsFloat;
        missile.SetPartTargetId(0, c.exactId);
        Live(missile, 0).params[1] = 1;
        Step(missile, 1);
        if (c.heading < 0) {
            EXPECT_EQ(missile.m_part[0].bytes[1], 20);
        } else {
            EXPECT_EQ(missile.m_part[0].bytes[1], 0);
            EXPECT_EQ(missile.m_part[0].index, c.heading);
        }
    }
}

TEST_F(PrimComets, TheCarrierLeavesEffectsByItsModeThroughTheNextStep)
{
    struct SCase {
        int mode;
        int age;
        int effectId; // 0: none
        std::optional<SPoint> param;
    };
    const SCase cases[] = {
        { 0, 16, 552, SPoint { 16, 0, 0 } },
        { 0, 8, 552, SPoint { 8, 1, 0 } },
        { 0, 9, 0, std::nullopt },
        { 1, 9, 556, std::nullopt },
        { 99, 24, 1205, SPoint { 24, 1, 0 } },
        { 99, 4, 0, std::nullopt },
        { 5, 8, 0, std::nullopt },
    };
    m_env.ownAid = 7;
    m_host.stepsThisFrame = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " age " << c.age);
        m_env.launches.clear();
        CEffectPrim& carrier = Make(120);
        SPrimPart& head = Live(carrier, 0);
        head.bytes[0] = std::uint8_t(c.mode);
        head.age = c.age;
        head.quad.p[0] = { 1, -2, 3 };
        DrawFrames(carrier, 1);
        EXPECT_TRUE(m_env.launches.empty());
        EXPECT_TRUE(carrier.OnProcess());
        ASSERT_EQ(m_env.launches.size(), c.effectId ? 1u : 0u);
        if (c.effectId) {
            EXPECT_EQ(m_env.launches[0].aid, 7u);
            EXPECT_EQ(m_env.launches[0].effectId, c.effectId);
            EXPECT_EQ(m_env.launches[0].target.v, (SPoint { 1, -2, 3 }));
            EXPECT_EQ(m_env.launches[0].param, c.param);
        }
    }
}

TEST_F(PrimComets, TheCarrierLaunchesAtMostOncePerLogicStep)
{
    m_env.ownAid = 7;
    CEffectPrim& carrier = Make(120);
    Live(carrier, 0).bytes[0] = 1;
    m_host.stepsThisFrame = 0;
    DrawFrames(carrier, 10);
    EXPECT_TRUE(carrier.OnProcess()); // a frame without a step still carries it out
    EXPECT_EQ(m_env.launches.size(), 1u);
    for (int frame = 0; frame < 5; ++frame) {
        DrawFrames(carrier, 1);
        EXPECT_TRUE(carrier.OnProcess());
    }
    EXPECT_EQ(m_env.launches.size(), 1u);
    m_host.stepsThisFrame = 1;
    EXPECT_TRUE(carrier.OnProcess()); // the step opens the next launch
    EXPECT_EQ(m_env.launches.size(), 1u);
    DrawFrames(carrier, 1);
    EXPECT_TRUE(carrier.OnProcess());
    EXPECT_EQ(m_env.launches.size(), 2u);
}

// Through the program's environment: the effect starts on the player and gets its start
// message with part 0's centre and the parameter triple; without a scripted effect nothing is
// sent and nothing fails.
TEST_F(PrimComets, TheCarrierStartsEffectsOnThePlayer)
{
    CPrimEnvAdapter adapter;
    SetPrimEnv(&adapter);
    CWorld world;
    m_host.world = &world;
    SetWorldObjectFactory({ [] { return std::make_unique<CPlayer>(); }, {}, {} });
    world.CreatePlayer();
    g_clientState.m_accountId = 7;
    m_host.stepsThisFrame = 0;
    m_master.forceRender = true; // drawn whatever the effects option says

    CEffectPrim& carrier = Make(120);
    SPrimPart& head = Live(carrier, 0);
    head.age = 8;
    head.quad.p[0] = { 1, -2, 3 };
    Draw(carrier);
    EXPECT_TRUE(carrier.OnProcess()); // no scripted effects are made: nothing to send

    std::vector<StartRecordingEffect*> made;
    SActorEffectHooks hooks;
    hooks.createScripted = [&made](int) {
        auto effect = std::make_unique<StartRecordingEffect>();
        made.push_back(effect.get());
        return effect;
    };
    SetActorEffectHooks(std::move(hooks));
    m_host.stepsThisFrame = 1;
    EXPECT_TRUE(carrier.OnProcess());
    head.age = 8;
    Draw(carrier);
    head.bytes[0] = 1;
    EXPECT_TRUE(carrier.OnProcess());
    Draw(carrier);
    EXPECT_TRUE(carrier.OnProcess());
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->GetEffectId(), 552);
    EXPECT_EQ(made[0]->OwnerId(), world.Player()->ObjectId());
    ASSERT_EQ(made[0]->starts.size(), 1u);
    EXPECT_EQ(made[0]->starts[0].v, (SPoint { 1, -2, 3 }));
    EXPECT_EQ(made[0]->params[0], (SPoint { 8, 1, 0 }));
    EXPECT_EQ(made[1]->GetEffectId(), 556);
    EXPECT_EQ(made[1]->params[0], std::nullopt);

    SetActorEffectHooks({});
    world.ClearObjects();
    SetWorldObjectFactory({});
    m_host.world = nullptr;
    g_clientState.m_accountId = 0;
}
