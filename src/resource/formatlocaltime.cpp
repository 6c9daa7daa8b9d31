/*
 * Expands a small set of percent codes by hand, one character at a time, so the caller's text
 * never reaches snprintf as a format string.
 */
#include "resource/formatlocaltime.h"

#include "resource/timestamp.h"

#include <cstdio>

std::string FormatLocalTime(std::string_view format, std::int32_t unixSeconds)
{
    CTimeStamp stamp;
    stamp.Set(unixSeconds);
    SDateTime parts;
    stamp.GetDateTime(parts);
    std::string text;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 == format.size()) {
            text += format[i];
            continue;
        }
        int value = 0;
        switch (format[i + 1]) {
        case 'Y': value = parts.year; break;
        case 'm': value = parts.month; break;
        case 'd': value = parts.day; break;
        case 'H': value = parts.hour; break;
        case 'M': value = parts.minute; break;
        case 'S': value = parts.second; break;
        case '%':
            text += '%';
            ++i;
            continue;
        // Only the percent sign is added and i stays on it, so the next round copies the letter:
        // "%x" comes out as "%x".
        default: text += '%'; continue;
        }
        char digits[8];
        // The year is printed unpadded, the rest with a leading zero: 9 hours give "09".
        std::snprintf(digits, sizeof(digits), format[i + 1] == 'Y' ? "%d" : "%02d", value);
        text += digits;
        ++i;
    }
    return text;
}
