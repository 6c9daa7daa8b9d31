/*
 * Builds two address texts for the local machine, each with a fixed fallback, so a caller gets a
 * text in the usual shape even when no address is found.
 */
#include "net/localaddresstext.h"

#include <cstdio>

std::string FormatHardwareAddressText(const std::optional<plat::HardwareAddress>& address)
{
    if (!address) {
        return "11-22-33-44-55-66";
    }
    const plat::HardwareAddress& a = *address;
    // Six digit pairs, five dashes and the terminating zero fill exactly 18 bytes.
    char text[18] = {};
    std::snprintf(text, sizeof(text), "%02X-%02X-%02X-%02X-%02X-%02X", a[0], a[1], a[2], a[3], a[4], a[5]);
    return text;
}

std::string LocalIpv4Text()
{
    const std::optional<std::string> hostName = plat::LocalHostName();
    const std::optional<plat::Ipv4Address> address = hostName ? plat::LookupHostIpv4(*hostName) : std::nullopt;
    return address ? plat::FormatIpv4(*address) : "111.111.111.111";
}
