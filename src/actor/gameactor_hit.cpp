/*
 * Takes a hit from its message to what is seen and heard on the actor, and on to its death.
 * OnHitMessage either stores a record in m_msgQueue or, for a hit being delivered, runs OnHit,
 * which handles sound, effects, number and hurt motion in that order. Numbers go back through
 * SendMsg and become digit objects in the world, which the actor holds by id in m_followers. A
 * death that comes while hits are still queued is put off through m_deathPending, and DieIfLastHit
 * carries it out at the last one.
 */
#include "actor/gameactor.h"

#include "actor/actorclassfactory.h"
#include "actor/actoreffecthooks.h"
#include "actor/actorfollower.h"
#include "actor/actorhost.h"
#include "actor/actormsg.h"
#include "actor/actorrandom.h"
#include "actor/actorrecords.h"
#include "actor/qeneffectbase.h"
#include "actor/timereached.h"

#include "appbase/clientinfo.h"
#include "platform/clock.h"
#include "state/clientstate.h"
#include "state/ownstatuslist.h"
#include "ui/manager/uiwindowmgr.h"
#include "world/world.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// The two records are copied into each other byte by byte, so a field added to just one of them
// must stop the build.
static_assert(sizeof(SDamageRecord) == sizeof(SActorQueueRecord));

// A damage value for a hit without a number: OnHit does not take it for healing although it is
// negative, and ShowDamageNumber drops it.
constexpr std::int32_t kNoNumberDamage = -29999;
constexpr int kScatteredSpark = 1567;
constexpr int kTurnEffect = 122;
// As second hit effect this leaves the actor without highlight and hit sound. Being negative, it
// starts no effect either.
constexpr int kNoFlash = -2;
constexpr int kEffectPlayMsg = 44;
constexpr int kEffectAimMsg = 14;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kYellow = 0xFFFFFF00;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kBlue = 0xFF1E90FF;

// A hit message's record: the queue's own record while it is delivered, or a damage record a
// caller made; both carry the same 48 bytes.
SDamageRecord ReadDamageRecord(std::intptr_t value)
{
    SDamageRecord record;
    // The copy stays valid even if handling the hit changes the queue that the pointer leads into.
    std::memcpy(static_cast<void*>(&record), reinterpret_cast<const void*>(value), sizeof record);
    return record;
}

// Targets drawn as players for the hit presentation: player and homunculus-range jobs that
// are no monster.
bool IsPlayerLike(int job)
{
    return (job < 45 || job >= 1000) && !CClientState::IsMonsterJob(job);
}

// Attackers whose left-hand item does not count toward the weapon's view class.
bool WeaponAloneCounts(int job)
{
    return job == 12 || job == 4013 || job == 4035 || job == 4059 || job == 4065 || job == 4101;
}

std::int32_t Negated(std::int32_t value)
{
    // The lowest value has no positive counterpart in 32 bits, so it becomes the highest one
    // instead of overflowing.
    return value == INT32_MIN ? INT32_MAX : -value;
}

} // namespace

void CGameActor::QueueDamage(const SDamageRecord& record, std::intptr_t total, int totalMsgId)
{
    SDamageRecord queued = record;
    // A total of 0 means a single hit, and the record then keeps its own message and total.
    if (total != 0) {
        queued.totalDamage = std::int32_t(std::clamp<std::intptr_t>(total, INT32_MIN, INT32_MAX));
        // A record marked 148 keeps that message when the plain total message 111 is asked for,
        // because ShowHitNumber gives 148 its own mark and colour. The other total messages do
        // replace it.
        if (totalMsgId != AMSG_HIT_111 || queued.msgId != AMSG_HIT_148) {
            queued.msgId = totalMsgId;
        }
    }
    SActorQueueRecord entry;
    std::memcpy(static_cast<void*>(&entry), &queued, sizeof entry);
    m_msgQueue.push_back(entry);
}

