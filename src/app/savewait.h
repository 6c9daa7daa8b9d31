#pragma once

#include "nlib/hookmembers.h"

#include <cstdint>
#include <vector>

// The wait for pending saves at shut-down: saves of the account-bound and character-bound
// data run on the background work manager's threads and must finish before those stop.
// The user-data and work managers register the two operations; without them nothing is
// pending and the wait is skipped.
struct SSaveWait {
    // True while a save of either kind is outstanding.
    bool (*savesOutstanding)() = nullptr;
    // Completes up to `maxWorks` finished works on the calling thread.
    void (*completeWorks)(int maxWorks) = nullptr;
};

inline constexpr int kSaveWaitRounds = 30;
inline constexpr std::uint32_t kSaveWaitRoundMs = 100;
inline constexpr int kSaveWaitWorksPerRound = 1000;

void SetSaveWait(const SSaveWait& wait);
const SSaveWait& GetSaveWait();
// Every member of the record and whether it is set, in the record's order.
std::vector<SHookMemberState> ListSaveWait(const SSaveWait& hooks);

// Up to 30 rounds: complete finished works, stop when no save is outstanding, else sleep
// 100 ms. Returns the rounds used.
int WaitForPendingSaves(const SSaveWait& wait);
