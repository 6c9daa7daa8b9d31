/*
 * Turns messages and entry records into the state of a player character, then advances that state
 * with each OnProcess call. SendMsg routes an entry record to OnEntry, which sets position, look
 * and state words and picks an action through SetAction. SetAction stores the action kind, its
 * start time and the attack frame; ProcessState reads the kind to advance the motion and, for
 * several kinds, to fall back to kind 0. The health bar is held by serial and the disguise mark by
 * object id, and both are looked up again before use, so one that has gone is noticed.
 */
#include "actor/pc.h"

#include "actor/actorclassfactory.h"
#include "actor/actorhost.h"
#include "actor/actormsg.h"
#include "actor/actorrandom.h"
#include "actor/actorrecords.h"
#include "actor/isoneof.h"
#include "actor/overheadwindow.h"
#include "actor/screenpixels.h"

#include "3dlib/renderer.h"
#include "gamedata/luabridge.h"
#include "platform/clock.h"
#include "state/clientstate.h"
#include "state/optionbits.h"
#include "state/viewsettings.h"
#include "ui/controls/uipcgage.h"
#include "ui/manager/uiwindowmgr.h"
#include "world/view.h"
#include "world/world.h"

#include <algorithm>

namespace {

constexpr int kSpawnEffect = 344;
constexpr int kDisguiseMarkKind = 44;
constexpr std::uint32_t kHighlightMs = 100;
constexpr int kFrameTickMs = 24;

// Display jobs whose kind 2 attack picks between its two motions at random in SetAction.
bool IsMountedAttackJob(int job)
{
    return IsOneOf(job, { 4046, 4047, 4048, 4225, 4226, 4238, 4239, 4241, 4243, 4244 });
}

// Message arguments are pointer-sized, so narrowing has to saturate: on a 64-bit build 3000000000
// becomes 2147483647 instead of wrapping to a negative number.
int Clamp32(std::intptr_t value)
{
    return int(std::clamp<std::intptr_t>(value, INT32_MIN, INT32_MAX));
}

// Whether the weapon class shoots arrows ("IsItemUsingArrow"); false when the call fails.
bool UsesArrow(int weaponClass)
{
    bool arrow = false;
    if (CLuaBridge* lua = g_clientState.m_luaBridge.get()) {
        if (!lua->Call("IsItemUsingArrow", "d>b", weaponClass, &arrow)) {
            arrow = false;
        }
    }
    return arrow;
}

} // namespace

// Cases that return 0 are finished here and the base class never sees them; those that break are
// passed on to CGameActor with their arguments unchanged.
std::intptr_t CPc::SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case AMSG_PLACE:
    case AMSG_APPEAR:
    case AMSG_PLACE_MOVING:
    case AMSG_APPEAR_MOVING:
    case AMSG_PC_APPEAR:
    case AMSG_APPEAR_MOVING2:
    case AMSG_PLACE_MOVING2:
    case AMSG_PC_PLACE:
        OnEntry(message, value1, value2);
        return 0;
    case AMSG_HP_BAR:
        OnHpBar(value1, value2);
        return 0;
    case AMSG_HP_BAR_OFF:
        PostDeleteBySerial(m_hpBar);
        return 0;
    case AMSG_PC_SET_STATE:
        // In kinds 0 and 6 SetAction shows m_headTurn as the frame, so it can be replaced without
        // disturbing a running motion. In other kinds the value is dropped. m_headTurn itself
        // stays, so the next SetAction(0) goes back to it.
        if (m_actionKind == 0 || m_actionKind == 6) {
            m_curMotion = Clamp32(value1);
        }
        return 0;
    case AMSG_PC_REFRESH_LOOK:
    case AMSG_PC_REFRESH_LOOK2:
    case AMSG_PC_REFRESH_LOOK3:
        RefreshLook();
        return 0;
    case AMSG_PC_77:
    case AMSG_PC_114:
        return 0;
    case AMSG_MSG_EFFECT_DETACH:
        // Only the mark itself may clear the id; another effect detaching leaves it alone. The
        // message still goes on to the base class.
        if (sender && sender->ObjectId() == m_disguiseEffect) {
            m_disguiseEffect = 0;
        }
        break;
    default:
        break;
    }
    return CGameActor::SendMsg(sender, message, value1, value2, value3, value4);
}