void CGameActor::OnHit(int message, const SDamageRecord& record)
{
    if (message == AMSG_HIT || message == AMSG_HIT_97) {
        // Only these two messages choose a highlight colour; the others leave the last one in
        // place.
        m_highlightColor = record.hitEffect2 == 198 ? 0xFF042BA4 : record.hitEffect2 == 184 ? 0xFF505050 : kRed;
    }
    IActorHost* host = ActorHost();
    CWorld* world = host ? host->World() : nullptr;
    if (host && record.cellX != -1 && record.cellY != -1) {
        host->CellToWorld(record.cellX, record.cellY, m_slideTarget[0], m_slideTarget[1]);
    } else {
        // Without a target cell the slide ends where the actor stands. The target holds x and z,
        // hence elements 0 and 2 of the position.
        m_slideTarget = { m_pos[0], m_pos[2] };
    }
    const CGameActor* attacker = world
        ? dynamic_cast<const CGameActor*>(world->GetAnyActorByAID(std::uint32_t(record.attackerGid)))
        : nullptr;
    // The actor's own job only fills the gap here: both uses of attackerJob lie behind a test for
    // an attacker.
    const int attackerJob = attacker ? attacker->GetDisplayJob() : GetDisplayJob();

    std::int32_t damage = message == AMSG_HIT_94 ? 0 : record.damage;
    bool healing = false;
    // Negative damage is healing, so -250 is shown as 250 in the healing colours. The no-number
    // value is kept as it is, so that it can still be recognised later.
    if (damage < 0 && damage != kNoNumberDamage) {
        damage = Negated(damage);
        healing = true;
    }

    if (damage == 0) {
        if (message == AMSG_HIT_94) {
            SendMsg(this, AMSG_MARK_13, 0, 0, 0, 0);
        } else if (attacker) {
            if (IsPlayerLike(attackerJob)) {
                // The miss mark goes to the attacker, not to this actor, so it appears at the
                // attacker's position and raises the attacker's m_missMarkCount.
                const_cast<CGameActor*>(attacker)->SendMsg(this, AMSG_MISS_MARK, std::intptr_t(kRed), 0, 0, 0);
            } else if (IsOwnCharacter() && (g_ownStatusList.IsActive(19) || g_ownStatusList.IsActive(104))) {
                SendMsg(this, AMSG_EFFECT_336, 0, 0, 0, 0);
            } else {
                const_cast<CGameActor*>(attacker)->SendMsg(this, AMSG_MISS_MARK, std::intptr_t(kWhite), 0, 0, 0);
            }
        }
        // A miss can be the last queued hit too, so a pending death has to be tested before
        // leaving.
        DieIfLastHit();
        return;
    }

    if (attacker && attacker->IsOwnCharacter()) {
        m_lastOwnHitDamage = damage;
    } else {
        m_missMarkCount = 0;
    }
    m_createTime = plat::Ms32();
    if (record.hitEffect2 == kNoFlash) {
        m_highlighted = 0;
    } else {
        m_highlighted = 1;
        PlayHitSound(message, attacker, attackerJob);
    }

    if (record.hitEffectId == kScatteredSpark) {
        StartScatteredSpark();
    } else {
        StartHitEffect(record.hitEffectId, nullptr);
    }
    if (record.hitEffect2 == kTurnEffect) {
        // This effect id turns the actor by a quarter instead of starting an effect. An angle of
        // 300 becomes 390 and then 30, while 270 becomes 360 and stays so.
        m_dirAngle += 90;
        if (m_dirAngle > 360) {
            m_dirAngle -= 360;
        }
    } else {
        // Effects 216 and 217 are also told where the attacker stands; the others get no source
        // position.
        StartHitEffect(record.hitEffect2, record.hitEffect2 == 216 || record.hitEffect2 == 217 ? attacker : nullptr);
    }

    if (healing) {
        // Heals look as the restored-hit-point reports show them.
        SendMsg(this, AMSG_DAMAGE_NUMBER, damage, std::intptr_t(record.blueNumber ? kBlue : 0xFF00FF00), 114, 0);
    } else {
        ShowHitNumber(message, record, damage, GetDisplayJob());
        HurtMotion(message, record.motionFactor);
    }
    DieIfLastHit();
}

