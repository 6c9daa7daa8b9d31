/*
 * Sends the skill damage notices 0x0114, 0x0115, 0x01DE and 0x0117 to the game mode and checks
 * both what the source actor is told and what is shown and heard. Recording actors and the
 * fixture's hooks turn calls into text lines in a shared log, and Lines picks out the kinds a test
 * asks for. The log keeps growing until Clear, so a test with several cases clears it between
 * them. Facing, flags and random draws must be set before the packet is delivered, because the
 * handler reads them while it runs.
 */
#include "skillusefixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The expected strings spell these ids as numbers: the source is 2000002 and the target 2000004.
constexpr std::uint32_t kDamageOwn = kActorWorldOwnId;
constexpr std::uint32_t kDamageSource = kActorWorldMemberId;
constexpr std::uint32_t kDamageTarget = kActorWorldStrangerId;
constexpr std::uint32_t kDamageRecorder = 2000010;
constexpr std::uint32_t kDamageSkillObject = 2000011;
constexpr std::uint32_t kDamageNobody = 3999999;

// An actor (or a skill object) that writes out the skill records it is sent.
class CDamageRecordActor final : public CGameActor {
public:
    // The log is held by reference and must outlive the actor, which is handed over to the world.
    CDamageRecordActor(std::vector<std::string>& log, std::uint32_t id)
        : m_log(log)
    {
        m_gid = static_cast<std::int32_t>(id);
    }
    bool OnProcess() override { return true; }
    // The first value carries a pointer to a record. It is turned into text at once and not kept,
    // so the sender may hold the record on its stack. Other messages leave no line, which keeps
    // the log free of unrelated traffic.
    std::intptr_t SendMsg(
        CGameObject*, int message, std::intptr_t v1, std::intptr_t, std::intptr_t, std::intptr_t) override
    {
        std::string line = "record " + std::to_string(m_gid) + " " + std::to_string(message) + ":";
        if (message == AMSG_SKILL_ON_ACTOR) {
            const auto* r = FromArg<const SSkillHitRecord>(v1);
            // This field order is the order of the numbers in the expected lines; changing it
            // means rewriting those strings.
            for (const std::int32_t v : { r->skillId, r->damage, r->actionType, r->targetGid, r->serverTime, r->level,
                     r->hitCount, r->cellX, r->cellY, r->attackSpeed, r->targetMotion }) {
                line += " " + std::to_string(v);
            }
        } else if (message == AMSG_SKILL_ON_CELL) {
            const auto* r = FromArg<const SSkillCellRecord>(v1);
            // The field named unused is written out as well: it receives the last 32-bit value of
            // the ground packet, 9000 in these tests.
            for (const std::int32_t v : { r->skillId, r->unused, r->cellX, r->cellY, r->level }) {
                line += " " + std::to_string(v);
            }
        } else {
            return 0;
        }
        m_log.push_back(line);
        return 0;
    }

private:
    std::vector<std::string>& m_log;
};

class SkillDamageTest : public SkillUseFixture {
protected:
    void SetUp() override
    {
        SkillUseFixture::SetUp();
        // The world exists only after the base set-up. One recorder joins the actors and the other
        // only the skill objects, so a test can tell which of the two lookups found the source.
        mode->World()->AddActor(std::make_unique<CDamageRecordActor>(log, kDamageRecorder));
        mode->World()->AddSkill(std::make_unique<CDamageRecordActor>(log, kDamageSkillObject));
    }
    // The fixed values differ from each other so that a swapped field shows up: 7000 is the server
    // time, 300 the attack speed, 400 the target motion, -2 the hit count and 8 the action.
    static std::vector<std::uint8_t> Damage(
        std::uint16_t skill, std::uint32_t source, std::uint32_t target, std::int16_t damage, std::int16_t level)
    {
        return ByteWriter()
            .U16(0x0114)
            .U16(skill)
            .U32(source)
            .U32(target)
            .U32(7000)
            .U32(300)
            .U32(400)
            .I16(damage)
            .I16(level)
            .I16(-2)
            .U8(8)
            .Data();
    }
    // Same layout as 0x0114 except for a 32-bit damage. The default of 100000 does not fit 16
    // bits, so a handler reading the short form would give a different number and shift the fields
    // behind it.
    static std::vector<std::uint8_t> DamageEx(std::uint16_t skill, std::uint32_t source, std::uint32_t target,
        std::int32_t damage = 100000, std::int16_t level = 5)
    {
        return ByteWriter()
            .U16(0x01DE)
            .U16(skill)
            .U32(source)
            .U32(target)
            .U32(7000)
            .U32(300)
            .U32(400)
            .I32(damage)
            .I16(level)
            .I16(3)
            .U8(9)
            .Data();
    }
    static std::vector<std::uint8_t> Ground(std::uint16_t skill, std::uint32_t source, std::int16_t level)
    {
        return ByteWriter().U16(0x0117).U16(skill).U32(source).I16(level).I16(-5).I16(6).U32(9000).Data();
    }
    // True only if the shout was stamped at the current clock reading. While the clock stands
    // still, an earlier shout keeps this true, so a test expecting silence after one has to set
    // the stamp back first.
    bool Shouted() { return mode->lastSkillShoutTime == clock.Ms32(); }

