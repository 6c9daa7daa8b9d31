/*
 * Tests how an actor answers damage, death and gauge messages. A test fills an SDamageRecord,
 * passes its address through SendMsg and then reads the actor's fields, the messages its recording
 * double logged, or the effects and digits made for it. Queued records wait in m_msgQueue until
 * DeliverQueuedMessages finds them due on the manual clock, whereas a hit message sent directly is
 * handled at once. Damage numbers are followed one step further, down to the separate digit
 * effects that the class factory supplies. Client state, own units, statuses and hooks are global,
 * so what a test sets there has to be put back.
 */
#include "actordoubles.h"

#include "actor/actorclassfactory.h"
#include "actor/actorfollower.h"
#include "actor/actormsg.h"
#include "actor/actorrandom.h"
#include "actor/actorrecords.h"

#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "state/ownstatuslist.h"
#include "support/ownunits.h"
#include "ui/controls/uirechargegage.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

class ActorHitTest : public ActorWorldFixture {
protected:
    // Sets just the message and the damage. The other fields keep the record's own defaults until
    // a test overrides them, such as attackerGid for a miss or hitEffect2 for a flash.
    static SDamageRecord Hit(int msgId, std::int32_t damage)
    {
        SDamageRecord record;
        record.msgId = msgId;
        record.damage = damage;
        return record;
    }

    static SDamageRecord Queued(const RecordingActor& actor, std::size_t index)
    {
        // Nothing checks the index, so the caller must first make sure that the queue holds more
        // than index entries, as the queueing test does with its ASSERT on the size.
        auto it = actor.m_msgQueue.begin();
        std::advance(it, index);
        SDamageRecord record;
        // The entry's leading bytes are copied into a real record, which gives the tests typed
        // fields without reading the queue's element through a cast pointer. The entry must
        // therefore be at least as large as a record.
        std::memcpy(static_cast<void*>(&record), static_cast<const void*>(&*it), sizeof record);
        return record;
    }

    // The (number, kind) pairs of the damage-number messages the actor sent itself.
    static std::vector<std::pair<std::intptr_t, std::intptr_t>> Numbers(const RecordingActor& actor)
    {
        std::vector<std::pair<std::intptr_t, std::intptr_t>> out;
        // The actor's logs are parallel lists, so one index picks the number and the kind that
        // belong to the same message.
        for (std::size_t i = 0; i < actor.messages.size(); ++i) {
            if (actor.messages[i] == AMSG_DAMAGE_NUMBER) {
                out.emplace_back(actor.values[i], actor.values3[i]);
            }
        }
        return out;
    }

    static bool Got(const RecordingActor& actor, int message)
    {
        return std::find(actor.messages.begin(), actor.messages.end(), message) != actor.messages.end();
    }
};

// The queueing message and the total together decide which message the stored record will deliver.
// A total of 0 keeps the record's own message. With a total of 300, AMSG_HIT_26 becomes
// AMSG_HIT_111 under AMSG_DAMAGE_QUEUE, while AMSG_HIT_148 stays as it is there but turns into
// AMSG_HIT_129 under AMSG_DAMAGE_QUEUE_129.
TEST_F(ActorHitTest, QueueingMessagesSetTheTotalAndTheDeliveredMessage)
{
    struct SCase {
        int queueMsg;
        int recordMsg;
        std::intptr_t total;
        int wantMsg;
        std::int32_t wantTotal;
    };
    // The last total is 2 to the power of 40, too large for the record's 32-bit field. It has to
    // be stored as 2147483647; plain truncation would keep the low 32 bits, which are 0, and lose
    // the total.
    const SCase cases[] = {
        { AMSG_DAMAGE_QUEUE, AMSG_HIT_26, 0, AMSG_HIT_26, 0 },
        { AMSG_DAMAGE_QUEUE, AMSG_HIT_26, 300, AMSG_HIT_111, 300 },
        { AMSG_DAMAGE_QUEUE, AMSG_HIT_148, 300, AMSG_HIT_148, 300 },
        { AMSG_DAMAGE_QUEUE_129, AMSG_HIT_26, 0, AMSG_HIT_26, 0 },
        { AMSG_DAMAGE_QUEUE_129, AMSG_HIT_148, 70, AMSG_HIT_129, 70 },
        { AMSG_DAMAGE_QUEUE_132, AMSG_HIT_26, 70, AMSG_HIT_132, 70 },
        { AMSG_DAMAGE_QUEUE, AMSG_HIT_26, std::intptr_t(1) << 40, AMSG_HIT_111, INT32_MAX }, // clamped
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.queueMsg * 1000 + c.recordMsg);
        auto* actor = AddActor(5);
        SDamageRecord record = Hit(c.recordMsg, 10);
        // The due time and the damage must pass through the queueing unchanged, so both get values
        // that the checks below can recognise.
        record.dueTime = 1234;
        actor->SendMsg(nullptr, c.queueMsg, ToArg(&record), c.total, 0, 0);
        ASSERT_EQ(actor->m_msgQueue.size(), 1u);
        const SDamageRecord got = Queued(*actor, 0);
        EXPECT_EQ(got.msgId, c.wantMsg);
        EXPECT_EQ(got.totalDamage, c.wantTotal);
        EXPECT_EQ(got.damage, 10);
        EXPECT_EQ(got.dueTime, 1234u);
    }
    // A zero argument means that there is no record to read. The total of 5 must not cause an
    // entry to be queued, and a direct hit without a record must not start a highlight.
    auto* actor = AddActor(6);
    actor->SendMsg(nullptr, AMSG_DAMAGE_QUEUE, 0, 5, 0, 0); // no record
    actor->SendMsg(nullptr, AMSG_HIT, 0, 0, 0, 0);
    EXPECT_TRUE(actor->m_msgQueue.empty());
    EXPECT_EQ(actor->m_highlighted, 0);
}

