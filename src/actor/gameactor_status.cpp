/*
 * Turns an actor's status message into effects, sounds, poses, colours and job changes.
 * OnStateMessage filters the message and looks the status up in a table; a listed status runs one
 * or two steps through ApplyStatusStep, and the rest go to the switch in OnStatusSpecial. Effects
 * are driven along two routes: the actor's own effect list, by launch and stop calls on the actor,
 * and a registry reached through hooks and keyed by the actor's id. A hook may be unset, so each
 * is tested before it is called. Most paths stop the old effect before starting a new one, so a
 * repeated message does not pile up copies.
 */
#include "actor/gameactor.h"

#include "actor/actoreffecthooks.h"
#include "actor/actorhost.h"
#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/overheadwindow.h"
#include "actor/qeneffectbase.h"

#include "3dlib/screenoverlays.h"
#include "state/clientstate.h"
#include "ui/controls/uipcgage.h"
#include "world/mapenvironment.h"
#include "world/view.h"
#include "world/world.h"

#include <algorithm>
#include <iterator>

namespace {

// How a status shows one effect.
enum class Way : std::uint8_t {
    None,
    Loop, // stop every running X, then start X when on
    Once, // stop one running X, then start X when on
    LoopStop, // stop every running X
    OneStop, // one stop of X, running or not
    Reg, // the registry effect X of the actor removed, then made at the actor when on
    Reg0, // as Reg, made at no position
    Owned, // the head-gear effect X on or off
};

// Colour presets a started effect can be told (effect message 44).
constexpr int kTint = 0xFFFF;
// Both presets travel the same way here: StartStatusEffect only asks whether the preset is zero,
// and the started effect receives the value itself.
constexpr int kTint2 = 0xFFFE;

// A default step has Way::None, so the empty second step in a table row means that there is
// nothing more to do.
struct SStatusStep {
    Way way = Way::None;
    int effectId = 0;
    int preset = 0; // 0, kTint or kTint2
    int tint = 0;
};

// Rows are found by first match, so a status needs a single row holding all its steps. A listed
// status never reaches OnStatusSpecial, so a switch case added for it would not run.
struct SStatusRow {
    int status;
    SStatusStep first;
    SStatusStep second;
};

// The statuses that show their effects in one or two of the plain ways.
constexpr SStatusRow kStatusRows[] = {
    { 2, { Way::Loop, 166, kTint, 130 }, {} },
    { 161, { Way::Loop, 166, kTint, 130 }, {} },
    { 25, { Way::Loop, 166, kTint, 128 }, {} },
    { 188, { Way::Loop, 166, kTint, 128 }, {} },
    { 31, { Way::Loop, 166, kTint, 169 }, {} },
    { 68, { Way::Loop, 166, kTint, 250 }, {} },
    { 70, { Way::Once, 865 }, {} },
    { 74, { Way::Once, 865 }, {} },
    { 83, { Way::Once, 865 }, {} },
    { 454, { Way::Once, 865 }, {} },
    { 71, { Way::Once, 873 }, {} },
    { 77, { Way::Once, 873 }, {} },
    { 72, { Way::Once, 877 }, {} },
    { 73, { Way::Once, 861 }, {} },
    { 75, { Way::Once, 38 }, {} },
    { 76, { Way::Once, 871 }, {} },
    { 80, { Way::Once, 871 }, {} },
    { 78, { Way::Once, 867 }, {} },
    { 79, { Way::Once, 864 }, {} },
    { 82, { Way::Once, 864 }, {} },
    { 448, { Way::Once, 864 }, {} },
    { 81, { Way::Once, 875 }, {} },
    { 84, { Way::Once, 875 }, {} },
    { 86, { Way::Loop, 203 }, { Way::Loop, 166, kTint2, 128 } },
    { 95, { Way::LoopStop, 453 }, {} },
    { 103, { Way::Loop, 367 }, { Way::Loop, 474 } },
    { 107, { Way::Loop, 368 }, {} },
    { 464, { Way::Loop, 368 }, {} },
    { 110, { Way::Loop, 375 }, {} },
    { 473, { Way::Loop, 375 }, {} },
    { 1121, { Way::Loop, 375 }, {} },
    { 113, { Way::Loop, 382 }, {} },
    { 121, { Way::OneStop, 395 }, { Way::Loop, 396 } },
    { 122, { Way::Loop, 396 }, {} },
    { 123, { Way::Loop, 394 }, {} },
    { 153, { Way::Loop, 419 }, {} },
    { 165, { Way::Loop, 418 }, { Way::Loop, 544 } },
    { 166, { Way::Loop, 418 }, { Way::Loop, 544 } },
    { 167, { Way::Loop, 418 }, { Way::Loop, 544 } },
    { 232, { Way::Loop, 418 }, { Way::Loop, 544 } },
    { 198, { Way::Loop, 601 }, {} },
    { 200, { Way::Loop, 604 }, {} },
    { 201, { Way::Loop, 604 }, {} },
    { 207, { Way::Loop, 617 }, {} },
    { 263, { Way::Loop, 586 }, {} },
    { 328, { Way::Loop, 788 }, {} },
    { 330, { Way::Loop, 755 }, {} },
    { 334, { Way::Loop, 792, kTint, 792 }, {} },
    { 869, { Way::Loop, 792, kTint, 792 }, {} },
    { 351, { Way::Loop, 789 }, {} },
    { 358, { Way::Loop, 752 }, {} },
    { 379, { Way::Loop, 744 }, {} },
    { 433, { Way::Loop, 453 }, {} },
    { 437, { Way::Loop, 940 }, {} },
    { 452, { Way::Once, 87 }, {} },
    { 453, { Way::Once, 799 }, {} },
    { 606, { Way::Loop, 963 }, {} },
    { 655, { Way::Loop, 963 }, {} },
    { 645, { Way::Reg, 998 }, {} },
    { 656, { Way::Loop, 1004 }, {} },
    { 657, { Way::Loop, 1003 }, {} },
    { 660, { Way::Loop, 544 }, {} },
    { 674, { Way::Owned, 1012 }, {} },
    { 675, { Way::Reg0, 1013 }, {} },
    { 676, { Way::Loop, 1019 }, {} },
    { 713, { Way::Loop, 1037 }, {} },
    { 716, { Way::Loop, 1057 }, {} },
    { 717, { Way::Loop, 1048 }, {} },
    { 718, { Way::Owned, 1034 }, {} },
    { 719, { Way::Owned, 1035 }, {} },
    { 728, { Way::Owned, 1036 }, {} },
    { 734, { Way::Loop, 1049 }, {} },
    { 735, { Way::Loop, 404 }, {} },
    { 736, { Way::Loop, 1055 }, {} },
    { 737, { Way::Loop, 1054 }, {} },
    { 756, { Way::Reg, 1139 }, {} },
    { 760, { Way::Reg, 1136 }, {} },
    { 779, { Way::Owned, 1079 }, {} },
    { 822, { Way::Owned, 1083 }, {} },
    { 823, { Way::Owned, 1084 }, {} },
    { 825, { Way::Owned, 1085 }, {} },
    { 826, { Way::Owned, 1086 }, {} },
    { 849, { Way::Owned, 1087 }, {} },
    { 857, { Way::Owned, 1089 }, {} },
    { 863, { Way::Owned, 1092 }, {} },
    { 864, { Way::Owned, 1091 }, {} },
    { 872, { Way::Owned, 1095 }, {} },
    { 859, { Way::Reg, 1090 }, {} },
    { 896, { Way::Reg, 1110 }, {} },
    { 917, { Way::Reg, 1119 }, {} },
    { 937, { Way::Reg, 1096 }, {} },
    { 1126, { Way::Once, 85 }, {} },
};

// Mounted display jobs whose dismount stores the base job directly (table A) or through
// SetJob (table B).
struct SMountPair {
    // Compared with the display job, not with m_job.
    int mounted;
    int base;
};

// For a job listed here the base id is written straight into m_job, and OnStatusRiding itself
// makes the body, aura and job state calls that follow. Display job 4121, for example, stores
// 4019.
constexpr SMountPair kDismountDirect[] = { { 4114, 25 }, { 4115, 24 }, { 4116, 1 }, { 4117, 4049 }, { 4118, 4011 },
    { 4119, 5 }, { 4120, 4078 }, { 4121, 4019 }, { 4122, 3 }, { 4123, 4047 }, { 4124, 0 }, { 4125, 15 },
    { 4126, 4 }, { 4127, 4070 }, { 4128, 23 }, { 4129, 4057 }, { 4130, 2 }, { 4131, 16 }, { 4132, 4067 },
    { 4133, 4055 }, { 4134, 9 }, { 4135, 4017 }, { 4136, 4010 }, { 4137, 18 }, { 4138, 10 }, { 4139, 4016 },
    { 4140, 4059 }, { 4141, 6 }, { 4142, 17 }, { 4143, 4072 }, { 4144, 4018 }, { 4145, 12 }, { 4146, 4013 },
    { 4147, 20 }, { 4148, 4068 }, { 4149, 19 }, { 4150, 4012 }, { 4151, 4069 }, { 4152, 4021 }, { 4153, 4020 },
    { 4154, 11 }, { 4155, 4046 }, { 4156, 8 }, { 4157, 4009 }, { 4158, 4023 }, { 4159, 4024 }, { 4160, 4025 },
    { 4161, 4026 }, { 4162, 4027 }, { 4163, 4028 }, { 4164, 4034 }, { 4165, 4035 }, { 4166, 4038 },
    { 4167, 4039 }, { 4168, 4040 }, { 4169, 4041 }, { 4170, 4042 }, { 4171, 4043 }, { 4172, 4045 },
    { 4173, 4097 }, { 4174, 4099 }, { 4175, 4101 }, { 4176, 4103 }, { 4177, 4104 }, { 4178, 4105 },
    { 4179, 4106 } };

// No mounted id appears in both tables, so the order in which they are searched does not change
// the result. Display job 4180, for example, ends in SetJob(4107).
constexpr SMountPair kDismountSetJob[] = { { 4180, 4107 }, { 4181, 4029 }, { 4182, 4108 }, { 4183, 4001 },
    { 4184, 4002 }, { 4185, 4003 }, { 4186, 4004 }, { 4187, 4005 }, { 4188, 4006 }, { 4189, 4007 },
    { 4192, 4190 }, { 4193, 4191 }, { 4194, 4031 }, { 4195, 4032 }, { 4196, 4033 }, { 4197, 4058 },
    { 4198, 4056 }, { 4199, 7 }, { 4200, 4008 }, { 4201, 4066 }, { 4202, 4054 }, { 4203, 14 }, { 4204, 4015 },
    { 4205, 4100 }, { 4206, 4098 }, { 4207, 4030 }, { 4208, 4102 }, { 4209, 4096 }, { 4210, 4037 },
    { 4213, 4211 }, { 4214, 4212 }, { 4216, 4215 }, { 4219, 4218 }, { 4221, 4220 }, { 4230, 4222 },
    { 4231, 4223 }, { 4232, 4224 }, { 4233, 4225 }, { 4234, 4226 }, { 4235, 4227 }, { 4236, 4228 },
    { 4237, 4229 }, { 4245, 4239 }, { 4246, 4240 }, { 4247, 4241 }, { 4248, 4242 } };

// Returns null when the job is not in the table, which the caller takes as a sign to try the next
// table or keep the job. The pointer refers to a constant table and stays valid.
template <std::size_t N> const SMountPair* FindJobPair(const SMountPair (&table)[N], int job)
{
    const auto* found
        = std::find_if(std::begin(table), std::end(table), [job](const SMountPair& p) { return p.mounted == job; });
    return found == std::end(table) ? nullptr : found;
}

// Indexed by status minus 277, so the order must follow statuses 277 to 281: status 279 gives
// index 2, "HP UP!". The text is sent as a raw pointer, which stays valid because these are string
// literals.
constexpr const char* kStatBalloons[] = { "FLEE UP!", "ATK UP!", "HP UP!", "SP UP!", "DEX UP!" };

} // namespace

