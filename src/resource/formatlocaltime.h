#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A Unix time as local time in the shape of `format`, a data text (a message string): %Y the
// year, %m %d %H %M %S two-digit month, day, hour, minute and second, %% one percent sign.
// Any other "%" stays as it is, so no text of the data can make it read values it was not
// given. A negative time reads as 1970-01-01 00:00:00 UTC.
std::string FormatLocalTime(std::string_view format, std::int32_t unixSeconds);
