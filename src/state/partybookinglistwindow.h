#pragma once

#include "state/partybookingentry.h"

// The party booking list window (id 169) as the list asks it: whether an advertisement fits
// its current search, to ring the new-advertisement alarm when its alarm box is ticked, and
// to show the list again. The window implements it.
class IPartyBookingListWindow {
public:
    virtual bool MatchesFilter(const SPartyBookingEntry& entry) = 0;
    virtual void PlayNewEntryAlarm() = 0;
    virtual void Refresh() = 0;

protected:
    ~IPartyBookingListWindow() = default;
};
