/*
 * Passes booking answers to the referenced list, by its methods for entries and by direct writes
 * for the flags and the registration tick, keeping no copy itself.
 */
#include "mode/game/partybookinglistdata.h"

#include "state/partybookinglist.h"

void CPartyBookingListData::SetEntries(std::span<const SPartyBookingEntry> entries, int moreFlag)
{
    m_list.AddEntries(entries, moreFlag);
}

void CPartyBookingListData::AddEntry(const SPartyBookingEntry& entry)
{
    m_list.NotifyNew(entry);
}

void CPartyBookingListData::RemoveEntry(std::int32_t bookingId)
{
    m_list.DeleteEntry(bookingId);
}

void CPartyBookingListData::SetWantedJobs(
    std::int32_t bookingId, const std::array<std::int16_t, SPartyBookingEntry::kJobCount>& jobs)
{
    m_list.UpdateJobs(bookingId, jobs);
}

void CPartyBookingListData::SetSearched()
{
    m_list.m_listReceived = true;
}

void CPartyBookingListData::SetMoreFlag(int moreFlag)
{
    // Any nonzero flag means more, so 2 acts like 1.
    m_list.m_more = moreFlag != 0;
}

void CPartyBookingListData::SetRegisterTime(std::uint32_t tickMs)
{
    m_list.m_registerTickMs = tickMs;
}
