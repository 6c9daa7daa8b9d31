/*
 * Applies a packet's level, option and effect-state word to one actor of the world. The entry
 * function stores the level, lets the job hook run, and then picks a path by the job the actor
 * displays. A hidden actor only has a few effects ended. Otherwise a player character goes through
 * steps that start effects, while other actors go through steps that also end effects whose bit is
 * clear. Queries, launches and stops go through the shared effect steps, so an effect that already
 * runs is not started twice.
 */
#include "mode/game/actoreffectstate.h"

#include "actor/actormsg.h"
#include "actor/gameactor.h"
#include "mode/game/actoreffectsteps.h"
#include "mode/game/actorstephooks.h"
#include "mode/game/gamemode.h"
#include "world/world.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

// The effect-state bits.
constexpr std::uint32_t kTintRed = 0x1;
constexpr std::uint32_t kTintPink = 0x2;
constexpr std::uint32_t kTintBlue = 0x4;
constexpr std::uint32_t kDarkened = 0x20;
constexpr std::uint32_t kHalo = 0x10;
constexpr std::uint32_t kWings = 0x1000;
constexpr std::uint32_t kGlow = 0x4000;

// Option bits: the actor's own word hides it (1, 2), the argument keeps its job state (6).
constexpr std::uint32_t kOptionHidden = 0x2 | 0x4;
constexpr std::uint32_t kOptionKeepJobState = 0x40;

// One effect serves all three tints; the key sent to it after the launch tells them apart.
constexpr int kTintedEffect = 166;
constexpr std::intptr_t kTintAllChannels = 0xffff;
constexpr int kHaloEffect = 254;
constexpr int kHaloRing = 1132;
constexpr int kWingsEffect = 418;
constexpr int kWingsSpark = 544;
constexpr int kGlowEffect = 617;

struct STintRow {
    std::uint32_t bit;
    std::intptr_t tintKey;
};
// Of these only the first bit set acts.
constexpr std::array<STintRow, 3> kTintRows { { { kTintRed, 130 }, { kTintPink, 128 }, { kTintBlue, 169 } } };

struct SEnsureRow {
    std::uint32_t bit;
    int effectId;
};
// After the tint, the halo and the wings, in this order; the darkening and 0x800 follow.
constexpr std::array<SEnsureRow, 9> kPcEnsureRows { {
    { 0x2000, 419 },
    { 0x8000, 424 },
    { 0x20000, 586 },
    { 0x10000, 655 },
    { 0x40, 474 },
    { 0x100, 382 },
    { 0x80, 368 },
    { 0x200, 394 },
    { 0x400, 396 },
} };
constexpr std::uint32_t kPcLastBit = 0x800;
constexpr int kPcLastEffect = 375;
constexpr int kPcBit8Effect = 203;

// What a hiding option ends: all five for a player character, the first four for others.
constexpr std::array<int, 5> kHiddenEnds { 203, 254, 1132, 418, 586 };
// Leaves out the last id, 586, which only the player character's table launches (bit 0x20000).
constexpr std::size_t kOtherHiddenEnds = 4;
// Jobs whose darkening is a timed process state instead of frozen motion.
constexpr std::array<int, 5> kProcessStateJobs { 15, 4016, 4038, 4070, 4077 };
// About 27.8 hours in milliseconds.
constexpr std::uint32_t kDarkProcessMs = 99'999'999;
constexpr int kDarkProcessAction = 96;
constexpr int kDarkProcessFrame = 4;
constexpr int kDarkShade = 64;

// The two ways differ only in how the actor is held; the tint lock and the shade of 64 per channel
// apply to both.
void Darken(CGameActor& actor, bool processState)
{
    if (processState) {
        actor.SetProcessState(kDarkProcessAction, kDarkProcessFrame, kDarkProcessFrame, kDarkProcessAction,
            kDarkProcessFrame, true, kDarkProcessMs, false);
    } else {
        actor.m_motionHeld = 1;
    }
    actor.m_tintLocked = 1;
    actor.SetColor(-1, kDarkShade, kDarkShade, kDarkShade);
}

// Only the first effect is tested, so the two start together: while the first runs, a second that
// has ended is not launched again.
void LaunchPairWhenFirstAbsent(CGameActor& actor, int first, int second)
{
    if (!IsEffectRunning(actor, first)) {
        LaunchActorEffect(actor, first);
        LaunchActorEffect(actor, second);
    }
}

