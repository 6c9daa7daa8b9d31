/*
 * Turns attack and skill messages into motions, effects, sounds and timed damage records for one
 * actor. OnPresentationMessage unpacks the record behind a message and hands it to the attack,
 * skill-on-actor or skill-on-cell handler. The first two look up the target, work out when the
 * first hit is due, and send every hit to the target as an SDamageRecord, so a hit can take effect
 * later than the message that caused it. The cell handler queues no damage; it turns the caster
 * and places effects on the ground. All three set the actor's motion even when parts of the scene,
 * such as the target or the host, are absent.
 */
#include "actor/gameactor.h"

#include "actor/actoreffecthooks.h"
#include "actor/actorhost.h"
#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/actorskilltables.h"
#include "actor/actorviewof.h"
#include "actor/qeneffectbase.h"

#include "3dlib/actres.h"
#include "platform/clock.h"
#include "resource/floattoint.h"
#include "state/actorview.h"
#include "state/clientstate.h"
#include "state/skillfxlink.h"
#include "world/world.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Milliseconds between successive hits of one action. A two-handed attack uses half of it, and
// skill 56 replaces it with 280.
constexpr int kHitIntervalMs = 200;
// Sent to a freshly launched effect with the number of hits as its value.
constexpr int kEffectCountMsg = 44;
// Sent to a companion or cart with the address of three floats, the point to go to. The floats are
// locals of the sender, so the address is good only during the call.
constexpr int kGlideMsg = 29;

bool OneOf(int value, std::initializer_list<int> list)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Skills whose simple hit (action types 5 and 14) still gets the full presentation.
bool HasNoHitPresentation(int skill)
{
    return OneOf(skill,
        { 11, 47, 273, 413, 732, 2258, 2284, 2307, 2328, 2329, 2332, 2337, 2476, 2576, 3006, 3007, 5026, 5046 });
}

// For these skills the attack speed in the hit record is ignored and the actor keeps the one it
// already has.
bool KeepsAttackSpeed(int skill)
{
    return OneOf(skill, { 490, 2256, 2257, 3009 });
}

// The table motion is not started for these skills. All of them except 143 and 2579 get their
// motion from PlayCasterSpecial instead, and a SetAction before it would start a different motion
// first.
bool SkipsCasterAction(int skill)
{
    return OneOf(skill, { 143, 263, 271, 272, 273, 371, 2326, 2328, 2329, 2579 });
}

// Skills whose hits show the running total in blue (queued as messages 129 and 132).
bool QueuesBlueTotals(int skill)
{
    return OneOf(skill, { 413, 415, 417, 419, 421, 2332, 2336, 2342, 2576, 2580, 2592, 2593 });
}

// Action types that keep their hit count; the others count as one hit.
bool KeepsHitCount(int type)
{
    return type == 8 || type == 9 || type == 13;
}

// The result lies between 1 and 36, so callers can divide by it without testing for zero. A count
// of 5 stays 5 for type 8 but becomes 1 for type 4, and a count of 0, a negative one or 37 becomes
// 1 for every type, which puts the whole damage into one hit.
int HitCountOf(std::int32_t hitCount, int type)
{
    return KeepsHitCount(type) && hitCount >= 1 && hitCount <= 36 ? hitCount : 1;
}

// The extra time before the hit frame of attackers whose swing is slow.
int SwingDelayMs(int job, bool allJobs)
{
    if (job == 1016 || job == 1420) {
        return 192;
    }
    // Plain attacks pass true and skills pass false, so job 1285 waits 912 ms more on an attack
    // but nothing more on a skill, while jobs 1016 and 1420 wait 192 ms on both.
    if (!allJobs) {
        return 0;
    }
    if (job == 1285 || job == 1830) {
        return 912;
    }
    if (job == 1286 || job == 1829 || job == 1287) {
        return 408;
    }
    return 0;
}

// Read afresh on each use, so a change of the setting affects the next effect. Only the exact
// value 1 selects the reduced effects.
bool Simplified()
{
    return g_clientState.m_cmdMinEffect == 1;
}

} // namespace

