#pragma once

#include <cstdint>
#include <span>

// The one value of the small answers of the login servers, read unsigned at its width:
//   8-bit at 2:  0x0081 (disconnect reason), 0x006C, 0x006E, 0x0070, 0x02CA, 0x0ACA
//   16-bit at 2: 0x028E, 0x0290, 0x08C6, 0x0B18
//   16-bit at 4: 0x08D5
//   32-bit at 2: 0x08FD, 0x09A2, 0x0ADE (read as a signed value)
// 0 for a packet too short for it and for any other id.
std::int32_t ReadReplyCode(std::span<const std::uint8_t> packet);