void CGameActor::PlayHitSound(int message, const CGameActor* attacker, int attackerJob)
{
    // The wave comes from one of three places: a fixed weapon class of -1 for the two plain hit
    // messages, the job's own sound for a player character, and otherwise the attacker's weapon.
    const char* wave = nullptr;
    const int job = GetDisplayJob();
    if (message == AMSG_HIT || message == AMSG_HIT_97) {
        wave = g_clientState.GetWeaponHitWaveName(-1);
    } else if (CClientState::IsPcJob(job)) {
        wave = g_clientState.GetHitWaveName(job);
    } else {
        int viewClass = -1;
        if (attacker) {
            const std::int64_t pair = attacker->GetWeapons();
            const std::int32_t weapon = std::int32_t(pair & 0xFFFFFFFF);
            // The weapon is the low half of the pair and the left-hand item the high half.
            // Compared as a whole, a weapon of 0 with left-hand item 1 is 4294967296 and passes
            // the test; for the jobs that count the weapon alone it fails.
            const bool counts = WeaponAloneCounts(attackerJob) ? weapon >= 1001 : pair >= 1001;
            // A weapon that does not count is itself used as the view class.
            viewClass = counts ? CClientState::GetItemViewClass(weapon) : weapon;
        }
        wave = g_clientState.GetWeaponHitWaveName(viewClass);
    }
    if (wave) {
        PlayEventSound(wave);
    }
}

void CGameActor::StartHitEffect(int effectId, const CGameActor* attacker)
{
    // Negative ids stand for no effect, which OnHit relies on when it passes both ids of a record
    // unchecked.
    if (effectId < 0) {
        return;
    }
    const SActorEffectHooks& hooks = ActorEffectHooks();
    // A registered effect is complete once the hook has made it. Others are launched by the actor
    // and then need the play message, followed by the aim message if an attacker is given.
    const bool registered = hooks.isRegisteredEffect && hooks.isRegisteredEffect(effectId);
    if (registered && hooks.createEffect) {
        hooks.createEffect(std::uint32_t(m_gid), effectId, m_pos, false);
        return;
    }
    if (CQenEffectBase* effect = LaunchEffect(effectId)) {
        effect->SendMsg(this, kEffectPlayMsg, 1, 0, 0, 0);
        if (attacker) {
            const SEffectTargetRecord from { attacker->m_pos, {} };
            effect->SendMsg(this, kEffectAimMsg, ToArg(&from), 0, 0, 0);
        }
    }
}

void CGameActor::StartScatteredSpark()
{
    const SActorEffectHooks& hooks = ActorEffectHooks();
    if (!hooks.createEffect) {
        return;
    }
    const float dx = float(ActorRand() % 10);
    const float dz = float(ActorRand() % 10);
    // Bit 1 of the quadrant turns the x offset and bit 0 the z offset. Offsets 3 and 7 with
    // quadrant 2 move the spark by -3 in x and +7 in z, so it lies at most 9 units away on each
    // axis.
    const std::uint32_t quadrant = ActorRand() % 4;
    std::array<float, 3> at = m_pos;
    at[0] += (quadrant & 2) ? -dx : dx;
    at[2] += (quadrant & 1) ? -dz : dz;
    // The spark is made under id 0 instead of m_gid, so it is not tied to this actor by id.
    CEffect* spark = hooks.createEffect(0, kScatteredSpark, at, false);
    const auto degrees = float(ActorRand() % 360);
    if (spark && hooks.setRotation) {
        hooks.setRotation(spark, degrees);
    }
}