// Actors are searched before skill objects, and isActor tells the caller which search succeeded.
// The returned point is filled in even when object is null, so callers can turn the actor without
// a target but must test object before sending to it.
CGameActor::SAimTarget CGameActor::FindAimTarget(std::int32_t id) const
{
    SAimTarget target;
    IActorHost* host = ActorHost();
    CWorld* world = host ? host->World() : nullptr;
    if (world) {
        target.object = world->GetAnyActorByAID(std::uint32_t(id));
        target.isActor = target.object != nullptr;
        if (!target.object) {
            target.object = world->GetSkillByAID(std::uint32_t(id));
        }
    }
    if (target.object) {
        target.point = target.object->Position();
        return target;
    }
    // No target: aim away from the player, through the actor.
    const CGameObject* player = world ? world->Player() : nullptr;
    // The point mirrors the player through the actor on the ground plane: with the actor at x 10
    // and the player at x 4 it is 2 * 10 - 4 = 16. The height stays the actor's own. Without a
    // player the result is the actor's own position.
    const std::array<float, 3> from = player ? player->Position() : m_pos;
    target.point = { 2 * m_pos[0] - from[0], m_pos[1], 2 * m_pos[2] - from[2] };
    return target;
}

// Milliseconds from the start of the attack motion to the hit: a motion value of 6 with a frame
// delay of 4 gives 6 * 4 * 24 = 576. The product is formed in double, and one that does not fit 32
// bits counts as 0, so the hit is due at once.
int CGameActor::HitDelayMs() const
{
    return TruncToInt32(double(m_attackMotion) * double(m_frameDelay) * 24.0).value_or(0);
}

// The target receives the address of a local copy, which is gone when SendMsg returns, so a
// receiver that keeps the hit has to copy it. The copy also shields the caller's record, which is
// reused for the following hits, from changes by the receiver.
void CGameActor::QueueHit(CGameObject& target, const SDamageRecord& record, int queueMsg, std::int64_t total)
{
    SDamageRecord queued = record;
    target.SendMsg(this, queueMsg, ToArg(&queued), std::intptr_t(total), 0, 0);
}

