/*
 * Prints a ranking of ten places to the chat window, once, and then ends the task. Each Run either
 * finds the names complete or the wait over and prints, or writes a waiting line and stays active
 * for another try. Looking a name up also requests it, so the check itself drives the names'
 * arrival.
 */
#include "appmode/showrankingscheduler.h"

#include "appmode/schedulehooks.h"
#include "gamedata/msgstringtable.h"
#include "resource/textutil.h"

#include <string>

namespace {

constexpr int kMsgUnknownName = 581;
constexpr int kMsgWaitingForNames = 3481;
constexpr const char* kBarLine = "===========================================";
constexpr const char* kNamelessMark = "<NAMELESS>";

struct SRankType {
    const char* title;
    std::uint32_t titleColour;
    std::uint32_t lineColour;
};

constexpr SRankType kRankTypes[] = {
    { "========== BLACKSMITH RANK ============", 0x9B9B9B, 0xCDCDCD },
    { "=========== ALCHEMIST RANK =============", 0x9BCD9B, 0xCDFFCD },
    { "============ TAEKWON RANK =============", 0xCD9B9B, 0xFFCDCD },
    { "=========== KILLER RANK ==============", 0x9B9B9B, 0xCDCDCD },
};
constexpr SRankType kOtherRankType = { kBarLine, 0, 0 };

const SRankType& RankTypeOf(std::uint16_t rankType)
{
    // Types 0 to 3 have their own row; from 4 on, a plain bar serves as title with colour 0.
    return rankType < std::size(kRankTypes) ? kRankTypes[rankType] : kOtherRankType;
}

} // namespace

CShowRankingScheduler::CShowRankingScheduler(std::int64_t nowSec, int intervalSec, int repeatKind)
    : CSchedule(g_schedulerIdAlocator.NextId(), nowSec, intervalSec, repeatKind)
{
}

void CShowRankingScheduler::Run(std::int64_t nowSec)
{
    // A record not marked valid ends the task without printing.
    if (m_record.valid == 0) {
        SetActive(false);
        return;
    }
    // The time is tested first, so after the timeout the names are no longer checked and the list
    // is printed with whatever is known.
    if (nowSec >= GetLastRun() + kTimeoutSec || AreNamesKnown()) {
        Print();
        SetActive(false);
        return;
    }
    AddScheduleChatLine(GetMsgString(kMsgWaitingForNames), kWaitColour);
}

// Every id is looked up, not only up to the first unknown one: each look-up of an unknown
// name asks the server for it, so all of them can arrive within the wait.
bool CShowRankingScheduler::AreNamesKnown() const
{
    bool known = true;
    for (const std::uint32_t id : m_record.characterIds) {
        // Id 0 stands for an empty place and must not hold up the list.
        if (id != 0 && SchedulePlayerName(id).empty()) {
            known = false;
        }
    }
    return known;
}

void CShowRankingScheduler::Print() const
{
    const SRankType& type = RankTypeOf(m_record.rankType);
    AddScheduleChatLine(type.title, type.titleColour);
    std::string line;
    for (int place = 1; place <= 10; ++place) {
        // Places count from 1 and the arrays from 0, so place 10 reads index 9.
        const std::uint32_t id = m_record.characterIds[place - 1];
        std::string name = id != 0 ? SchedulePlayerName(id) : std::string();
        // Empty places, names still unknown and names containing the mark anywhere all show the
        // same substitute message.
        if (name.empty() || name.find(kNamelessMark) != std::string::npos) {
            name = GetMsgString(kMsgUnknownName);
        }
        // Place 3 with 250 points gives "[  3 ] ", the name, then "  :   250 POINT"; the fixed
        // widths pad short numbers with blanks.
        FormatStdString(line, "[ %2d ] %s  :  %4d POINT", place, name.c_str(), m_record.points[place - 1]);
        AddScheduleChatLine(line, type.lineColour);
    }
    AddScheduleChatLine(kBarLine, type.titleColour);
    FormatStdString(line, "MY POINT    :  %4d POINT ", m_record.ownPoints);
    AddScheduleChatLine(line, type.lineColour);
    AddScheduleChatLine(kBarLine, type.titleColour);
}
