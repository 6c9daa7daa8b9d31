/*
 * Drives ground skill units through their life: set up by a message, stepped by OnProcess, changed
 * or revealed by later messages, and removed from the world. Unit creates them from a setup
 * record, and the fixture's hooks stand in for the effect code. Scripted effects are counted in
 * launchedIds, registry effects in registry, and durations sit in a map that tests may change.
 * Since no real effect runs, timing depends only on the number of OnProcess calls and on m_clock.
 */
#include "actordoubles.h"

#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/skill.h"
#include "state/clientstate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

// A ground skill unit that records the sounds it plays: "name" placed, "name@0" 2-D.
class RecordingSkill : public CSkill {
public:
    std::vector<std::string> sounds;

protected:
    void PlayEventSound(const std::string& waveName) const override
    {
        // The overridden method is const, so recording needs the cast. It is allowed because the
        // units themselves are created as non-const objects.
        const_cast<RecordingSkill*>(this)->sounds.push_back(waveName);
    }
    void PlayFlatSound(const std::string& waveName, float height) const override
    {
        const_cast<RecordingSkill*>(this)->sounds.push_back(waveName + "@" + std::to_string(int(height)));
    }
};

// An actor that keeps a copy of every damage record queued on it, with the message's sum.
class SkillHitTarget : public TestActor {
public:
    std::intptr_t SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override
    {
        if (message == AMSG_DAMAGE_QUEUE) {
            // Copies the record, so it can be checked after the sender's own is gone. Returning
            // here keeps the damage from being processed by the actor.
            hits.push_back(*FromArg<const SDamageRecord>(value1));
            sums.push_back(value2);
            return 0;
        }
        return CGameActor::SendMsg(sender, message, value1, value2, value3, value4);
    }
    std::vector<SDamageRecord> hits;
    std::vector<std::intptr_t> sums;
};

// Ground skill units in a world whose effect code knows a few durations, records the registry
// effects it is asked for (made unless `refuseRegistry`) and keeps a duration per effect.
class SkillTest : public ActorWorldFixture {
protected:
    // One request to the registry. The parameter is -1 when the effect was asked for without one,
    // which tells the two creation hooks apart.
    struct SRegistry {
        std::uint32_t owner;
        int effectId;
        int parameter;
        bool reuse = false;
    };

    void SetUp() override
    {
        ActorWorldFixture::SetUp();
        SActorEffectHooks hooks = ActorEffectHooks();
        // Launches are counted by id: a test may remove an effect it launched.
        hooks.createScripted = [this](int effectId) {
            auto effect = std::make_unique<FakeQenEffect>();
            effect->world = m_world.get();
            // The world gets ownership through the returned pointer; the one kept in made is valid
            // only as long as the effect exists.
            made.push_back(effect.get());
            launchedIds.push_back(effectId);
            return effect;
        };
        hooks.scriptedDuration = [](int effectId) {
            static const std::map<int, int> kDurations { { 91, 20 }, { 319, 30 }, { 959, 25 }, { 95, 40 } };
            const auto it = kDurations.find(effectId);
            // An unlisted effect has duration 0, which the repeating test uses to get a period
            // below 0.
            return it == kDurations.end() ? 0 : it->second;
        };
        hooks.createEffect = [this](std::uint32_t owner, int effectId, const std::array<float, 3>&, bool reuse) {
            registry.push_back({ owner, effectId, -1, reuse });
            // Any non-null pointer will do as a sign of success, so the fixture's own address is
            // returned and never used as an effect. Null plays a manager that makes nothing.
            return refuseRegistry ? nullptr : reinterpret_cast<CEffect*>(this);
        };
        hooks.createEffectWithParam = [this](std::uint32_t owner, int effectId, const std::array<float, 3>&, int p) {
            registry.push_back({ owner, effectId, p, false });
            return refuseRegistry ? nullptr : reinterpret_cast<CEffect*>(this);
        };
        hooks.isRegisteredEffect = [](int effectId) { return effectId == 959; };
        // Looking up an effect that is not in the map yet adds it with 0, so a new effect starts
        // without any duration.
        hooks.effectDuration = [this](CQenEffectBase& effect) { return durations[&effect]; };
        hooks.setEffectDuration = [this](CQenEffectBase& effect, int frames) { durations[&effect] = frames; };
        SetActorEffectHooks(std::move(hooks));
        // The own account id. It differs from the default creator 9 of Unit, so units belong to
        // someone else unless a test passes 500.
        g_clientState.m_accountId = 500;
    }