TEST_F(ActorHitTest, HitStepsFlashSoundNumberAndMotion)
{
    struct SCase {
        const char* name;
        int message;
        std::int32_t damage;
        std::int32_t hitEffect2;
        std::uint32_t wantColor;
        std::uint8_t wantHighlighted;
        bool wantSound;
        bool wantMotion;
        std::vector<std::pair<std::intptr_t, std::intptr_t>> wantNumbers;
    };
    // For AMSG_HIT, hitEffect2 picks the flash: 198 gives blue, 184 grey, and -2 sets red but
    // without highlight or sound. Negative damage is a heal, shown as its magnitude with kind 114,
    // so -70 appears as 70; -29999 is an exception that keeps its sign and kind 14. INT32_MIN has
    // no positive counterpart in 32 bits, hence the expected 2147483647.
    const SCase cases[] = {
        { "96 blue flash", AMSG_HIT, 40, 198, 0xFF042BA4, 1, true, true, { { 40, 14 } } },
        { "96 grey flash", AMSG_HIT, 40, 184, 0xFF505050, 1, true, true, { { 40, 14 } } },
        { "97 red flash, no motion", AMSG_HIT_97, 40, -1, 0xFFFF0000, 1, true, false, { { 40, 14 } } },
        { "no flash, no sound", AMSG_HIT, 40, -2, 0xFFFF0000, 0, false, true, { { 40, 14 } } },
        { "26 keeps the colour", AMSG_HIT_26, 40, 198, 0x12345678, 1, true, true, { { 40, 14 } } },
        { "94 forces a miss", AMSG_HIT_94, 5, -1, 0x12345678, 0, false, false, {} },
        { "-29999 is not negated", AMSG_HIT_26, -29999, -1, 0x12345678, 1, true, true, { { -29999, 14 } } },
        { "heal", AMSG_HIT_26, -70, -1, 0x12345678, 1, true, false, { { 70, 114 } } },
        { "heal of INT32_MIN", AMSG_HIT_26, INT32_MIN, -1, 0x12345678, 1, true, false, { { INT32_MAX, 114 } } },
        { "111 on a monster", AMSG_HIT_111, 40, -1, 0x12345678, 1, true, true, { { 40, 21 }, { 90, 22 } } },
        { "148 on a monster", AMSG_HIT_148, 40, -1, 0x12345678, 1, true, true, { { 40, 16 }, { 90, 22 } } },
        { "93", AMSG_HIT_93, 40, -1, 0x12345678, 1, true, true, { { 40, 16 } } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* actor = AddActor(7);
        actor->m_job = 1002; // a monster
        // No flash in the table uses this colour, so a row that expects 0x12345678 proves that the
        // hit left the highlight colour alone.
        actor->m_highlightColor = 0x12345678;
        SDamageRecord record = Hit(c.message, c.damage);
        record.hitEffect2 = c.hitEffect2;
        // Every row carries a total of 90, yet it appears as a second number, of kind 22, just for
        // AMSG_HIT_111 and AMSG_HIT_148.
        record.totalDamage = 90;
        actor->SendMsg(nullptr, c.message, ToArg(&record), 0, 0, 0);
        EXPECT_EQ(actor->m_highlightColor, c.wantColor);
        EXPECT_EQ(actor->m_highlighted, c.wantHighlighted);
        EXPECT_EQ(!actor->sounds.empty(), c.wantSound);
        // Action 4 is the hurt motion. The heals, AMSG_HIT_97 and the forced miss must not start
        // it.
        EXPECT_EQ(actor->m_actionKind == 4, c.wantMotion);
        EXPECT_EQ(Numbers(*actor), c.wantNumbers);
        // AMSG_HIT_94 counts as a miss even though its record holds a damage of 5: mark 13 takes
        // the place of the number, the sound and the highlight.
        EXPECT_EQ(Got(*actor, AMSG_MARK_13), c.message == AMSG_HIT_94);
        EXPECT_EQ(Got(*actor, AMSG_MARK_12), c.message == AMSG_HIT_148 || c.message == AMSG_HIT_93);
        // Each row reuses id 7, so the actor has to leave the world before the next one is added.
        m_world->RemoveObject(actor);
    }
}

// A hit with a damage of 0 is a miss. Its mark goes to the attacker, found through attackerGid,
// and not to the target, which shows neither number nor highlight. The colour travels as the first
// value of the mark message.
TEST_F(ActorHitTest, AMissMarksTheAttackerByItsJob)
{
    auto* player = AddActor(20);
    player->m_job = 1; // player-like: red mark
    auto* monster = AddActor(21);
    monster->m_job = 1002; // white mark
    for (auto* attacker : { player, monster }) {
        auto* target = AddActor(30);
        SDamageRecord record = Hit(AMSG_HIT_26, 0);
        record.attackerGid = attacker->m_gid;
        target->SendMsg(nullptr, AMSG_HIT_26, ToArg(&record), 0, 0, 0);
        ASSERT_EQ(attacker->messages.back(), AMSG_MISS_MARK);
        // The value is cut to 32 bits before the comparison, so it makes no difference whether the
        // colour was sign-extended on its way through intptr_t.
        EXPECT_EQ(std::uint32_t(attacker->values.back()), attacker == player ? 0xFFFF0000 : 0xFFFFFFFF);
        EXPECT_EQ(target->m_highlighted, 0);
        EXPECT_TRUE(Numbers(*target).empty());
        m_world->RemoveObject(target);
    }

    // The own character under status 104 shows effect 336 instead of a white mark.
    g_clientState.m_accountId = 31;
    g_ownStatusList.Add(104, 0, 1000, 1000, 0);
    auto* own = AddActor(31);
    // The loop above left a mark message in the monster's log, which would make the emptiness
    // check below fail.
    monster->messages.clear();
    SDamageRecord record = Hit(AMSG_HIT_26, 0);
    record.attackerGid = monster->m_gid;
    own->SendMsg(nullptr, AMSG_HIT_26, ToArg(&record), 0, 0, 0);
    EXPECT_TRUE(monster->messages.empty());
    EXPECT_TRUE(Got(*own, AMSG_EFFECT_336));
    g_ownStatusList.Clear();
    g_clientState.m_accountId = 0;
}

// An id that the registry hook accepts goes to createEffect with the actor as owner, and an
// ordinary id that it refuses becomes a scripted effect, collected in made. Two ids behave
// differently: 122 turns the actor, and 1567 reaches createEffect without an owner although the
// hook does not accept it.
TEST_F(ActorHitTest, HitEffectsGoToTheRegistryOrTheScriptedEffects)
{
    std::vector<std::pair<std::uint32_t, int>> registry;
    SActorEffectHooks hooks = ActorEffectHooks();
    hooks.isRegisteredEffect = [](int id) { return id == 500; };
    hooks.createEffect = [&](std::uint32_t owner, int id, const std::array<float, 3>&, bool) -> CEffect* {
        registry.emplace_back(owner, id);
        // Null stands for a registry that made nothing. The hit must still run on and apply the
        // turn asked for by hitEffect2.
        return nullptr;
    };
    SetActorEffectHooks(hooks);
    auto* actor = AddActor(8);
    actor->m_dirAngle = 300;
    SDamageRecord record = Hit(AMSG_HIT_26, 10);
    record.hitEffectId = 500;
    record.hitEffect2 = 122; // turns instead
    actor->SendMsg(nullptr, AMSG_HIT_26, ToArg(&record), 0, 0, 0);
    EXPECT_EQ(registry, (std::vector<std::pair<std::uint32_t, int>> { { 8u, 500 } }));
    EXPECT_TRUE(made.empty());
    // From 300 to 30 is a turn of 90 degrees with the angle kept below 360: 300 + 90 = 390, and
    // 390 - 360 = 30.
    EXPECT_FLOAT_EQ(actor->m_dirAngle, 30);

    // Neither 77 nor 90 is registered, so both become scripted effects, the one from hitEffectId
    // first. That first effect is also sent message 44 with a value of 1.
    record.hitEffectId = 77;
    record.hitEffect2 = 90;
    actor->SendMsg(nullptr, AMSG_HIT_26, ToArg(&record), 0, 0, 0);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->GetEffectId(), 77);
    EXPECT_EQ(made[0]->got.front().message, 44);
    EXPECT_EQ(made[0]->got.front().value1, 1);

    // The scattered spark has no owner and a random turn.
    std::vector<float> turns;
    hooks.createEffect = [&](std::uint32_t owner, int id, const std::array<float, 3>&, bool) -> CEffect* {
        registry.emplace_back(owner, id);
        // The address is just a token, which the rotation hook below ignores; nothing may read an
        // effect through it.
        return reinterpret_cast<CEffect*>(&registry); // any non-null effect
    };
    hooks.setRotation = [&](CEffect*, float degrees) { turns.push_back(degrees); };
    SetActorEffectHooks(hooks);
    registry.clear();
    record.hitEffectId = 1567;
    record.hitEffect2 = -1;
    // A fixed seed makes the twenty draws repeatable, so the last check, which needs at least two
    // different turns, comes out the same on each run.
    SeedActorRandom(3);
    for (int i = 0; i < 20; ++i) {
        actor->SendMsg(nullptr, AMSG_HIT_26, ToArg(&record), 0, 0, 0);
    }
    ASSERT_EQ(registry.size(), 20u);
    EXPECT_EQ(registry[0], (std::pair<std::uint32_t, int> { 0u, 1567 })); // no owner
    ASSERT_EQ(turns.size(), 20u);
    // The turns are whole degrees from 0 to 359; 360 is left out because it would be the same
    // direction as 0.
    EXPECT_TRUE(std::all_of(turns.begin(), turns.end(), [](float d) { return d >= 0 && d < 360 && d == std::floor(d); }));
    EXPECT_NE(*std::min_element(turns.begin(), turns.end()), *std::max_element(turns.begin(), turns.end()));
}