// Launches first and then tells the effect its preset and tint, since the message needs a live
// effect. Status 2 launches 166 and sends it kTint with 130. A failed launch returns null, and
// callers that send further messages must test for that.
CQenEffectBase* CGameActor::StartStatusEffect(int effectId, int preset, int tint)
{
    CQenEffectBase* effect = LaunchEffect(effectId);
    if (effect && preset != 0) {
        effect->SendMsg(this, AMSG_EFFECT_VALUE, preset, tint, 0, 0);
    }
    return effect;
}

// Sends the stop whether or not the effect is running; callers that care test HasEffect first.
void CGameActor::StopOneEffect(int effectId)
{
    SendMsg(nullptr, AMSG_EFFECT_STOP, effectId, 0, 0, 0);
}

// Removal comes first for both on and off, so a repeated on replaces the effect. Creation needs an
// id that the registry knows as well as the create hook; otherwise the result is null and the old
// effect is still gone.
CEffect* CGameActor::RenewRegistryEffect(int effectId, bool on, bool atActor)
{
    const SActorEffectHooks& hooks = ActorEffectHooks();
    if (hooks.removeEffectById) {
        hooks.removeEffectById(std::uint32_t(m_gid), effectId);
    }
    if (!on || !hooks.isRegisteredEffect || !hooks.isRegisteredEffect(effectId) || !hooks.createEffect) {
        return nullptr;
    }
    // Without atActor the position passed is all zeros instead of the actor's own.
    return hooks.createEffect(std::uint32_t(m_gid), effectId, atActor ? m_pos : std::array<float, 3> {}, false);
}

