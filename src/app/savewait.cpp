/*
 * Keeps one record of the save operations and, at shut-down, polls it until no save is left or the
 * rounds run out.
 */
#include "app/savewait.h"

#include "nlib/hookmembers.h"
#include "platform/clock.h"

namespace {
SSaveWait s_saveWait;
} // namespace

void SetSaveWait(const SSaveWait& wait)
{
    s_saveWait = wait;
}
const SSaveWait& GetSaveWait()
{
    return s_saveWait;
}

int WaitForPendingSaves(const SSaveWait& wait)
{
    if (!wait.savesOutstanding || !wait.completeWorks) {
        return 0;
    }
    // Works are completed before the check, so saves that are already finished end the wait in
    // round 1 without a sleep. Thirty sleeps of 100 ms bound the sleeping at 3 seconds.
    for (int round = 1; round <= kSaveWaitRounds; ++round) {
        wait.completeWorks(kSaveWaitWorksPerRound);
        if (!wait.savesOutstanding()) {
            return round;
        }
        plat::SleepMs(kSaveWaitRoundMs);
    }
    // Also the result when the last round succeeds.
    return kSaveWaitRounds;
}

namespace {

constexpr NHookMemberList kSaveWaitMembers {
    HookMember("savesOutstanding", &SSaveWait::savesOutstanding),
    HookMember("completeWorks", &SSaveWait::completeWorks),
};
static_assert(kSaveWaitMembers.Count() == AggregateMemberCount<SSaveWait>(), "a member without its row");

} // namespace

std::vector<SHookMemberState> ListSaveWait(const SSaveWait& hooks)
{
    return kSaveWaitMembers.States(hooks);
}