// Handles one plain attack. The target id is stored for every action type, including those that
// return early; types 1 to 3 only change the motion and queue no hit.
void CGameActor::OnAttackAction(const SAttackRecord& attack)
{
    m_targetGid = attack.targetGid;
    const SAimTarget target = FindAimTarget(attack.targetGid);
    const int type = attack.actionType;
    const int hits = HitCountOf(attack.hitCount, type);
    // Integer division drops the remainder: 100 over 3 hits gives 33 each, and the running total
    // ends at 99.
    const std::int32_t perHit = attack.damage / hits;
    switch (type) {
    case 1:
        SetAction(5, 1);
        return;
    case 2:
        SetAction(6, 1);
        return;
    case 3:
        SetAction(0, 1);
        return;
    case 0:
    case 4:
    case 8:
    case 9:
    case 10:
    case 11:
    case 13:
        break;
    default:
        return;
    }
    // Effect 131 belongs to the first attack after a cast began. Clearing the flag keeps the next
    // attacks from launching it again.
    if (m_castStarted) {
        if (CQenEffectBase* effect = LaunchEffect(131)) {
            effect->SendMsg(this, AMSG_ATTACH_TO_OWNER, 0, 0, 0, 0);
        }
        m_castStarted = 0;
    }
    SetAttackSpeed(attack.attackSpeed);
    const bool onItself = attack.targetGid == m_gid;
    // An action aimed at the actor itself leaves its motion alone but still queues the hit below.
    if (!onItself) {
        SetAction(2, 1);
    }
    LookAt(target.point[0], target.point[2]);
    const int job = GetDisplayJob();
    // The delays are added in 64 bits so that the sum cannot overflow an int; the due time itself
    // is unsigned and wraps together with the 32-bit clock. A hit delay of 576 for job 1016 gives
    // now + 576 + 192.
    const std::uint32_t firstDue = plat::Ms32() + std::uint32_t(std::int64_t(HitDelayMs()) + SwingDelayMs(job, true));
    // Motion and turning are already done here, so an attack on a vanished target is still seen;
    // only the hits need an object to receive them.
    if (!target.object) {
        return;
    }
    SDamageRecord record;
    record.targetGid = attack.targetGid;
    // Types 0 and 8 are the ones that reach the last choice, AMSG_HIT_26.
    record.msgId = type == 4 || type == 9 ? AMSG_HIT_39
        : type == 10                      ? AMSG_HIT_93
        : type == 11                      ? AMSG_HIT_94
        : type == 13                      ? AMSG_HIT_148
                                          : AMSG_HIT_26;
    record.hitEffectId = type == 10 || type == 13 ? 1 : -1;
    record.damage = perHit;
    record.dueTime = firstDue;
    record.attackerGid = m_gid;
    record.cellX = attack.cellX;
    record.cellY = attack.cellY;
    const bool glowingBlade = (job >= 4046 && job <= 4048) || job == 4225 || job == 4226 || (job >= 4238 && job <= 4244);
    // The self-target value wins over the job check, so a job listed above that hits itself still
    // gets -2.
    record.hitEffect2 = onItself ? -2 : glowingBlade ? 434 : 0;
    record.totalDamage = 1;
    // A target motion of 288 gives the factor 1.0, and 432 gives 1.5.
    record.motionFactor = float(attack.targetMotion) / 288.0f;
    record.blueNumber = attack.blueNumber;
    // A single hit sends 0 as its running total; the first of several sends its own damage.
    QueueHit(*target.object, record, AMSG_DAMAGE_QUEUE, hits == 1 ? 0 : perHit);

    std::int64_t total = perHit;
    // A second damage value alone is not enough: the job must also belong to one of these groups,
    // otherwise the value is ignored.
    const bool twoHanded = attack.damage2 != 0 && (CClientState::IsNpcJob(job) || job > 4000 || job == 12);
    for (int i = 1; i < hits; ++i) {
        total += perHit;
        // Three ordinary hits fall due at 0, 200 and 400 ms after the first due time. Two hits of
        // a two-handed attack fall due at 0 and 100 ms, ahead of the second-hand record at 350 ms.
        record.dueTime = firstDue + std::uint32_t(twoHanded ? kHitIntervalMs / 2 : kHitIntervalMs * i);
        QueueHit(*target.object, record, AMSG_DAMAGE_QUEUE, total);
    }
    // The second hand is one extra record, whatever the hit count. Two hits of 50 followed by 30
    // carry the totals 50, 100 and 130; a single hit followed by 30 carries 0 both times.
    if (twoHanded) {
        record.damage = attack.damage2;
        record.dueTime = firstDue + 350;
        QueueHit(*target.object, record, AMSG_DAMAGE_QUEUE, hits == 1 ? 0 : total + attack.damage2);
    }
}