// Way is local to this source file, so the step carries it as a byte that is cast back here. Only
// Loop and Once can return an effect, and only when on; the registry and head-gear ways return
// null even if they made one, so a caller cannot adjust those through the result.
CQenEffectBase* CGameActor::ApplyStatusStep(const SStatusStepView& step, bool on)
{
    switch (Way(step.way)) {
    case Way::Loop:
        // Stopping comes before the start, so an on message that arrives twice restarts the
        // effect.
        StopAllEffects(step.effectId);
        return on ? StartStatusEffect(step.effectId, step.preset, step.tint) : nullptr;
    case Way::Once:
        // One copy is dropped at most, so this way suits effects of which a single copy runs; Loop
        // clears them all.
        if (HasEffect(step.effectId)) {
            StopOneEffect(step.effectId);
        }
        return on ? StartStatusEffect(step.effectId, step.preset, step.tint) : nullptr;
    case Way::LoopStop:
        StopAllEffects(step.effectId);
        return nullptr;
    case Way::OneStop:
        StopOneEffect(step.effectId);
        return nullptr;
    case Way::Reg:
    case Way::Reg0:
        RenewRegistryEffect(step.effectId, on, Way(step.way) == Way::Reg);
        return nullptr;
    case Way::Owned:
        SetOwnedEffect(m_gid, step.effectId, on);
        return nullptr;
    case Way::None:
        return nullptr;
    }
    return nullptr;
}