void CGameActor::ShowHitNumber(int message, const SDamageRecord& record, std::int32_t damage, int displayJob)
{
    std::int64_t number = damage;
    std::uint32_t color = kWhite;
    int kind = 14;
    // The order of the branches matters: this message gets its mark and yellow number even on a
    // target drawn as a player, while the total messages below are shown only on other targets.
    if (message == AMSG_HIT_93) {
        SendMsg(this, AMSG_MARK_12, 0, 0, 0, 0);
        color = kYellow;
        kind = 16;
    } else if (IsPlayerLike(displayJob)) {
        color = kRed;
    } else if (message == AMSG_HIT_129 || message == AMSG_HIT_132) {
        if (message == AMSG_HIT_129) {
            SendMsg(this, AMSG_MARK_22, 0, 0, 0, 0);
        }
        // Here only the running total is shown. Kind 22 makes it replace the total shown before.
        number = record.totalDamage;
        kind = 22;
    } else if (message == AMSG_HIT_111 || message == AMSG_HIT_148) {
        const bool marked = message == AMSG_HIT_148;
        if (marked) {
            SendMsg(this, AMSG_MARK_12, 0, 0, 0, 0);
        }
        const std::uint32_t first = marked ? kYellow : record.blueNumber ? kBlue : kWhite;
        // These messages show two numbers. With damage 120 and total 360, a plain 111 hit shows a
        // white 120 of kind 21 here and a yellow 360 of kind 22 at the end.
        SendMsg(this, AMSG_DAMAGE_NUMBER, damage, std::intptr_t(first), marked ? 16 : 21, 0);
        number = record.totalDamage;
        color = kYellow;
        kind = 22;
    }
    // This comes after the branches so that blue wins over the colour they chose. The first number
    // of a marked double display is already sent and stays yellow.
    if (record.blueNumber) {
        color = kBlue;
    }
    SendMsg(this, AMSG_DAMAGE_NUMBER, std::intptr_t(number), std::intptr_t(color), kind, 0);
}

void CGameActor::HurtMotion(int message, float motionFactor)
{
    const bool pc = CClientState::IsPcJob(GetDisplayJob());
    // Action 3 is the death action, which a late hit must not undo. A player character also
    // finishes its attack pose, action 2, without being interrupted.
    if (message == AMSG_HIT_39 || message == AMSG_HIT_97 || m_actionKind == 3 || (pc && m_actionKind == 2)) {
        return;
    }
    // The action is set first because the frame delay read below has to be that of the hurt
    // action.
    SetAction(4, 1);
    // A player character's hurt motion runs at a share of the hurt action's own delay.
    if (motionFactor > 1.0f) {
        // A factor above 1 goes to m_onceLoops and leaves the delay alone. Up to 1 it sets the
        // delay: a player character with factor 0.5 and delay 4 gets 2, others get 0.5 itself.
        m_onceLoops = motionFactor;
    } else {
        SetFrameDelay(pc ? motionFactor * m_frameDelay : motionFactor);
    }
}

void CGameActor::DieIfLastHit()
{
    // The hit being handled can still be in the queue, so one entry left counts as the last.
    if (m_deathPending && m_msgQueue.size() < 2) {
        SendMsg(this, AMSG_DIE_NOW, 0, 0, 0, 0);
    }
}

void CGameActor::OnDie()
{
    // The own unit's windows and data go at once, even if its death action still has to wait for
    // queued hits.
    if (g_clientState.IsOwnUnitType8Id(m_gid)) {
        if (g_WindowMgr) {
            g_WindowMgr->DeleteWindow(113);
            g_WindowMgr->DeleteWindow(114);
        }
        g_clientState.ClearHomunInfo();
        g_clientState.m_hasHomun = false;
    }
    if (g_clientState.IsOwnUnitType9Id(m_gid)) {
        if (g_WindowMgr) {
            g_WindowMgr->DeleteWindow(125);
            g_WindowMgr->DeleteWindow(126);
        }
        g_clientState.ClearMercInfo();
        g_clientState.m_hasMerc = false;
        // For this unit type the method ends here, without setting the death action or a pending
        // death.
        return;
    }
    // A player character falls at once. Others with hits in the queue stay up until DieIfLastHit
    // finds the last one, so the numbers appear before the death.
    if (m_msgQueue.empty() || CClientState::IsPcJob(GetDisplayJob())) {
        SetAction(3, 1);
    } else {
        m_deathPending = 1;
    }
}

