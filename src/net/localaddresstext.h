#pragma once

#include "platform/socket.h"

#include <optional>
#include <string>

// The hardware address text of 0x0825: "%02X-%02X-%02X-%02X-%02X-%02X" of the first network
// adapter's address, "11-22-33-44-55-66" when there is none.
std::string FormatHardwareAddressText(const std::optional<plat::HardwareAddress>& address);
// The local host's first IPv4 address in dotted form, "111.111.111.111" when the host name
// cannot be resolved. It may wait for the name service.
std::string LocalIpv4Text();