// Shortcut for switch cases that want the Loop way without a tint, some of which then send more
// messages to the returned effect.
CQenEffectBase* CGameActor::LoopStatusEffect(int effectId, bool on)
{
    return ApplyStatusStep({ std::uint8_t(Way::Loop), effectId, 0, 0 }, on);
}

// Mounting only sets the riding state, while dismounting also has to map a mounted display job
// back to its base job. A display job found in neither table is left as it is, and the body,
// palette and robe are still refreshed.
void CGameActor::OnStatusRiding(bool on)
{
    if (on) {
        SetRiding(1);
        // An actor in action kind 25 is returned to action 0 on mounting; other kinds are not
        // reset here.
        if (m_actionKind == 25) {
            SetAction(0, 1);
        }
    } else {
        SetRiding(0);
        const int job = GetDisplayJob();
        if (const SMountPair* direct = FindJobPair(kDismountDirect, job)) {
            // Writing m_job directly skips SetJob, so the calls after it have to be made here.
            // They come after the write so that they work from the base job.
            m_job = direct->base;
            SetBody(GetDisplayJob());
            RemoveAura();
            UpdateJobState();
        } else if (const SMountPair* viaSetJob = FindJobPair(kDismountSetJob, job)) {
            SetJob(viaSetJob->base);
        }
    }
    // Runs for mounting and dismounting alike, after any job change, so that GetDisplayJob is
    // asked again rather than reusing the job read earlier.
    SetBody(GetDisplayJob());
    SetBodyPalette(m_usePalette);
    SetRobe(0, 1);
}

void CGameActor::OnStatusHatEffect(bool on)
{
    // Each stop drops one listed effect, so the list's length bounds the loop.
    for (std::size_t n = m_effects.size(); n > 0 && HasEffect(254); --n) {
        // 254 and 1132 are launched as a pair below, so each pass stops one of each; the loop
        // itself watches only 254.
        StopOneEffect(254);
        StopOneEffect(1132);
    }
    bool start = on;
    if (IsOwnCharacter() || CClientState::IsPcJob(GetDisplayJob())) {
        // For the own character and player jobs the status is kept as bit 0x10 of the hat effect
        // word, and the word read back decides whether to start. Other actors follow the message
        // directly.
        SetHatEffectBit(0x10, on);
        start = (GetHatEffectWord() & 0x10) != 0;
    }
    if (start) {
        LaunchEffect(254);
        LaunchEffect(1132);
    }
}

// Takes only the level, not the on flag. Levels 2 to 11 map to effects 475 to 484, so level 2
// shows 475 and level 11 shows 484. Another level returns before anything is stopped or started.
void CGameActor::OnStatusBlind(std::intptr_t level)
{
    if (!IsOwnCharacter() || level < 2 || level > 11) {
        return;
    }
    const int shown = 473 + int(level);
    // Effect 487 and the sound mark a change of level, so a repeat of the same level stays quiet.
    // The test must come before the loop below, which stops the very effect it looks for.
    if (!HasEffect(shown)) {
        LaunchEffect(487);
        PlayFlatSound("effect\\_blind.wav", -100);
    }
    // Clears all ten level effects, since the level shown before is not remembered; only the new
    // one is left running.
    for (int effectId = 475; effectId <= 484; ++effectId) {
        StopAllEffects(effectId);
    }
    LaunchEffect(shown);
}

// Concerns the local screen, so other actors' messages are ignored. The distortion is set even
// when there is no host or view; only the camera change needs them.
void CGameActor::OnStatusScreenTurn(bool on)
{
    if (!IsOwnCharacter()) {
        return;
    }
    if (on) {
        g_ScreenOverlays.SetDistortion(CScreenOverlays::kScreenTurnCount, CScreenOverlays::kSuspendedMode);
    } else {
        g_ScreenOverlays.SetDistortionCount(0);
    }
    IActorHost* host = ActorHost();
    if (CView* view = host ? host->View() : nullptr) {
        // Turning the up vector to minus one on the y axis shows the world upside down; off
        // restores the upright view.
        view->SetUp({ 0.0f, on ? -1.0f : 1.0f, 0.0f });
    }
}