    void TearDown() override
    {
        g_clientState.m_accountId = 0;
        ActorWorldFixture::TearDown();
    }

    // Adds a unit to the world and sets it up by message 45. The setup record is a local, so the
    // unit has to take what it needs during that call. The world owns the unit.
    RecordingSkill* Unit(
        int kind, std::int32_t extra = 0, std::uint8_t visible = 1, std::int32_t range = 0, std::uint32_t creator = 9)
    {
        auto* unit = static_cast<RecordingSkill*>(m_world->AddSkill(std::make_unique<RecordingSkill>()));
        SGroundSkillSetup setup;
        setup.unitId = 3000;
        setup.creatorId = creator;
        setup.kind = kind;
        setup.cellX = 52;
        setup.cellY = 48;
        setup.visible = visible;
        setup.range = range;
        setup.extra = extra;
        unit->SendMsg(nullptr, AMSG_EFFECT_OBJ_45, ToArg(&setup), 0, 0, 0);
        return unit;
    }

    int Launched(int effectId) const { return int(std::count(launchedIds.begin(), launchedIds.end(), effectId)); }

    std::vector<SRegistry> registry;
    std::vector<int> launchedIds;
    bool refuseRegistry = false;
    std::map<const CQenEffectBase*, int> durations;
};

TEST_F(SkillTest, SetUpByUnitKind)
{
    struct SCase {
        int kind;
        std::int32_t extra;
        int pickable;
        int trigger;
        std::vector<std::string> sounds;
        std::vector<std::pair<int, int>> registry; // effect id, parameter
    };
    // The extra value can decide whether an effect is made or what it is given: kind 260 asks for
    // 1070 with 3 but for nothing with 6, while kinds 262 and 263 pass it on as the parameter.
    const SCase cases[] = {
        { 127, 0, 0, -1, { "effect\\EF_FireWall.wav" }, {} },
        { 133, 0, 0, -1, {}, { { 141, -1 } } },
        { 141, 0, 1, -1, {}, {} },
        { 143, 0, 1, 106, {}, {} },
        { 151, 0, 1, 108, {}, {} },
        { 213, 0, 0, 139, {}, {} },
        { 217, 0, 0, 107, {}, {} },
        { 230, 0, 1, 106, {}, {} },
        { 260, 3, 0, -1, {}, { { 1070, -1 } } },
        { 260, 6, 0, -1, {}, {} },
        { 262, 9, 0, -1, {}, { { 1104, 9 } } },
        { 263, 4, 0, -1, { "effect\\su_nyanggrass.wav" }, { { 1125, 4 } } },
        { 265, 0, 0, -1, { "effect\\g카트토네이도.wav" }, { { 1200, -1 } } },
        { 268, 2, 0, 1603, {}, {} },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.kind);
        // Units from earlier rows stay in the world, but the record starts empty for each row.
        registry.clear();
        RecordingSkill* unit = Unit(c.kind, c.extra);
        EXPECT_EQ(unit->m_job, c.kind);
        EXPECT_EQ(unit->m_gid, 3000);
        EXPECT_EQ(unit->m_pickable, c.pickable);
        EXPECT_EQ(unit->m_triggerEffectId, c.trigger);
        EXPECT_EQ(unit->sounds, c.sounds);
        std::vector<std::pair<int, int>> got;
        for (const SRegistry& r : registry) {
            EXPECT_EQ(r.owner, 3000u);
            got.emplace_back(r.effectId, r.parameter);
        }
        EXPECT_EQ(got, c.registry);
        // The middle of cell (52, 48) at 5 units a cell: (52 - 50) * 5 + 2.5 = 12.5 and (48 - 50)
        // * 5 + 2.5 = -7.5.
        EXPECT_FLOAT_EQ(unit->m_pos[0], 12.5f);
        EXPECT_FLOAT_EQ(unit->m_pos[2], -7.5f);
    }
    EXPECT_STREQ(TrapModelName(143), "외부소품\\트랩03_3.rsm");
    EXPECT_STREQ(TrapModelName(210), "event\\3차트랩_변화01.rsm");
    // A kind without a trap model gives an empty string and not null, so callers can use the
    // result as text.
    EXPECT_STREQ(TrapModelName(141), "");
}