// Handles one skill hit in stages: the companion or cart moves, types 5 and 14 may finish with a
// single simple hit, and the rest show the caster's motion and effects before their hits are
// queued. The target can be missing at any stage, so each use of target.object is guarded or comes
// after the return for a missing one.
void CGameActor::OnSkillOnActor(const SSkillHitRecord& hit)
{
    m_targetGid = hit.targetGid;
    const SAimTarget target = FindAimTarget(hit.targetGid);
    const int skill = hit.skillId;
    // Only real actors draw the companion or cart; a skill object found by the same id does not.
    if (target.isActor) {
        const ActorMark glider = skill == 129 || skill == 381 ? ActorMark::Companion
            : skill == 2243 || skill == 2244                  ? ActorMark::Cart
                                                              : ActorMark::Count;
        // Count means that the skill moves nothing. It must be ruled out before the value is used
        // as an index into m_marks.
        if (glider != ActorMark::Count) {
            if (CGameObject* mark = FindWorldObject(m_marks[std::size_t(glider)])) {
                std::array<float, 3> at = target.point;
                mark->SendMsg(this, kGlideMsg, ToArg(at.data()), 0, 0, 0);
            }
        }
    }
    int type = hit.actionType;
    const int hits = HitCountOf(hit.hitCount, type);
    const std::int32_t perHit = hit.damage / hits;
    // Skill 56 puts its raw hit count where other skills put the level. The value goes into
    // totalDamage, and -2 suppresses the caster's effect further down.
    const std::int32_t shown = skill == 56 ? hit.hitCount : hit.level;
    // Done before the type check, so the flag is also set by hits whose type ends the function
    // there.
    if (skill == 2288) {
        SetSkipNextArrow(true);
    }
    // Types 4, 5, 6, 8, 9, 13 and 14 pass this check.
    if (type < 4 || type > 14 || type == 7 || type == 10 || type == 11 || type == 12) {
        return;
    }
    const SActorView casterView = ActorViewOf(*this);
    const SActorView targetView = target.object ? ActorViewOf(*target.object) : SActorView {};
    const SActorView* targetViewPtr = target.object ? &targetView : nullptr;
    SDamageRecord record;
    record.targetGid = hit.targetGid;
    record.damage = perHit;
    record.attackerGid = m_gid;
    record.cellX = hit.cellX;
    record.cellY = hit.cellY;
    record.totalDamage = shown;
    record.motionFactor = float(hit.targetMotion) / 288.0f;
    // These types count as one hit, so perHit is the whole damage. With a target, most skills
    // queue that hit and stop before any caster motion; the ones in HasNoHitPresentation go on to
    // the full presentation.
    if (type == 5 || type == 14) {
        g_clientState.PlaySkillHitEffect(skill, hits, &casterView, targetViewPtr);
        if (target.object && !HasNoHitPresentation(skill)) {
            record.msgId = type == 5 ? AMSG_HIT : AMSG_HIT_97;
            record.dueTime = plat::Ms32() + std::uint32_t(HitDelayMs());
            record.hitEffectId = -1;
            record.hitEffect2 = -1;
            QueueHit(*target.object, record, AMSG_DAMAGE_QUEUE, 0);
            return;
        }
        // Without a target these skills show nothing of the caster. Others still play the caster's
        // motion and effect and stop at the later target check. Skills 2477 and 5030 are stopped
        // for type 5 but not for type 14.
        if (!target.object
            && (OneOf(skill, { 739, 2450 }) || (type == 5 && OneOf(skill, { 2477, 5030 })))) {
            return;
        }
    }

    int casterEffect = 0;
    int casterAction = 0;
    g_clientState.GetSkillMotionInfo(skill, casterEffect, casterAction);
    if (!KeepsAttackSpeed(skill)) {
        SetAttackSpeed(hit.attackSpeed);
    }
    if (!SkipsCasterAction(skill)) {
        SetAction(casterAction, 1);
    }
    const SActorSkillTables& tables = ActorSkillTables();
    // A missing hook counts as yes, so the caster's effect appears unless a hook refuses it.
    const bool showsCaster = !tables.showsCasterEffect || tables.showsCasterEffect(skill);
    if (showsCaster && shown != -2) {
        if (CQenEffectBase* effect = LaunchEffect(casterEffect)) {
            effect->SendMsg(this, kEffectCountMsg, hits, 0, 0, 0);
        }
    }
    // Type 5 has already played its hit effect in the branch above.
    if (type != 5) {
        g_clientState.PlaySkillHitEffect(skill, hits, &casterView, targetViewPtr);
    }
    // Facing oneself has no direction, so the actor keeps its heading when it is its own target.
    if (target.object && target.object != this) {
        LookAt(target.point[0], target.point[2]);
    }
    // The delay is read after SetAttackSpeed and SetAction, so any change they make to the attack
    // timing counts for the hits below.
    const std::uint32_t now = plat::Ms32();
    const std::int64_t delay = std::int64_t(HitDelayMs()) + SwingDelayMs(GetDisplayJob(), false);
    if (!target.object) {
        return;
    }

    const int travelling = g_clientState.GetSkillEffectA(skill);
    int hitEffect2 = g_clientState.GetSkillEffectB(skill);
    // Levels 2 to 5 pick neighbouring effects: level 2 gives 187 and level 5 gives 190. Other
    // levels keep 186.
    if (hitEffect2 == 186 && hit.level >= 2 && hit.level <= 5) {
        hitEffect2 = 185 + hit.level;
    }
    if (CQenEffectBase* effect = LaunchEffect(travelling)) {
        effect->SendMsg(this, kEffectCountMsg, hits, 0, 0, 0);
        const SEffectTargetRecord at { target.point, {} };
        effect->SendMsg(this, AMSG_EFFECT_START, ToArg(&at), 0, 0, 0);
    }
    // This is only the default, and the chain below may replace it. Skill 467 lies in the -1
    // range, for example, but ends up with 549.
    int hitEffect1 = (skill >= 411 && skill <= 472) || skill > 492 ? -1 : 0;
    if (OneOf(skill, { 7, 17, 19 })) {
        hitEffect1 = 49;
    } else if (skill == 14 || skill == 15) {
        hitEffect1 = 51;
    } else if (skill == 20) {
        hitEffect1 = 52;
    } else if (skill == 54) {
        hitEffect1 = 152;
        // Skill 54 keeps its second effect only when the damage is 0.
        if (perHit != 0) {
            hitEffect2 = -1;
        }
    } else if ((skill >= 56 && skill <= 59) || skill == 129 || (skill >= 184 && skill <= 189)
        || OneOf(skill, { 347, 397, 654 })) {
        hitEffect1 = -1;
    } else if (OneOf(skill, { 90, 91, 770 })) {
        hitEffect1 = 147;
    } else if (skill == 136 || skill == 2022) {
        hitEffect1 = 0;
    } else if (skill == 170) {
        // Changing the type here selects AMSG_HIT_93 and ends the function after the first hit,
        // since 10 is not among the types that repeat. The hit count was taken earlier and does
        // not change.
        type = 10;
    } else if (OneOf(skill, { 190, 2600, 2602 })) {
        hitEffect1 = 180;
    } else if (skill == 467 || skill == 468) {
        hitEffect1 = 549;
    } else if (skill == 2307) {
        hitEffect2 = 1411;
    }
    record.msgId = type == 4 || type == 9 ? AMSG_HIT_39
        : type == 6                       ? AMSG_HIT_97
        : type == 10                      ? AMSG_HIT_93
        : type == 13                      ? AMSG_HIT_148
                                          : AMSG_HIT;
    // The extra wait shifts the whole series, because each later hit adds its interval to the due
    // time of the one before. With a delay of 576, skill 2221 first hits after 2076 ms.
    int extraMs = 0;
    switch (skill) {
    case 77:
    case 2219:
        extraMs = 500;
        break;
    case 415:
    case 417:
    case 2592:
    case 2593:
        extraMs = 300;
        break;
    case 2220:
        extraMs = 1000;
        break;
    case 2221:
        extraMs = 1500;
        break;
    default:
        break;
    }
    record.dueTime = now + std::uint32_t(delay + extraMs);
    record.hitEffectId = hitEffect1;
    record.hitEffect2 = hitEffect2;
    const bool blueTotals = QueuesBlueTotals(skill);
    const bool alwaysTotal = OneOf(skill, { 273, 371, 2218, 2219, 2220, 2221, 2328, 2329, 2330 });
    // In the blue series the first hit uses message 129 and the repeats in the loop use 132. A
    // lone hit carries a total only for the blue and alwaysTotal skills; otherwise it sends 0.
    QueueHit(*target.object, record, blueTotals ? AMSG_DAMAGE_QUEUE_129 : AMSG_DAMAGE_QUEUE,
        blueTotals || alwaysTotal || hits > 1 ? perHit : 0);

    // Placed before the type check below so that single hits get their special too. The target
    // exists by now, which PlayCasterSpecial relies on for its effects on the target.
    PlayCasterSpecial(skill, target);

    if (type != 6 && type != 8 && type != 9 && type != 13) {
        return;
    }
    std::int64_t total = perHit;
    const std::uint32_t interval = skill == 56 ? 280 : kHitIntervalMs;
    // The first hit is already queued, so the loop starts at 1. Damage 90 in 3 hits sends 30 twice
    // more, with totals 60 and 90, at 200 and 400 ms after the first.
    for (int i = 1; i < hits; ++i) {
        total += perHit;
        record.dueTime += interval;
        record.hitEffect2 = skill == 272 ? 122 : skill == 2211 ? (Simplified() ? -1 : 1298) : -1;
        // The record is reused, so both effect ids must be settled on every pass. With 5 hits,
        // passes 2 and 4 carry effects and passes 1 and 3 carry -1.
        if (skill == 2213) {
            if (i % 2 == 0) {
                record.hitEffectId = Simplified() ? 1537 : 1416;
                record.hitEffect2 = Simplified() ? 1538 : 1417;
            } else {
                record.hitEffectId = -1;
            }
        }
        QueueHit(*target.object, record, blueTotals ? AMSG_DAMAGE_QUEUE_132 : AMSG_DAMAGE_QUEUE, total);
        // Each repeat also queues a pose on the caster, due at the same moment as the hit. It is
        // built in a copy because the next pass still needs the target's id and message in record.
        if (skill == 372) {
            SDamageRecord pose = record;
            pose.targetGid = m_gid;
            pose.msgId = AMSG_ATTACK_POSE;
            QueueHit(*this, pose, AMSG_DAMAGE_QUEUE, 0);
        }
    }
}