// The message alone decides how value1 is read: the four walking messages carry a moving record,
// the rest a standing one. A wrong pairing would read the wrong structure. A null record leaves
// the actor untouched.
void CPc::OnEntry(int message, std::intptr_t value1, std::intptr_t value2)
{
    const bool pcForm = message == AMSG_PC_APPEAR || message == AMSG_APPEAR_MOVING2 || message == AMSG_PLACE_MOVING2
        || message == AMSG_PC_PLACE;
    const bool walking = message == AMSG_PLACE_MOVING || message == AMSG_APPEAR_MOVING || message == AMSG_APPEAR_MOVING2
        || message == AMSG_PLACE_MOVING2;
    const bool appear = message == AMSG_APPEAR || message == AMSG_PC_APPEAR;
    const bool keepsGid = message == AMSG_PLACE || message == AMSG_PC_PLACE;
    auto* standing = walking ? nullptr : FromArg<SActorEntryRecord>(value1);
    auto* moving = walking ? FromArg<SActorMovingEntryRecord>(value1) : nullptr;
    if (!standing && !moving) {
        return;
    }
    SActorEntryLook& look = standing ? standing->look : moving->look;
    // A reference, unlike the copies below it: the riding job worked out later is also written
    // back into the caller's record.
    std::int32_t& job = standing ? standing->job : moving->job;
    const std::int32_t gid = standing ? standing->gid : moving->gid;
    const std::int32_t sex = standing ? standing->sex : moving->sex;
    const std::int32_t option = standing ? standing->option : moving->option;
    const std::int32_t hairStyle = standing ? standing->appearValue : moving->appearValue;

    if (pcForm) {
        m_costume = look.costume;
    }
    m_charId = standing ? standing->ownerGid : moving->ownerGid;
    // The two standing PLACE messages keep the m_gid the actor already has; the walking PLACE
    // messages do overwrite it.
    if (!keepsGid) {
        m_gid = gid;
    }
    if (standing) {
        PlaceAtCell(standing->cellX, standing->cellY);
        // The mask keeps the direction in 0 to 7, and the result is not wrapped at 360: direction
        // 0 gives 180 degrees, 7 gives 495.
        m_dirAngle = float(((standing->dir & 7) + 4) * 45);
        // A standing PLACE message leaves the current speed alone, while a walking entry sets it
        // in either form.
        if (appear) {
            m_moveSpeed = standing->moveSpeed;
        }
        m_areaSizeX = standing->areaSizeX;
        m_areaSizeY = standing->areaSizeY;
        m_cellX = standing->cellX;
        m_cellY = standing->cellY;
        m_headTurn = look.headTurn;
        m_appearValue = standing->appearValue;
    } else {
        m_moveSpeed = moving->moveSpeed;
        m_moveStartTime = std::uint32_t(moving->serverTime);
        m_headTurn = 0;
        // Kept as every other actor keeps it from a walking entry: the replay snapshot writes it.
        m_appearValue = moving->appearValue;
    }
    job = GetRidingJob(job, option);
    if (pcForm) {
        SetLookWithOption(job, sex, hairStyle, look.weapon, look.leftHand, look.bottom, look.top, look.middle,
            look.headPalette, look.bodyPalette, option);
        SetRobe(look.robe, 0);
    } else {
        SetLook(job, sex, hairStyle, look.weapon, look.leftHand, look.bottom, look.top, look.middle, look.shield,
            look.headPalette, look.bodyPalette);
    }
    if (standing) {
        SetStateWords(standing->bodyState, standing->option, standing->healthState, false);
        m_entryState = standing->entryState;
        SetGuildIdAndEmblem(standing->guildId, standing->emblemVersion);
        SetStanding(standing->standingValue, standing->standingExtra);
        const int state = standing->replayStandState;
        // Stand state 1 becomes kind 3, 2 becomes kind 6, anything else kind 0. SetAction refuses
        // to leave kind 3, so an actor already in it ignores this choice.
        SetAction(state == 1 ? 3 : state == 2 ? 6 : 0, 1);
    } else {
        SetStateWords(moving->bodyState, moving->option, moving->healthState, false);
        m_entryState = moving->entryState;
        SetGuildIdAndEmblem(moving->guildId, moving->emblemVersion);
        SetStanding(moving->standingValue, moving->standingExtra);
        const bool newWalker = message == AMSG_APPEAR_MOVING || message == AMSG_APPEAR_MOVING2;
        // A newly appearing walker has no position of its own yet and is put at the start of its
        // path. A placed walker keeps its present position. The ground height is read last because
        // it depends on the new x and z.
        if (newWalker) {
            if (const IActorHost* host = ActorHost()) {
                host->CellToWorldSub(
                    moving->fromX, moving->fromY, moving->fromSubX, moving->fromSubY, m_pos[0], m_pos[2]);
                m_pos[1] = ActorGroundHeight(m_pos[0], m_pos[2], m_pos[1]);
            }
        }
        // On success the cell becomes the destination at once, ahead of the drawn position.
        // Without a path the cell stays as it was: a new walker stands in kind 0, and a placed one
        // keeps its current action.
        if (FindPath(m_moveStartTime, moving->fromX, moving->fromY, moving->fromSubX, moving->fromSubY, moving->toX,
                moving->toY, moving->moveSpeed)) {
            m_cellX = moving->toX;
            m_cellY = moving->toY;
            SetAction(1, 1);
            m_pathStep = 0;
        } else if (newWalker) {
            SetAction(0, 1);
        }
    }
    // The appearing effect, whoever the character is; a character hidden by option bit 6
    // appears without it.
    if (appear && value2 == 2 && !IsOptionBit6(std::uint32_t(m_option))) {
        LaunchEffect(kSpawnEffect);
    }
    if (message != AMSG_PLACE && message != AMSG_PC_PLACE) {
        MarkPartyMember(gid);
    }
    if (message == AMSG_PLACE_MOVING2) {
        m_costume = look.costume;
    }
}

