/*
 * Converts between a 32-bit count of seconds and local calendar fields. The date setters and
 * AddTime fill a std::tm and turn it into seconds through FromLocalParts; the getters split the
 * stored value again with LocalParts on each call, so m_value is the only state.
 */
#include "resource/timestamp.h"

#include "platform/clock.h"

#include <ctime>

namespace {

// localtime_r writes into the tm given to it, so calls do not share a static buffer as they would
// with localtime.
std::tm LocalParts(std::int32_t value)
{
    const std::time_t t = static_cast<std::time_t>(value);
    std::tm parts {};
    localtime_r(&t, &parts);
    return parts;
}

// mktime brings fields that are out of range back into range, in the caller's parts too;
// SetDateTime and AddTime rely on this.
std::int32_t FromLocalParts(std::tm& parts)
{
    return static_cast<std::int32_t>(std::mktime(&parts));
}

} // namespace

void CTimeStamp::SetNow()
{
    m_value = static_cast<std::int32_t>(plat::UnixTime());
}

void CTimeStamp::SetDate(int year, int month, int day, int hour)
{
    SetDateTime(year, month, day, hour, 0, 0, 0);
}

void CTimeStamp::SetDateTime(int year, int month, int day, int hour, int minute, int second, int daylightFlag)
{
    std::tm parts {};
    // std::tm counts years from 1900 and months from 0: March 2024 is stored as 124 and 2.
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    parts.tm_isdst = daylightFlag;
    m_value = FromLocalParts(parts);
}

std::int32_t CTimeStamp::AddTime(int days, int hours, int minutes)
{
    std::tm parts = LocalParts(m_value);
    // The sums may leave their ranges until mktime runs: 31 January plus 1 day is day 32, which
    // becomes 1 February. The daylight flag stays that of the starting time.
    parts.tm_mday += days;
    parts.tm_hour += hours;
    parts.tm_min += minutes;
    m_value = FromLocalParts(parts);
    return m_value;
}

bool CTimeStamp::IsPast() const
{
    return m_value < plat::UnixTime();
}

int CTimeStamp::GetYear() const
{
    return LocalParts(m_value).tm_year + 1900;
}
int CTimeStamp::GetMonth() const
{
    return LocalParts(m_value).tm_mon + 1;
}
int CTimeStamp::GetDay() const
{
    return LocalParts(m_value).tm_mday;
}
int CTimeStamp::GetHour() const
{
    return LocalParts(m_value).tm_hour;
}
int CTimeStamp::GetMinute() const
{
    return LocalParts(m_value).tm_min;
}
int CTimeStamp::GetSecond() const
{
    return LocalParts(m_value).tm_sec;
}

void CTimeStamp::GetDateParts(std::uint16_t& year, std::uint16_t& month, std::uint16_t& day, std::uint16_t& hour) const
{
    const std::tm parts = LocalParts(m_value);
    year = static_cast<std::uint16_t>(parts.tm_year + 1900);
    month = static_cast<std::uint16_t>(parts.tm_mon + 1);
    day = static_cast<std::uint16_t>(parts.tm_mday);
    hour = static_cast<std::uint16_t>(parts.tm_hour);
}

// Not const, because a negative value is replaced in the object itself and later getters see the 0
// too.
void CTimeStamp::GetDateTime(SDateTime& out)
{
    if (m_value < 0) {
        m_value = 0;
    }
    const std::tm parts = LocalParts(m_value);
    out = SDateTime {};
    out.year = static_cast<std::uint16_t>(parts.tm_year + 1900);
    out.month = static_cast<std::uint16_t>(parts.tm_mon + 1);
    out.day = static_cast<std::uint16_t>(parts.tm_mday);
    out.hour = static_cast<std::uint16_t>(parts.tm_hour);
    out.minute = static_cast<std::uint16_t>(parts.tm_min);
    out.second = static_cast<std::uint16_t>(parts.tm_sec);
}
