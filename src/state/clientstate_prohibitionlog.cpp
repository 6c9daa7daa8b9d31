// The log of the chat bans given from this installation.
#include "state/clientstate.h"

#include "platform/clock.h"
#include "platform/fs.h"
#include "resource/errorbox.h"
#include "resource/textutil.h"
#include "state/clientstatehooks.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

namespace {

// In the install root, read from the disk only and rewritten in place.
constexpr const char* kLogFile = "ProhibitionLog.gd";
constexpr const char* kListingFile = "ProhibitionLog.txt";

// A log file that cannot be written is named in the error box, as the file object does for a
// file it cannot create; the list in memory keeps its entries.
void WriteLogFile(const char* name, std::span<const std::uint8_t> bytes)
{
    if (!plat::WriteWholeFile(name, bytes)) {
        ShowErrorBox(name);
    }
}

void ShowLogMessage(const char* text)
{
    if (const auto show = ClientStateHooks().showMsgBox) {
        show(text, "메시지", 280, 120);
    }
}

// high << 16 | middle << 8 | low, the two lower parts 8 bits each.
std::int32_t PackThree(int high, int middle, int low)
{
    const std::uint32_t packed = static_cast<std::uint32_t>(high) << 16 | (static_cast<std::uint32_t>(middle) & 0xFFU) << 8
        | (static_cast<std::uint32_t>(low) & 0xFFU);
    return static_cast<std::int32_t>(packed);
}

// The three parts of a packed date or time: high << 16 | middle << 8 | low.
int High(std::int32_t packed)
{
    return packed >> 16;
}
int Middle(std::int32_t packed)
{
    return (packed >> 8) & 0xFF;
}
int Low(std::int32_t packed)
{
    return packed & 0xFF;
}

// The text listing: one CR LF line per entry with its names, ids, length and the date and
// time it was given.
std::string ProhibitionLogListing(std::span<const ProhibitionLogEntry> entries)
{
    std::string listing;
    for (const ProhibitionLogEntry& entry : entries) {
        std::string line;
        FormatStdString(line, "%s - %s - %d - %d - %u분채금\t%d년 %d월 %d일\t%d시 %d분 %d초\r\n",
            std::string(entry.CharName()).c_str(), std::string(entry.ServerName()).c_str(), entry.aid, entry.charId,
            entry.minutes, High(entry.date), Middle(entry.date), Low(entry.date), High(entry.time), Middle(entry.time),
            Low(entry.time));
        listing += line;
    }
    return listing;
}

} // namespace

void CClientState::ReadProhibitionLog()
{
    const auto bytes = plat::ReadWholeFile(kLogFile);
    if (!bytes) {
        return;
    }
    for (const ProhibitionLogEntry& entry : ReadProhibitionLogBytes(*bytes)) {
        m_prohibitionLog.push_back(entry);
    }
}

void CClientState::AddProhibitionLogEntry(int aid, std::uint32_t minutes)
{
    const std::optional<SActorView> actor = GetActorByAid(aid);
    if (!actor) {
        return;
    }
    const auto actorName = ClientStateHooks().actorName;
    const plat::LocalTime now = plat::LocalNow();
    ProhibitionLogEntry entry;
    entry.aid = aid;
    entry.charId = actor->charId;
    entry.minutes = minutes;
    entry.date = PackThree(now.year, now.month, now.day);
    entry.time = PackThree(now.hour, now.minute, now.second);
    entry.SetNames(actorName ? actorName(aid) : std::string(), m_worldName);
    m_prohibitionLog.push_back(entry);

    // The whole file is written anew through a temporary file, so a failed write leaves the
    // old log as it was.
    const auto file = plat::ReadWholeFile(kLogFile);
    std::optional<std::span<const std::uint8_t>> old;
    if (file) {
        old = std::span<const std::uint8_t>(*file);
    }
    WriteLogFile(kLogFile, AppendProhibitionLogRecord(old, entry));
}

void CClientState::WriteProhibitionLog() const
{
    if (m_prohibitionLog.empty()) {
        return;
    }
    WriteLogFile(kLogFile, MakeProhibitionLogBytes(m_prohibitionLog));
    const std::string listing = ProhibitionLogListing(m_prohibitionLog);
    WriteLogFile(kListingFile, std::span(reinterpret_cast<const std::uint8_t*>(listing.data()), listing.size()));
}

void CClientState::RemoveProhibitionLogEntry(int aid, std::uint32_t minutes)
{
    const auto last = std::find_if(m_prohibitionLog.rbegin(), m_prohibitionLog.rend(),
        [aid](const ProhibitionLogEntry& entry) { return entry.aid == aid; });
    if (last == m_prohibitionLog.rend()) {
        ShowLogMessage("채팅 로그 삭제 실패 : 채팅 금지를 준 기록이 없습니다.");
    } else if (last->minutes > minutes) {
        ShowLogMessage("채팅 로그 삭제 안함 : 마이너스 된 시간이 기존의 채팅 금지 시간보다 짧습니다.");
    } else {
        m_prohibitionLog.erase(std::next(last).base());
        ShowLogMessage("채팅 로그 삭제 성공");
    }
}

int CClientState::CountProhibitionsOfActor(int aid)
{
    const std::optional<SActorView> actor = GetActorByAid(aid);
    if (!actor) {
        return -1;
    }
    m_lastCountedCharId = actor->charId;
    return static_cast<int>(std::count_if(m_prohibitionLog.begin(), m_prohibitionLog.end(),
        [&](const ProhibitionLogEntry& entry) {
            return entry.ServerName() == m_worldName && entry.charId == actor->charId;
        }));
}

int CClientState::CountProhibitionsOfName(std::string_view charName) const
{
    return static_cast<int>(std::count_if(m_prohibitionLog.begin(), m_prohibitionLog.end(),
        [&](const ProhibitionLogEntry& entry) {
            return entry.ServerName() == m_worldName && entry.CharName() == charName;
        }));
}