void CPc::OnHpBar(std::intptr_t hp, std::intptr_t maxHp)
{
    if (!g_WindowMgr) {
        return;
    }
    // The cast gives null both when the window is gone and when it is of another type; either way
    // a new gauge is made and its serial replaces the old one.
    auto* gauge = dynamic_cast<UIPcGage*>(OverheadWindowOf(m_hpBar));
    if (!gauge) {
        gauge = new UIPcGage;
        gauge->Create(60, 5);
        g_WindowMgr->AddWindowFront(gauge);
        m_hpBar = gauge->GetSerial();
    }
    gauge->SetValue(Clamp32(hp), Clamp32(maxHp));
    gauge->SetSecondValue(0, 0);
    // 30 is half of the 60 the gauge was created with, which centres it on the character.
    gauge->Move(m_screenX - 30, m_screenY + g_WindowMgr->ScaleToScreenHeight(12));
}

void CPc::RefreshLook()
{
    SetBody(GetDisplayJob());
    UpdateImfName();
    // With an empty left hand, a weapon value from 1 to 104 is taken as a weapon class. Zero,
    // larger values, or anything in the left hand go through SetWeapon.
    if (m_leftHand == 0 && m_weapon >= 1 && m_weapon <= 104) {
        SetWeaponByClass(m_weapon, m_leftHand);
    } else {
        SetWeapon(m_weapon, m_leftHand);
    }
    SetShield(m_shield);
    UpdateHeadPalette();
    UpdateBodyPalette();
}

void CPc::StepHpBar()
{
    if (UIWindow* bar = OverheadWindowOf(m_hpBar)) {
        // The offset is 12 on a 480 high screen and grows with the height in whole pixels before
        // the character's scale is applied: 768 gives 9216 / 480 = 19, 1080 gives 27.
        const int height = g_Renderer ? g_Renderer->Height() : 480;
        bar->Move(m_screenX - 30, m_screenY + ScreenPixels(float(height * 12 / 480) * m_screenScale));
    }
}