    CEffect found { 1382 };
};

TEST_F(SkillDamageTest, TheSourceGetsTheRecordOfEachEra)
{
    // Negative damage, level and hit count must arrive with their sign, not as values near 65535.
    // This packet carries no cell, so the record holds -1 -1 there.
    Deliver(Damage(28, kDamageRecorder, kDamageTarget, -1, -3));
    // The two shorts before the damage, -4 and 12, are the cell. Of the three actor records only
    // this one has it filled.
    Deliver(ByteWriter()
                .U16(0x0115)
                .U16(29)
                .U32(kDamageRecorder)
                .U32(kDamageTarget)
                .U32(7000)
                .U32(300)
                .U32(400)
                .I16(-4)
                .I16(12)
                .I16(-20)
                .I16(2)
                .I16(1)
                .U8(13)
                .Data());
    Deliver(DamageEx(30, kDamageRecorder, kDamageTarget));
    Deliver(Ground(31, kDamageRecorder, -1));
    EXPECT_EQ(Lines({ "record" }),
        (std::vector<std::string> { "record 2000010 37: 28 -1 8 2000004 7000 -3 -2 -1 -1 300 400",
            "record 2000010 37: 29 -20 13 2000004 7000 2 1 -4 12 300 400",
            "record 2000010 37: 30 100000 9 2000004 7000 5 3 -1 -1 300 400", "record 2000010 38: 31 9000 -5 6 -1" }));
}

TEST_F(SkillDamageTest, ASourceKnownOnlyAsASkillObjectCountsAsAbsent)
{
    // The record is delivered through a lookup that includes skill objects, while the presentation
    // accepts only actors as source. That is why the line is logged and yet no effect follows.
    Deliver(DamageEx(731, kDamageSkillObject, kDamageTarget));
    EXPECT_EQ(Lines({ "record" }),
        (std::vector<std::string> { "record 2000011 37: 731 100000 9 2000004 7000 5 3 -1 -1 300 400" }));
    // 731 needs its source: nothing of its presentation, but the shout goes without an actor.
    EXPECT_TRUE(Lines({ "create", "wave", "launch" }).empty());
    EXPECT_TRUE(Shouted());
}

TEST_F(SkillDamageTest, DroppedAndSelfAimedNoticesShowNothing)
{
    Deliver(DamageEx(2242, kDamageSource, kDamageOwn));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(actorLog.empty());
    EXPECT_FALSE(Shouted());
    // 662 used on oneself launches nothing.
    Deliver(DamageEx(662, kDamageSource, kDamageSource));
    EXPECT_TRUE(Lines({ "launch" }).empty());
    Deliver(DamageEx(662, kDamageSource, kDamageTarget));
    // The same skill on another target does launch, so the silence above comes from the self-aim
    // and not from the skill.
    EXPECT_EQ(Lines({ "launch" }), (std::vector<std::string> { "launch 2000004 372" }));
}

