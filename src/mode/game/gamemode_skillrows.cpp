/*
 * Plays the sights and sounds of a skill from a row of small steps. RunSkillRow takes the steps in
 * order, RunSkillStep carries out one, and RunSkillSpecial handles those that need code of their
 * own; a false result ends the row, which is how the guard steps work. The steps share one
 * SSkillUseContext: a launch leaves its effect in lastEffect, and a later step aims or marks it,
 * so the order within a row matters.
 */
#include "mode/game/gamemode.h"

#include "3dlib/trigtables.h"
#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/gameactor.h"
#include "appbase/clientinfo.h"
#include "appbase/soundmgr.h"
#include "gamedata/formatmsg.h"
#include "mode/game/actoreffectsteps.h"
#include "mode/game/actorstephooks.h"
#include "mode/game/gamemodehooks.h"
#include "mode/game/gamemodehost.h"
#include "mode/game/skillrow.h"
#include "resource/floattoint.h"
#include "state/clientstate.h"
#include "world/3dground.h"
#include "world/world.h"

namespace {

constexpr int kRowShakeMsg = 122; // game mode: a short camera shake
constexpr int kRowNumberKind = 114;
constexpr int kRowDashSkillMsgFactor = 400;
constexpr int kRowDashAction = 13;
constexpr int kRowNameLineMsg = 1617;
constexpr std::uint32_t kRowNameLineColor = 0xC8C8FF;
constexpr int kRowNameLineKind = 15;
constexpr int kRowFollowerMsg = 29;
constexpr int kRowRingEffects = 10;
constexpr int kRowRingSector = 36;
constexpr float kRowRingRadius = 80.0f;
constexpr int kRowScatterPoints = 4;
constexpr int kRowScatterRange = 35;
constexpr int kRowScatterMin = 10;
constexpr float kRowScatterDrop = 5.0f;
constexpr int kRowTintValue = 0xFFFF;
constexpr int kRowTintKey = 1058;
constexpr int kRowShadowEffect = 826;
constexpr int kRowShadowLinkEffect = 819;
constexpr const char* kRowShadowWave = "effect\\shadowform.wav";

// Gives the skill's level, its clamped level or the number written in the step.
std::int32_t RowStepValue(const SSkillRunStep& step, const SSkillUseContext& use)
{
    switch (step.valueKind) {
    case ESkillValue::Level:
        return use.level;
    case ESkillValue::ClampedLevel:
        return use.clampedLevel;
    case ESkillValue::Fixed:
        break;
    }
    return step.value;
}

CGameActor* RowResolve(ESkillOn on, const SSkillUseContext& use)
{
    switch (on) {
    case ESkillOn::User:
        return use.user;
    case ESkillOn::Target:
        return use.target;
    case ESkillOn::Own:
        return use.own;
    case ESkillOn::Ground:
        // The ground object need not be an actor; the cast then yields null, and steps that act on
        // it are skipped.
        return dynamic_cast<CGameActor*>(use.ground);
    case ESkillOn::None:
        break;
    }
    return nullptr;
}

// The offset on x and z from `from` to `to`; zero when either is missing (the sound then
// plays at the listener).
std::array<float, 3> RowBetween(const CGameObject* from, const CGameObject* to)
{
    if (!from || !to) {
        return {};
    }
    const std::array<float, 3> a = from->Position();
    const std::array<float, 3> b = to->Position();
    return { b[0] - a[0], 0.0f, b[2] - a[2] };
}

// Each name reads as "first seen from second": TargetFromOwn is the target's position minus the
// own player's, so with the target at x = 25 and the player at x = 10 the offset on x is 15.
std::array<float, 3> RowWaveOffset(const SSkillRunStep& step, const SSkillUseContext& use)
{
    switch (step.waveAt) {
    case ESkillWaveAt::Fixed:
        return SkillStepExtra(step).vector;
    case ESkillWaveAt::TargetFromOwn:
        return RowBetween(use.own, use.target);
    case ESkillWaveAt::TargetFromUser:
        return RowBetween(use.user, use.target);
    case ESkillWaveAt::UserFromOwn:
        return RowBetween(use.own, use.user);
    case ESkillWaveAt::OwnFromUser:
        return RowBetween(use.user, use.own);
    case ESkillWaveAt::UserFromTarget:
        return RowBetween(use.target, use.user);
    case ESkillWaveAt::Listener:
        break;
    }
    return {};
}

void RowSendAim(CGameObject& effect, SEffectTargetRecord point)
{
    // The record is this function's own copy and its address ends with the call, so the receiver
    // has to take what it needs while handling the message.
    effect.SendMsg(nullptr, AMSG_EFFECT_START, ToArg(&point), 0, 0, 0);
}

// The id aim puts the actor in y.
SEffectTargetRecord RowIdAim(std::uint32_t id)
{
    // The id is given twice because a float holds whole numbers exactly only up to 16777216:
    // 16777217 would come out one lower. The second part keeps it exact.
    return { { 0.0f, static_cast<float>(id), 0.0f }, { 0, id, 0 } };
}

// Tested from the highest limit down, so the first match is the right band: 2500 gives 313, 200
// gives 312 and 199 gives 7.
int RowLevelEffect(std::int32_t level)
{
    if (level >= 4000) {
        return 325;
    }
    if (level >= 2000) {
        return 313;
    }
    if (level >= 200) {
        return 312;
    }
    return 7;
}

} // namespace