// The unit is sent as hidden in the first two cases. Creator 500 equals the own account and sees
// it; creator 9 does not, unless the unit is sent as visible.
TEST_F(SkillTest, HiddenUnitsShowForTheirOwnCreator)
{
    EXPECT_FALSE(Unit(141, 0, 0, 0, 9)->m_bodyVisible);
    EXPECT_TRUE(Unit(141, 0, 0, 0, 500)->m_bodyVisible);
    EXPECT_TRUE(Unit(141, 0, 1, 0, 9)->m_bodyVisible);
}

TEST_F(SkillTest, RepeatingEffectStartsAtOnceThenEveryPeriod)
{
    RecordingSkill* unit = Unit(130);
    std::vector<int> startFrames;
    for (int frame = 1; frame <= 30; ++frame) {
        const int before = Launched(91);
        EXPECT_TRUE(unit->OnProcess());
        if (Launched(91) > before) {
            startFrames.push_back(frame);
        }
    }
    // The next start would be frame 37, past the 30 that are run.
    EXPECT_EQ(startFrames, (std::vector<int> { 1, 13, 25 })); // D(91) - 8 = 12

    // An effect the duration table does not know has a period below 0: every frame.
    RecordingSkill* unknown = Unit(136);
    // Effect 97 has no entry, so the period is 0 - 8 = -8 and three frames give three launches.
    for (int frame = 0; frame < 3; ++frame) {
        unknown->OnProcess();
    }
    EXPECT_EQ(Launched(97), 3);

    RecordingSkill* loud = Unit(218);
    loud->OnProcess();
    // The suffix @0 shows that it was played as a flat sound at height 0 and not as a placed one.
    EXPECT_EQ(loud->sounds, std::vector<std::string> { "effect\\REVERBERATION.wav@0" });
}

TEST_F(SkillTest, KeptEffectLivesWithTheUnitAndRestartsWhenEndedFromOutside)
{
    RecordingSkill* unit = Unit(131);
    unit->OnProcess();
    ASSERT_EQ(Launched(319), 1);
    FakeQenEffect* kept = made.back();
    // Each frame adds 21 to the duration, from 0 to 21 and then to 42, so the effect outlasts the
    // unit's next step without being launched again.
    EXPECT_EQ(durations[kept], 21);
    unit->OnProcess();
    EXPECT_EQ(Launched(319), 1);
    EXPECT_EQ(durations[kept], 42);
    // Adding 21 here would pass the largest int. The sum has to stop at the maximum instead of
    // wrapping to a negative duration.
    durations[kept] = std::numeric_limits<int>::max() - 5;
    unit->OnProcess();
    EXPECT_EQ(durations[kept], std::numeric_limits<int>::max());

    // Taken out of the record before the object is destroyed, so made holds no dangling pointer.
    made.pop_back();
    m_world->RemoveObject(kept);
    // The unit forgets the ended effect, and the 0 is what makes the next frame launch a new one.
    EXPECT_EQ(unit->m_keptEffect, 0u);
    unit->OnProcess();
    EXPECT_EQ(Launched(319), 2);
}

TEST_F(SkillTest, ShakingAndOnceOnlyRegistryKinds)
{
    // Shaking is asked for on every frame, so two steps give two messages, unlike the effect
    // below, which is made once.
    RecordingSkill* shaker = Unit(203);
    shaker->OnProcess();
    shaker->OnProcess();
    EXPECT_EQ(std::count_if(m_host.sent.begin(), m_host.sent.end(),
                  [](const FakeActorHost::SSent& s) { return s.message == GMSG_VIEW_SHAKE; }),
        2);

    registry.clear();
    RecordingSkill* once = Unit(199, 0, 1, 4);
    once->OnProcess();
    once->OnProcess();
    ASSERT_EQ(registry.size(), 1u);
    EXPECT_EQ(registry[0].effectId, 1555);
    // The range 4 given to the unit reaches the effect as parameter 8.
    EXPECT_EQ(registry[0].parameter, 8);
    EXPECT_TRUE(once->m_registryEffectCreated);

    registry.clear();
    // Only a successful creation counts as done, so a refused one is asked for again on the next
    // frame.
    refuseRegistry = true;
    RecordingSkill* retried = Unit(224);
    retried->OnProcess();
    retried->OnProcess();
    EXPECT_EQ(registry.size(), 2u); // tried again while the manager makes none
    EXPECT_EQ(retried->m_triggerEffectId, -1);
}