TEST_F(ActorHitTest, TheHurtMotionScalesTheHurtActionsOwnDelay)
{
    // The actors' action file gives the hurt action no delay: it plays at 4 ticks a frame.
    struct SCase {
        const char* name;
        int job;
        float motionFactor;
        float wantDelay;
        float wantLoops;
    };
    // With a factor of 0.5 the player gets 4 * 0.5 = 2 ticks a frame, while the monster gets 0.5
    // directly. A factor of 3 does not stretch the delay, which stays at 4, but plays the motion
    // three times.
    const SCase cases[] = {
        { "player: a share of the hurt action's delay", 1, 0.5f, 2.0f, 1.0f },
        { "monster: the factor itself", 1002, 0.5f, 0.5f, 1.0f },
        { "above 1: passes of the motion", 1, 3.0f, 4.0f, 3.0f },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* actor = AddActor(12);
        actor->m_job = c.job;
        // If the running walk were wrongly taken as the base, the first row would give 10 * 0.5 =
        // 5 instead of 2.
        actor->m_frameDelay = 10.0f; // the walk it was in
        SDamageRecord record = Hit(AMSG_HIT_26, 10);
        record.motionFactor = c.motionFactor;
        actor->SendMsg(nullptr, AMSG_HIT_26, ToArg(&record), 0, 0, 0);
        ASSERT_EQ(actor->m_actionKind, 4);
        EXPECT_FLOAT_EQ(actor->m_frameDelay, c.wantDelay);
        EXPECT_FLOAT_EQ(actor->m_onceLoops, c.wantLoops);
        m_world->RemoveObject(actor);
    }
}

