/*
 * Turns the entries of the own status list into what is seen and heard: effects, tints, sounds, a
 * darkened map and body changes. StartStatusEffects begins a pass only while the list's started
 * flag is clear; the pass sets the flag, resets the darkening, refreshes level and job state, then
 * handles a copy of the list entry by entry. For each entry the tables are searched first, then
 * two id ranges, then the switch, and the first match ends the work. Scripted effects are launched
 * and stopped through the actor itself, the others through optional hooks that take the actor's id
 * as owner.
 */
#include "actor/player.h"

#include "actor/actoreffecthooks.h"
#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/qeneffectbase.h"

#include "appbase/soundmgr.h"
#include "state/clientstate.h"
#include "state/ownstatuslist.h"
#include "world/mapenvironment.h"

#include <algorithm>

namespace {

constexpr int kStatusOn = 1;
constexpr std::intptr_t kTintAllChannels = 0xFFFF;
// A stop that removes nothing ends the loop; so does this bound.
constexpr int kMaxStopRounds = 64;

// The statuses whose whole start is one effect launch, or a stop-once and launch.
struct SLaunchRow {
    int statusId;
    int stopOnce; // 0 for none
    int first;
    int second; // 0 for none
};

// An id belongs in one table only, because the first table that has it ends the search. Status 87
// launches 254 and then 1132; status 78 stops 867 if it runs and launches it again.
constexpr SLaunchRow kLaunchRows[] = {
    { 86, 0, 203, 0 },
    { 87, 0, 254, 1132 },
    { 235, 0, 254, 1132 },
    { 97, 0, 655, 0 },
    { 103, 0, 474, 0 },
    { 105, 0, 369, 0 },
    { 107, 0, 368, 0 },
    { 464, 0, 368, 0 },
    { 110, 0, 375, 0 },
    { 473, 0, 375, 0 },
    { 1121, 0, 375, 0 },
    { 113, 0, 382, 0 },
    { 123, 0, 394, 0 },
    { 153, 0, 419, 0 },
    { 165, 0, 418, 544 },
    { 166, 0, 418, 544 },
    { 167, 0, 418, 544 },
    { 232, 0, 418, 544 },
    { 263, 0, 586, 0 },
    { 266, 0, 673, 0 },
    { 328, 0, 788, 0 },
    { 330, 0, 755, 0 },
    { 351, 0, 789, 0 },
    { 360, 0, 744, 0 },
    { 379, 0, 744, 0 },
    { 394, 0, 809, 0 },
    { 437, 0, 940, 0 },
    { 1014, 0, 1148, 0 },
    { 78, 867, 867, 0 },
    { 70, 865, 865, 0 },
    { 74, 865, 865, 0 },
    { 83, 865, 865, 0 },
    { 454, 865, 865, 0 },
    { 81, 875, 875, 0 },
    { 84, 875, 875, 0 },
    { 73, 861, 861, 0 },
    { 79, 864, 864, 0 },
    { 82, 864, 864, 0 },
    { 448, 864, 864, 0 },
    { 71, 873, 873, 0 },
    { 77, 873, 873, 0 },
    { 76, 871, 871, 0 },
    { 80, 871, 871, 0 },
    { 75, 38, 38, 0 },
    { 72, 877, 877, 0 },
    { 1126, 85, 85, 0 },
    { 452, 87, 87, 0 },
    { 453, 799, 799, 0 },
};

// The statuses that stop every running effect of an id and launch it anew.
struct SRestartRow {
    int statusId;
    int effectId;
};

constexpr SRestartRow kRestartRows[]
    = { { 717, 1048 }, { 735, 404 }, { 737, 1054 }, { 736, 1055 }, { 716, 1057 }, { 657, 1003 }, { 656, 1004 } };

// The statuses that show as a tint preset of effect 166, or of their own effect.
struct SPresetRow {
    int statusId;
    int effectId;
    int preset;
    // When false, the launch adds to what already runs. Statuses 2 and 25 both use effect 166,
    // with presets 130 and 128, so a stop by effect id would not tell one status's tint from the
    // other's.
    bool stopFirst;
};

constexpr SPresetRow kPresetRows[] = { { 2, 166, 130, false }, { 161, 166, 130, false }, { 25, 166, 128, false },
    { 188, 166, 128, false }, { 31, 166, 169, false }, { 68, 166, 250, false }, { 207, 617, 617, false },
    { 334, 792, 792, true }, { 869, 792, 792, true }, { 445, 925, 925, true } };

// The statuses whose registry effect is made anew at the actor, and whether the old one is
// removed only while present.
struct SRemakeRow {
    int statusId;
    int effectId;
    // True (status 760): 1136 is removed without a check and created only if it is registered.
    // False (status 1040): 1214 is removed only while the actor has it and created without asking
    // the registry.
    bool onlyRegistered;
};

constexpr SRemakeRow kRemakeRows[] = { { 760, 1136, true }, { 937, 1096, true }, { 919, 1097, true },
    { 896, 1110, true }, { 917, 1119, true }, { 675, 1013, true }, { 1040, 1214, false }, { 1038, 1215, false },
    { 1043, 1216, false }, { 1039, 1217, false }, { 1041, 1221, false } };

// From 674 on, these ids match the list in IsStatusShownByHandler except for 895, which the switch
// handles with its value. Keep the two lists in step.
constexpr int kStateRows[] = { 648, 649, 674, 718, 719, 728, 779, 822, 823, 825, 826, 849, 857, 863, 864, 872 };

template <class Row, std::size_t N> const Row* FindRow(const Row (&rows)[N], int statusId)
{
    const auto it = std::find_if(
        std::begin(rows), std::end(rows), [statusId](const Row& row) { return row.statusId == statusId; });
    // The pointer leads into a constant table, so it stays valid; null means the table has no row
    // for the status.
    return it == std::end(rows) ? nullptr : &*it;
}

void PlayOwnWave(const char* name, float y)
{
    if (!g_SoundMgr) {
        return;
    }
    SWaveRequest request;
    request.waveName = name;
    request.y = y;
    request.maxDistance = 250;
    request.minDistance = 40;
    request.volumeFactor = 1.0f;
    g_SoundMgr->PlayWave(request);
}

// The sphere effect id of a sphere status value; 0 for none.
int SphereEffect(std::int32_t value)
{
    // The ids do not follow the values in order: 1 gives 1264 and 2 gives 1263, so this cannot
    // become 1262 + value.
    switch (value) {
    case 0:
        return 1262;
    case 1:
        return 1264;
    case 2:
        return 1263;
    case 3:
        return 1265;
    default:
        return 0;
    }
}

} // namespace