TEST_F(SkillTest, CellGridLaunchesASquareOfLaunchersPerPeriodWithItsRadiusCapped)
{
    RecordingSkill* grid = Unit(245, 0, 1, 1);
    grid->OnProcess();
    // Range 1 gives a square of (2 * 1 + 1) squared, or 9 launchers.
    EXPECT_EQ(m_host.dummies.size(), 9u);
    EXPECT_EQ(m_host.dummies[0].effectId, 959);
    EXPECT_EQ(m_host.dummies[0].frames, 25);
    EXPECT_NEAR(m_host.dummies[0].at[0], 12.5f - 6 - 1, 2.01f);
    EXPECT_EQ(registry.size(), 1u); // the registry effect of the owner, asked for every frame
    EXPECT_TRUE(registry[0].reuse) << "the manager hands back the grid's effect";
    grid->OnProcess();
    // Still 9: the second frame lies within the period, so no new square is launched.
    EXPECT_EQ(m_host.dummies.size(), 9u);

    m_host.dummies.clear();
    Unit(246, 0, 1, 1000)->OnProcess();
    // The range 1000 is capped at 15, since 2 * 15 + 1 = 31. Without the cap one frame would ask
    // for about four million launchers.
    EXPECT_EQ(m_host.dummies.size(), std::size_t(31 * 31));
    m_host.dummies.clear();
    // A negative range counts as 0 and leaves the single middle cell.
    Unit(247, 0, 1, -3)->OnProcess();
    EXPECT_EQ(m_host.dummies.size(), 1u);
}

TEST_F(SkillTest, MultiHitSplitsTheDamageOverTimedRecords)
{
    auto* target = static_cast<SkillHitTarget*>(m_world->AddActor(std::make_unique<SkillHitTarget>()));
    target->m_gid = 77;
    RecordingSkill* unit = Unit(130);
    SSkillHitRecord hit;
    hit.skillId = 85;
    hit.damage = 100;
    hit.targetGid = 77;
    hit.level = 9;
    hit.targetMotion = 576;

    // A hit count of 0 is treated as one hit carrying the full damage, so the blow is not lost and
    // nothing is divided by zero.
    hit.hitCount = 0;
    unit->SendMsg(nullptr, AMSG_SKILL_ON_ACTOR, ToArg(&hit), 0, 0, 0);
    ASSERT_EQ(target->hits.size(), 1u);
    EXPECT_EQ(target->hits[0].damage, 100);
    EXPECT_EQ(target->hits[0].attackerGid, 3000);
    EXPECT_EQ(target->hits[0].hitEffectId, 52);
    // This field holds the skill level from the hit record here, not a sum of damage.
    EXPECT_EQ(target->hits[0].totalDamage, 9);
    EXPECT_FLOAT_EQ(target->hits[0].motionFactor, 2.0f);

    target->hits.clear();
    target->sums.clear();
    hit.hitCount = 5;
    unit->SendMsg(nullptr, AMSG_SKILL_ON_ACTOR, ToArg(&hit), 0, 0, 0);
    ASSERT_EQ(target->hits.size(), 5u);
    // 100 over 5 hits is 20 apiece, and the message carries the running sum, which ends at the
    // full 100.
    EXPECT_EQ(target->sums, (std::vector<std::intptr_t> { 20, 40, 60, 80, 100 }));
    // Four gaps between five hits make 800 ms, or 200 ms from one hit to the next.
    EXPECT_EQ(target->hits[4].dueTime - target->hits[0].dueTime, 800u);

    target->hits.clear();
    // An excessive count must not flood the target: one record is queued instead of a thousand.
    hit.hitCount = 1000;
    unit->SendMsg(nullptr, AMSG_SKILL_ON_ACTOR, ToArg(&hit), 0, 0, 0);
    EXPECT_EQ(target->hits.size(), 1u);

    target->hits.clear();
    // No actor has id 78, so the hit is dropped without a record.
    hit.targetGid = 78;
    unit->SendMsg(nullptr, AMSG_SKILL_ON_ACTOR, ToArg(&hit), 0, 0, 0);
    EXPECT_TRUE(target->hits.empty());

    EXPECT_EQ(SkillHitEffectKind(429), 583);
    // 0 and -1 are different answers, and 492 and 493 lie on either side of the change.
    EXPECT_EQ(SkillHitEffectKind(492), 0);
    EXPECT_EQ(SkillHitEffectKind(493), -1);
}

