// The achievement records, the tracker's list and the titles earned as rewards.
#include "state/clientstate.h"

#include "gamedata/achievementmgr.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/serverlistlimits.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "state/clientstatehooks.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

// Bounds the objective text together with its count, if it has one. The leading "- " and the "..."
// after a cut come on top, so a finished line can be longer than this.
constexpr std::size_t kLineTextBytes = 40;
constexpr int kTrackerWnd = 271;
constexpr int kTitleWnd = 10;
constexpr int kTitleUpdateMsg = 60;
constexpr int kTrackerFullMsg = 2680;
constexpr int kAchievementChatKind = 1;
constexpr std::uint32_t kNoticeColor = 0x64FFFF;
constexpr int kPlainObjectives = 0;
constexpr int kCountedObjectives = 1;

// A missing manager and an id it does not know both give an empty result, so callers have a single
// case to handle.
std::optional<ACHIEVE_INFO> AchievementDefinition(int id)
{
    ACHIEVE_INFO info;
    if (!g_AchievementMgr || !g_AchievementMgr->GetAchieveInfo(info, id)) {
        return std::nullopt;
    }
    return info;
}

// At most `limit` bytes of the text, never half of a double-byte character.
std::string_view CutText(std::string_view text, std::size_t limit)
{
    const int codePage = LanguageCodePage();
    std::size_t end = 0;
    // The end moves only from one character boundary to the next. With limit 5 and double-byte
    // characters it goes 0, 2, 4 and stops because 6 is past the limit, so 4 bytes are kept.
    while (end < text.size()) {
        const std::size_t next = plat::CharNext(codePage, text, end);
        if (next > limit) {
            break;
        }
        end = next;
    }
    return text.substr(0, end);
}

// Makes one tracker line and its done flag from an objective. The type of the whole achievement,
// not of the single objective, picks the form.
TrackedAchievement::SLine DisplayLine(int uiType, const ACHIEVE_RESOURCE& resource, int progress)
{
    const std::string_view text = resource.text;
    switch (uiType) {
    case kPlainObjectives: {
        const std::string shown = text.size() <= kLineTextBytes ? std::string(text)
                                                                : std::string(CutText(text, kLineTextBytes)) + "...";
        return { "- " + shown, progress > 0 };
    }
    case kCountedObjectives: {
        // Two 32-bit numbers with signs take at most 22 characters, 25 with brackets and slash.
        // The buffer therefore holds them, and the subtraction from the line limit below cannot go
        // under zero.
        char count[32];
        std::snprintf(count, sizeof count, "(%d/%d)", progress, resource.targetCount);
        const std::string_view counted = count;
        const bool done = progress == resource.targetCount;
        if (counted.size() + text.size() <= kLineTextBytes) {
            return { "- " + std::string(text) + " " + std::string(counted), done };
        }
        // The count is kept whole and the text gives way. "(3/10)" takes 6 bytes, so a text of up
        // to 34 bytes is shown in full and a longer one is cut to at most 34.
        return { "- " + std::string(CutText(text, kLineTextBytes - counted.size())) + "..." + std::string(counted),
            done };
    }
    default:
        return {};
    }
}

std::vector<TrackedAchievement::SLine> DisplayLines(const ACHIEVE_INFO& info, const SAchievementRecord& record)
{
    std::vector<TrackedAchievement::SLine> lines;
    for (std::size_t i = 0; i < info.resources.size(); ++i) {
        // A record may hold fewer counts than the definition has objectives, or none at all.
        // Missing counts show as 0, so there is one line for each objective.
        const int progress = i < record.progress.counts.size() ? record.progress.counts[i] : 0;
        lines.push_back(DisplayLine(info.uiType, info.resources[i], progress));
    }
    return lines;
}

} // namespace

void CClientState::SplitDate(std::int64_t time, int& year, int& month, int& day)
{
    // Negative times are taken as 0 before the conversion to a local date.
    const plat::LocalTime local = plat::LocalTimeAt(time < 0 ? 0 : time);
    year = local.year;
    month = local.month;
    day = local.day;
}

void CClientState::UpdateAchievementRecord(const SAchievementProgress& progress)
{
    // A full table still accepts progress for ids it already holds and drops only new ones. This
    // test must come before the look-up below, because operator[] would insert the id.
    if (m_achievements.size() >= kMaxAchievementRecords && !m_achievements.contains(progress.id)) {
        return;
    }
    SAchievementRecord& record = m_achievements[progress.id];
    record.known = 1;
    record.progress = progress;
    int year = 0;
    int month = 0;
    int day = 0;
    // The date is worked out here and stored, so it always belongs to the completion time of the
    // same update.
    SplitDate(progress.completionTime, year, month, day);
    record.year = static_cast<std::uint16_t>(year);
    record.month = static_cast<std::uint16_t>(month);
    record.day = static_cast<std::uint16_t>(day);
}