void CGameActor::OnAttackPose()
{
    SetAction(2, 1);
    m_attackMotion = float(GetAttackMotion());
    ReportStandCell();
    m_actionStartTime = plat::Ms32();
    m_curMotion = 4;
    SetFrameDelay(1.0f);
    // The direction is added to the action chosen by SetAction, so this has to stay behind that
    // call.
    m_curAction += GetViewDirection(m_dirAngle);
    DieIfLastHit();
}

void CGameActor::ShowDamageNumber(std::int64_t number, std::uint32_t color, int kind)
{
    // Maps that hide the numbers still show them to accounts that see hidden actors.
    const bool hidden = (g_clientState.GetWorldFlagA() || g_clientState.GetWorldFlagB())
        && !IsPrivilegedAid(std::uint32_t(g_clientState.m_accountId));
    // The no-number value must be caught before negative numbers are raised to 0, or it would be
    // shown as a 0.
    if (hidden || number == kNoNumberDamage) {
        return;
    }
    // Under either status the own character sees a random number from 10000 to 32000 in place of
    // the real one.
    if (IsOwnCharacter() && (g_ownStatusList.IsActive(34) || g_ownStatusList.IsActive(347))) {
        number = 10000 + std::int64_t(ActorRand() % 22001);
    }
    number = std::max<std::int64_t>(number, 0);
    int symbol = -1;
    // Without extended display the number stops at 999999. With it, 1234567 becomes 1234 with
    // symbol 10, and 123456789 becomes 123 with symbol 11; the remainder is cut off, not rounded.
    if (!g_clientState.m_bExtendDamage) {
        number = std::min<std::int64_t>(number, 999999);
    } else if (number >= 100000000) {
        number /= 1000000;
        symbol = 11;
    } else if (number >= 1000000) {
        number /= 1000;
        symbol = 10;
    }
    std::vector<int> digits; // least significant first, the symbol before the units
    if (symbol >= 0) {
        digits.push_back(symbol);
    }
    // The loop body runs at least once, so a number of 0 still gives one digit.
    do {
        digits.push_back(int(number % 10));
        number /= 10;
    } while (number > 0);

    if (kind == 22) {
        // The old total goes first, so that only one total stands over the actor.
        RemoveTotalDigits();
    }
    const SActorClassFactory& factory = ActorClassFactory();
    IActorHost* host = ActorHost();
    CWorld* world = host ? host->World() : nullptr;
    if (!factory.newMsgEffect || !world) {
        return;
    }
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        std::unique_ptr<CRenderObject> digit = factory.newMsgEffect();
        if (!digit) {
            return;
        }
        digit->m_tint = color;
        digit->SendMsg(this, AMSG_EFFECT_OWNER, m_gid, kind, 0, 0);
        std::array<float, 3> position = m_pos;
        // The offsets centre the row around 0: three digits get 8, 0 and -8, the units being
        // first.
        digit->SendMsg(this, AMSG_EFFECT_OBJ_64, ToArg(position.data()), digits[std::size_t(i)], (n - 2 * i) * 4 - 4, 0);
        digit->SendMsg(this, AMSG_ATTACH_TO_OWNER, 0, 0, 0, 0);
        if (kind == 22) {
            digit->m_scale = 0.5f;
        }
        // The world takes ownership of the digit. The actor keeps just the id, so a digit that is
        // already gone cannot leave it a dangling pointer.
        m_followers.push_back(world->AddObject(std::move(digit))->ObjectId());
    }
}

