#pragma once

#include <cstdint>
#include <string>

// A Unix time as the local date and time of message text 1260 (month, day, hour, minute),
// formatted by FormatLocalTime into at most 127 bytes; empty when the text does not fit. The
// contract end of a mercenary, the expiry of a rental item and the memorial dungeon's times
// use it. Times past 2038 (negative as 32-bit seconds) read as 1970.
std::string LocalDateText(std::uint32_t unixSeconds);
