#pragma once

#include "mode/game/partybookingdata.h"

class CPartyBookingList;

// The booking answers' data over the client state's party booking list: each answer of the
// packet handlers becomes the list's own operation. The list must outlive it. Main thread only.
class CPartyBookingListData final : public IPartyBookingData {
public:
    explicit CPartyBookingListData(CPartyBookingList& list) : m_list(list) { }

    void SetEntries(std::span<const SPartyBookingEntry> entries, int moreFlag) override;
    void AddEntry(const SPartyBookingEntry& entry) override;
    void RemoveEntry(std::int32_t bookingId) override;
    void SetWantedJobs(
        std::int32_t bookingId, const std::array<std::int16_t, SPartyBookingEntry::kJobCount>& jobs) override;
    void SetSearched() override;
    void SetMoreFlag(int moreFlag) override;
    void SetRegisterTime(std::uint32_t tickMs) override;

private:
    CPartyBookingList& m_list;
};