bool IsStatusShownByHandler(int statusId)
{
    // These bounds enclose the list below, from 674 to 895. An id added outside them is refused
    // here unless the bounds move too.
    if (statusId < 674 || statusId >= 896) {
        return false;
    }
    static constexpr int kShown[] = { 674, 718, 719, 728, 779, 822, 823, 825, 826, 849, 857, 863, 864, 872, 895 };
    return std::ranges::find(kShown, statusId) != std::end(kShown);
}

void CPlayer::StartStatusEffects()
{
    if (!g_ownStatusList.effectsStarted) {
        RunStatusEffects();
    }
}

void CPlayer::StopEffect(int effectId)
{
    // Each round sends one stop and looks again, so several running copies of the same effect can
    // all be ended.
    for (int round = 0; round < kMaxStopRounds && HasEffect(effectId); ++round) {
        const std::size_t before = m_effects.size();
        SendMsg(this, AMSG_EFFECT_STOP, effectId, 0, 0, 0);
        if (m_effects.size() == before && HasEffect(effectId)) {
            break;
        }
    }
}

void CPlayer::StopEffectOnce(int effectId)
{
    // Sends a single stop and does not look for a further copy, unlike StopEffect.
    if (HasEffect(effectId)) {
        SendMsg(this, AMSG_EFFECT_STOP, effectId, 0, 0, 0);
    }
}

void CPlayer::LaunchPreset(int effectId, int preset)
{
    // A launch can be refused, for example at the limit of live effects; then there is nothing to
    // send the preset to.
    if (CQenEffectBase* effect = LaunchEffect(effectId)) {
        effect->SendMsg(this, AMSG_EFFECT_VALUE, kTintAllChannels, preset, 0, 0);
    }
}