// Effects 216 and 217 are aimed, so the actor looks up the attacker through attackerGid and hands
// its position to the new effect. The target entry carries no actor ids, just the point itself.
TEST_F(ActorHitTest, AnAimedHitEffectIsToldTheAttackersPosition)
{
    auto* attacker = AddActor(13);
    attacker->m_pos = { 30, -4, 70 };
    auto* target = AddActor(14);
    for (const int effectId : { 216, 217 }) {
        // The list collects across both passes, so it is emptied here for the size check to count
        // this pass alone.
        made.clear();
        SDamageRecord record = Hit(AMSG_HIT_26, 10);
        record.attackerGid = attacker->m_gid;
        record.hitEffect2 = effectId;
        target->SendMsg(nullptr, AMSG_HIT_26, ToArg(&record), 0, 0, 0);
        ASSERT_EQ(made.size(), 1u);
        ASSERT_EQ(made[0]->targets.size(), 1u);
        EXPECT_EQ(made[0]->targets[0].v, attacker->m_pos);
        EXPECT_EQ(made[0]->targets[0].aid, (std::array<std::uint32_t, 3> {}));
    }
}

// A monster's death is held back by m_deathPending while hits are queued. They are due at 1000,
// 1100 and 1200, and the clock starts at 1000. The first two deliveries release one hit each and
// show the hurt action 4; the third, at 1200, empties the queue and goes on to the death action 3
// in the same call.
TEST_F(ActorHitTest, DeathWaitsForTheQueuedHitsOfAMonster)
{
    auto* monster = AddActor(9);
    monster->m_job = 1002;
    for (int i = 0; i < 3; ++i) {
        SDamageRecord record = Hit(AMSG_HIT_26, 10);
        record.dueTime = 1000 + 100 * std::uint32_t(i);
        monster->SendMsg(nullptr, AMSG_DAMAGE_QUEUE, ToArg(&record), 0, 0, 0);
    }
    monster->SendMsg(nullptr, AMSG_DIE, 0, 0, 0, 0);
    EXPECT_EQ(monster->m_deathPending, 1);
    for (int i = 0; i < 2; ++i) {
        monster->DeliverQueuedMessages();
        EXPECT_EQ(monster->m_actionKind, 4);
        // The clock lands exactly on the next due time, so this also checks that a hit is due when
        // the two are equal and not one tick later.
        m_clock.AdvanceMs(100);
    }
    monster->DeliverQueuedMessages();
    EXPECT_EQ(monster->m_actionKind, 3);
    EXPECT_TRUE(monster->m_msgQueue.empty());

    // Without queued hits, and for player characters at once.
    auto* player = AddActor(10);
    player->m_job = 1;
    SDamageRecord record = Hit(AMSG_HIT_26, 10);
    // The due time lies far ahead of the clock, so the hit is still queued when the death message
    // arrives, and a player must not wait for it.
    record.dueTime = 99999;
    player->SendMsg(nullptr, AMSG_DAMAGE_QUEUE, ToArg(&record), 0, 0, 0);
    player->SendMsg(nullptr, AMSG_DIE, 0, 0, 0, 0);
    EXPECT_EQ(player->m_actionKind, 3);
    EXPECT_EQ(player->m_deathPending, 0);
}