// Unlike the plain on flag, only the value 1 starts an effect. Other values, or a level outside 1
// to 10, just remove what was there.
void CGameActor::OnStatusElementEffects(std::intptr_t onValue, std::intptr_t level)
{
    const SActorEffectHooks& hooks = ActorEffectHooks();
    const auto gid = std::uint32_t(m_gid);
    if (hooks.removeEffectById) {
        // Clears both id ranges, 1300 to 1309 and 1467 to 1476, because m_cmdMinEffect may have
        // changed since the running effect was made.
        for (int i = 0; i < 10; ++i) {
            hooks.removeEffectById(gid, 1300 + i);
            hooks.removeEffectById(gid, 1467 + i);
        }
    }
    if (onValue == 1 && level >= 1 && level <= 10 && hooks.createEffect) {
        // The base is one below the first id, as levels start at 1: level 3 gives 1302, or 1469
        // when m_cmdMinEffect is 1.
        const int base = g_clientState.m_cmdMinEffect == 1 ? 1466 : 1299;
        hooks.createEffect(gid, base + int(level), {}, false);
    }
}

// Off removes the running effect; on removes it first only when renew is set. The wave may be null
// for no sound, and otherwise plays on each on message, even if no create hook is set.
void CGameActor::OnStatusRunningEffect(int effectId, bool on, bool renew, const char* wave)
{
    const SActorEffectHooks& hooks = ActorEffectHooks();
    const auto gid = std::uint32_t(m_gid);
    // With no hasEffect hook the effect counts as not running, so no removal is tried.
    const bool running = hooks.hasEffect && hooks.hasEffect(gid, effectId);
    if ((renew || !on) && running && hooks.removeEffectById) {
        hooks.removeEffectById(gid, effectId);
    }
    if (!on) {
        return;
    }
    if (hooks.createEffect) {
        hooks.createEffect(gid, effectId, {}, false);
    }
    if (wave) {
        PlayEventSound(wave);
    }
}

// Returns null when there is no host, no world or no listed actor with this id, and also when the
// listed object is not a CGameActor, since the cast then fails.
CGameActor* CGameActor::ListedActorOfSameId() const
{
    IActorHost* host = ActorHost();
    CWorld* world = host ? host->World() : nullptr;
    return dynamic_cast<CGameActor*>(world ? world->GetGameActorByAID(std::uint32_t(m_gid)) : nullptr);
}

// The own character shows the effect itself without a lookup. For others the effect goes to the
// actor the world lists under the same id, which need not be this object; if none is listed,
// nothing happens.
void CGameActor::OnStatusOnceOnActorOfId(int effectId, bool on)
{
    if (CGameActor* actor = IsOwnCharacter() ? this : ListedActorOfSameId()) {
        actor->ApplyStatusStep({ std::uint8_t(Way::Once), effectId, 0, 0 }, on);
    }
}

