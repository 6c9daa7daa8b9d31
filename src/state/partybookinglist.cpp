/*
 * Turns party advertisements into rows of display text and keeps them in two maps by booking id,
 * shown and held back. Pages arrive through AddEntries, which formats each record, merges
 * held-back rows once the last page is there and ends with a row for further pages while some
 * remain. Single new advertisements come through NotifyNew, where the open list window decides
 * about them, or the alarm filters when it is closed. Rows enter either map through KeepRow, which
 * applies the size limit.
 */
#include "state/partybookinglist.h"

#include "appbase/soundmgr.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/serverlistlimits.h"
#include "platform/codepage.h"
#include "resource/timestamp.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

constexpr int kFirstJobMsg = 1711; // jobs 0 to 4
constexpr int kLaterJobMsg = 1624; // jobs from 5 on, by the job id added
constexpr int kAlarmMsg = 1753;
constexpr std::uint32_t kAlarmColor = 0xFFFF00;
constexpr int kAlarmChatKind = 14;
constexpr const char* kAlarmWave = "party_alarm.wav";

IPartyBookingListWindow* OpenListWindow()
{
    // The hook may be unset; callers then see the same null as for a closed window.
    const auto find = ClientStateHooks().partyBookingListWindow;
    return find ? find() : nullptr;
}

// Keeps the row under its key (an existing key keeps its row), unless the list is full.
void KeepRow(std::map<std::int32_t, SPartyBookingInfo>& list, std::int32_t key, SPartyBookingInfo&& row)
{
    if (HasRoomFor(list, key, kMaxPartyBookingEntries)) {
        list.emplace(key, std::move(row));
    }
}

} // namespace

void CPartyBookingList::LoadRegionTable(CLuaBridge& lua)
{
    // The leading :: picks the free function; without it the name would find this member.
    m_regions = ::LoadRegionTable(lua, kFirstRegion);
}

void CPartyBookingList::Reset()
{
    m_more = true;
    // With -1 a more-row made before any record is added gets key 0.
    m_lastKey = -1;
    ClearLists();
}

const char* CPartyBookingList::JobName(int code)
{
    // Code 3 gives message 1714 and code 7 gives message 1631, as the later base already counts
    // the job id in.
    return GetMsgString(code < 5 ? kFirstJobMsg + code : kLaterJobMsg + code);
}

void CPartyBookingList::SetRecruitedJobs(std::span<const std::int16_t> jobs)
{
    m_recruitedJobs.clear();
    // The count is clamped because first() requires at least that many elements. A negative code
    // ends the list here, whereas JobText skips it and goes on.
    for (const std::int16_t job : jobs.first(std::min(jobs.size(), SPartyBookingEntry::kJobCount))) {
        if (job < 0) {
            break;
        }
        m_recruitedJobs.emplace(job, true);
    }
}

std::string CPartyBookingList::JobText(const std::array<std::int16_t, SPartyBookingEntry::kJobCount>& jobs)
{
    std::string text;
    for (const std::int16_t job : jobs) {
        if (job < 0) {
            continue;
        }
        text += JobName(job);
        text += ',';
    }
    // The limit counts bytes, not characters, and is applied before the trailing comma goes, so a
    // cut that ends on a comma loses it too.
    if (text.size() > kMaxJobTextBytes) {
        // Cut on a character boundary, so that no half of a double-byte character is left.
        const int codePage = LanguageCodePage();
        std::size_t kept = 0;
        while (kept < text.size()) {
            const std::size_t next = plat::CharNext(codePage, text, kept);
            if (next > kMaxJobTextBytes) {
                break;
            }
            kept = next;
        }
        text.resize(kept);
    }
    if (text.size() > 2 && text.back() == ',') {
        text.pop_back();
    }
    return text;
}

std::optional<SPartyBookingInfo> CPartyBookingList::FormatEntry(const SPartyBookingEntry& record) const
{
    // Region index p counts from 1 in the table; 0 names the first region but has no maps.
    const int region = static_cast<std::int8_t>(record.map >> 8);
    // For map 0x0203 the region is 2 and the index 3, which reads m_regions[1].maps[3]. A high
    // byte from 0x80 up turns negative and is refused by the check below.
    const int mapIndex = record.map & 0xFF;
    if (region < 1 || static_cast<std::size_t>(region) > m_regions.size()) {
        return std::nullopt;
    }
    const SBookingRegion& place = m_regions[static_cast<std::size_t>(region - 1)];
    if (static_cast<std::size_t>(mapIndex) >= place.maps.size()) {
        return std::nullopt;
    }

    SPartyBookingInfo info;
    info.key = record.bookingId;
    CTimeStamp registered;
    registered.Set(record.registeredAt);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, " %02d : %02d ", registered.GetHour(), registered.GetMinute());
    info.timeText = buffer;
    info.name = record.name;
    info.nameCopy = record.name;
    // Level 50 gives "50~65"; level 90 with a maximum base level of 99 gives "90~99".
    const int highest = std::min<int>(record.level + kLevelFilterSpan, g_clientState.m_maxBaseLevel);
    std::snprintf(buffer, sizeof buffer, "%02d~%02d", record.level, highest);
    info.levelText = buffer;
    info.placeText = place.name + " " + place.maps[static_cast<std::size_t>(mapIndex)].name;
    info.jobText = JobText(record.wantedJobs);
    return info;
}