// The actor recognises own units by the ids registered below. Both deaths clear their flag in the
// client state, but just the homunculus takes the death action 3; the mercenary stays in action 0.
TEST_F(ActorHitTest, TheOwnHomunculusDiesAndTheOwnMercenaryOnlyLeavesItsWindows)
{
    auto* homunculus = AddActor(60);
    auto* mercenary = AddActor(61);
    SetOwnUnit(1, 60);
    SetOwnUnit(2, 61);
    // Both flags start out true, so that finding them false later shows that the death messages
    // cleared them.
    g_clientState.m_hasHomun = true;
    g_clientState.m_hasMerc = true;
    homunculus->SendMsg(nullptr, AMSG_DIE, 0, 0, 0, 0);
    mercenary->SendMsg(nullptr, AMSG_DIE, 0, 0, 0, 0);
    SetOwnUnits(-1, -1, -1, -1);
    EXPECT_FALSE(g_clientState.m_hasHomun);
    EXPECT_FALSE(g_clientState.m_hasMerc);
    EXPECT_EQ(homunculus->m_actionKind, 3);
    EXPECT_EQ(mercenary->m_actionKind, 0);
}

// One actor gets these messages in turn, and the resurrection needs the death before it, so the
// order of the steps matters.
TEST_F(ActorHitTest, ResurrectVanishTargetAndAttackPose)
{
    auto* actor = AddActor(11);
    actor->SendMsg(nullptr, AMSG_DIE_NOW, 0, 0, 0, 0);
    EXPECT_EQ(actor->m_actionKind, 3);
    // Set by hand so that the resurrection has something to undo, besides bringing the action back
    // from 3 to 0.
    actor->m_lyingFlat = 1;
    actor->SendMsg(nullptr, AMSG_RESURRECT, 0, 0, 0, 0);
    EXPECT_EQ(actor->m_actionKind, 0);
    EXPECT_EQ(actor->m_lyingFlat, 0);
    EXPECT_EQ(actor->m_pickable, 1);
    EXPECT_EQ(m_host.itemUseClears, 1);

    actor->SendMsg(nullptr, AMSG_SET_TARGET, 77, 0, 0, 0);
    EXPECT_EQ(actor->m_targetGid, 77);

    actor->SendMsg(nullptr, AMSG_ATTACK_POSE, 0, 0, 0, 0);
    EXPECT_EQ(actor->m_actionKind, 2);
    EXPECT_EQ(actor->m_curMotion, 4);
    EXPECT_FLOAT_EQ(actor->m_frameDelay, 1.0f);

    m_clock.SetMs(0xFFFFFFFFu - 509); // now + 510 wraps to 0
    actor->m_shadowVisible = 1;
    actor->SendMsg(nullptr, AMSG_VANISH, 0, 0, 0, 0);
    // The id becomes -1 and the shadow goes at once, while the actor itself remains with a time to
    // vanish at.
    EXPECT_EQ(actor->m_gid, -1);
    EXPECT_EQ(actor->m_shadowVisible, 0);
    // The clock stands at 4294966786, and adding 510 gives 4294967296, which is 0 in 32 bits. The
    // stored time is 1 instead, so it stays nonzero even when the sum wraps.
    EXPECT_EQ(actor->m_vanishTime, 1u);
}

} // namespace