// Handles the statuses that need more than table steps and returns false for one it does not know.
// Here on means that v2 is not zero, yet some cases compare v2 with 1, so a value of 2 is on
// without starting those effects. The meaning of v3 and v4 depends on the case: a level, a job, a
// cart type or an emblem value.
bool CGameActor::OnStatusSpecial(int status, bool on, std::intptr_t v2, std::intptr_t v3, std::intptr_t v4)
{
    const SActorEffectHooks& hooks = ActorEffectHooks();
    const auto gid = std::uint32_t(m_gid);
    // An unset hook reads as not registered, so the cases that ask this first create nothing.
    auto registered = [&hooks](int effectId) { return hooks.isRegisteredEffect && hooks.isRegisteredEffect(effectId); };
    auto create = [&hooks](std::uint32_t owner, int effectId, const std::array<float, 3>& at) -> CEffect* {
        return hooks.createEffect ? hooks.createEffect(owner, effectId, at, false) : nullptr;
    };
    switch (status) {
    case 29:
        if (on) {
            m_actionLocked = 1;
            // The middle value is ignored; play mode 1 plays the action once and the hold keeps it.
            SetMotionDelay(GetDisguiseJob() >= 1 ? 32 : 64, 4, 1);
            m_motionHeld = 1;
        } else {
            m_actionLocked = 0;
            m_actionKind = 0;
            m_lyingFlat = 0;
            m_pickable = 1;
            SetAction(0, 1);
            m_motionHeld = 0;
        }
        return true;
    case 34:
        OnStatusScreenTurn(on);
        return true;
    case 87:
    case 235:
        OnStatusHatEffect(on);
        return true;
    case 97:
        if (!on) {
            // Each 655 that is stopped is answered by one 656. The count taken beforehand keeps
            // the loop finite even if a stop has no effect.
            for (std::size_t n = m_effects.size(); n > 0 && HasEffect(655); --n) {
                StopOneEffect(655);
                LaunchEffect(656);
            }
        } else if (!HasEffect(655)) {
            LaunchEffect(655);
        }
        return true;
    case 105:
        StopOneEffect(369);
        if (on) {
            LaunchEffect(369);
        }
        return true;
    case 133:
        // Must be tested before the stop below, because 443 is launched only if 442 was still
        // running.
        if (HasEffect(442)) {
            LaunchEffect(443);
        }
        StopOneEffect(442);
        return true;
    case 134:
        PlayEventSound("effect\\T_벽튕김.wav");
        LaunchEffect(426);
        if (HasEffect(442)) {
            StopOneEffect(442);
        }
        return true;
    case 149:
    case 1056:
    case 1057:
    case 1058:
    case 1059:
        // Darkening belongs to the local map view, so only the own character switches it. Off also
        // stops effect 424, and that part applies to every actor.
        if (IsOwnCharacter() && on) {
            g_MapEnvironment.DarkenOn();
            return true;
        }
        if (!on) {
            if (IsOwnCharacter()) {
                g_MapEnvironment.DarkenOff();
            }
            StopAllEffects(424);
        }
        return true;
    case 152:
        OnStatusBlind(v3);
        return true;
    case 159:
        if (on) {
            LaunchEffect(546);
        }
        return true;
    case 160:
        if (IsOwnCharacter() && on) {
            g_MapEnvironment.DarkenOn();
        } else if (IsOwnCharacter()) {
            g_MapEnvironment.DarkenOff();
        }
        return true;
    case 264:
        if (IsOwnCharacter()) {
            g_ScreenOverlays.SetDistortion(1, 1);
        }
        return true;
    case 277:
    case 278:
    case 279:
    case 280:
    case 281:
        SendMsg(this, AMSG_CHAT_BALLOON, reinterpret_cast<std::intptr_t>(kStatBalloons[status - 277]), 0, 0, 0);
        LaunchEffect(456);
        return true;
    case 339:
        OnStatusElementEffects(v2, v3);
        return true;
    case 350:
        if (CQenEffectBase* effect = LoopStatusEffect(833, on)) {
            // The record lives on the stack and is passed by address, so it is valid only until
            // SendMsg returns.
            const SEffectTargetRecord push { { 2.0f, 0.0f, 0.0f }, {} };
            effect->SendMsg(this, AMSG_EFFECT_START, ToArg(&push), 0, 0, 0);
        }
        return true;
    case 360:
        LoopStatusEffect(744, on);
        // The cast gives null when there is no overhead window or it is another kind, and the
        // gauge is then left alone.
        if (auto* gauge = dynamic_cast<UIPcGage*>(OverheadWindowOf(m_hpGage))) {
            gauge->SetTwoBars(on ? 0 : 1);
        }
        return true;
    case 363:
    case 364:
    case 365:
    case 366:
    case 367:
        // Statuses 363 to 367 become indices 0 to 4.
        UpdateTetraBall(status - 363, on, std::int32_t(v3));
        return true;
    case 394:
        for (std::size_t n = m_effects.size(); n > 0 && HasEffect(809); --n) {
            StopOneEffect(809);
            StopOneEffect(819);
        }
        if (on) {
            LaunchEffect(809);
        }
        return true;
    case 405:
        if (on && !HasEffect(909)) {
            LaunchEffect(909);
        }
        return true;
    case 416:
    case 417:
        // On holds the motion and darkens the actor to a grey of 64 per channel; off releases both
        // and returns the tint to 255, full brightness.
        m_motionHeld = on ? 1 : 0;
        m_tintLocked = on ? 1 : 0;
        SetTintColor(on ? 64 : 255, on ? 64 : 255, on ? 64 : 255);
        return true;
    case 422:
        StopAllEffects(823);
        if (on) {
            PlayFlatSound("effect\\manhole.wav", 0);
            // Monster jobs get the sound but not the effect.
            if (!CClientState::IsMonsterJob(GetDisplayJob())) {
                LaunchEffect(823);
            }
        }
        return true;
    case 434:
        StopOneEffect(879);
        if (v2 == 1) {
            LaunchEffect(879);
        }
        return true;
    case 435:
        SendMsg(this, v2 == 1 ? AMSG_MARK_SLEEP : AMSG_MARK_SLEEP_OFF, 0, 0, 0, 0);
        return true;
    case 439:
    case 441:
    case 451:
        // Values other than 1 do nothing here, so a running effect is not stopped by an off
        // message.
        if (v2 == 1) {
            const int effectId = status == 439 ? 865 : status == 441 ? 867 : 871;
            StopOneEffect(effectId);
            LaunchEffect(effectId);
        }
        return true;
    case 445:
        if (CClientState::IsPcJob(GetDisplayJob())) {
            ApplyStatusStep({ std::uint8_t(Way::Loop), 925, kTint, 925 }, on);
        }
        return true;
    case 571:
        if (hooks.createLevel99Aura) {
            hooks.createLevel99Aura(*this, on, v3);
        }
        return true;
    case 613:
        OnStatusRiding(on);
        return true;
    case 621:
    case 651:
    case 665: {
        // The three statuses use different priorities, and off passes -1 with the same priority
        // that on used, so each status clears with the number it set.
        const int priority = status == 621 ? 0 : status == 651 ? 1 : 2;
        SetDisguiseJob(on ? int(v3) : -1, priority);
        // An actor in action kind 3 has its motion set again from BaseActionOf(3), after the
        // disguise job has been withdrawn.
        if (!on && m_actionKind == 3) {
            SetMotionDelay(BaseActionOf(3), 4, 1);
        }
        return true;
    }
    case 646:
        if (CQenEffectBase* effect = LoopStatusEffect(394, on)) {
            effect->SendMsg(this, AMSG_COLOR_SET, 180, 180, -1, 0);
        }
        return true;
    case 659:
        if (hooks.removeEffectById) {
            hooks.removeEffectById(gid, 1005);
        }
        if (on && registered(1005)) {
            // The count can only be set on an effect that was really created, so both the pointer
            // and the hook are tested.
            if (CEffect* effect = create(gid, 1005, {}); effect && hooks.setCount) {
                hooks.setCount(effect, 10);
            }
        }
        LoopStatusEffect(963, on);
        return true;
    case 672:
        m_state672Flag = on ? 1 : 0;
        return true;
    case 673:
        if (!on) {
            // Clearing the type matters for the next on message: the same cart type then differs
            // from the stored one and is shown again.
            m_cartType = 0;
            SendMsg(this, AMSG_CART_OFF, 0, 0, 0, 0);
        } else if (v3 != m_cartType) {
            m_cartType = std::int32_t(v3);
            const auto option = std::uint32_t(m_option);
            // If any of option bits 1, 2 or 6 (mask 0x46) is set, the new type is stored but no
            // cart message is sent. Otherwise off goes before on, so the old cart is taken away
            // first.
            if (!(option & (1u << 1 | 1u << 2 | 1u << 6))) {
                SendMsg(this, AMSG_CART_OFF, 0, 0, 0, 0);
                SendMsg(this, AMSG_CART_ON, 0, 0, 0, 0);
            }
        }
        return true;
    case 696:
        // Depends on v4 alone: a nonzero value sets the emblem and zero clears it, whatever the on
        // flag says.
        SetClanEmblem(v4 != 0 ? 1 : 0, v4 != 0 ? std::int32_t(v4) : 0);
        return true;
    case 710:
        if (on) {
            SendMsg(this, AMSG_COLOR_SET, 50, 150, 255, 0);
        }
        return true;
    case 722:
        SendMsg(this, AMSG_EFFECT_STOP, 1056, 0, 0, 0);
        if (on && registered(1056)) {
            create(gid, 1056, m_pos);
        }
        return true;
    case 730:
        // Three copies are launched below, so a single stop would not be enough.
        StopAllEffects(1040);
        if (on) {
            for (int i = 0; i < 3; ++i) {
                LaunchEffect(1040);
            }
        }
        return true;
    case 754:
        // Made under owner 0 instead of the actor's id, so hook calls keyed by that id do not
        // refer to it.
        create(0, 1076, m_pos);
        return true;
    case 755: {
        SendMsg(this, AMSG_EFFECT_STOP, 1075, 0, 0, 0);
        const IActorHost* host = ActorHost();
        // A missing host counts as having no position ping, so the effects are still made. Off
        // stops only 1075; 1061 is stopped by status 757.
        if (on && !(host && host->HasPositionPing(gid))) {
            for (const int effectId : { 1061, 1075 }) {
                if (registered(effectId)) {
                    create(gid, effectId, m_pos);
                }
            }
        }
        return true;
    }
    case 757:
        if (on) {
            SendMsg(this, AMSG_EFFECT_STOP, 1061, 0, 0, 0);
            create(0, 1074, m_pos);
        }
        return true;
    case 856:
        // Stored before the calls below, so that those which depend on the flag rebuild the look
        // with the new value.
        m_costumeFlag = std::int32_t(v3);
        SetBody(GetDisplayJob());
        UpdateImfName();
        UpdateHeadPalette();
        UpdateBodyPalette();
        return true;
    case 893:
        if (on) {
            // Action 47 is left again on off, unless m_holdPose is set; status 933 sets that flag
            // to keep its own pose.
            SetAction(47, 1);
        } else if (!m_holdPose) {
            SetAction(0, 1);
        }
        return true;
    case 895:
        // The offset comes from the server: only ids the launcher accepts, with no overflow.
        if (v3 >= -1658 && v3 <= 60000 - 1658) {
            // The bounds let the sum run from 0 to 60000, and are checked on the wide value before
            // it is narrowed to int. A v3 of 0 gives effect 1658.
            SetOwnedEffect(m_gid, int(1658 + v3), on);
        }
        return true;
    case 919:
        if (!on) {
            if (hooks.removeEffectById) {
                hooks.removeEffectById(gid, 1097);
            }
        } else if (!(hooks.hasEffect && hooks.hasEffect(gid, 1097))) {
            // Made only when not already running, so a repeated on leaves the effect as it is.
            create(gid, 1097, m_pos);
        }
        return true;
    case 933:
        if (on) {
            SetAction(48, 1);
            m_motionHeld = 1;
            m_holdPose = 1;
        } else {
            m_actionKind = 0;
            m_lyingFlat = 0;
            m_pickable = 1;
            SetAction(0, 1);
            m_motionHeld = 0;
            m_holdPose = 0;
        }
        return true;
    case 982:
        if (CClientState::IsDoramJob(GetDisplayJob())) {
            SetDoramArrow(on ? 1 : 0);
        }
        return true;
    case 1014:
        if (on) {
            LaunchEffect(1148);
        } else {
            StopAllEffects(1148);
        }
        return true;
    case 1038:
    case 1039:
    case 1040:
    case 1041:
    case 1043: {
        const int effectId = status == 1038 ? 1215
            : status == 1039               ? 1217
            : status == 1040               ? 1214
            : status == 1041               ? 1221
                                           : 1216;
        OnStatusRunningEffect(effectId, on, true, nullptr);
        return true;
    }
    case 1050:
        OnStatusRunningEffect(1201, on, true, "effect\\t_캐스팅.wav");
        return true;
    case 1055:
        OnStatusRunningEffect(1222, on, true, "effect\\t_바람방출.wav");
        return true;
    case 1125:
        if (!on) {
            // Off looks the effect up and removes that very object. On creates it and plays the
            // sound only when none is found, so repeats are silent.
            if (CEffect* running = hooks.findEffect ? hooks.findEffect(gid, 1362) : nullptr; running && hooks.removeEffect) {
                hooks.removeEffect(running);
            }
        } else if (!(hooks.findEffect && hooks.findEffect(gid, 1362))) {
            create(gid, 1362, {});
            PlayFlatSound("effect\\s포이즌버스터.wav", 0);
        }
        return true;
    case 1139:
    case 1141:
    case 1142:
    case 1148:
    case 1165:
    case 1167: {
        const int effectId = status == 1139 ? 1398
            : status == 1141               ? 1420
            : status == 1142               ? 396
            : status == 1148               ? 1525
            : status == 1165               ? 1610
                                           : 1601;
        OnStatusOnceOnActorOfId(effectId, on);
        return true;
    }
    case 1166:
        // Unlike the statuses above, only a listed actor shows it: the own character never does.
        if (CGameActor* actor = ListedActorOfSameId()) {
            actor->RenewRegistryEffect(1599, on, false);
        }
        return true;
    default:
        // A run of ten ids with a fixed offset: 1016 gives effect 1151 and 1025 gives 1160.
        if (status >= 1016 && status <= 1025) {
            OnStatusRunningEffect(status + 135, on, false, nullptr);
            return true;
        }
        return false;
    }
}