// Adds the motions, sounds and effects particular to a few skills; a skill not listed gets
// nothing. A target that is not a CAbleToMakeEffect makes onTarget do nothing.
void CGameActor::PlayCasterSpecial(int skill, const SAimTarget& target)
{
    auto* targetActor = dynamic_cast<CAbleToMakeEffect*>(target.object);
    auto onTarget = [targetActor](int effectId) {
        if (targetActor) {
            targetActor->LaunchEffect(effectId);
        }
    };
    auto aimed = [this, &target](int effectId) {
        if (CQenEffectBase* effect = LaunchEffect(effectId)) {
            const SEffectTargetRecord at { target.point, {} };
            effect->SendMsg(this, AMSG_EFFECT_START, ToArg(&at), 0, 0, 0);
        }
    };
    auto shake = [] {
        if (IActorHost* host = ActorHost()) {
            host->SendMsg(GMSG_VIEW_SHAKE, 0, 0, 0);
        }
    };
    const SActorSkillTables& tables = ActorSkillTables();
    // A length the packet handlers never stored counts as none.
    const auto stored = std::uint32_t(std::max(tables.actorValue ? tables.actorValue(m_gid) : -1, 0));
    // A period of 0 leaves the actor's sequence period as it is. The duration is unsigned, so
    // without the clamp above a missing length of -1 would become more than four billion
    // milliseconds.
    auto sequence = [this](int period, int action, int first, int last, std::uint32_t durationMs) {
        if (period > 0) {
            SetSeqPeriod(period);
        }
        SetProcessState(action, first, last, action, last, true, durationMs, false);
    };
    switch (skill) {
    case 263:
        sequence(4, 88, 0, 7, stored);
        break;
    case 266:
    case 267:
    case 2518:
        if (CClientState::IsDoramJob(GetDisplayJob())) {
            sequence(10, 88, 4, 5, 1100);
        } else {
            sequence(10, 96, 3, 4, 1100);
        }
        break;
    case 271:
        sequence(4, 88, 0, 7, 3500);
        // Skill 2564 runs the same sequence but does not set this flag.
        m_sitAfterWalk = 1;
        break;
    case 272:
        sequence(0, 96, 5, 5, stored);
        onTarget(262);
        LaunchEffect(263);
        onTarget(273);
        break;
    case 273:
        sequence(6, 96, 1, 2, stored);
        shake();
        PlayFlatSound("effect\\mon_맹룡과강.wav", 0);
        LaunchEffect(263);
        LaunchEffect(330);
        break;
    case 370:
        sequence(0, 96, 3, 4, 1);
        shake();
        PlayFlatSound("effect\\맹호경파산.wav", 0);
        onTarget(376);
        break;
    case 371:
        sequence(6, 96, 4, 4, stored);
        shake();
        LaunchEffect(377);
        LaunchEffect(263);
        break;
    case 372:
        LaunchEffect(263);
        aimed(512);
        break;
    case 2326:
        sequence(6, 96, 4, 4, stored);
        break;
    case 2327:
    case 2330:
        sequence(6, 96, 5, 5, stored);
        break;
    case 2328:
        sequence(6, 96, 1, 2, stored);
        // While effect 888 is still on the actor, another hit of this skill renews the motion but
        // does not stack the shake, the sound and the effects. The test has to come before the
        // launch of 888.
        if (!HasEffect(888)) {
            shake();
            PlayFlatSound("effect\\SR_EARTHSHAKER.wav", 0);
            LaunchEffect(886);
            LaunchEffect(888);
        }
        break;
    case 2329:
        sequence(6, 96, 3, 3, stored);
        shake();
        PlayFlatSound("effect\\SR_FALLENEMPIRE.wav", 0);
        LaunchEffect(886);
        LaunchEffect(887);
        break;
    case 2332:
        if (target.object != this) {
            onTarget(549);
            onTarget(550);
            aimed(891);
        }
        break;
    case 2559:
        onTarget(262);
        onTarget(273);
        break;
    case 2564:
        sequence(4, 88, 0, 7, 3500);
        break;
    default:
        break;
    }
}

