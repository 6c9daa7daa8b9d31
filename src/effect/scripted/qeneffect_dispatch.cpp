/*
 * Advances a scripted effect by one call. OnProcess first resolves the owner, whose loss ends the
 * effect, then decides whether this frame counts, runs the recipe and checks the frame counter
 * against the duration. RunOwnRecipe sorts ids into two virtual group methods or straight into
 * RunRecipe; here all three paths end in the same table lookup, so the split matters only to a
 * class that overrides a group.
 */
#include "effect/scripted/qeneffect.h"

#include "actor/abletomakeeffect.h"
#include "actor/actorhost.h"
#include "effect/scripted/recipetable.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <set>
#include <utility>

namespace {

constexpr int kGroup2First = 300;
constexpr int kGroup2Last = 373;
constexpr int kGroup3First = 491;
constexpr int kOwnSwitchLast = 1657;

// Ids whose recipe runs in frames without a logic step too (their frames pass with drawing).
constexpr std::pair<int, int> kAlwaysRun[] = {
    { 25, 25 }, { 37, 37 }, { 49, 49 }, { 51, 53 }, { 147, 147 }, { 152, 152 }, { 200, 203 }, { 228, 228 },
    { 254, 254 }, { 312, 313 }, { 320, 320 }, { 325, 325 }, { 328, 328 }, { 362, 362 }, { 397, 398 },
    { 418, 418 }, { 436, 438 }, { 441, 441 }, { 454, 454 }, { 467, 473 }, { 488, 490 }, { 503, 504 },
    { 506, 506 }, { 523, 536 }, { 590, 590 }, { 603, 603 }, { 629, 629 }, { 678, 680 }, { 755, 755 },
    { 757, 757 }, { 788, 790 }, { 826, 826 }, { 833, 833 }, { 837, 837 }, { 850, 850 }, { 861, 861 },
    { 865, 865 }, { 867, 867 }, { 871, 871 }, { 873, 873 }, { 875, 875 }, { 877, 877 }, { 881, 881 },
    { 911, 911 }, { 920, 920 }, { 932, 932 }, { 940, 940 }, { 1122, 1122 },
};

bool IsAlwaysRun(int effectId)
{
    return std::any_of(std::begin(kAlwaysRun), std::end(kAlwaysRun),
        [&](const std::pair<int, int>& run) { return effectId >= run.first && effectId <= run.second; });
}

// Runs the id's recipe from the table; an id without one lives its duration and shows nothing
// (logged once per id).
bool RunRecipe(CQenEffect& effect)
{
    if (const RecipeFn recipe = RecipeTable().Find(effect.m_effectId)) {
        return recipe(effect);
    }
    static std::set<int> logged;
    if (logged.insert(effect.m_effectId).second) {
        std::fprintf(stderr, "Scripted effect %d has no recipe yet\n", effect.m_effectId);
    }
    return true;
}

} // namespace

bool CQenEffect::OnProcess()
{
    CAbleToMakeEffect* master = Master();
    if (!master) {
        return false;
    }
    const IActorHost* host = ActorHost();
    const int steps = host ? host->StepsThisFrame() : 0;
    // Without a host the step count is 0, so only ids in kAlwaysRun continue. Returning true here
    // keeps the effect alive with m_frameCount untouched.
    if (steps == 0 && !IsAlwaysRun(m_effectId)) {
        return true;
    }
    // Must come before the recipe, or it would wipe flags the recipe has just set on the owner.
    if (steps > 0 && master->m_drawnOnce == 1) {
        master->m_renderFlags = 0;
        master->m_drawnOnce = 0;
    }
    m_wavesThisStep.clear();
    if (!RunOwnRecipe()) {
        return false;
    }
    // With a duration of 60 the recipe sees counters 0 to 59, and the call that reaches 60 ends
    // the effect. A recipe that restarts its clip puts the counter back to 0 and so prolongs its
    // life.
    ++m_frameCount;
    return m_frameCount < m_duration;
}

bool CQenEffect::RunOwnRecipe()
{
    if (m_effectId >= kGroup2First && m_effectId <= kGroup2Last) {
        return ProcessGroup2();
    }
    if (m_effectId >= kGroup3First && m_effectId != kOwnSwitchLast) {
        return ProcessGroup3();
    }
    return RunRecipe(*this);
}

bool CQenEffect::ProcessGroup2()
{
    return RunRecipe(*this);
}

bool CQenEffect::ProcessGroup3()
{
    return RunRecipe(*this);
}