TEST_F(SkillDamageTest, TheFacingSectorPicksTheSourcesEffect)
{
    // With the flag at 0 the facing changes only the effect on the source, 1382, 1381 or 1380,
    // while the target gets the same pair. With the flag at 1 another set is used, with a single
    // effect on the target.
    const struct {
        float facing;
        int flag;
        std::vector<std::string> creates;
    } cases[] = {
        { 0, 0,
            { "create 2000002 1382 (0,0,0) -> -1", "create 2000004 1378 (0,0,0) -> -1",
                "create 2000004 1379 (0,0,0) -> -1" } },
        { 45, 0,
            { "create 2000002 1381 (0,0,0) -> -1", "create 2000004 1378 (0,0,0) -> -1",
                "create 2000004 1379 (0,0,0) -> -1" } },
        { 90, 0,
            { "create 2000002 1380 (0,0,0) -> -1", "create 2000004 1378 (0,0,0) -> -1",
                "create 2000004 1379 (0,0,0) -> -1" } },
        { 200, 1, { "create 2000002 1524 (0,0,0) -> -1", "create 2000004 1520 (0,0,0) -> -1" } },
    };
    for (const auto& c : cases) {
        Clear();
        g_clientState.m_mapSession.alternateEffect = c.flag;
        Member()->m_dirAngle = c.facing;
        Deliver(DamageEx(731, kDamageSource, kDamageTarget));
        EXPECT_EQ(Lines({ "create" }), c.creates) << c.facing;
        EXPECT_EQ(Lines({ "delay" }).front(), "delay 200");
        EXPECT_EQ(Lines({ "wave" }), (std::vector<std::string> { "wave effect\\폭염룡.wav (0,0,0)" }));
    }
    // A sector effect the source shows already is not made again.
    Clear();
    g_clientState.m_mapSession.alternateEffect = 0;
    // Copies the hooks in force and replaces one, so the others go on writing to the log that is
    // checked below.
    SGameModeHooks hooks = GameModeHooks();
    hooks.findEffect = [this](std::uint32_t owner, int id) -> CEffect* {
        return owner == kDamageSource && id == 1382 ? &found : nullptr;
    };
    SetGameModeHooks(hooks);
    // Facing 0 picks 1382, exactly the effect the hook reports as present. Of the usual three
    // creations the one on the source drops out and the target's two remain.
    Member()->m_dirAngle = 0;
    Deliver(DamageEx(731, kDamageSource, kDamageTarget));
    EXPECT_EQ(Lines({ "create" }).size(), 2u);
}

TEST_F(SkillDamageTest, OnlyMonstersOfTheActorListPlayTheirAct)
{
    CRecordingGameActor* monster = MakeMonster();
    // The notice comes from a monster, so its act is logged under its own id, 2000003, and no
    // shout is stamped.
    Deliver(Damage(28, monster->ServerId(), kDamageTarget, 10, 1));
    EXPECT_EQ(Lines({ "act" }), (std::vector<std::string> { "act 2000003 16 1 1" }));
    EXPECT_FALSE(Shouted());
    Clear();
    // 0x0115 looks the action up but never plays it.
    Deliver(ByteWriter()
                .U16(0x0115)
                .U16(28)
                .U32(monster->ServerId())
                .U32(kDamageTarget)
                .Zeros(12)
                .I16(1)
                .I16(2)
                .I16(10)
                .I16(1)
                .I16(1)
                .U8(0)
                .Data());
    EXPECT_TRUE(Lines({ "act" }).empty());
    // The own character with a monster's job plays none.
    player->m_job = 1002;
    Deliver(Damage(28, kDamageOwn, kDamageTarget, 10, 1));
    EXPECT_TRUE(Lines({ "act" }).empty());
}