namespace {

// The account id and the progress flag are global. Resetting them in TearDown covers a test that a
// failed ASSERT ended early.
class ActorBarTest : public ActorWorldFixture {
protected:
    void TearDown() override
    {
        g_clientState.m_own.m_progressBarFlag = 0;
        g_clientState.m_accountId = 0;
        ActorWorldFixture::TearDown();
    }
};

// Slot 2 of m_overheadWnd keeps the gauge's window serial, with 0 for no gauge. A second cast
// message keeps the window but restarts its times: at clock 1100 a duration of 800 runs from 1100
// to 1900.
TEST_F(ActorBarTest, TheCastGaugeIsMadeOnceAndItsRemovalClearsTheProgressAnswer)
{
    g_clientState.m_accountId = 40;
    auto* own = AddActor(40);
    own->SendMsg(nullptr, AMSG_CAST_BAR, 500, 0, 0, 0);
    const std::uint32_t serial = own->m_overheadWnd[2];
    ASSERT_NE(serial, 0u);
    EXPECT_NE(dynamic_cast<UIRechargeGage*>(g_WindowMgr->FindWindowBySerial(serial)), nullptr);
    m_clock.AdvanceMs(100);
    own->SendMsg(nullptr, AMSG_CAST_BAR, 800, 0, 0, 0);
    EXPECT_EQ(own->m_overheadWnd[2], serial); // the same gauge, new times
    EXPECT_EQ(own->m_barStartTime, 1100u);
    EXPECT_EQ(own->m_barEndTime, 1900u);

    g_clientState.m_own.m_progressBarFlag = 1;
    own->SendMsg(nullptr, AMSG_CAST_BAR_OFF, 0, 0, 0, 0);
    EXPECT_EQ(own->m_overheadWnd[2], 0u);
    EXPECT_EQ(g_clientState.m_own.m_progressBarFlag, 0); // cleared although nothing is connected

    // Id 41 is not the account id, so removing this actor's gauge must leave the flag set.
    auto* other = AddActor(41);
    g_clientState.m_own.m_progressBarFlag = 1;
    other->SendMsg(nullptr, AMSG_CAST_BAR_OFF, 0, 0, 0, 0);
    EXPECT_EQ(g_clientState.m_own.m_progressBarFlag, 1); // only the own character's gauge answers
}

// The first value is the current amount and the second the maximum. A new amount updates the gauge
// in place, a third value of 1 replaces it with one under another serial, and an amount of -1
// removes it, after which the getter reports -1 too.
TEST_F(ActorBarTest, MonsterHitPointBarIsSetRebuiltAndRemoved)
{
    auto* monster = AddActor(50);
    monster->SendMsg(nullptr, AMSG_MONSTER_HP_BAR, 30, 100, 0, 0);
    const std::uint32_t first = monster->m_hpGage;
    ASSERT_NE(first, 0u);
    EXPECT_EQ(monster->GetHpGageValue(), 30);
    EXPECT_EQ(monster->GetHpGageMax(), 100);
    monster->SendMsg(nullptr, AMSG_MONSTER_HP_BAR, 20, 100, 0, 0);
    EXPECT_EQ(monster->m_hpGage, first);
    EXPECT_EQ(monster->GetHpGageValue(), 20);
    monster->SendMsg(nullptr, AMSG_MONSTER_HP_BAR, 10, 100, 1, 0);
    EXPECT_NE(monster->m_hpGage, first); // rebuilt
    EXPECT_EQ(monster->GetHpGageValue(), 10);
    monster->SendMsg(nullptr, AMSG_MONSTER_HP_BAR, -1, 100, 0, 0);
    EXPECT_EQ(monster->m_hpGage, 0u);
    EXPECT_EQ(monster->GetHpGageValue(), -1);
}

TEST_F(ActorBarTest, TheHitPointBarShowsOnlyUnderItsOptionsAndEmptiesForTheDead)
{
    auto* monster = AddActor(50);
    monster->UpdateHpGage(); // no bar: nothing to do
    monster->SendMsg(nullptr, AMSG_MONSTER_HP_BAR, 30, 100, 0, 0);
    UIWindow* bar = g_WindowMgr->FindWindowBySerial(monster->m_hpGage);
    ASSERT_NE(bar, nullptr);
    struct SCase {
        int monsterHp;
        std::int32_t option;
        int shown;
    };
    // Visibility is decided again on each update. The bar needs the client switch on and none of
    // the option bits 1, 2 and 6 set; bit 3 does not hide it.
    for (const SCase& c : { SCase { 1, 0, 1 }, SCase { 0, 0, 0 }, SCase { 1, 1 << 1, 0 }, SCase { 1, 1 << 2, 0 },
             SCase { 1, 1 << 6, 0 }, SCase { 1, 1 << 3, 1 } }) {
        g_clientState.m_cmdMonsterHp = c.monsterHp;
        monster->m_option = c.option;
        monster->UpdateHpGage();
        EXPECT_EQ(bar->IsShown(), c.shown) << c.monsterHp << " " << c.option;
    }
    monster->m_option = 0;
    monster->m_screenX = 200;
    monster->m_screenY = 150;
    monster->m_screenScale = 2;
    monster->UpdateHpGage();
    // The bar is centred on the screen x and dropped below the screen y by 12 scaled units times
    // the actor's scale. If those units came to 12 pixels, y would be 150 + 2 * 12 = 174.
    EXPECT_EQ(bar->GetX(), 200 - bar->GetWidth() / 2);
    EXPECT_EQ(bar->GetY(), 150 + 2 * g_WindowMgr->ScaleToScreenHeight(12));
    EXPECT_EQ(monster->GetHpGageValue(), 30);

    // Action 3 is the death action: the value falls to 0 while the maximum stays at 100, so the
    // bar reads as empty instead of being removed.
    monster->m_actionKind = 3;
    monster->UpdateHpGage();
    EXPECT_EQ(monster->GetHpGageValue(), 0);
    EXPECT_EQ(monster->GetHpGageMax(), 100);
    // The TearDown of ActorBarTest does not touch this switch, so the test puts it back itself.
    g_clientState.m_cmdMonsterHp = 0;
}

} // namespace

