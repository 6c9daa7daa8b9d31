/*
 * Fills a server address from raw octets, a port and a text that may carry padding.
 */
#include "net/serveraddr.h"

#include <algorithm>
#include <cstdio>

SServerAddr MakeServerAddr(const std::array<std::uint8_t, 4>& ip, std::uint16_t port, std::string_view addressText)
{
    SServerAddr address;
    std::snprintf(address.ipText, sizeof(address.ipText), "%d.%d.%d.%d", ip[0], ip[1], ip[2], ip[3]);
    address.port = port;
    // Text without a zero byte is kept whole.
    addressText = addressText.substr(0, addressText.find('\0'));
    // The last byte stays zero as the terminator.
    const std::size_t used = std::min(addressText.size(), sizeof(address.addressText) - 1);
    std::copy_n(addressText.begin(), used, address.addressText);
    return address;
}