TEST_F(SkillDamageTest, TheSecondTableScattersWithTheDraws)
{
    // Steps of 90 degrees (with pi as 3.141592, the last point lies a little off the axis).
    draws = { 1, 3, 2, 0, 0, 9, 1 };
    Deliver(DamageEx(2204, kDamageSource, kDamageTarget));
    // The effects have owner 0 and lie around the point (100,0,200): 8 along x, 5 along z and 14
    // back along x. Which effect lands where depends on the order the draws are used up, so an
    // extra draw in the handler changes these lines.
    EXPECT_EQ(Lines({ "create" }),
        (std::vector<std::string> { "create 0 1445 (108,0,200) -> -1", "create 0 1443 (100,0,205) -> -1",
            "create 0 1444 (86,0,200.000015) -> -1" }));
    Clear();
    // 2261: a and b both 10 give way to a draw; quadrant 3 keeps both signs.
    draws = { 2, 2, 3, 0 };
    // The source id belongs to no actor, yet all ten effects appear: this skill needs only its
    // target.
    Deliver(DamageEx(2261, kDamageNobody, kDamageTarget));
    const std::vector<std::string> creates = Lines({ "create" });
    // Stops the test on a wrong count, since the lines below index as far as element 8.
    ASSERT_EQ(creates.size(), 10u);
    EXPECT_EQ(creates[0], "create 0 1355 (105,0,210) -> -1");
    EXPECT_EQ(creates[1], "create 0 1356 (105,0,210) -> -1");
    EXPECT_EQ(creates[2], "create 0 1355 (100,0,200) -> -1");
    EXPECT_EQ(creates[8], "create 2000004 1355 (0,0,0) -> -1");
    EXPECT_EQ(Lines({ "delay" }).front(), "delay 90");
}

TEST_F(SkillDamageTest, GroundRoundsFollowTheLevelUpToLevelHundred)
{
    // The counts follow two effects per round and level + 2 rounds: 3 gives 10, 13 gives 30, -2
    // gives none. The level is capped at 100, so 32767 gives 2 * 102 = 204, and a far negative
    // level must not turn into a huge count.
    const struct {
        std::int16_t level;
        std::size_t creates;
    } cases[] = { { 3, 10 }, { -2, 0 }, { -1000, 0 }, { 13, 30 }, { 32767, 204 } };
    for (const auto& c : cases) {
        Clear();
        Deliver(Ground(736, kDamageSource, c.level));
        EXPECT_EQ(Lines({ "create" }).size(), c.creates) << c.level;
    }
    Clear();
    Deliver(Ground(736, kDamageSource, 3));
    // Level 3 makes five rounds, but only eight delays are logged: the first pair starts at once
    // and each later pair waits 500 longer than the one before.
    EXPECT_EQ(Lines({ "delay" }),
        (std::vector<std::string> { "delay 500", "delay 500", "delay 1000", "delay 1000", "delay 1500", "delay 1500",
            "delay 2000", "delay 2000" }));
    EXPECT_EQ(Lines({ "create" })[0], "create 0 1288 (0,0,0) -> -1");
    EXPECT_EQ(Lines({ "create" })[1], "create 0 1289 (0,0,0) -> -1");
}

TEST_F(SkillDamageTest, GroundNoticesOfUnknownSourcesAndMonsters)
{
    // An unknown source still shouts and plays the row's sounds and ground effects.
    Deliver(Ground(2446, kDamageNobody, 1));
    EXPECT_TRUE(Shouted());
    // Launch lines are asked for as well, so their absence here is part of the check: without a
    // source there is no actor to launch on.
    EXPECT_EQ(Lines({ "wave", "ground", "launch" }),
        (std::vector<std::string> { "wave effect\\G가시나무덫.wav (0,0,0)", "ground 927 150 (0,0,0)" }));
    // A monster gets only its two rows.
    Clear();
    // The clock has not moved since the shout above, so the old stamp would still count as a new
    // one.
    mode->lastSkillShoutTime = 0;
    CRecordingGameActor* monster = MakeMonster();
    Deliver(Ground(2446, monster->ServerId(), 1));
    Deliver(Ground(712, monster->ServerId(), 1));
    // Skill 2446, which gave a sound and a ground effect for an unknown source, gives a monster
    // neither; the one line comes from 712.
    EXPECT_EQ(Lines({ "wave", "ground", "launch" }), (std::vector<std::string> { "launch 2000003 409" }));
    EXPECT_FALSE(Shouted());
    // 47: one arrow onto the source, then one to each of the eight neighbour cells.
    Clear();
    Deliver(Ground(47, kDamageSource, 1));
    const std::vector<std::string> arrows = Lines({ "arrow" });
    ASSERT_EQ(arrows.size(), 9u);
    // Start and end are the same point because the first arrow falls on the source's own place.
    EXPECT_EQ(arrows[0], "arrow (40,0,60) (40,0,60) 18");
}

} // namespace
