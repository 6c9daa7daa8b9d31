/*
 * Lets an attacker use attacks and skills on a target or a cell and checks what comes out: damage
 * records in the target's queue, effects, sounds and messages to the host. Effects show up in two
 * ways, as scripted effect objects in the made list or as calls to a replaced hook, which land in
 * the registry list. The table tests reuse the same two actors for all their rows, so the lists
 * they compare are cleared before each send.
 */
#include "actordoubles.h"

#include "actor/actormsg.h"
#include "actor/actorrecords.h"

#include "state/clientstate.h"

#include <cstring>

namespace {

// One queued damage record: its message, damage, due time (relative to the first) and total.
struct SSkillQueued {
    int msgId;
    std::int32_t damage;
    std::uint32_t due;
    std::int32_t total;
    std::int32_t hitEffect1;
    std::int32_t hitEffect2;
    // Lets whole queues be compared as vectors, so a wrong order or number of records fails too.
    bool operator==(const SSkillQueued&) const = default;
};

// Gives each test an attacker with gid 1 and a target with gid 2, the numbers that the records use
// to name their target.
class ActorSkillTest : public ActorWorldFixture {
protected:
    void SetUp() override
    {
        ActorWorldFixture::SetUp();
        // Starts from the hooks already in place, so that only the two set below change.
        SActorEffectHooks hooks = ActorEffectHooks();
        hooks.isRegisteredEffect = [](int effectId) { return effectId >= 1000 && effectId < 2000; };
        hooks.createEffect = [this](std::uint32_t owner, int effectId, const std::array<float, 3>&, bool) {
            registry.emplace_back(owner, effectId);
            return nullptr;
        };
        SetActorEffectHooks(std::move(hooks));
        g_clientState.InitSkillEffectTables();
        attacker = AddActor(1);
        target = AddActor(2);
    }
    void TearDown() override
    {
        // The client state is global and outlives the fixture, so the simplified flag and the
        // skill tables must not leak into the next test.
        g_clientState.m_cmdMinEffect = 0;
        g_clientState.m_skillEffectA.clear();
        g_clientState.m_skillEffectB.clear();
        ActorWorldFixture::TearDown();
    }

    // The records queued on an actor, due times relative to `base`.
    static std::vector<SSkillQueued> QueuedOn(const RecordingActor& actor, std::uint32_t base)
    {
        std::vector<SSkillQueued> out;
        for (const SActorQueueRecord& entry : actor.m_msgQueue) {
            SDamageRecord record;
            // The queue slot holds the bytes of a damage record, so they are copied out as one;
            // this needs a damage record no larger than a slot.
            std::memcpy(static_cast<void*>(&record), static_cast<const void*>(&entry), sizeof record);
            out.push_back({ record.msgId, record.damage, record.dueTime - base, record.totalDamage, record.hitEffectId,
                record.hitEffect2 });
        }
        return out;
    }
    // The first due time the attacker's hit frame gives now.
    std::uint32_t FirstDue() const
    {
        // The product is cut to a whole number before 1000 is added, so 432.9 would give 1432. The
        // attacker's fields are read as they are now, so call this after the send that may change
        // them.
        return 1000 + std::uint32_t(std::int32_t(attacker->m_attackMotion * attacker->m_frameDelay * 24.0f));
    }
    std::vector<int> Launched(const CGameObject* owner) const
    {
        std::vector<int> out;
        for (const FakeQenEffect* effect : made) {
            // Effects of different owners share one list, so they are picked by the owner's object
            // id.
            if (effect->OwnerId() == owner->ObjectId()) {
                out.push_back(effect->GetEffectId());
            }
        }
        return out;
    }

