#pragma once

#include "appbase/schedule.h"

#include <cstdint>

// A ranking as the server sends it: rank 1 first; a character id of 0 is an empty place.
struct SRankingRecord {
    std::uint16_t valid = 0; // 0: nothing to show
    std::uint16_t rankType = 0;
    std::uint32_t characterIds[10] {};
    std::int32_t points[10] {};
    std::int32_t ownPoints = 0;
};
static_assert(sizeof(SRankingRecord) == 88);

// Prints a ranking into the chat window once the names of the ranked characters are known.
// The client state's ranking display makes it (interval 1, repeat), sets the record, runs it
// once at once (so a ranking whose names are all cached prints in the frame that asked for it)
// and adds it. Until the names arrive it says so on every due tick; after 3 seconds it prints
// anyway, with the "unknown" text for the names still missing. It never calls the base Run,
// so the time-out counts from its addition. Owned by the scheduler; main thread only.
class CShowRankingScheduler : public CSchedule {
public:
    static constexpr int kTimeoutSec = 3;
    static constexpr std::uint32_t kWaitColour = 0x00FFFF;

    CShowRankingScheduler(std::int64_t nowSec, int intervalSec, int repeatKind);

    void SetRecord(const SRankingRecord& record) { m_record = record; }
    void Run(std::int64_t nowSec) override;

private:
    bool AreNamesKnown() const;
    void Print() const;

    SRankingRecord m_record;
};
