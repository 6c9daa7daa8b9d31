#pragma once

#include "state/partybookingentry.h"

#include <array>
#include <cstdint>
#include <span>

// The party booking list data that the booking windows show, as the map server's booking
// answers change it. Its owner (the booking manager of the windows) registers it at start-up
// through SGameModeHooks::partyBooking; while none is registered the answers change only the
// windows. Main thread only.
class IPartyBookingData {
public:
    // A search answer's records and its more-flag (1: further advertisements exist).
    virtual void SetEntries(std::span<const SPartyBookingEntry> entries, int moreFlag) = 0;
    // A new advertisement: the data decides whether it is listed, kept pending or only rings
    // the booking alarm.
    virtual void AddEntry(const SPartyBookingEntry& entry) = 0;
    // An id the list does not hold changes nothing.
    virtual void RemoveEntry(std::int32_t bookingId) = 0;
    virtual void SetWantedJobs(
        std::int32_t bookingId, const std::array<std::int16_t, SPartyBookingEntry::kJobCount>& jobs)
        = 0;
    // A search answer came (the flag stays set from then on).
    virtual void SetSearched() = 0;
    virtual void SetMoreFlag(int moreFlag) = 0;
    // The millisecond tick of the own successful registration.
    virtual void SetRegisterTime(std::uint32_t tickMs) = 0;

protected:
    ~IPartyBookingData() = default;
};