TEST_F(SkillTest, RevealAndKindChange)
{
    RecordingSkill* trap = Unit(148, 0, 0);
    EXPECT_EQ(Launched(145), 0);
    trap->SendMsg(nullptr, AMSG_EFFECT_OBJ_119, 0, 0, 0, 0);
    // Sent twice on purpose: the second reveal finds the unit already shown and must not launch
    // effect 145 again.
    trap->SendMsg(nullptr, AMSG_EFFECT_OBJ_119, 0, 0, 0, 0);
    EXPECT_EQ(Launched(145), 1);
    EXPECT_TRUE(trap->m_bodyVisible);
    EXPECT_EQ(trap->m_trapModel, nullptr); // its model file does not exist here

    RecordingSkill* changed = Unit(143);
    changed->OnProcess();
    registry.clear();
    // With the registry refusing, the kind change has to fall back to launching effect 106 itself
    // and sending it the start message.
    refuseRegistry = true;
    changed->SendMsg(nullptr, AMSG_EFFECT_OBJ_47, 140, 0, 0, 0);
    EXPECT_EQ(changed->m_job, 140);
    ASSERT_EQ(registry.size(), 1u);
    EXPECT_EQ(registry[0].effectId, 106);
    // Asked for with owner 0 and not with the unit's id 3000.
    EXPECT_EQ(registry[0].owner, 0u);
    ASSERT_EQ(Launched(106), 1);
    EXPECT_EQ(made.back()->got.front().message, AMSG_EFFECT_START);
    EXPECT_EQ(changed->m_frameCounter, 36000u);

    RecordingSkill* portal = Unit(141);
    portal->SendMsg(nullptr, AMSG_EFFECT_OBJ_47, 128, 0, 0, 0);
    EXPECT_EQ(portal->sounds, std::vector<std::string> { "effect\\EF_Portal.wav" });
}

TEST_F(SkillTest, TalkBalloonEndsAfterFiveSecondsAndTheUnitReleasesWhatItHolds)
{
    RecordingSkill* unit = Unit(141);
    unit->SendMsg(nullptr, AMSG_CHAT_BALLOON, 0, 0, 0, 0);
    // A null text opens no balloon and is not read.
    EXPECT_EQ(unit->m_balloonWnd, 0u);
    unit->SendMsg(nullptr, AMSG_CHAT_BALLOON, ToArg("hello there"), 0, 0, 0);
    ASSERT_NE(unit->m_balloonWnd, 0u);
    m_clock.AdvanceMs(4999);
    unit->OnProcess();
    EXPECT_NE(unit->m_balloonWnd, 0u);
    // 4999 + 1 = 5000 ms: the balloon closes when the five seconds are reached, not after them.
    m_clock.AdvanceMs(1);
    unit->OnProcess();
    EXPECT_EQ(unit->m_balloonWnd, 0u);

    RecordingActor* tied = AddActor(12);
    unit->m_tiedObjects.push_back(tied->ObjectId());
    // Objects are tied by id, so one may be gone by the time the unit ends. The lookup then finds
    // nothing and the entry has to be skipped.
    unit->m_tiedObjects.push_back(0xFFFFFFFFFFull); // gone already
    unit->SendMsg(nullptr, AMSG_CHAT_BALLOON, ToArg("bye"), 0, 0, 0);
    // Leaves only what the removal sends, so the check below proves exactly one detach message.
    tied->messages.clear();
    m_world->RemoveObject(unit);
    EXPECT_EQ(tied->messages, std::vector<int> { AMSG_EFFECTS_DETACH_ALL });
}

} // namespace
