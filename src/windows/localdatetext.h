#pragma once

#include <cstdint>
#include <string>

// A Unix time as the local date and time of message text 1260 (month, day, hour, minute),
// formatted into at most 127 bytes; empty when the time cannot be converted or the text does
// not fit. The contract end of a mercenary and the expiry of a rental item use it.
std::string LocalDateText(std::uint32_t unixSeconds);