bool CPartyBookingList::MovePending()
{
    int moved = 0;
    while (!m_pending.empty()) {
        auto first = m_pending.begin();
        KeepRow(m_entries, first->first, std::move(first->second));
        // The held-back row is erased even if KeepRow did not take it, so the loop always gets
        // shorter and ends.
        m_pending.erase(first);
        // Tested before the count, so exactly 11 held-back rows give false. With 12, the first
        // call moves 11 and gives true, the second moves the last one.
        if (m_pending.empty()) {
            return false;
        }
        if (++moved == kPendingMovesPerCall) {
            return true;
        }
    }
    return false;
}

void CPartyBookingList::AddEntries(std::span<const SPartyBookingEntry> records, int more)
{
    m_more = more != 0;
    bool morePending = m_more;
    for (const SPartyBookingEntry& record : records) {
        std::optional<SPartyBookingInfo> info = FormatEntry(record);
        if (!info) {
            continue;
        }
        KeepRow(m_entries, record.bookingId, std::move(*info));
        m_lastKey = record.bookingId;
        // Runs after an added record until MovePending reports a remainder. From then on the flag
        // stays true, so one page merges at most 11 held-back rows, and the more-row below stands
        // for the rest.
        if (!morePending) {
            morePending = MovePending();
        }
    }
    if (morePending) {
        // After a last key of 41 the row gets key 42, which sorts it directly behind that record.
        SPartyBookingInfo moreRow;
        // Computed unsigned: the key after the largest one wraps instead of overflowing.
        moreRow.key = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_lastKey) + 1u);
        moreRow.isMoreRow = 1;
        KeepRow(m_entries, moreRow.key, std::move(moreRow));
    }
}

bool CPartyBookingList::PassesAlarmFilters(const SPartyBookingEntry& record) const
{
    if (!m_listReceived) {
        return true;
    }
    // A level filter of 50 lets levels 50 to 65 through.
    if (m_levelFilter >= 1 && (record.level < m_levelFilter || record.level > m_levelFilter + kLevelFilterSpan)) {
        return false;
    }
    // Compares the whole word, so region and map index must both match.
    if (m_mapFilter >= 1 && m_mapFilter != record.map) {
        return false;
    }
    // Requiring at least 1 also keeps an unset filter of -1 from being searched among the empty
    // slots.
    if (m_jobFilter >= 1
        && std::find(record.wantedJobs.begin(), record.wantedJobs.end(), m_jobFilter) == record.wantedJobs.end()) {
        return false;
    }
    return true;
}

void CPartyBookingList::Announce() const
{
    // Sound and chat line are independent: either is left out when its manager or hook is absent.
    if (g_SoundMgr) {
        g_SoundMgr->PlayWave({ .waveName = kAlarmWave, .maxDistance = 250, .minDistance = 40, .volumeFactor = 1.0f });
    }
    if (const auto addChatLine = ClientStateHooks().addChatLine) {
        addChatLine(GetMsgString(kAlarmMsg), kAlarmChatKind, kAlarmColor);
    }
}

void CPartyBookingList::NotifyNew(const SPartyBookingEntry& record)
{
    if (IPartyBookingListWindow* window = OpenListWindow()) {
        if (window->MatchesFilter(record)) {
            // With the server's list complete the record is shown at once, as a last page of one.
            // While pages are outstanding it waits in m_pending for AddEntries or MovePending.
            if (!m_more) {
                AddEntries(std::span(&record, 1), 0);
            } else if (std::optional<SPartyBookingInfo> info = FormatEntry(record)) {
                KeepRow(m_pending, record.bookingId, std::move(*info));
            }
            window->PlayNewEntryAlarm();
        }
        window->Refresh();
        return;
    }
    // With the window closed nothing is stored; the record is at most announced.
    if (PassesAlarmFilters(record) && m_alarm) {
        Announce();
    }
}

void CPartyBookingList::UpdateJobs(
    std::int32_t key, const std::array<std::int16_t, SPartyBookingEntry::kJobCount>& jobs)
{
    // The shown list comes first. If the key is in both, the held-back copy keeps its old text,
    // but KeepRow drops that copy in favour of the shown row when it is moved.
    auto found = m_entries.find(key);
    if (found == m_entries.end()) {
        found = m_pending.find(key);
        if (found == m_pending.end()) {
            return;
        }
    }
    found->second.jobText = JobText(jobs);
}

void CPartyBookingList::DeleteEntry(std::int32_t key)
{
    m_entries.erase(key);
    // A copy left here would return to the shown list with the next MovePending.
    m_pending.erase(key);
}

void CPartyBookingList::ClearLists()
{
    // m_more and m_lastKey stay as they are; Reset is what sets them back.
    m_entries.clear();
    m_pending.clear();
}

void CPartyBookingList::EraseEntry(std::int32_t key)
{
    // A held-back row of the same key remains and can still be moved in later.
    m_entries.erase(key);
}

void CPartyBookingList::SetFilter(std::int32_t level, std::int32_t map, std::int32_t job)
{
    // These steer PassesAlarmFilters only; rows already in the lists are not filtered again.
    m_levelFilter = level;
    m_mapFilter = map;
    m_jobFilter = job;
}
