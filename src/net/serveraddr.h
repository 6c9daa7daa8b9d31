#pragma once

#include <cstdint>

// A server address as the login and the map-server hand-off give it to the connection. Both
// texts are zero-terminated inside their fields; a text that fills its field is cut there.
struct SServerAddr {
    char ipText[16] = {}; // dotted-decimal IPv4 address
    std::int32_t port = 0; // host order
    // Empty, or a host name or dotted address, a colon and a decimal port; when given it
    // replaces both the IP text (when the host resolves) and the port.
    char addressText[129] = {};
};