void CPc::StepHighlightAndTint()
{
    // The subtraction is unsigned, so the age stays right when the millisecond clock wraps. It
    // counts from m_createTime, not from when the highlight was set.
    if (m_highlighted && plat::Ms32() - m_createTime >= kHighlightMs) {
        m_highlightColor = 0xFFFF0000;
        m_highlighted = 0;
    }
    if (m_tint != 0xFFFFFFFF) {
        AddTint(8, 8, 8, 8);
    }
}

// Plays the name that CPcBodyLayer::RaiseLayerEvent left behind while drawing. Clearing it
// afterwards keeps the sound from repeating on each step.
void CPc::PlayPendingFrameSound()
{
    if (!m_pendingFrameSound.empty()) {
        PlayEventSound(m_pendingFrameSound);
        m_pendingFrameSound.clear();
    }
}

void CPc::UpdateDisguiseMark(bool transformed)
{
    const auto word = std::uint32_t(m_option);
    const bool wanted = transformed && !IsOptionBit1(word) && !IsOptionBit2(word) && !IsOptionBit6(word);
    // The id is resolved afresh on each step. If the world no longer has the mark, the id is
    // dropped, and a new mark is made below when one is still wanted.
    CGameObject* mark = m_disguiseEffect != 0 ? FindWorldObject(m_disguiseEffect) : nullptr;
    if (!mark) {
        m_disguiseEffect = 0;
    }
    if (wanted && !mark) {
        const SActorClassFactory& factory = ActorClassFactory();
        IActorHost* host = ActorHost();
        CWorld* world = host ? host->World() : nullptr;
        std::unique_ptr<CRenderObject> made = factory.newMsgEffect && world ? factory.newMsgEffect() : nullptr;
        // With no factory function, world or effect, the id stays 0, so the next step tries again.
        if (!made) {
            return;
        }
        // The effect learns its owner before it is told to attach, and both happen before the
        // world takes ownership. After the move made is empty, so the id comes from what AddObject
        // returns.
        made->SendMsg(this, AMSG_EFFECT_OWNER, m_gid, kDisguiseMarkKind, 0, 0);
        made->SendMsg(this, AMSG_ATTACH_TO_OWNER, 0, 0, 0, 0);
        m_disguiseEffect = world->AddObject(std::move(made))->ObjectId();
        m_followers.push_back(m_disguiseEffect);
    } else if (!wanted && mark) {
        mark->SendMsg(this, AMSG_END, 0, 0, 0, 0);
        m_disguiseEffect = 0;
    }
}

// Queued messages are delivered before ProcessState, so an action they start is advanced in the
// same step. The result of ProcessState is kept until the end, so sounds and marks are still
// handled in the step that reports false.
bool CPc::OnProcess()
{
    const std::uint32_t now = plat::Ms32();
    RepeatStateEffects(now);
    DeliverQueuedMessages(now);
    UpdateOverheadWindows();
    StepHpBar();
    UpdateHpGage();
    StepHighlightAndTint();
    const bool alive = ProcessState(now);
    PlayFrameSounds();
    PlayPendingFrameSound();
    UpdateDisguiseMark(GetDisguiseJob() >= 1);
    ShowPointerMark(IsMarkedForHomunculus());
    return alive;
}

