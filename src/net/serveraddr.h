#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// A server address as the login and the map-server hand-off give it to the connection. Both
// texts are zero-terminated inside their fields; a text that fills its field is cut there.
struct SServerAddr {
    char ipText[16] = {}; // dotted-decimal IPv4 address
    std::int32_t port = 0; // host order
    // Empty, or a host name or dotted address, a colon and a decimal port; when given it
    // replaces both the IP text (when the host resolves) and the port.
    char addressText[129] = {};
};

// The address of a server that a packet names by its four address bytes (first octet first),
// its port and an address text (cut at 128 bytes).
SServerAddr MakeServerAddr(const std::array<std::uint8_t, 4>& ip, std::uint16_t port, std::string_view addressText);