void CGameMode::PlaySkillWaveIfSound(const SWaveRequest& request)
{
    if (g_SoundMgr) {
        g_SoundMgr->PlayWave(request);
    }
}

// Result lies in 0 to n - 1 even when the source returns a negative number, because % keeps the
// sign in C++: with n = 36, -7 becomes -7 + 36 = 29. The last % brings positive draws back into
// range. n must be above 0.
int CGameMode::DrawSkillRandom(int n)
{
    return ((skillRandom() % n) + n) % n;
}

void CGameMode::PlaySkillWave(const char* wave, const std::array<float, 3>& offset)
{
    // Sounds go through the callable member playSkillWave, not straight to the sound manager.
    playSkillWave(SWaveRequest { wave, offset[0], offset[1], offset[2] });
}

// Null comes back when no creation hook is installed or the hook makes nothing. A delay is applied
// only if it is positive and its own hook is set; otherwise the effect keeps its normal start.
CEffect* CGameMode::CreateSkillEffect(std::uint32_t ownerId, int effectId, const std::array<float, 3>& position,
    std::int32_t targetId, std::int32_t parameter, int delayMs)
{
    const SGameModeHooks& hooks = GameModeHooks();
    CEffect* effect = hooks.createEffect ? hooks.createEffect(ownerId, effectId, position, targetId, parameter) : nullptr;
    if (!effect) {
        return nullptr;
    }
    if (delayMs > 0 && hooks.setEffectStartDelay) {
        hooks.setEffectStartDelay(*effect, delayMs);
    }
    return effect;
}

void CGameMode::RunSkillRow(std::span<const SSkillRunStep> row, SSkillUseContext& use)
{
    for (const SSkillRunStep& step : row) {
        if (!RunSkillStep(step, use)) {
            return;
        }
    }
}