// The return value says whether the message was a state message, not whether anything was shown:
// unknown or out-of-range statuses also return true.
bool CGameActor::OnStateMessage(int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3,
    std::intptr_t value4)
{
    if (message != AMSG_STATE) {
        return false;
    }
    // Checked on the wide value before the cast to int, so a large number cannot wrap into a valid
    // status. The limits match the lowest and highest statuses handled here, so a status above
    // 1167 needs a higher bound as well as its own row or case.
    if (value1 < 2 || value1 > 1167) {
        return true;
    }
    const int status = int(value1);
    // Any nonzero value means on. The raw value is still passed to OnStatusSpecial, because some
    // cases test for exactly 1.
    const bool on = value2 != 0;
    const auto row = std::find_if(
        std::begin(kStatusRows), std::end(kStatusRows), [status](const SStatusRow& r) { return r.status == status; });
    if (row != std::end(kStatusRows)) {
        // Runs the steps in table order. Status 86 when on restarts 203 plainly, then restarts 166
        // and sends it kTint2 with 128.
        for (const SStatusStep& step : { row->first, row->second }) {
            if (step.way != Way::None) {
                ApplyStatusStep({ std::uint8_t(step.way), step.effectId, step.preset, step.tint }, on);
            }
        }
        return true;
    }
    OnStatusSpecial(status, on, value2, value3, value4);
    return true;
}