void CGameActor::RemoveTotalDigits()
{
    IActorHost* host = ActorHost();
    CWorld* world = host ? host->World() : nullptr;
    if (!world) {
        return;
    }
    // Collect first: detaching and removing change the list being looked at.
    std::vector<CGameObject*> totals;
    for (const std::uint64_t id : m_followers) {
        CGameObject* object = world->FindObject(id);
        // An id whose object is gone gives null, fails the cast and is passed over.
        if (const auto* follower = dynamic_cast<const IActorFollower*>(object); follower && follower->MsgEffectKind() == 22) {
            totals.push_back(object);
        }
    }
    for (CGameObject* total : totals) {
        const std::uint64_t id = total->ObjectId();
        // The slot and the follower entry are cleared before the detach message, so a detach
        // report in answer finds nothing left to undo. Removal comes last because the pointer is
        // used until then.
        ClearMarkSlot(id);
        m_followers.erase(std::remove(m_followers.begin(), m_followers.end(), id), m_followers.end());
        total->SendMsg(this, AMSG_EFFECTS_DETACH_ALL, 0, 0, 0, 0);
        world->RemoveObject(total);
    }
}

void CGameActor::ClearMarkSlot(std::uint64_t objectId)
{
    for (std::uint64_t& slot : m_marks) {
        if (slot == objectId) {
            slot = 0;
        }
    }
}

bool CGameActor::OnHitMessage(int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3)
{
    switch (message) {
    case AMSG_DAMAGE_QUEUE:
    case AMSG_DAMAGE_QUEUE_129:
    case AMSG_DAMAGE_QUEUE_132:
        // A message without a record does nothing but still counts as handled.
        if (value1 != 0) {
            const int totalMsg = message == AMSG_DAMAGE_QUEUE ? AMSG_HIT_111
                : message == AMSG_DAMAGE_QUEUE_129             ? AMSG_HIT_129
                                                               : AMSG_HIT_132;
            QueueDamage(ReadDamageRecord(value1), value2, totalMsg);
        }
        return true;
    case AMSG_HIT:
    case AMSG_HIT_97:
    case AMSG_HIT_26:
    case AMSG_HIT_39:
    case AMSG_HIT_93:
    case AMSG_HIT_94:
    case AMSG_HIT_111:
    case AMSG_HIT_129:
    case AMSG_HIT_132:
    case AMSG_HIT_148:
        if (value1 != 0) {
            OnHit(message, ReadDamageRecord(value1));
        }
        return true;
    case AMSG_DIE:
        OnDie();
        return true;
    case AMSG_DIE_NOW:
        // A second death message does not start the death action again.
        if (m_actionKind != 3) {
            SetAction(3, 1);
        }
        return true;
    case AMSG_RESURRECT:
        // The kind is reset before SetAction because 3 marks a dead actor to the hurt and death
        // handling here.
        m_actionKind = 0;
        m_lyingFlat = 0;
        m_pickable = 1;
        if (IActorHost* host = ActorHost()) {
            host->ClearItemUsePending();
        }
        SetAction(0, 1);
        return true;
    case AMSG_VANISH:
        // With the id gone, later comparisons with the former id no longer match this actor.
        m_gid = -1;
        m_auraShown = 0;
        m_shadowVisible = 0;
        m_vanishTime = SetTimeField(plat::Ms32(), 510);
        return true;
    case AMSG_ATTACK_POSE:
        OnAttackPose();
        return true;
    case AMSG_SET_TARGET:
        m_targetGid = std::int32_t(value1);
        return true;
    case AMSG_MISS_MARK:
        // With the option off, the mark is neither shown nor counted.
        if (g_clientState.m_bMakeMissEffect != 0) {
            if (IActorHost* host = ActorHost()) {
                AttachFollower(host->LaunchMsgSign(m_pos, value1, m_gid));
            }
            ++m_missMarkCount;
        }
        return true;
    case AMSG_DAMAGE_NUMBER:
        ShowDamageNumber(value1, std::uint32_t(value2), int(value3));
        return true;
    case AMSG_CAST_BAR:
        OnCastBar(value1);
        return true;
    case AMSG_CAST_BAR_OFF:
        OnCastBarOff();
        return true;
    case AMSG_MONSTER_HP_BAR:
        OnMonsterHpBar(value1, value2, value3);
        return true;
    default:
        // False tells the caller that the message is none of those handled here.
        return false;
    }
}