// A skill on the ground has no target actor, so the stored target id is cleared. Scripted ground
// effects take precedence, and the switch below serves the skills they do not handle.
void CGameActor::OnSkillOnCell(const SSkillCellRecord& cell)
{
    m_targetGid = 0;
    const int skill = cell.skillId;
    int casterEffect = 0;
    int casterAction = 0;
    g_clientState.GetSkillMotionInfo(skill, casterEffect, casterAction);
    IActorHost* host = ActorHost();
    std::array<float, 3> at = m_pos;
    // CellToWorld fills in x and z, so the ground height can only be asked for afterwards. Without
    // a host the skill is aimed at the actor's own position.
    if (host) {
        host->CellToWorld(cell.cellX, cell.cellY, at[0], at[2]);
        at[1] = ActorGroundHeight(at[0], at[2], m_pos[1]);
    }
    // These skills jump straight to the last motion of action 88 without turning to the cell: 5
    // motions give index 4. Without an action resource the index is 0.
    if (OneOf(skill, { 83, 769, 774, 5028, 5042 })) {
        m_curAction = 88;
        m_curMotion = GetActRes() ? GetActRes()->GetMotionCount(88) - 1 : 0;
    } else {
        LookAt(at[0], at[2]);
        SetAction(casterAction, 1);
    }
    if (g_clientState.LaunchScriptGroundEffects(skill, SFxPosition { at[0], at[1], at[2] })) {
        return;
    }
    const SActorEffectHooks& hooks = ActorEffectHooks();
    // The effect shown and the effect whose length is used are separate, so the simplified 708 can
    // last as long as 89. Ten frames are added to the scripted length, and without the hook the
    // length is just 10.
    auto ground = [host, &hooks, &at](int effectId, int durationOf) {
        if (host) {
            const int frames = hooks.scriptedDuration ? hooks.scriptedDuration(durationOf) : 0;
            host->LaunchDummyEffect(at, effectId, frames + 10, 0);
        }
    };
    // Returns null without the hook, so callers that configure the effect afterwards must test the
    // result.
    auto reg = [&hooks](int effectId, const std::array<float, 3>& point) -> CEffect* {
        return hooks.createEffect ? hooks.createEffect(0, effectId, point, false) : nullptr;
    };
    auto aimedScripted = [this, &at](int effectId) {
        if (CQenEffectBase* effect = LaunchEffect(effectId)) {
            const SEffectTargetRecord point { at, {} };
            effect->SendMsg(this, AMSG_EFFECT_START, ToArg(&point), 0, 0, 0);
        }
    };
    const bool simplified = Simplified();
    switch (skill) {
    case 21:
        ground(30, 30);
        break;
    case 69:
    case 694:
        ground(91, 91);
        break;
    case 70:
        ground(83, 83);
        break;
    case 79:
        ground(113, 113);
        break;
    case 83:
        if (simplified) {
            reg(1163, at);
        } else {
            ground(92, 92);
        }
        break;
    case 85:
        if (simplified) {
            reg(1162, at);
        } else {
            ground(90, 90);
        }
        break;
    case 87:
        ground(74, 74);
        break;
    case 89:
    case 723:
        ground(simplified ? 708 : 89, 89);
        break;
    case 91:
        ground(142, 142);
        break;
    case 92:
        if (simplified) {
            reg(1161, at);
        } else {
            ground(95, 95);
        }
        break;
    case 110:
    case 733:
    case 5006:
        ground(102, 102);
        break;
    case 111:
    case 459:
        ground(98, 98);
        break;
    case 115:
        ground(69, 69);
        break;
    case 130:
        ground(119, 119);
        if (CGameObject* bird = FindWorldObject(m_marks[std::size_t(ActorMark::Companion)])) {
            bird->SendMsg(this, kGlideMsg, ToArg(at.data()), 0, 0, 0);
        }
        break;
    case 140:
        ground(124, 124);
        break;
    case 285:
        ground(225, 225);
        break;
    case 286:
    case 287:
    case 288:
        // The three skills map to consecutive effects: 286 to 236, 287 to 237 and 288 to 238.
        ground(236 + skill - 286, 236 + skill - 286);
        break;
    case 478: {
        PlayFlatSound("assulter_attack.wav", -150);
        // Levels up to 5 use 497, 6 to 9 use 498, and 10 or more use 499.
        const int effectId = cell.level <= 5 ? 497 : cell.level <= 9 ? 498 : 499;
        ground(effectId, effectId);
        break;
    }
    case 483:
        PlayFlatSound("effect\\EF_FireWall.wav", 0);
        ground(223, 223);
        break;
    case 484:
        PlayFlatSound("effect\\wizard_earthspike.wav", 0);
        if (host) {
            // Uses a fixed length of 260 instead of asking the hook for one.
            host->LaunchDummyEffect(at, 522, 260, 0);
        }
        break;
    case 491:
        LaunchEffect(58);
        break;
    case 521:
        PlayFlatSound("effect\\그라운드.wav", 0);
        break;
    case 538:
        PlayFlatSound("effect\\수둔.wav", 0);
        break;
    case 710:
        LaunchEffect(135);
        PlayFlatSound("effect\\ef_frostdiver.wav", 0);
        break;
    case 717:
        LaunchEffect(1032);
        break;
    case 737:
    case 2321:
        ground(885, 885);
        ground(377, 377);
        ground(377, 377);
        PlayFlatSound("effect\\LG_RAYOFGENESIS.wav", 0);
        break;
    case 769: {
        // Only the first effect is lifted by 25, so a copy is raised and the ground point stays as
        // it was for the second.
        std::array<float, 3> raised = at;
        raised[1] += 25;
        reg(1255, raised);
        reg(1254, at);
        PlayFlatSound("effect\\wizard_meteor.wav", 0);
        break;
    }
    case 770:
        ground(1399, 1399);
        break;
    case 774:
        // Skill 2571 uses the same effect but without a changed start position.
        if (CEffect* effect = reg(1062, at); effect && hooks.setStartPosition) {
            hooks.setStartPosition(effect, 0.4f);
        }
        break;
    case 2260:
        aimedScripted(791);
        break;
    case 2447:
        PlayFlatSound("effect\\wl_jackfrost.wav", 0);
        // Both effects of the pair receive the skill level as their count.
        for (const int effectId : { simplified ? 1450 : 1282, simplified ? 1451 : 1283 }) {
            if (CEffect* effect = reg(effectId, at); effect && hooks.setCount) {
                hooks.setCount(effect, cell.level);
            }
        }
        break;
    case 2571:
        reg(1062, at);
        break;
    case 5028:
        reg(1106, at);
        break;
    case 5042:
        reg(1112, at);
        break;
    default:
        break;
    }
}

// True means the message belongs here, even when its record pointer is null and nothing was done.
// False leaves the message to the caller.
bool CGameActor::OnPresentationMessage(int message, std::intptr_t value1)
{
    switch (message) {
    case AMSG_ACTION:
        if (const auto* attack = FromArg<const SAttackRecord>(value1)) {
            OnAttackAction(*attack);
        }
        return true;
    case AMSG_SKILL_ON_ACTOR:
        if (const auto* hit = FromArg<const SSkillHitRecord>(value1)) {
            OnSkillOnActor(*hit);
        }
        return true;
    case AMSG_SKILL_ON_CELL:
        if (const auto* cell = FromArg<const SSkillCellRecord>(value1)) {
            OnSkillOnCell(*cell);
        }
        return true;
    default:
        return false;
    }
}