bool CGameMode::RunSkillStep(const SSkillRunStep& step, SSkillUseContext& use)
{
    // Null when the step names nobody or that actor is missing; the steps that use it test it and
    // do nothing then, and the row goes on.
    CGameActor* on = RowResolve(step.on, use);
    switch (step.op) {
    case ESkillOp::GuardUser:
        return use.user != nullptr;
    case ESkillOp::GuardTarget:
        return use.target != nullptr;
    case ESkillOp::GuardGround:
        return use.ground != nullptr;
    case ESkillOp::Launch:
        // Cleared before the checks, so that an Aim after a skipped launch cannot hit the effect
        // of an earlier step.
        use.lastEffect = nullptr;
        if (!on || (step.ownOnly && on != use.own) || (step.needsUser && !use.user)) {
            break;
        }
        if (step.restart) {
            EndOneActorEffect(*on, step.id);
        }
        // With onlyNew a running effect is left alone and lastEffect stays null, so a following
        // Aim does nothing either.
        if (!step.onlyNew || !IsEffectRunning(*on, step.id)) {
            use.lastEffect = LaunchActorEffect(*on, step.id);
        }
        break;
    case ESkillOp::Stop:
        if (on) {
            EndOneActorEffect(*on, step.id);
        }
        break;
    case ESkillOp::StopAll:
        if (on) {
            EndAllActorEffects(*on, step.id);
        }
        break;
    case ESkillOp::Aim: {
        if (!use.lastEffect || (step.needsUser && !use.user)) {
            break;
        }
        // Has a meaning only for the Target and User aims; the others take their point from an id
        // or from the step's vector.
        const CGameActor* at = step.aim == ESkillAim::Target ? use.target : use.user;
        switch (step.aim) {
        case ESkillAim::Target:
        case ESkillAim::User:
            if (at) {
                RowSendAim(*use.lastEffect, { at->m_pos, {} });
            }
            break;
        case ESkillAim::TargetId:
            RowSendAim(*use.lastEffect, RowIdAim(use.targetId));
            break;
        case ESkillAim::UserId:
            RowSendAim(*use.lastEffect, RowIdAim(use.userId));
            break;
        case ESkillAim::Vector:
            RowSendAim(*use.lastEffect, { SkillStepExtra(step).vector, {} });
            break;
        }
        break;
    }
    case ESkillOp::Wave:
        // Plays without regard to the step's actor; if an actor needed for the offset is missing,
        // the offset is zero.
        PlaySkillWave(SkillStepExtra(step).wave, RowWaveOffset(step, use));
        break;
    case ESkillOp::Registry: {
        use.lastEffect = nullptr;
        // A step that names nobody makes an effect with owner id 0, while one that names a missing
        // actor makes none.
        if (step.on != ESkillOn::None && !on) {
            break;
        }
        std::array<float, 3> position {};
        // Zero keeps the origin as the position. For the other places a missing object cancels the
        // effect instead of showing it at the origin.
        if (step.at != ESkillAt::Zero) {
            const CGameObject* place = step.at == ESkillAt::Ground
                ? use.ground
                : RowResolve(step.at == ESkillAt::User ? ESkillOn::User : ESkillOn::Target, use);
            if (!place) {
                break;
            }
            position = place->Position();
        }
        if (step.targetsTarget && !use.target) {
            break;
        }
        // With minimal effects on, a nonzero flagId replaces the usual effect. In the call below
        // -1 stands for no target or no level, and step.value is the delay in milliseconds; for a
        // level of kind Fixed the same number is also the level.
        const int effectId = step.flagId != 0 && g_clientState.IsMinimalEffectOn() ? step.flagId : step.id;
        // A registry effect takes its target when it is made; it is no world object to aim.
        CreateSkillEffect(on ? on->ServerId() : 0, effectId, position,
            step.targetsTarget ? std::int32_t(use.target->m_gid) : -1, step.hasLevel ? RowStepValue(step, use) : -1,
            step.value);
        break;
    }
    case ESkillOp::ActorPair:
        if (use.user && use.target) {
            LaunchEffectOnActor(step.id, use.user, use.target, RowStepValue(step, use));
        }
        break;
    case ESkillOp::Shake:
        SendMsg(kRowShakeMsg, 0);
        break;
    case ESkillOp::Number:
        if (on) {
            on->SendMsg(nullptr, AMSG_DAMAGE_NUMBER, RowStepValue(step, use), static_cast<std::uint32_t>(step.value),
                kRowNumberKind, 0);
        }
        break;
    case ESkillOp::ProcessState:
        if (on) {
            // Passed on in the order of the array; the last entry counts only as zero or not zero.
            const auto& s = SkillStepExtra(step).state;
            on->SetProcessState(s[0], s[1], s[2], s[3], s[4], true, static_cast<std::uint32_t>(s[5]), s[6] != 0);
        }
        break;
    case ESkillOp::ActorMsg:
        if (on) {
            on->SendMsg(nullptr, step.id, step.value, 0, 0, 0);
        }
        break;
    case ESkillOp::StepInterval:
        if (on) {
            on->SetSeqPeriod(step.id);
        }
        break;
    case ESkillOp::Special:
        // The result is handed on because a special step can also end the row.
        return RunSkillSpecial(step, use);
    }
    return true;
}