// Returns a copy, and a default record for an unknown id, without adding anything to the table.
SAchievementRecord CClientState::GetAchievementInfo(int id) const
{
    const auto found = m_achievements.find(id);
    return found != m_achievements.end() ? found->second : SAchievementRecord {};
}

// Finds both ids in one pass over the completed records. An output with no matching record keeps
// the caller's value, so callers should set both beforehand.
void CClientState::GetLatestAchievements(int& secondLatest, int& latest) const
{
    std::int64_t latestTime = -1;
    std::int64_t secondTime = -1;
    std::optional<int> latestId;
    std::optional<int> secondId;
    for (const auto& [id, record] : m_achievements) {
        if (!record.progress.completed) {
            continue;
        }
        const std::int64_t time = record.progress.completionTime;
        // The old latest moves down to second place. Times 50, 90, 70 in that order give 50 as
        // latest, then 90 with 50 second, then 70 replaces 50. A time equal to the latest can
        // still take second place.
        if (time > latestTime) {
            secondTime = latestTime;
            secondId = latestId;
            latestTime = time;
            latestId = id;
        } else if (time > secondTime) {
            secondTime = time;
            secondId = id;
        }
    }
    if (latestId) {
        latest = *latestId;
    }
    if (secondId) {
        secondLatest = *secondId;
    }
}

// The result does not say whether this id is now tracked. Removing an entry returns true while
// others remain and false once the list is empty; adding returns false if the definition is
// missing or the list is full.
bool CClientState::ToggleTrackedAchievement(int id)
{
    const auto tracked = std::ranges::find(m_trackedAchievements, id, &TrackedAchievement::id);
    if (tracked != m_trackedAchievements.end()) {
        m_trackedAchievements.erase(tracked);
        if (m_trackedAchievements.empty()) {
            if (ClientStateHooks().deleteWindow) {
                ClientStateHooks().deleteWindow(kTrackerWnd);
            }
            return false;
        }
        return true;
    }
    // Looked up before the record is touched, so an id without a definition leaves no record
    // behind.
    const std::optional<ACHIEVE_INFO> info = AchievementDefinition(id);
    if (!info) {
        return false;
    }
    SAchievementRecord& record = m_achievements[id];
    record.known = 1;
    if (m_trackedAchievements.size() >= kMaxTrackedAchievements) {
        if (ClientStateHooks().addChatLine) {
            ClientStateHooks().addChatLine(GetMsgString(kTrackerFullMsg), kAchievementChatKind, kNoticeColor);
        }
        return false;
    }
    TrackedAchievement entry;
    entry.completed = record.progress.completed;
    entry.id = id;
    entry.name = info->name;
    entry.lines = DisplayLines(*info, record);
    m_trackedAchievements.push_back(std::move(entry));
    return true;
}

// UpdateAchievementRecord does not touch the tracker list, so a tracked entry shows new progress
// only after this call. The entry keeps its place and its name.
void CClientState::RefreshTrackedAchievement(int id)
{
    const auto tracked = std::ranges::find(m_trackedAchievements, id, &TrackedAchievement::id);
    const std::optional<ACHIEVE_INFO> info = AchievementDefinition(id);
    if (tracked == m_trackedAchievements.end() || !info) {
        return;
    }
    const SAchievementRecord record = GetAchievementInfo(id);
    tracked->completed = record.progress.completed;
    tracked->lines = DisplayLines(*info, record);
}

// Returns the new title, or -1 if there is no manager, no title for the achievement, or the title
// is already in the list.
int CClientState::AddRewardTitle(int id)
{
    const int title = g_AchievementMgr ? g_AchievementMgr->GetRewardTitle(id) : -1;
    if (title <= 0 || std::ranges::find(m_earnedTitles, title) != m_earnedTitles.end()) {
        return -1;
    }
    m_earnedTitles.push_back(title);
    // Sorting comes before the message, so the title window finds the list already in text order.
    SortTitleIdsByText(m_earnedTitles);
    if (ClientStateHooks().sendWindowMsg) {
        ClientStateHooks().sendWindowMsg(kTitleWnd, kTitleUpdateMsg, 0);
    }
    return title;
}

void CClientState::AddUniqueValue(std::vector<int>& values, int value)
{
    if (std::ranges::find(values, value) == values.end()) {
        values.push_back(value);
    }
}