namespace {

// A message effect that records its kind and digit and follows the actor that made it.
class HitDigitEffect : public CRenderObject, public IActorFollower {
public:
    bool OnProcess() override { return true; }
    std::intptr_t SendMsg(CGameObject*, int message, std::intptr_t, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t) override
    {
        // The kind arrives as the second value of one message, the digit and its offset as the
        // second and third values of another. A detach is logged by object id, since an id can
        // still be compared after the object has gone.
        if (message == AMSG_EFFECT_OWNER) {
            kind = int(value2);
        } else if (message == AMSG_EFFECT_OBJ_64) {
            digit = int(value2);
            offset = int(value3);
        } else if (message == AMSG_EFFECTS_DETACH_ALL && detachLog) {
            detachLog->push_back(ObjectId());
        }
        return 0;
    }
    void SetShown(bool) override { }
    int MsgEffectKind() const override { return kind; }
    void SetSpriteValue(std::uint8_t) override { }
    void SetSignExtra(std::intptr_t) override { }
    int kind = 0;
    // Marks an effect that was made but has not been sent a digit; real digits and symbols run
    // from 0 to 11 in these tests.
    int digit = -1;
    int offset = 0;
    std::vector<std::uint64_t>* detachLog = nullptr; // outlives the effect
};

// Hands the actors HitDigitEffect objects and notes them in order of creation. Ownership leaves
// with the returned unique_ptr, so a pointer in digits may be read only while its new owner keeps
// the effect.
class ActorDigitTest : public ActorWorldFixture {
protected:
    void SetUp() override
    {
        ActorWorldFixture::SetUp();
        SActorClassFactory factory;
        factory.newMsgEffect = [this] {
            auto digit = std::make_unique<HitDigitEffect>();
            digit->detachLog = &detached;
            digits.push_back(digit.get());
            return digit;
        };
        SetActorClassFactory(std::move(factory));
    }
    void TearDown() override
    {
        // The factory captures this fixture, so it is replaced before the fixture goes. Effects
        // that end during the base TearDown can still write to detached, because members outlive
        // TearDown.
        SetActorClassFactory({});
        g_clientState.m_bExtendDamage = 0;
        ActorWorldFixture::TearDown();
    }
    std::vector<int> Shown() const
    {
        std::vector<int> out;
        for (const HitDigitEffect* d : digits) {
            out.push_back(d->digit);
        }
        return out;
    }
    std::vector<HitDigitEffect*> digits;
    std::vector<std::uint64_t> detached;
};

// Without the extended setting a number is capped at 999999. With it, 1234567 loses three digits
// and shows symbol 10 before 4, 3, 2, 1, while 123456789 loses six and shows symbol 11 before 3,
// 2, 1. INT64_MAX also loses six, leaving 9223372036854, which proves that the number is not cut
// to 32 bits. -5 shows as 0, and -29999 makes no digit.
TEST_F(ActorDigitTest, DigitsLeastSignificantFirstWithTheExtendedSymbols)
{
    struct SCase {
        int extend;
        std::int64_t number;
        std::vector<int> want;
    };
    const SCase cases[] = {
        { 0, 1234567, { 9, 9, 9, 9, 9, 9 } },
        { 1, 1234567, { 10, 4, 3, 2, 1 } },
        { 1, 123456789, { 11, 3, 2, 1 } },
        { 0, -5, { 0 } },
        { 0, -29999, {} },
        { 1, INT64_MAX, { 11, 4, 5, 8, 6, 3, 0, 2, 7, 3, 3, 2, 2, 9 } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.number);
        g_clientState.m_bExtendDamage = c.extend;
        digits.clear();
        auto* actor = AddActor(3);
        actor->SendMsg(nullptr, AMSG_DAMAGE_NUMBER, std::intptr_t(c.number), std::intptr_t(0xFFFFFFFF), 14, 0);
        EXPECT_EQ(Shown(), c.want);
        EXPECT_EQ(actor->m_followers.size(), c.want.size());
        const int n = int(digits.size());
        for (int i = 0; i < n; ++i) {
            // Digits are 8 apart and centred on 0, the least significant having the largest
            // offset: two digits get 4 and -4, and a single one gets 0.
            EXPECT_EQ(digits[std::size_t(i)]->offset, (n - 2 * i) * 4 - 4);
            EXPECT_EQ(digits[std::size_t(i)]->m_tint, 0xFFFFFFFFu);
        }
    }
}

// While the hook reports property 19, the number makes no digit at all. Once the hooks are reset,
// the same actor shows both digits of 42, so nothing of the suppression stays behind.
TEST_F(ActorDigitTest, MapsThatHideNumbersShowNone)
{
    SClientStateHooks hooks;
    hooks.worldFlag = [](int property) { return property == 19; };
    SetClientStateHooks(hooks);
    auto* actor = AddActor(3);
    actor->SendMsg(nullptr, AMSG_DAMAGE_NUMBER, 42, std::intptr_t(0xFFFFFFFF), 14, 0);
    SetClientStateHooks({});
    EXPECT_TRUE(digits.empty());
    actor->SendMsg(nullptr, AMSG_DAMAGE_NUMBER, 42, std::intptr_t(0xFFFFFFFF), 14, 0);
    EXPECT_EQ(digits.size(), 2u);
}

TEST_F(ActorDigitTest, TheOwnCharacterUnderStatus34ShowsARandomNumber)
{
    g_clientState.m_accountId = 12;
    g_ownStatusList.Add(34, 0, 1000, 1000, 0);
    SeedActorRandom(7);
    auto* own = AddActor(12);
    own->SendMsg(nullptr, AMSG_DAMAGE_NUMBER, 3, std::intptr_t(0xFFFFFFFF), 14, 0);
    g_ownStatusList.Clear();
    g_clientState.m_accountId = 0;
    // The true number, 3, would take one digit. The random one lies between 10000 and 32000, so it
    // takes five.
    ASSERT_EQ(digits.size(), 5u);
    int shown = 0;
    // Digits are made least significant first, so walking the list backwards rebuilds the number:
    // 4, 3, 2, 1, 1 gives 11234.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        shown = shown * 10 + (*it)->digit;
    }
    EXPECT_GE(shown, 10000);
    EXPECT_LE(shown, 32000);
}