bool CPc::ProcessState(std::uint32_t now)
{
    // A wrap-proof test for a deadline that has passed; 0 means no hold. With a deadline of
    // 0xFFFFFFF0 and now at 0x10 the difference is 0x20, so the hold ends; one millisecond before
    // the deadline it is 0xFFFFFFFF and the hold stays.
    if (m_holdUntil != 0 && now - m_holdUntil < 0x80000000u) {
        m_motionHeld = 0;
        m_holdUntil = 0;
    }
    if (!CheckVanish(now)) {
        return false;
    }
    switch (m_actionKind) {
    case 2:
    case 7:
    case 45:
        ProcessMotion();
        if (m_motionDone) {
            SetAction(0, 1);
        }
        return true;
    case 3:
        // Reset on each step, so a hold or partial sequence set in the meantime cannot stop this
        // motion. Nothing here leads out of kind 3.
        m_seq.rangeSeqOn = 0;
        m_seq.stepSeqOn = 0;
        m_motionHeld = 0;
        ProcessMotion();
        return true;
    case 6:
        ProcessMotion();
        return true;
    case 8: {
        ProcessMotion();
        const std::uint32_t ticks = (now - m_actionStartTime) / kFrameTickMs;
        IActorHost* host = ActorHost();
        const CWorld* world = host ? host->World() : nullptr;
        // Turns towards the target on ticks 0, 34, 68 and so on: during the first 24 ms, then
        // again every 816 ms.
        if (ticks % 34 == 0 && m_targetGid != 0 && world) {
            if (const CGameObject* target = world->GetAnyActorByAID(std::uint32_t(m_targetGid))) {
                const auto p = target->Position();
                LookAt(p[0], p[2]);
            }
        }
        return true;
    }
    case 51:
        ProcessMotion();
        if (m_motionDone) {
            // Written directly instead of through SetAction, so no new attack motion or arrow
            // starts. The next step handles it as kind 2 and goes to kind 0 once the motion is
            // done.
            m_actionKind = 2;
        }
        return true;
    default:
        return CGameActor::ProcessState(now);
    }
}

// SetAction uses the result for kinds 0, 6, 7 and 8; the 0 returned for other kinds goes unused
// there. Disguised characters take theirs from the monster actions. Display job 4218 gives 80 for
// kind 7 and 40 for kind 8, while 4219 gives 80 and 96.
int CPc::GetReadyAction(int kind) const
{
    if (GetDisguiseJob() >= 1) {
        return GetMonsterBaseAction(kind);
    }
    const int d = GetDisplayJob();
    switch (kind) {
    case 0:
        return 32;
    case 6:
        return 16;
    case 8:
        return d == 4218 || d == 4220 ? 40 : 96;
    case 7:
        if (IsOneOf(d,
                { 19, 20, 14, 4042, 4043, 4037, 4046, 4047, 4048, 24, 4225, 4226, 4238, 4228, 4239, 4241, 4243,
                    4244 })) {
            return 32;
        }
        if (d >= 4218 && d <= 4221) {
            return 80;
        }
        return 96;
    default:
        return 0;
    }
}

void CPc::LaunchAttackArrow()
{
    if (IActorHost* host = ActorHost()) {
        // The arrow gets the hit time from before the extension below. With m_attackMotion 6 and a
        // speed factor of 2 it is given 12, and m_attackMotion then becomes 10.
        host->LaunchArrow(m_pos, std::uint32_t(m_targetGid), m_attackMotion * m_speedFactor, GetDisplayJob());
    }
    m_attackMotion += 8.0f / m_speedFactor;
}

void CPc::KeepCameraWithinOutdoorLimit()
{
    const IActorHost* host = ActorHost();
    CView* view = host ? host->View() : nullptr;
    if (!view) {
        return;
    }
    const float limit = g_maxOutdoorViewDistance;
    // Read before PlaceDistance and set after it, so a nearer destination survives. With a limit
    // of 300, a distance of 350 and a destination of 250, the view is put at 300 and still heads
    // for 250.
    const float destination = std::min(view->DestinationDistance(), limit);
    if (view->Distance() > limit) {
        view->PlaceDistance(limit);
    }
    view->SetDestinationDistance(destination);
}

