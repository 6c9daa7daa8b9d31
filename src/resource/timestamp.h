#pragma once

#include <cstdint>

// Eight 16-bit calendar fields as the timed schedules store them.
struct SDateTime {
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t day = 0;
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t reserved1 = 0;
    std::uint16_t reserved2 = 0;
};
static_assert(sizeof(SDateTime) == 16);

// CTimeStamp is a calendar time kept as signed 32-bit seconds since 1970-01-01 UTC. Every
// accessor works in local time. "Now" comes from the program clock.
class CTimeStamp {
public:
    void Set(std::int32_t value) { m_value = value; }
    void SetNow();
    // Local time with minutes and seconds 0 and daylight saving off; parts out of range are
    // normalised (month 13 is January of the next year).
    void SetDate(int year, int month, int day, int hour);
    // daylightFlag: 1 on, 0 off, -1 decided by the time zone rules.
    void SetDateTime(int year, int month, int day, int hour, int minute, int second, int daylightFlag);
    // Adds to the local-time parts, normalises, stores and returns the new value.
    std::int32_t AddTime(int days, int hours, int minutes);

    std::int32_t Get() const { return m_value; }
    bool IsPast() const;
    bool IsBefore(std::int32_t other) const { return m_value < other; }

    int GetYear() const;
    int GetMonth() const; // 1 to 12
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    void GetDateParts(std::uint16_t& year, std::uint16_t& month, std::uint16_t& day, std::uint16_t& hour) const;
    // A negative value is first replaced by 0 (1970-01-01 00:00:00 UTC) and stays 0.
    void GetDateTime(SDateTime& out);

private:
    std::int32_t m_value = 0;
};