// Digits of kind 22 show the running total, and a new total first takes the old ones out of the
// world. Digits of kind 21 belong to single hits and stay, so the two hits leave both 7s and just
// the newer total.
TEST_F(ActorDigitTest, ANewTotalReplacesThePreviousTotal)
{
    auto* monster = AddActor(4);
    monster->m_job = 1002;
    SDamageRecord record;
    record.msgId = AMSG_HIT_111;
    record.damage = 7;
    record.totalDamage = 15;
    monster->SendMsg(nullptr, AMSG_HIT_111, ToArg(&record), 0, 0, 0);
    ASSERT_EQ(digits.size(), 3u); // 7 (kind 21), then 5 and 1 (kind 22)
    EXPECT_EQ(digits[0]->kind, 21);
    EXPECT_EQ(digits[1]->kind, 22);
    EXPECT_FLOAT_EQ(digits[1]->m_scale, 0.5f);
    // The ids are saved now because the next hit removes these effects, after which digits[1] and
    // digits[2] must not be read.
    const std::vector<std::uint64_t> oldTotal { digits[1]->ObjectId(), digits[2]->ObjectId() };
    // A mark slot is pointed at an old digit to check that the removal clears slots as well as
    // followers.
    monster->m_marks[3] = oldTotal[0];

    record.totalDamage = 22;
    monster->SendMsg(nullptr, AMSG_HIT_111, ToArg(&record), 0, 0, 0);
    EXPECT_EQ(detached, oldTotal);
    for (const std::uint64_t id : oldTotal) {
        EXPECT_EQ(m_world->FindObject(id), nullptr);
    }
    EXPECT_EQ(monster->m_marks[3], 0u);
    EXPECT_EQ(monster->m_followers.size(), 4u); // 7, 7, 2, 2
    for (const std::uint64_t id : monster->m_followers) {
        EXPECT_NE(m_world->FindObject(id), nullptr);
    }

    // The flag tints the number 0xFF1E90FF. AMSG_HIT_26 shows the damage of 7 alone, hence one
    // digit, although the record still holds a total of 22.
    record.blueNumber = 1;
    digits.clear();
    monster->SendMsg(nullptr, AMSG_HIT_26, ToArg(&record), 0, 0, 0);
    ASSERT_EQ(digits.size(), 1u);
    EXPECT_EQ(digits[0]->m_tint, 0xFF1E90FFu);
}

} // namespace