// Works from the tint down to the last bit in a fixed order, which is also the launch order. A
// clear bit starts nothing and ends nothing here.
void ApplyPcEffects(CGameActor& actor, std::uint32_t word, int displayJob)
{
    // The table order is the priority: a word of 0x6 finds the row of 0x2 first, so key 128 is
    // sent and the 0x4 row is never reached.
    const auto tint = std::find_if(
        kTintRows.begin(), kTintRows.end(), [word](const STintRow& row) { return (word & row.bit) != 0; });
    if (tint != kTintRows.end()) {
        // A tint effect that already runs is left alone and keeps the key it got at its launch.
        if (!IsEffectRunning(actor, kTintedEffect)) {
            // The launch gives null when the hook is unset or makes no effect, so the key is sent
            // only to an effect that exists.
            if (CGameObject* effect = LaunchActorEffect(actor, kTintedEffect)) {
                effect->SendMsg(nullptr, AMSG_EFFECT_VALUE, kTintAllChannels, tint->tintKey, 0, 0);
            }
        }
    } else if (word & kGlow) {
        // Reached only when no tint bit is set: 0x4001 gives the tint of key 130 and no glow,
        // 0x4000 alone gives the glow.
        EnsureActorEffect(actor, kGlowEffect);
    }
    if (word & 0x8) {
        EnsureActorEffect(actor, kPcBit8Effect);
    }
    if (word & kHalo) {
        LaunchPairWhenFirstAbsent(actor, kHaloEffect, kHaloRing);
    }
    if (word & kWings) {
        LaunchPairWhenFirstAbsent(actor, kWingsEffect, kWingsSpark);
    }
    for (const SEnsureRow& row : kPcEnsureRows) {
        if (word & row.bit) {
            EnsureActorEffect(actor, row.effectId);
        }
    }
    if (word & kDarkened) {
        Darken(actor, std::find(kProcessStateJobs.begin(), kProcessStateJobs.end(), displayJob)
                != kProcessStateJobs.end());
    }
    if (word & kPcLastBit) {
        EnsureActorEffect(actor, kPcLastEffect);
    }
}

// An effect the bit keeps on, ended (all of it) when the bit is clear.
void FollowBit(CGameActor& actor, bool on, int effectId)
{
    if (on) {
        EnsureActorEffect(actor, effectId);
    } else {
        EndAllActorEffects(actor, effectId);
    }
}

// An effect the bit keeps on; each one ended when the bit clears leaves `trail` behind.
void FollowBitWithTrail(CGameActor& actor, bool on, int effectId, int trail)
{
    if (on) {
        EnsureActorEffect(actor, effectId);
    } else {
        EndRunningActorEffects(actor, effectId, [&actor, trail] { LaunchActorEffect(actor, trail); });
    }
}

// Several bits act differently here than for a player character: 0x2 and 0x4 drive effects 420 and
// 427 instead of a tint, and 0x8000 drives 667 instead of 424. A bit added to one path therefore
// needs its own check in the other.
void ApplyOtherEffects(CGameActor& actor, std::uint32_t word)
{
    if (word & kDarkened) {
        Darken(actor, false);
    }
    FollowBitWithTrail(actor, (word & 0x2) != 0, 420, 540);
    FollowBit(actor, (word & 0x4) != 0, 427);
    if (word & kHalo) {
        LaunchPairWhenFirstAbsent(actor, kHaloEffect, kHaloRing);
    } else {
        // Each halo ended takes one ring with it, mirroring the launch of the two as a pair.
        EndRunningActorEffects(actor, kHaloEffect, [&actor] { EndOneActorEffect(actor, kHaloRing); });
    }
    FollowBitWithTrail(actor, (word & 0x10000) != 0, 655, 656);
    FollowBit(actor, (word & 0x8000) != 0, 667);
    FollowBit(actor, (word & 0x800) != 0, 375);
}

} // namespace

void ApplyActorEffectState(
    CWorld& world, std::uint32_t actorId, std::uint32_t option, std::int32_t level, std::uint32_t effectState)
{
    // The cast gives null both for an unknown id and for an object that is not a CGameActor.
    auto* actor = dynamic_cast<CGameActor*>(world.GetGameActorByAID(actorId));
    if (!actor) {
        return;
    }
    // Has to come before the hook, which compares this level with those of the job family.
    actor->m_level = static_cast<std::int16_t>(level);
    const SActorStepHooks& hooks = ActorStepHooks();
    if (!(option & kOptionKeepJobState) && hooks.updateJobState) {
        hooks.updateJobState(*actor);
    }
    // Read after the hook, which may have switched the job state; read earlier, it could choose
    // the path by the old job.
    const int displayJob = actor->GetDisplayJob();
    // Without the hook nobody counts as a player character, and every actor takes the other path.
    const bool pc = hooks.isPcJob && hooks.isPcJob(displayJob);
    // Tests the option word stored in the actor, not the argument, so a caller must store a new
    // option there before this call for it to hide the actor.
    const bool hidden = (static_cast<std::uint32_t>(actor->m_option) & kOptionHidden) != 0;
    if (hidden) {
        const std::span<const int> all(kHiddenEnds);
        const std::span<const int> ends = pc ? all : all.first(kOtherHiddenEnds);
        for (const int id : ends) {
            // Sends one stop per id, and the return below leaves the effect-state word unapplied
            // while the actor is hidden.
            EndOneActorEffect(*actor, id);
        }
        return;
    }
    if (pc) {
        ApplyPcEffects(*actor, effectState, displayJob);
    } else {
        ApplyOtherEffects(*actor, effectState);
    }
}

void CGameMode::ApplyActorEffectState(
    std::uint32_t actorId, std::uint32_t option, std::int32_t level, std::uint32_t effectState)
{
    // The call inside needs its leading "::", because the plain name would find this member, which
    // takes no world.
    if (m_world) {
        ::ApplyActorEffectState(*m_world, actorId, option, level, effectState);
    }
}