void CPlayer::RunStatusEffects()
{
    // Set first: a status message below may apply the state words again, which asks for
    // this start once more.
    g_ownStatusList.effectsStarted = true;
    // Statuses such as 149 and 160 switch the darkening on again during the pass. Without this
    // reset, the darkness of a status that has left the list would stay.
    g_MapEnvironment.DarkenOff();
    // A new own actor (each map entry) takes its level here: the level packet comes only
    // when it changes, and the job state below shows the level aura by it.
    m_level = std::int16_t(g_clientState.m_baseLevel);
    UpdateJobState();
    const SActorEffectHooks& hooks = ActorEffectHooks();
    const auto owner = std::uint32_t(m_gid);
    // Asked once, before the loop, so that it tells only of balls from before this pass. Asked per
    // entry, the first ball made here would keep the remaining slots from being filled.
    const bool sphereFound = hooks.findTetraBall && hooks.findTetraBall(owner) != nullptr;
    // A copy: a started effect may change the list.
    const std::vector<SOwnStatusEntry> entries = g_ownStatusList.Entries();
    for (const SOwnStatusEntry& entry : entries) {
        StartStatusEffect(int(entry.id), entry.value, sphereFound);
    }
}

void CPlayer::StartStatusEffect(int statusId, std::int32_t value, bool sphereFound)
{
    const SActorEffectHooks& hooks = ActorEffectHooks();
    const auto owner = std::uint32_t(m_gid);
    // Each of these helpers allows for an unset hook: create then gives null, registered and has
    // give false, and remove does nothing.
    const auto create = [&](int effectId) -> CEffect* {
        return hooks.createEffect ? hooks.createEffect(owner, effectId, m_pos, false) : nullptr;
    };
    const auto registered
        = [&](int effectId) { return hooks.isRegisteredEffect && hooks.isRegisteredEffect(effectId); };
    const auto remove = [&](int effectId) {
        if (hooks.removeEffectById) {
            hooks.removeEffectById(owner, effectId);
        }
    };
    const auto has = [&](int effectId) { return hooks.hasEffect && hooks.hasEffect(owner, effectId); };
    if (const SLaunchRow* row = FindRow(kLaunchRows, statusId)) {
        if (row->stopOnce != 0) {
            StopEffectOnce(row->stopOnce);
        }
        LaunchEffect(row->first);
        if (row->second != 0) {
            LaunchEffect(row->second);
        }
        return;
    }
    if (const SRestartRow* row = FindRow(kRestartRows, statusId)) {
        StopEffect(row->effectId);
        LaunchEffect(row->effectId);
        return;
    }
    if (const SPresetRow* row = FindRow(kPresetRows, statusId)) {
        if (row->stopFirst) {
            StopEffect(row->effectId);
        }
        LaunchPreset(row->effectId, row->preset);
        return;
    }
    if (const SRemakeRow* row = FindRow(kRemakeRows, statusId)) {
        if (row->onlyRegistered) {
            remove(row->effectId);
            if (registered(row->effectId)) {
                create(row->effectId);
            }
        } else {
            if (has(row->effectId)) {
                remove(row->effectId);
            }
            create(row->effectId);
        }
        return;
    }
    if (std::ranges::find(kStateRows, statusId) != std::end(kStateRows)) {
        // The entry's value is not passed on for these ids; 571 and 673 in the switch send the
        // same message with it.
        SendMsg(this, AMSG_STATE, statusId, kStatusOn, 0, 0);
        return;
    }
    if (statusId >= 1016 && statusId <= 1025) {
        // Status 1016 creates effect 1151 and status 1025 creates 1160.
        create(statusId + 135);
        return;
    }
    if (statusId >= 363 && statusId <= 367) {
        // A ball switched on into slot statusId - 363: the first ball makes the effect, whose
        // own ball moves into the slot; later ones join it.
        const int sphere = SphereEffect(value);
        // A value outside 0..3 gives sphere 0 and leaves the slot as it was. Status 365 with value
        // 2 puts effect 1263 into slot 2.
        if (!sphereFound && sphere != 0) {
            const int slot = statusId - 363;
            // Looked up anew for each entry, since an earlier entry of this same pass may have
            // made the effect that this ball has to join.
            if (CEffect* balls = hooks.findTetraBall ? hooks.findTetraBall(owner) : nullptr) {
                if (hooks.addTetraBall) {
                    hooks.addTetraBall(balls, slot, sphere);
                }
            } else if (CEffect* made = create(sphere); made && hooks.moveTetraBallToSlot) {
                hooks.moveTetraBallToSlot(made, slot);
            }
            m_tetraBalls[std::size_t(slot)] = value;
        }
        return;
    }
    switch (statusId) {
    case 613:
        SetRiding(1);
        SetBody(GetDisplayJob());
        SetBodyPalette(m_usePalette);
        break;
    case 149:
    case 1056:
    case 1057:
    case 1058:
    case 1059:
        g_MapEnvironment.DarkenOn();
        LaunchEffect(424);
        break;
    case 160:
        g_MapEnvironment.DarkenOn();
        break;
    case 152: {
        const int blindLevel = g_clientState.GetSkillInfoGeneral(2589).m_level;
        const int level441 = g_clientState.GetSkillInfoGeneral(441).m_level;
        if (blindLevel <= 0 && level441 <= 0) {
            break;
        }
        // Skill 2589 takes precedence and gives 479. Otherwise the level of skill 441 chooses:
        // level 1 gives 475, level 10 gives 484.
        const int m = blindLevel > 0 ? 479 : 474 + level441;
        // Must come before the loop below, which stops m as well. Tested here, effect 487 and the
        // sound are left out when m is already running.
        if (!HasEffect(m)) {
            LaunchEffect(487);
            PlayOwnWave("effect\\_blind.wav", -100.0f);
        }
        // Covers the effects of levels 1 to 10, so one left from another level does not run beside
        // the new one.
        for (int id = 475; id <= 484; ++id) {
            StopEffectOnce(id);
        }
        LaunchEffect(m);
        break;
    }
    case 350: {
        StopEffect(833);
        if (CQenEffectBase* effect = LaunchEffect(833)) {
            // The record lives on the stack and is passed by address, so the pointer is good only
            // until SendMsg returns.
            const SEffectTargetRecord count { { 2.0f, 0.0f, 0.0f }, {} };
            effect->SendMsg(this, AMSG_EFFECT_START, ToArg(&count), 0, 0, 0);
        }
        break;
    }
    case 422:
        PlayOwnWave("effect\\manhole.wav", 0);
        LaunchEffect(823);
        break;
    case 339:
        // Values outside 0..9 would name unrelated effects.
        if (value >= 0 && value <= 9) {
            // Value 3 creates effect 1302, or 1469 while the minimal effect setting is on.
            create((g_clientState.IsMinimalEffectOn() ? 1466 : 1299) + value);
        }
        break;
    case 571:
        SendMsg(this, AMSG_STATE, 571, kStatusOn, value, 0);
        break;
    case 673:
        SendMsg(this, AMSG_STATE, 673, kStatusOn, value, 0);
        break;
    case 895: {
        // Added in 64 bits, because a value near the 32-bit limit would overflow before the range
        // test. Values from -1658 to 58342 pass.
        const std::int64_t effectId = std::int64_t(value) + 1658;
        if (effectId >= 0 && effectId <= 60000) {
            SetHatEffect(int(effectId), true);
        }
        break;
    }
    case 659:
        remove(1005);
        if (registered(1005)) {
            if (CEffect* effect = create(1005); effect && hooks.setCount) {
                hooks.setCount(effect, 10);
            }
        }
        // Effect 963 is a scripted one and is restarted whether or not 1005 is registered.
        StopEffect(963);
        LaunchEffect(963);
        break;
    case 722:
        SendMsg(this, AMSG_EFFECT_STOP, 1056, 0, 0, 0);
        if (registered(1056)) {
            create(1056);
        }
        break;
    case 933:
        SetAction(48, 1);
        m_motionHeld = 1;
        break;
    case 982:
        m_doramArrow = 1;
        break;
    case 1050:
        // Remade like the kRemakeRows entries that do not ask the registry; it stands here because
        // a row cannot carry the sound.
        if (has(1201)) {
            remove(1201);
        }
        create(1201);
        PlayOwnWave("effect\\t_캐스팅.wav", 0);
        break;
    case 1055:
        if (has(1222)) {
            remove(1222);
        }
        create(1222);
        PlayOwnWave("effect\\t_바람방출.wav", 0);
        break;
    default:
        break;
    }
}