// Several cases use user, and FourPoints uses target, without a null test. Rows with such steps
// need GuardUser or GuardTarget earlier, which ends the row before they are reached.
bool CGameMode::RunSkillSpecial(const SSkillRunStep& step, SSkillUseContext& use)
{
    CGameActor* user = use.user;
    CGameActor* target = use.target;
    const SGameModeHooks& hooks = GameModeHooks();
    switch (step.special) {
    case ESkillSpecial::LevelEffect:
        // A missing target clears lastEffect, so a later Aim finds nothing to act on.
        use.lastEffect = target ? LaunchActorEffect(*target, RowLevelEffect(use.level)) : nullptr;
        break;
    case ESkillSpecial::PcJobEffect:
        if (target && CClientState::IsPcJob(target->GetDisplayJob())) {
            LaunchActorEffect(*target, step.id);
        }
        break;
    case ESkillSpecial::DashStance:
        if (!user) {
            break;
        }
        // The message value is pointer-sized: the product of a 32-bit level cannot overflow it.
        user->SendMsg(nullptr, AMSG_CAST_BAR, static_cast<std::intptr_t>(use.level) * kRowDashSkillMsgFactor, 0, 0, 0);
        if (const auto& setAction = ActorStepHooks().setAction) {
            setAction(*user, kRowDashAction, 1);
        }
        // The bar stays on only for the player's own account; for anyone else it is switched off
        // again straight away. At level 5 the value sent above is 5 * 400 = 2000.
        if (use.userId != static_cast<std::uint32_t>(g_clientState.m_accountId)) {
            user->SendMsg(nullptr, AMSG_CAST_BAR_OFF, 0, 0, 0, 0);
        }
        break;
    case ESkillSpecial::ServiceGate:
        // The rest of the row runs only for service type 0.
        return GetServiceType() == 0;
    case ESkillSpecial::Follower: {
        // The companion is kept as an id, with 0 for none, and looked up anew each time, so one
        // that has left the world is simply not found.
        const std::uint64_t followerId = user->m_marks[std::size_t(ActorMark::Companion)];
        CGameObject* follower = followerId != 0 && m_world ? m_world->FindObject(followerId) : nullptr;
        if (follower && use.ground) {
            std::array<float, 3> at = use.ground->Position();
            follower->SendMsg(user, kRowFollowerMsg, ToArg(at.data()), 0, 0, 0);
        }
        break;
    }
    case ESkillSpecial::TargetNameLine:
        // Only the player's own use of the skill writes this line, not that of others.
        if (use.userId == static_cast<std::uint32_t>(g_clientState.m_accountId)) {
            m_host.AddChatLineOfKind(
                FormatMsg(kRowNameLineMsg, GetActorName(use.targetId), use.level), kRowNameLineColor, kRowNameLineKind);
        }
        break;
    case ESkillSpecial::SwitchEffect:
        // With 443 running, 444 is started. With neither 443 nor 442 running, 442 is started. With
        // 442 alone, nothing changes.
        if (IsEffectRunning(*user, 443)) {
            LaunchActorEffect(*user, 444);
        } else if (!IsEffectRunning(*user, 442)) {
            LaunchActorEffect(*user, 442);
        }
        break;
    case ESkillSpecial::LevelAura: {
        // The effects for the levels must have consecutive ids: a step id of 100 and a clamped
        // level of 3 give 103. Only this level's effect is ended before the new launch, not those
        // of other levels.
        const int effectId = step.id + use.clampedLevel;
        EndAllActorEffects(*user, effectId);
        LaunchActorEffect(*user, effectId);
        break;
    }
    case ESkillSpecial::RestartAura:
        // Ends the effect if it is running and launches nothing itself.
        if (IsEffectRunning(*user, step.id)) {
            EndOneActorEffect(*user, step.id);
        }
        break;
    case ESkillSpecial::RingOfTen:
        for (int i = 0; i < kRowRingEffects; ++i) {
            CGameObject* effect = LaunchActorEffect(*user, step.id);
            if (!effect) {
                continue;
            }
            // One random angle in each 36-degree sector spreads the ten effects round the user
            // without large bunches: i = 3 gives 108 to 143, and the whole range is 0 to 359.
            const int angle = kRowRingSector * i + DrawSkillRandom(kRowRingSector);
            const std::array<float, 3> point { user->m_pos[0] + GetCos(angle) * kRowRingRadius, user->m_pos[1],
                user->m_pos[2] + GetSin(angle) * kRowRingRadius };
            RowSendAim(*effect, { point, {} });
        }
        break;
    case ESkillSpecial::FacingMarks:
        if (use.lastEffect) {
            CInstantVar& vars = user->m_instantVar;
            // Variable 1 counts the marks and variable 0 holds the facing at the first one, in
            // thousandths: 90.5 is stored as 90500, and 0 if it cannot be converted. Later marks
            // raise the count and leave the stored facing as it was.
            if (vars.Get(1) <= 0) {
                vars.SetValue(1, 0);
                vars.SetValue(0, TruncToInt32(user->m_dirAngle * 1000.0f).value_or(0));
            }
            vars.SetValue(1, vars.Get(1) + 1);
        }
        break;
    case ESkillSpecial::FourPoints: {
        std::array<float, 3> base = target->m_pos;
        // The shift is along z, not in height, and moves all four points together.
        base[2] -= kRowScatterDrop;
        constexpr std::array<std::array<float, 2>, kRowScatterPoints> kSigns { { { 1, 1 }, { 1, -1 }, { -1, -1 },
            { -1, 1 } } };
        for (const auto& sign : kSigns) {
            // Draws run from 0 to 34 and those below 10 are raised to 10, so each point lies 10 to
            // 34 away on both axes. The signs put one point in each quarter around the base.
            const int x = std::max(DrawSkillRandom(kRowScatterRange), kRowScatterMin);
            const int z = std::max(DrawSkillRandom(kRowScatterRange), kRowScatterMin);
            CreateSkillEffect(0, step.id, { base[0] + sign[0] * x, base[1], base[2] + sign[1] * z }, -1, -1, 0);
        }
        break;
    }
    case ESkillSpecial::ShadowLink:
        if (!user) {
            break;
        }
        PlaySkillWave(kRowShadowWave, {});
        LaunchActorEffect(*user, kRowShadowEffect);
        // Sound and shadow appear in any case; the linking effect needs both ids. They are sent as
        // floats and again as exact integers, for the reason given at RowIdAim.
        if (use.userId != 0 && use.targetId != 0) {
            if (CGameObject* effect = LaunchActorEffect(*user, kRowShadowLinkEffect)) {
                const SEffectTargetRecord link { { static_cast<float>(use.userId), static_cast<float>(use.targetId), 0.0f },
                    { use.userId, use.targetId, 0 } };
                effect->SendMsg(nullptr, AMSG_EFFECT_START, ToArg(&link), 0, 0, 0);
            }
        }
        break;
    case ESkillSpecial::GroundSquare: {
        // Asked once before the loops, so an unknown effect, or a missing hook, costs no nine
        // attempts.
        if (!hooks.isRegisteredEffect || !hooks.isRegisteredEffect(step.id)) {
            break;
        }
        const C3dGround* ground = m_world ? m_world->Ground() : nullptr;
        const double cell = ground ? ground->CellSize() : C3dGround::kDefaultCellSize;
        // In double: a 32-bit level times the cell size overflows an int.
        const double spacing = cell * (static_cast<double>(use.level) + 2.0);
        for (const int j : { 1, 0, -1 }) {
            for (const int i : { -1, 0, 1 }) {
                const std::array<float, 3> at { static_cast<float>(user->m_pos[0] + i * spacing), user->m_pos[1],
                    static_cast<float>(user->m_pos[2] + j * spacing) };
                CreateSkillEffect(0, step.id, at, -1, -1, 0);
            }
        }
        break;
    }
    case ESkillSpecial::TintedEffect:
        // A running effect is neither launched again nor sent the values a second time. The
        // position goes out as the address of a local copy, good only during the call.
        if (!IsEffectRunning(*user, step.id)) {
            if (CGameObject* effect = LaunchActorEffect(*user, step.id)) {
                std::array<float, 3> at = user->m_pos;
                effect->SendMsg(nullptr, AMSG_EFFECT_VALUE, kRowTintValue, kRowTintKey, ToArg(at.data()), 0);
            }
        }
        break;
    }
    return true;
}