    RecordingActor* attacker = nullptr;
    RecordingActor* target = nullptr;
    std::vector<std::pair<std::uint32_t, int>> registry;
};

TEST_F(ActorSkillTest, AttacksQueueTheirHitsAtTheHitFrame)
{
    struct SCase {
        const char* name;
        int type;
        std::int32_t damage;
        std::int32_t damage2;
        std::int32_t hitCount;
        int job;
        std::vector<SSkillQueued> want;
    };
    // Type 8 splits the damage evenly: 300 over 3 hits gives 100 each at 0, 200 and 400, with
    // totals 100, 200 and 300. Job 4010 has its hits at 0, 100 and 100, and its second damage of
    // 50 follows at 350, bringing the total to 350. The single hits carry 1 as their total
    // whatever the damage, and type 0 stays one hit even with a count of 5.
    const SCase cases[] = {
        { "one hit of the whole damage", 0, 500, 0, 5, 0, { { AMSG_HIT_26, 500, 0, 1, -1, 0 } } },
        { "three hits", 8, 300, 0, 3, 0,
            { { AMSG_HIT_111, 100, 0, 100, -1, 0 }, { AMSG_HIT_111, 100, 200, 200, -1, 0 },
                { AMSG_HIT_111, 100, 400, 300, -1, 0 } } },
        { "two-handed", 8, 300, 50, 3, 4010,
            { { AMSG_HIT_111, 100, 0, 100, -1, 0 }, { AMSG_HIT_111, 100, 100, 200, -1, 0 },
                { AMSG_HIT_111, 100, 100, 300, -1, 0 }, { AMSG_HIT_111, 50, 350, 350, -1, 0 } } },
        { "two-handed single", 0, 80, 20, 1, 12, { { AMSG_HIT_26, 80, 0, 1, -1, 0 }, { AMSG_HIT_26, 20, 350, 1, -1, 0 } } },
        { "left hand of a plain job", 0, 80, 20, 1, 7, { { AMSG_HIT_26, 80, 0, 1, -1, 0 } } },
        { "type 11", 11, 30, 0, 1, 0, { { AMSG_HIT_94, 30, 0, 1, -1, 0 } } },
        { "type 13", 13, 30, 0, 1, 0, { { AMSG_HIT_148, 30, 0, 1, 1, 0 } } },
        { "type 4 keeps one hit", 4, 30, 0, 3, 0, { { AMSG_HIT_39, 30, 0, 1, -1, 0 } } },
        { "glowing blade", 0, 30, 0, 1, 4047, { { AMSG_HIT_26, 30, 0, 1, -1, 434 } } },
        { "a count beyond 36 is one hit", 8, 30, 0, 37, 0, { { AMSG_HIT_26, 30, 0, 1, -1, 0 } } },
        { "type 1 only acts", 1, 30, 0, 1, 0, {} },
        { "type 6 does nothing", 6, 30, 0, 1, 0, {} },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        target->m_msgQueue.clear();
        attacker->m_job = c.job;
        SAttackRecord attack;
        attack.actionType = c.type;
        attack.damage = c.damage;
        attack.damage2 = c.damage2;
        attack.hitCount = c.hitCount;
        attack.targetGid = 2;
        attacker->SendMsg(nullptr, AMSG_ACTION, ToArg(&attack), 0, 0, 0);
        EXPECT_EQ(QueuedOn(*target, FirstDue()), c.want);
        EXPECT_EQ(attacker->m_targetGid, 2);
    }
    attacker->SendMsg(nullptr, AMSG_ACTION, 0, 0, 0, 0); // no record: nothing
}

TEST_F(ActorSkillTest, AnAttackOnItselfAndTheCastEffect)
{
    attacker->m_castStarted = 1;
    SAttackRecord attack;
    attack.damage = 10;
    // Gid 1 is the attacker itself: the hit goes into its own queue with -2 as the second effect,
    // and the attacker does not enter action 2.
    attack.targetGid = 1;
    attacker->SendMsg(nullptr, AMSG_ACTION, ToArg(&attack), 0, 0, 0);
    EXPECT_NE(attacker->m_actionKind, 2);
    ASSERT_EQ(attacker->m_msgQueue.size(), 1u);
    EXPECT_EQ(QueuedOn(*attacker, FirstDue())[0].hitEffect2, -2);
    // The cast flag set above launches effect 131 and is cleared by the attack.
    EXPECT_EQ(Launched(attacker), (std::vector<int> { 131 }));
    EXPECT_EQ(made[0]->got[0].message, AMSG_ATTACH_TO_OWNER);
    EXPECT_EQ(attacker->m_castStarted, 0);

    // Without a target nothing is queued, but the attacker still swings.
    attack.targetGid = 99;
    // Gid 99 belongs to no actor. The queue still holds the record of the first attack, so its
    // size stays 1.
    attacker->SendMsg(nullptr, AMSG_ACTION, ToArg(&attack), 0, 0, 0);
    EXPECT_EQ(attacker->m_actionKind, 2);
    EXPECT_EQ(attacker->m_msgQueue.size(), 1u);
}

TEST_F(ActorSkillTest, SkillsOnActorsQueueTheirRecords)
{
    struct SCase {
        const char* name;
        int skill;
        int type;
        std::int32_t level;
        std::int32_t hitCount;
        int simplified;
        std::vector<SSkillQueued> want;
    };
    // Type 8 splits the damage of 90 over the hits: 2 give 45 each and 3 give 30 each, 200 apart,
    // with running totals. Skill 171 and the type 5 rows carry the level as total instead, so
    // level 3 gives 3. With skill 2213 only the third hit, at 400, names effects, and the
    // simplified flag swaps 1416 and 1417 for 1537 and 1538.
    const SCase cases[] = {
        { "level picks the hit effect", 171, 6, 3, 1, 0, { { AMSG_HIT_97, 90, 0, 3, 0, 188 } } },
        { "blue totals", 413, 6, 1, 1, 0, { { AMSG_HIT_129, 90, 0, 90, -1, -1 } } },
        { "late hit", 2219, 6, 1, 1, 0, { { AMSG_HIT_111, 90, 500, 90, -1, -1 } } },
        { "the target turns", 272, 8, 1, 2, 0,
            { { AMSG_HIT_111, 45, 0, 45, 0, 122 }, { AMSG_HIT_111, 45, 200, 90, 0, 122 } } },
        { "alternating effects", 2213, 8, 1, 3, 0,
            { { AMSG_HIT_111, 30, 0, 30, -1, -1 }, { AMSG_HIT_111, 30, 200, 60, -1, -1 },
                { AMSG_HIT_111, 30, 400, 90, 1416, 1417 } } },
        { "alternating effects, simplified", 2213, 8, 1, 3, 1,
            { { AMSG_HIT_111, 30, 0, 30, -1, -1 }, { AMSG_HIT_111, 30, 200, 60, -1, -1 },
                { AMSG_HIT_111, 30, 400, 90, 1537, 1538 } } },
        { "simple hit", 5, 5, 2, 1, 0, { { AMSG_HIT, 90, 0, 2, -1, -1 } } },
        { "no simple hit", 11, 5, 2, 1, 0, { { AMSG_HIT, 90, 0, 2, 0, 1 } } },
        { "type 7 shows nothing", 5, 7, 1, 1, 0, {} },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        target->m_msgQueue.clear();
        g_clientState.m_cmdMinEffect = c.simplified;
        SSkillHitRecord hit;
        hit.skillId = c.skill;
        hit.actionType = c.type;
        hit.damage = 90;
        hit.level = c.level;
        hit.hitCount = c.hitCount;
        hit.targetGid = 2;
        attacker->SendMsg(nullptr, AMSG_SKILL_ON_ACTOR, ToArg(&hit), 0, 0, 0);
        EXPECT_EQ(QueuedOn(*target, FirstDue()), c.want);
    }
}

TEST_F(ActorSkillTest, CasterSpecialsPoseShakeAndGlide)
{
    // Skill 372 poses the caster once per further hit.
    SSkillHitRecord hit;
    hit.skillId = 372;
    hit.actionType = 8;
    hit.damage = 90;
    hit.hitCount = 3;
    hit.targetGid = 2;
    attacker->SendMsg(nullptr, AMSG_SKILL_ON_ACTOR, ToArg(&hit), 0, 0, 0);
    ASSERT_EQ(attacker->m_msgQueue.size(), 2u);
    EXPECT_EQ(QueuedOn(*attacker, 0)[0].msgId, AMSG_ATTACK_POSE);
    const std::vector<int> launched = Launched(attacker);
    EXPECT_NE(std::find(launched.begin(), launched.end(), 512), launched.end());

    // Skill 273: no caster action, the shake, the wave and two caster effects.
    attacker->SetAction(0, 1);
    // The action was put back to 0 above, so a 0 after the send shows that the skill started none.
    // Clearing the list keeps the effects of skill 372 out of the next look.
    made.clear();
    hit.skillId = 273;
    hit.actionType = 6;
    hit.hitCount = 1;
    attacker->SendMsg(nullptr, AMSG_SKILL_ON_ACTOR, ToArg(&hit), 0, 0, 0);
    EXPECT_EQ(attacker->m_actionKind, 0);
    ASSERT_FALSE(m_host.sent.empty());
    EXPECT_EQ(m_host.sent.back().message, GMSG_VIEW_SHAKE);
    EXPECT_EQ(attacker->sounds.back(), "effect\\mon_맹룡과강.wav@0");
    const std::vector<int> caster = Launched(attacker);
    EXPECT_EQ(std::vector<int>(caster.end() - 2, caster.end()), (std::vector<int> { 263, 330 }));

    // Skill 129 sends the bird at the target.
    attacker->SendMsg(nullptr, AMSG_FALCON_ON, 0, 0, 0, 0);
    // The bird has to exist before skill 129 is sent, and being the only sprite it is the one
    // checked below.
    ASSERT_EQ(sprites.size(), 1u);
    hit.skillId = 129;
    attacker->SendMsg(nullptr, AMSG_SKILL_ON_ACTOR, ToArg(&hit), 0, 0, 0);
    EXPECT_EQ(sprites[0]->got.back(), AMSG_ATTACK_ONCE);
}

TEST_F(ActorSkillTest, SkillsOnCellsShowTheirGroundEffects)
{
    struct SCase {
        int skill;
        std::int32_t level;
        int simplified;
        std::vector<int> wantGround;
        std::vector<int> wantRegistry;
    };
    // Skill 478 changes its effect with the level, 498 at 6 and 499 at 10. The simplified flag
    // moves skill 83 from ground effect 92 to registry effect 1163, while skill 89 shows a ground
    // effect, 708, even with the flag set. Skill 9999 must show nothing.
    const SCase cases[] = {
        { 478, 6, 0, { 498 }, {} },
        { 478, 10, 0, { 499 }, {} },
        { 83, 1, 0, { 92 }, {} },
        { 83, 1, 1, {}, { 1163 } },
        { 85, 1, 1, {}, { 1162 } },
        { 92, 1, 1, {}, { 1161 } },
        { 89, 1, 1, { 708 }, {} },
        { 737, 1, 0, { 885, 377, 377 }, {} },
        { 2447, 3, 1, {}, { 1450, 1451 } },
        { 9999, 1, 0, {}, {} },
    };
    for (const SCase& c : cases) {
        // Skill and level in one number: 478 at level 6 reads 47806. The simplified flag is not in
        // it, so both rows of skill 83 read 8301.
        SCOPED_TRACE(c.skill * 100 + c.level);
        m_host.dummies.clear();
        registry.clear();
        g_clientState.m_cmdMinEffect = c.simplified;
        SSkillCellRecord cell;
        cell.skillId = c.skill;
        cell.level = c.level;
        cell.cellX = 52;
        cell.cellY = 48;
        attacker->SendMsg(nullptr, AMSG_SKILL_ON_CELL, ToArg(&cell), 0, 0, 0);
        std::vector<int> ground;
        for (const auto& dummy : m_host.dummies) {
            ground.push_back(dummy.effectId);
            EXPECT_FLOAT_EQ(dummy.at[0], 12.5f);
            EXPECT_EQ(dummy.frames, 10); // no duration table: 0 + 10
        }
        EXPECT_EQ(ground, c.wantGround);
        std::vector<int> regs;
        for (const auto& [owner, effectId] : registry) {
            // The caster must not own these effects: they are created for the ground, with owner
            // 0.
            EXPECT_EQ(owner, 0u);
            regs.push_back(effectId);
        }
        EXPECT_EQ(regs, c.wantRegistry);
        EXPECT_EQ(attacker->m_targetGid, 0);
    }
    EXPECT_EQ(attacker->sounds.front(), "assulter_attack.wav@-150");
    // Skill 83 holds the last frame of action 88 instead of acting.
    SSkillCellRecord cell;
    cell.skillId = 83;
    // The loop may have left another action behind, so it is reset to give the final check for 0 a
    // meaning.
    attacker->SetAction(0, 1);
    attacker->SendMsg(nullptr, AMSG_SKILL_ON_CELL, ToArg(&cell), 0, 0, 0);
    EXPECT_EQ(attacker->m_curAction, 88);
    EXPECT_EQ(attacker->m_actionKind, 0);
}

} // namespace
