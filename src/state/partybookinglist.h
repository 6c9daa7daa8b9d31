#pragma once

#include "state/bookingregion.h"
#include "state/partybookingentry.h"
#include "state/partybookinglistwindow.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CLuaBridge;

// One shown row of the party booking list: the texts of an advertisement, or the row that
// stands for further pages (isMoreRow 1, all texts empty).
struct SPartyBookingInfo {
    std::int32_t key = 0;
    std::string timeText; // " hh : mm " of the registration, local time
    std::string name;
    std::string levelText; // "lv~max"
    std::string placeText; // region and map name
    std::string jobText; // the wanted jobs' names joined by ","
    std::string nameCopy;
    std::int32_t isMoreRow = 0;
};

// The party advertisements the client has received, a member of the client state: the shown
// list (by ascending key), the advertisements held back while the server has further pages,
// the region and map names the advertisements' places are named by, and the filters of the
// booking alarm. The packet handlers fill it, the login resets it and the booking windows read
// and filter it. Each of the two lists keeps at most kMaxPartyBookingEntries rows: a row of a
// further key is dropped. The list window is found through
// SClientStateHooks::partyBookingListWindow; the alarm's chat line goes through
// SClientStateHooks::addChatLine. Main thread only.
class CPartyBookingList {
public:
    static constexpr int kFirstRegion = 2;
    static constexpr std::size_t kMaxJobTextBytes = 254;
    // The alarm's filters: a value below 1 is no filter.
    static constexpr std::int32_t kNoFilter = -1;
    // Levels within this much above a level filter still pass it.
    static constexpr int kLevelFilterSpan = 15;
    // MovePending moves at most this many entries per call.
    static constexpr int kPendingMovesPerCall = 11;

    // Reads the regions and their maps from the data scripts (numbers from 2 on).
    void LoadRegionTable(CLuaBridge& lua);
    // What the login does: further pages expected, no last key, both lists emptied. The
    // filters, the alarm and the region table stay.
    void Reset();
    // A page of the list: each valid advertisement is shown (an existing key keeps its entry),
    // on the last page the held-back ones are merged, and a row for further pages follows
    // while any remain.
    void AddEntries(std::span<const SPartyBookingEntry> records, int more);
    // A new advertisement: shown, held back or only announced (see the list window and the
    // alarm's filters).
    void NotifyNew(const SPartyBookingEntry& record);
    // New wanted jobs of a shown or held-back advertisement; an unknown key changes nothing.
    void UpdateJobs(std::int32_t key, const std::array<std::int16_t, SPartyBookingEntry::kJobCount>& jobs);
    // Removes the key from both lists.
    void DeleteEntry(std::int32_t key);
    // Moves up to 11 held-back entries into the shown list, lowest keys first; true when
    // some remain held back.
    bool MovePending();
    void ClearLists();
    // Removes the key from the shown list only (the list window drops the more-row so).
    void EraseEntry(std::int32_t key);
    void SetFilter(std::int32_t level, std::int32_t map, std::int32_t job);
    // The shown row of an advertisement; empty when its region or map is not in the table.
    std::optional<SPartyBookingInfo> FormatEntry(const SPartyBookingEntry& record) const;
    // The names of the six wanted jobs joined by ",".
    static std::string JobText(const std::array<std::int16_t, SPartyBookingEntry::kJobCount>& jobs);
    // The name of one job code (1 to 4 the roles, from 5 on the jobs).
    static const char* JobName(int code);
    // The new-advertisement alarm: its sound and its chat line.
    void Announce() const;
    // The wanted jobs of the own advertisement: the codes from the first up to the first
    // negative one, at most six, each wanted.
    void SetRecruitedJobs(std::span<const std::int16_t> jobs);

    const std::vector<SBookingRegion>& Regions() const { return m_regions; }
    const std::map<std::int32_t, SPartyBookingInfo>& Entries() const { return m_entries; }
    const std::map<std::int32_t, SPartyBookingInfo>& Pending() const { return m_pending; }

    // Announce new advertisements while the list window is closed (the booking windows set it).
    bool m_alarm = false;
    // A list reply came; the alarm's filters apply only from then on.
    bool m_listReceived = false;
    // The server has further pages.
    bool m_more = true;
    std::int32_t m_lastKey = -1;
    std::int32_t m_levelFilter = kNoFilter;
    std::int32_t m_mapFilter = kNoFilter;
    std::int32_t m_jobFilter = kNoFilter;
    // The millisecond tick of the own successful registration (0: none yet).
    std::uint32_t m_registerTickMs = 0;
    // The minimum level of the own advertisement, as last registered.
    std::int16_t m_ownMinLevel = 0;
    // The own advertisement's jobs by code, each with whether it is still wanted.
    std::map<std::int16_t, bool> m_recruitedJobs;

private:
    bool PassesAlarmFilters(const SPartyBookingEntry& record) const;

    // By position: the p-th region found and its maps.
    std::vector<SBookingRegion> m_regions;
    std::map<std::int32_t, SPartyBookingInfo> m_entries;
    std::map<std::int32_t, SPartyBookingInfo> m_pending;
};
