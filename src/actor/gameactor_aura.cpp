/*
 * Shows the level and job auras in answer to aura messages. OnAuraMessage routes a message to
 * OnLevelAura or OnJobAura, which ask BeginAura for permission, record the current aura generation
 * and pick a pair of effect ids from the client settings or built-in defaults. ShowAuraPair then
 * starts the effects through the registered hooks or LaunchEffect.
 */
#include "actor/gameactor.h"

#include "actor/actoreffecthooks.h"
#include "actor/actormsg.h"

#include "state/clientstate.h"
#include "state/optionbits.h"

#include <utility>

namespace {

// Rows of the client state's level-aura settings, with the built-in effect ids that a
// setting below 1 leaves in place.
enum AuraSetting : int {
    // Each value is the first of two neighbouring settings, so the number after it is taken and
    // must not start another row.
    kDefault99 = 0,
    kBaby99 = 2,
    kSecondHigh99 = 4,
    kHomun99 = 6,
    kDefault150 = 9,
    kDefault160 = 11,
    kHomunMax = 13,
    kDefault185 = 15,
};

using AuraPair = std::pair<int, int>;

// The pair of a setting row (and its "_sub" row after it); each value below 1 keeps the
// fallback's.
AuraPair AuraOf(int row, AuraPair fallback)
{
    const auto& settings = g_clientState.m_levelAuras;
    const int first = settings[std::size_t(row)];
    const int second = settings[std::size_t(row) + 1];
    // The halves fall back separately: settings 0 and 300 with fallback 200 and 976 give 200 and
    // 300.
    return { first >= 1 ? first : fallback.first, second >= 1 ? second : fallback.second };
}

bool IsHomunculusAuraJob(int job)
{
    return CClientState::IsJob6001To6016(job) || (job >= 6048 && job <= 6052);
}

// Jobs that never show the level aura: monsters and a few event bodies.
bool HasNoLevelAura(int job)
{
    return CClientState::IsMonsterJob(job) || (job >= 1324 && job <= 1363) || (job >= 1938 && job <= 1955)
        || job == 1732;
}

} // namespace

void CGameActor::CreateOrLaunchEffect(int effectId)
{
    const SActorEffectHooks& hooks = ActorEffectHooks();
    if (hooks.isRegisteredEffect && hooks.isRegisteredEffect(effectId)) {
        if (hooks.createEffect) {
            hooks.createEffect(std::uint32_t(m_gid), effectId, m_pos, false);
        }
        // A registered id ends here even without a create hook; it is never passed to
        // LaunchEffect.
        return;
    }
    LaunchEffect(effectId);
}

// Sets m_jobStatePending even when it refuses. Callers must record the generation themselves; a
// refusal by option bits leaves it unrecorded, so a later message can still show the aura.
bool CGameActor::BeginAura()
{
    m_jobStatePending = 1;
    const auto option = std::uint32_t(m_option);
    if (m_auraShown == g_clientState.m_auraGeneration || IsOptionBit6(option) || IsOptionBit1(option)
        || IsOptionBit2(option)) {
        return false;
    }
    return true;
}

void CGameActor::ShowAuraPair(int first, int second)
{
    if (g_clientState.m_cmdAura == 1) {
        CreateOrLaunchEffect(first);
    }
    CreateOrLaunchEffect(second);
}

void CGameActor::OnLevelAura()
{
    const int job = GetDisplayJob();
    if (!BeginAura() || HasNoLevelAura(job)) {
        return;
    }
    m_auraShown = g_clientState.m_auraGeneration;
    // The default row becomes the fallback of the more specific row chosen below.
    AuraPair pair = AuraOf(kDefault99, { 200, 976 });
    if (CClientState::IsScaledJob(job)) {
        pair = AuraOf(kBaby99, pair);
    } else if (job > 4000 || CClientState::IsJobSet23Only(job)) {
        pair = AuraOf(kSecondHigh99, pair);
    } else if (IsHomunculusAuraJob(job)) {
        // Jobs from 1638 to 4000 that match no earlier test leave without an aura, yet their
        // generation is already recorded.
        pair = AuraOf(kHomun99, pair);
    } else if (job >= 1638) {
        return;
    }
    ShowAuraPair(pair.first, pair.second);
}

void CGameActor::OnJobAura(int message)
{
    if (!BeginAura()) {
        return;
    }
    m_auraShown = g_clientState.m_auraGeneration;
    const int job = GetDisplayJob();
    AuraPair pair;
    // This message is tested first, so it overrides the homunculus row.
    if (message == AMSG_JOB_AURA3) {
        pair = AuraOf(kDefault185, { 1226, 1227 });
    } else if (IsHomunculusAuraJob(job)) {
        pair = AuraOf(kHomunMax, { 978, 979 });
    } else if (message == AMSG_JOB_AURA2) {
        pair = AuraOf(kDefault150, { 978, 979 });
    } else {
        pair = AuraOf(kDefault160, { 1022, 1023 });
    }
    ShowAuraPair(pair.first, pair.second);
}

// True means the message was an aura message, not that an aura appeared.
bool CGameActor::OnAuraMessage(int message)
{
    switch (message) {
    case AMSG_LEVEL_AURA:
        OnLevelAura();
        return true;
    case AMSG_JOB_AURA:
    case AMSG_JOB_AURA2:
    case AMSG_JOB_AURA3:
        OnJobAura(message);
        return true;
    default:
        return false;
    }
}