void CPc::SetAction(int kind, int flag)
{
    // Kind 3 and a locked action refuse every change, and -1 stands for no change.
    if (m_actionKind == 3 || m_actionLocked || kind == -1) {
        return;
    }
    // Cutting a slide short puts the character at its end point, so the next action does not start
    // midway. The height is left as it was.
    if (m_actionKind == 4 && (flag & 0xFF) == 1) {
        m_pos[0] = m_slideTarget[0];
        m_pos[2] = m_slideTarget[1];
    }
    const int ready = GetReadyAction(kind);
    // Saved now because the base call below may already change m_actionKind.
    const int previous = m_actionKind;
    switch (kind) {
    case 0: {
        CGameActor::SetAction(0, flag);
        if (m_gid == g_clientState.m_accountId
            && std::ranges::find(kFarSightJobs, GetDisplayJob()) != kFarSightJobs.end()) {
            KeepCameraWithinOutdoorLimit();
        }
        m_curMotion = m_headTurn;
        if (previous == 2 || previous == 4 || previous == 8 || m_sitAfterWalk) {
            SetMotionDelay(ready, 4, 0);
        }
        if (IActorHost* host = ActorHost()) {
            host->ClearPendingAttack();
        }
        break;
    }
    case 1:
        m_castStarted = 0;
        if (m_bodyState != 1 && m_bodyState != 2) {
            m_motionHeld = 0;
        }
        m_headTurn = 0;
        CGameActor::SetAction(1, flag);
        break;
    case 2:
    case 9: {
        m_castStarted = 0;
        if (m_bodyState != 1 && m_bodyState != 2) {
            m_motionHeld = 0;
        }
        const int display = GetDisplayJob();
        bool second = g_clientState.UsesSecondAttackMotion(display, m_sex, std::uint64_t(GetWeapons()));
        if (kind == 2 && IsMountedAttackJob(display)) {
            // Remainders 0 to 6, seven of ten, choose the second motion, replacing the client
            // state's answer.
            second = ActorRand() % 10 <= 6;
        }
        CGameActor::SetAction(second ? 9 : 2, flag);
        // A player character's hit frame comes from its job, sex and weapon, not its act file.
        m_attackMotion = CClientState::GetJobMotionValue(display, m_sex, m_weapon, second ? 1 : 0);
        if (kind == 2) {
            // Values up to 105 already are weapon classes; larger ones are items whose class must
            // be looked up.
            const int weaponClass = m_weapon <= 105 ? m_weapon : CClientState::GetItemViewClass(m_weapon);
            if (UsesArrow(weaponClass)) {
                // The skip works for one attack. The hit is still delayed by the same amount
                // LaunchAttackArrow adds, so its timing does not change.
                if (GetSkipNextArrow()) {
                    SetSkipNextArrow(false);
                    m_attackMotion += 8.0f / m_speedFactor;
                } else {
                    LaunchAttackArrow();
                }
            }
            if (CClientState::IsDoramJob(display) && m_doramArrow == 1) {
                LaunchAttackArrow();
            }
        } else if ((m_weapon == 14 || m_weapon == 13) && m_leftHand == 0) {
            LaunchAttackArrow();
        }
        break;
    }
    case 6:
        ReportStandCell();
        SetMotionDelay(ready, 4, 1);
        m_motionDone = 1;
        m_curMotion = m_headTurn;
        break;
    case 7: {
        // Leaves before the common tail, so the present action kind and its start time survive.
        if (m_lyingFlat || previous == 6) {
            return;
        }
        SetMotionDelay(ready, 6, 1);
        const int d = GetDisplayJob();
        if (IsOneOf(d, { 4020, 4021, 4015, 4066, 4073, 15, 4016, 4038, 4070, 4077 })) {
            SetSeqPeriod(4);
            SetProcessState(96, 0, 0, 96, 0, true, 400, false);
        } else if (d == 25 || d == 4222) {
            SetSeqPeriod(4);
            SetProcessState(96, 2, 5, 96, 5, true, 1000, false);
        } else if (d == 24 || d == 4228) {
            SetSeqPeriod(4);
            SetProcessState(96, 0, 3, 96, 3, true, 1000, false);
        }
        m_attackMotion = 6.0f;
        break;
    }
    case 8:
        ReportStandCell();
        SetMotionDelay(ready, 6, 1);
        m_motionDone = 1;
        break;
    default:
        CGameActor::SetAction(kind, flag);
        // The base class has done the whole change for these kinds, so the tail below must not
        // overwrite it.
        return;
    }
    {
        m_curAction = GetViewDirection(m_dirAngle) + m_baseAction;
        // Stores the kind that was asked for: a kind 2 attack using the second motion was started
        // as 9 in the base class but is kept as 2, so ProcessState returns it to kind 0.
        m_actionKind = kind;
        m_actionStartTime = plat::Ms32();
    }
}
